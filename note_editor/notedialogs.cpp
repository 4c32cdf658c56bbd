// The dialogs of the editor's edit menu: find and replace, and the symbol table.
#include "core/automationerror.h"
#include "finddialog.h"
#include "forms/messagebox.h"
#include "keepontop.h"
#include "notemessage.h"
#include "notewindow.h"
#include "symboldialog.h"

void NoteWindow::mnuEdtTrouver()
{
    LibererDessus();
    FindDialog *dialog = FindDialog::instance(this);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void NoteWindow::mnuEdtSuivantppp()
{
    // The dialog is loaded, unseen, when it is not, so that its options are there to read; the
    // next occurrence is then found as the dialog's "&Suivant" finds it.
    try {
        FindDialog::instance(this)->findNext();
    } catch (const ctl::AutomationError &e) {
        noteMessage(e.description(), ctl::MsgBoxStyle::OKOnly);
    }
}

void NoteWindow::mnuEdtSymboles()
{
    showSymbolDialog(this);
}
