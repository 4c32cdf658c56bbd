#pragma once

#include <QString>
#include <cstdint>

class Api1;
class QWidget;
struct docParam;

// What the preview window asks of the editor's service class: its popup command menus, the
// printer-setup and page-setup dialogs on the window's page record, and the topmost state.
namespace previewservices {

// The menu of one text at (x, y), screen pixels; the command chosen, 0 for none.
std::int32_t showMenu(Api1 &api, const QString &menu, std::int32_t x, std::int32_t y);
// Keeps the window above the others.
void keepOnTop(Api1 &api, QWidget *window);
// The printer-setup dialog: on OK the printer chosen becomes current and the record takes its
// orientation and paper.
void printerSetup(Api1 &api, QWidget *window, docParam &dp);
// The page-setup dialog on the record and the printer.
void pageSetup(Api1 &api, QWidget *window, docParam &dp);

} // namespace previewservices
