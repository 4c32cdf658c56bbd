#pragma once

#include <QString>
#include <QStringList>

// A message box of the note editor: the editor window is released from the top while it shows,
// and kept on top again afterwards. Without a title of its own it shows the library's title.
int noteMessage(const QString &prompt, int buttons, const QString &title = {});

// A command or handler that failed: "La commande n'a pas pu aboutir:" and the reason.
void noteCommandFailure(const QString &reason);

// What an outside program left that nothing took: why (by default, that it was not taken back),
// "Il reste dans:" and each place, one a line. Nothing is shown for no place.
void tellLeftBehind(const QStringList &places, const QString &why = {});
