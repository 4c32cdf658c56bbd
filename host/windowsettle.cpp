/*
 * Pumps events, at most 100 times, until the window's handle exists and is exposed, then pumps
 * once more.
 */
#include "windowsettle.h"

#include <QWidget>
#include <QWindow>

#include "forms/modal.h"

void settleShownWindow(QWidget *window)
{
    for (int i = 0; i < 100 && !(window->windowHandle() && window->windowHandle()->isExposed());
         ++i)
        ctl::pump(20);
    ctl::pump(20);
}
