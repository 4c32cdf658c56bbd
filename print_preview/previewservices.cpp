/*
 * Forwards the preview window's requests to Api1, passing the window as its native handle;
 * printerSetup passes an empty string where the call takes a file name.
 */
#include "previewservices.h"

#include <QWidget>

#include "api1.h"
#include "docparam.h"
#include "forms/windowhandles.h"

namespace previewservices {

std::int32_t showMenu(Api1 &api, const QString &menu, std::int32_t x, std::int32_t y)
{
    return api.MontrerMenu(menu, x, y);
}

void keepOnTop(Api1 &api, QWidget *window)
{
    api.OnTopwin(ctl::windowHandle(window), QVariant(true));
}

void printerSetup(Api1 &api, QWidget *window, docParam &dp)
{
    std::int32_t hwnd = ctl::windowHandle(window);
    QString noFile;
    api.ShowPrinter(hwnd, dp, noFile);
}

void pageSetup(Api1 &api, QWidget *window, docParam &dp)
{
    api.ShowPageSetup(ctl::windowHandle(window), dp);
}

} // namespace previewservices
