/*
 * Shows the note editor's message boxes. noteMessage wraps one box between LibererDessus and
 * RetablirDessus, and the two reporting routines only build their French text, style and title
 * around it.
 */
#include "notemessage.h"

#include "flavour.h"
#include "forms/messagebox.h"
#include "keepontop.h"
#include "notewindow.h"

int noteMessage(const QString &prompt, int buttons, const QString &title)
{
    LibererDessus();
    // The owner is loaded(), which is null when no editor window is current.
    const int answer = ctl::MsgBox(
        prompt, buttons, title.isEmpty() ? QString::fromLatin1(flavour().applicationTitle) : title,
        NoteWindow::loaded());
    RetablirDessus();
    return answer;
}

void noteCommandFailure(const QString &reason)
{
    noteMessage(QStringLiteral("La commande n'a pas pu aboutir:\r\n") + reason,
                ctl::MsgBoxStyle::Critical, QStringLiteral("Erreur"));
}

void tellLeftBehind(const QStringList &places, const QString &why)
{
    if (places.isEmpty())
        return;
    noteMessage(
        (why.isEmpty() ? QStringLiteral("Ce que l'éditeur a laissé n'a pas été repris.") : why) +
            QStringLiteral("\r\nIl reste dans:\r\n") + places.join(QStringLiteral("\r\n")),
        ctl::MsgBoxStyle::Exclamation, QStringLiteral("Attention"));
}
