/*
 * Sets or clears a widget's keep-on-top hint, and ties that hint on the loaded editor window to
 * the popup's check mark and to the note state's Dessus flag, which changes even when no window is
 * loaded.
 */
#include "keepontop.h"

#include <QWidget>
#include <QWindow>

#include "etatnote.h"
#include "notewindow.h"

std::int32_t FenDessus(QWidget *form, bool onTop)
{
    Qt::WindowFlags flags = form->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    // setWindowFlags would hide a shown window; the hint is changed in place instead.
    form->overrideWindowFlags(flags);
    // A widget with no native window yet keeps the flags set above for when one is created.
    if (QWindow *window = form->windowHandle())
        window->setFlags(flags);
    return 1;
}

void LibererDessus()
{
    if (NoteWindow *window = NoteWindow::loaded()) {
        FenDessus(window, false);
        window->popup().setChecked(CommandId::MettreDessus, false);
    }
    etatNote().Dessus = 0;
}

void RetablirDessus()
{
    if (NoteWindow *window = NoteWindow::loaded()) {
        FenDessus(window, true);
        window->popup().setChecked(CommandId::MettreDessus, true);
    }
    etatNote().Dessus = 1;
}
