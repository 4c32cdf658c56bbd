// The editor window's side of the paragraph format window: opening and closing it, keeping it
// docked, giving it the focus back.
#include <cmath>

#include "core/automationerror.h"
#include "core/conversions.h"
#include "etatnote.h"
#include "notewindow.h"
#include "paragraphdialog.h"

namespace {

template <typename F> void passOver(F &&step)
{
    try {
        step();
    } catch (const ctl::AutomationError &) {
    }
}

} // namespace

void NoteWindow::ActFenFormat()
{
    EtatNote &e = etatNote();
    if (e.FenFmtOuverte) {
        passOver([] { ParagraphDialog::unloadIfLoaded(); });
        e.FenFmtOuverte = false;
        return;
    }
    ParagraphDialog *dialog = ParagraphDialog::instance();
    passOver([dialog] { dialog->SetPosFenPara(); });
    dialog->show();
    passOver([dialog] { dialog->RafraichirFenFmt(); });
    e.FenFmtOuverte = true;
}

void NoteWindow::serveParagraphWindow()
{
    EtatNote &e = etatNote();
    ParagraphDialog *dialog = ParagraphDialog::loaded();
    if (!e.FenParaChargee || !dialog)
        return;
    // Whole twips in 32 bits: a window far out on a second screen keeps the timer going.
    const auto top = std::int32_t(std::lround(ctl::twipsFromPixelsY(y())));
    const auto left = std::int32_t(std::lround(ctl::twipsFromPixelsX(x())));
    if (top != m_dernierHaut || left != m_dernierGauche) {
        passOver([dialog] { dialog->SetPosFenPara(); });
        m_dernierHaut = top;
        m_dernierGauche = left;
    }
    if (e.DemandeFocusFmt) {
        dialog->activateWindow();
        e.DemandeFocusFmt = false;
    }
}
