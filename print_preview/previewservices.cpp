#include "previewservices.h"

#include <QWidget>
#include <QWindow>

#include "api1.h"
#include "docparam.h"
#include "forms/popupmenu.h"

namespace previewservices {

// The service class's menu, printer and topmost members are not in this build yet: the menu
// and the topmost state are made here from the run time's pieces, and the two setup dialogs
// change nothing.

std::int32_t showMenu(Api1 &, const QString &menu, std::int32_t x, std::int32_t y)
{
    QList<ctl::PopupItem> items;
    const QStringList tops = menu.isEmpty() ? QStringList() : menu.split(QLatin1Char('|'));
    for (int i = 0; i < tops.size(); ++i) {
        const QStringList parts = tops[i].split(QLatin1Char(';'));
        ctl::PopupItem item{parts.first(), i + 1, {}};
        for (int j = 1; j < parts.size(); ++j)
            item.children.append({parts[j], (i + 1) * 10 + j, {}});
        items.append(item);
    }
    return ctl::showPopupMenu(items, QPoint(x, y));
}

void keepOnTop(Api1 &, QWidget *window)
{
    Qt::WindowFlags flags = window->windowFlags() | Qt::WindowStaysOnTopHint;
    window->overrideWindowFlags(flags); // setWindowFlags would hide the shown window
    if (QWindow *w = window->windowHandle())
        w->setFlags(flags);
}

void printerSetup(Api1 &, QWidget *, docParam &) {}

void pageSetup(Api1 &, QWidget *, docParam &) {}

} // namespace previewservices
