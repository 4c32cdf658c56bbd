#pragma once

#include <QString>

// A message box of the note editor: the editor window is released from the top while it shows,
// and kept on top again afterwards. Without a title of its own it shows the library's title.
int noteMessage(const QString &prompt, int buttons, const QString &title = {});

// A command or handler that failed: "La commande n'a pas pu aboutir:" and the reason.
void noteCommandFailure(const QString &reason);
