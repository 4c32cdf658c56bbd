#include "notemessage.h"

#include "flavour.h"
#include "forms/messagebox.h"
#include "keepontop.h"
#include "notewindow.h"

int noteMessage(const QString &prompt, int buttons, const QString &title)
{
    LibererDessus();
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
