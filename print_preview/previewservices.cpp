#include "previewservices.h"

#include <QWidget>
#include <QWindow>

#include "api1.h"
#include "docparam.h"
#include "forms/popupmenu.h"
#include "forms/windowhandles.h"

namespace previewservices {

// The service class gives these members; until a build of it has them, the menu and the
// topmost state are made here from the run time's pieces, and the two setup dialogs are not
// offered (the buttons then change nothing before they act).

namespace {

std::int32_t runTimeMenu(const QString &menu, std::int32_t x, std::int32_t y)
{
    QList<ctl::PopupItem> items;
    const QStringList tops = menu.isEmpty() ? QStringList() : menu.split(QLatin1Char('|'));
    for (int i = 0; i < tops.size(); ++i) {
        const QStringList parts = tops[i].split(QLatin1Char(';'));
        ctl::PopupItem item;
        item.caption = parts.first();
        item.command = i + 1;
        for (int j = 1; j < parts.size(); ++j) {
            ctl::PopupItem sub;
            sub.caption = parts[j];
            sub.command = (i + 1) * 10 + j;
            item.children.append(sub);
        }
        items.append(item);
    }
    return ctl::showPopupMenu(items, QPoint(x, y));
}

template <class Api>
std::int32_t menuOf(Api &api, const QString &menu, std::int32_t x, std::int32_t y)
{
    if constexpr (requires { api.MontrerMenu(menu, x, y); })
        return api.MontrerMenu(menu, x, y);
    else
        return runTimeMenu(menu, x, y);
}

template <class Api> void onTopOf(Api &api, QWidget *window)
{
    const std::int32_t hwnd = ctl::windowHandle(window);
    if constexpr (requires { api.OnTopwin(hwnd, QVariant(true)); }) {
        api.OnTopwin(hwnd, QVariant(true));
    } else {
        const Qt::WindowFlags flags = window->windowFlags() | Qt::WindowStaysOnTopHint;
        window->overrideWindowFlags(flags); // setWindowFlags would hide the shown window
        if (QWindow *w = window->windowHandle())
            w->setFlags(flags);
    }
}

template <class Api> void printerSetupOf(Api &api, QWidget *window, docParam &dp)
{
    std::int32_t hwnd = ctl::windowHandle(window);
    QString noFile;
    if constexpr (requires { api.ShowPrinter(hwnd, dp, noFile); })
        api.ShowPrinter(hwnd, dp, noFile);
}

template <class Api> void pageSetupOf(Api &api, QWidget *window, docParam &dp)
{
    const std::int32_t hwnd = ctl::windowHandle(window);
    if constexpr (requires { api.ShowPageSetup(hwnd, dp); })
        api.ShowPageSetup(hwnd, dp);
}

} // namespace

std::int32_t showMenu(Api1 &api, const QString &menu, std::int32_t x, std::int32_t y)
{
    return menuOf(api, menu, x, y);
}

void keepOnTop(Api1 &api, QWidget *window)
{
    onTopOf(api, window);
}

void printerSetup(Api1 &api, QWidget *window, docParam &dp)
{
    printerSetupOf(api, window, dp);
}

void pageSetup(Api1 &api, QWidget *window, docParam &dp)
{
    pageSetupOf(api, window, dp);
}

} // namespace previewservices
