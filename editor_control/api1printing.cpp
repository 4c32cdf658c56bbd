// The service class's printer, page-setup, popup-menu and topmost members.
#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <exception>

#include "api1.h"
#include "core/automationerror.h"
#include "core/conversions.h"
#include "forms/messagebox.h"
#include "forms/pagesetupdialog.h"
#include "forms/popupmenu.h"
#include "forms/printdialog.h"
#include "forms/windowhandles.h"
#include "printing/printer.h"
#include "printing/printers.h"
#include "printing/storedprintersettings.h"
#include "skiponfailure.h"

namespace {

// The margins of the dialog's arguments, with their minimums, by place.
struct MarginArg {
    // Member pointers let one loop copy all four margins and their minimums between the caller's
    // arguments and the dialog's choice, in both directions.
    std::int32_t PageSetupArgs::*value;
    std::int32_t PageSetupArgs::*minimum;
    std::int32_t ctl::PageSetupChoice::*choiceValue;
    std::int32_t ctl::PageSetupChoice::*choiceMinimum;
};

constexpr MarginArg kMarginArgs[] = {
    {&PageSetupArgs::LeftMargin, &PageSetupArgs::MinLeftMargin, &ctl::PageSetupChoice::leftMargin,
     &ctl::PageSetupChoice::minLeftMargin},
    {&PageSetupArgs::TopMargin, &PageSetupArgs::MinTopMargin, &ctl::PageSetupChoice::topMargin,
     &ctl::PageSetupChoice::minTopMargin},
    {&PageSetupArgs::RightMargin, &PageSetupArgs::MinRightMargin,
     &ctl::PageSetupChoice::rightMargin, &ctl::PageSetupChoice::minRightMargin},
    {&PageSetupArgs::BottomMargin, &PageSetupArgs::MinBottomMargin,
     &ctl::PageSetupChoice::bottomMargin, &ctl::PageSetupChoice::minBottomMargin},
};

// The record's margins, in the order the dialog's arguments take them.
constexpr QVariant docParam::*kDocMargins[] = {&docParam::LeftMargin, &docParam::TopMargin,
                                               &docParam::RightMargin, &docParam::BottomMargin};

// A margin of the record: an empty one is 0; error 13 for one that is no number.
double marginValue(const QVariant &margin)
{
    // An invalid QVariant counts as a margin of 0.
    return margin.isValid() ? ctl::toDouble(margin) : 0.0;
}

std::int32_t scaled(std::int32_t value, std::int32_t factor)
{
    // The product is formed in 64 bits; a result outside the int32 range raises error 6. For
    // example, 3,000,000 times 1000 is 3,000,000,000.
    const std::int64_t v = std::int64_t(value) * factor;
    if (v < INT32_MIN || v > INT32_MAX)
        ctl::raiseError(6);
    return std::int32_t(v);
}

} // namespace

std::int32_t Api1::MontrerMenu(const QString &menu, std::int32_t x, std::int32_t y)
{
    QList<ctl::PopupItem> items;
    // "" gives no item at all, not one empty item.
    const QStringList top = menu.isEmpty() ? QStringList() : menu.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < top.size(); ++i) {
        const QStringList parts = top[i].split(QLatin1Char(';'));
        // Top items split on "|" and their children on ";". "File;Open;Save|Help" gives "File",
        // with command 0 and children Open as 11 and Save as 12, and "Help" with command 2.
        ctl::PopupItem item{parts.first(), std::int32_t(i + 1)};
        if (parts.size() > 1) {
            item.command = 0;
            for (qsizetype j = 1; j < parts.size(); ++j)
                item.children.append({parts[j], std::int32_t((i + 1) * 10 + j)});
        }
        items.append(item);
    }
    // Any exception while showing the menu returns 0.
    try {
        return ctl::showPopupMenu(items, QPoint(x, y));
    } catch (const std::exception &) {
        return 0;
    }
}

std::int32_t Api1::OnTopwin(std::int32_t hwnd, const QVariant &topmost)
{
    QWidget *widget = ctl::widgetFromHandle(hwnd);
    // A handle that maps to no widget returns 0 and changes nothing.
    if (!widget)
        return 0;
    bool onTop = false;
    // A Bool is taken as is. Any other value counts only when it converts to -1, and a failed
    // conversion leaves the window not topmost.
    skipOnFailure([&] {
        onTop =
            topmost.typeId() == QMetaType::Bool ? topmost.toBool() : ctl::toInt32(topmost) == -1;
    });
    // The flag is set on the widget's top-level window, not on the widget itself.
    QWidget *window = widget->window();
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    // setWindowFlags would hide a shown window; the hint is changed in place instead.
    window->overrideWindowFlags(flags);
    // The native window, when one exists, gets the same flags.
    if (QWindow *w = window->windowHandle())
        w->setFlags(flags);
    return 1;
}

bool Api1::ChangePrinterSettings(std::int16_t paperSize, std::int16_t paperWidth,
                                 std::int16_t paperLength, std::int16_t orientation,
                                 std::int16_t paperSource, std::int32_t &oldPaperSize,
                                 std::int32_t &oldPaperSource)
{
    ctl::Printer *printer = ctl::Printers::current();
    // With no current printer, the method returns false and leaves the old values untouched.
    if (!printer)
        return false;
    const QString device = printer->DeviceName();
    const auto failed = [](int number) {
        ctl::MsgBox(QStringLiteral("Erreur de l'API GetPrinter Code: ") + QString::number(number));
        return false;
    };
    ctl::StoredPrinterSettings stored;
    // A failure to read the stored settings shows its error number in a box and returns false.
    try {
        stored = ctl::storedPrinterSettings(device);
    } catch (const ctl::AutomationError &e) {
        return failed(e.number());
    }
    ctl::StoredPrinterSettings changes;
    // Only given fields go into changes: a paper size above 0, orientation 1 or 2, a length or
    // width other than -1, and a source from 1 to 4. The old size and source are written only when
    // a new one is given, taken from the stored settings or else from the printer.
    if (paperSize > 0) {
        oldPaperSize = stored.paperSize.value_or(printer->PaperSize());
        changes.paperSize = paperSize;
    }
    if (orientation == 1 || orientation == 2)
        changes.orientation = orientation;
    if (paperLength != -1)
        changes.paperLength = paperLength;
    if (paperWidth != -1)
        changes.paperWidth = paperWidth;
    if (paperSource >= 1 && paperSource <= 4) {
        oldPaperSource = stored.paperBin.value_or(printer->PaperBin());
        changes.paperBin = paperSource;
    }
    int number = 0;
    // A failed store also shows its number and returns false.
    if (!ctl::storePrinterSettings(device, changes, &number))
        return failed(number);
    return true;
}

bool Api1::VBPageSetupDlg(std::int32_t ownerHwnd, PageSetupArgs &args, ctl::Printer *printer)
{
    APIReturn = 0;
    ExtendedError = 0;
    ctl::PageSetupChoice choice;
    // Units 0 means inches in thousandths; anything else means millimetres in hundredths. A 1-inch
    // margin goes to the dialog as 1000, a 25 mm one as 2500, and each is divided back on return.
    const bool inches = args.Units == 0;
    const std::int32_t factor = inches ? 1000 : 100;
    choice.units =
        inches ? ctl::PageSetupChoice::Units::Inches : ctl::PageSetupChoice::Units::Millimetres;
    for (const MarginArg &m : kMarginArgs) {
        choice.*m.choiceValue = scaled(args.*m.value, factor);
        choice.*m.choiceMinimum = scaled(args.*m.minimum, factor);
    }
    choice.disableMargins = args.DisableMargins;
    choice.disableOrientation = args.DisableOrientation;
    choice.disablePaper = args.DisablePaper;
    choice.disablePrinter = args.DisablePrinter;
    // An explicit printer is offered if given; otherwise the current one, or none.
    ctl::Printer *offered = printer ? printer : ctl::Printers::current();
    if (offered)
        choice.printer = ctl::printChoiceOf(*offered);
    auto &settings = choice.printer.settings;
    // A paper size or orientation above 0 overrides the printer's value in the dialog.
    if (args.PaperSize > 0)
        settings[std::size_t(ctl::PrinterSetting::PaperSize)] = ctl::toInt16(args.PaperSize);
    if (args.Orientation > 0)
        settings[std::size_t(ctl::PrinterSetting::Orientation)] = ctl::toInt16(args.Orientation);

    const bool confirmed = ctl::choosePageSetup(choice, ctl::widgetFromHandle(ownerHwnd));
    HookTarget = nullptr;
    // On cancel, args is left as it went in.
    if (!confirmed)
        return false;
    for (const MarginArg &m : kMarginArgs) {
        args.*m.value = ctl::toInt32(double(choice.*m.choiceValue) / factor);
        args.*m.minimum = ctl::toInt32(double(choice.*m.choiceMinimum) / factor);
    }
    args.PaperSize = ctl::settingOf(settings, ctl::PrinterSetting::PaperSize);
    args.Orientation = ctl::settingOf(settings, ctl::PrinterSetting::Orientation);
    args.PrintQuality = ctl::settingOf(settings, ctl::PrinterSetting::PrintQuality);
    // Settings go to a printer only when one was passed in. Each setter is skipped on its own if
    // it fails.
    if (printer) {
        skipOnFailure(
            [&] { printer->setCopies(ctl::settingOf(settings, ctl::PrinterSetting::Copies)); });
        skipOnFailure([&] { printer->setOrientation(ctl::toInt16(args.Orientation)); });
        skipOnFailure([&] { printer->setPaperSize(ctl::toInt16(args.PaperSize)); });
        skipOnFailure([&] { printer->setPrintQuality(ctl::toInt16(args.PrintQuality)); });
    }
    return true;
}

void Api1::ShowPageSetup(std::int32_t ownerHwnd, docParam &doc)
{
    PageSetupArgs args;
    std::int32_t *margins[] = {&args.LeftMargin, &args.TopMargin, &args.RightMargin,
                               &args.BottomMargin};
    // Record margins are divided by 57 with intDivide, e.g. 1140 gives 20. With Units 1, the
    // dialog then sees 2000.
    for (std::size_t i = 0; i < std::size(kDocMargins); ++i)
        *margins[i] = ctl::intDivide(marginValue(doc.*kDocMargins[i]), 57);
    // Width, length and the paper bin are read before the dialog; these are what
    // ChangePrinterSettings later receives, not the dialog's values.
    const std::int16_t width = ctl::toInt16(double(ctl::intDivide(doc.PaperWidth, 57)) * 10);
    const std::int16_t length = ctl::toInt16(double(ctl::intDivide(doc.PaperLength, 57)) * 10);
    ctl::Printer *printer = ctl::Printers::current();
    const std::int16_t source = printer ? printer->PaperBin() : 0;
    args.PaperSize = doc.PaperSize;
    args.PrintQuality = -1;
    args.Units = 1;
    // Passing the current printer means VBPageSetupDlg also sets copies, orientation, paper size
    // and quality on it.
    if (!VBPageSetupDlg(ownerHwnd, args, printer))
        return;

    // From here a failing step is skipped.
    skipOnFailure([&] {
        doc.PaperSize = args.PaperSize;
        doc.Orientation = args.Orientation;
        // margins[i] points into args, so this reads the margins the dialog returned, converted
        // back with m2t.
        for (std::size_t i = 0; i < std::size(kDocMargins); ++i)
            doc.*kDocMargins[i] = QVariant(m2t(*margins[i]));
    });
    if (printer) {
        skipOnFailure([&] { printer->setPaperSize(ctl::toInt16(args.PaperSize)); });
        skipOnFailure([&] { printer->setOrientation(ctl::toInt16(args.Orientation)); });
    }
    skipOnFailure([&] {
        // ChangePrinterSettings uses the orientation only if it is 1 or 2, and the old values it
        // returns are dropped.
        std::int32_t oldPaper = 0, oldSource = 0;
        ChangePrinterSettings(ctl::toInt16(args.PaperSize), width, length,
                              ctl::toInt16(args.Orientation), source, oldPaper, oldSource);
    });
}

void Api1::ShowPrinter(std::int32_t &ownerHwnd, docParam &doc, QString &fileName)
{
    ctl::PrintChoice choice;
    // If reading the current printer fails, choice keeps its defaults.
    skipOnFailure([&] { choice = ctl::printChoiceOf(*ctl::Printers::current()); });
    const bool confirmed =
        ctl::choosePrint(choice, fileName.isEmpty(), ctl::widgetFromHandle(ownerHwnd));
    HookTarget = nullptr;
    if (!confirmed)
        return;

    const QString chosen = choice.deviceName.toUpper();
    // The chosen device is matched ignoring case, and the last match becomes current.
    if (chosen != ctl::Printers::current()->DeviceName()) {
        for (int i = 0; i < ctl::Printers::Count(); ++i)
            if (ctl::Printers::Item(i)->DeviceName().toUpper() == chosen)
                ctl::Printers::setCurrent(ctl::Printers::Item(i));
    }
    ctl::Printer *printer = ctl::Printers::current();
    const auto value = [&](ctl::PrinterSetting s) { return ctl::settingOf(choice.settings, s); };
    // Settings are applied in this order. The first AutomationError stops the rest, shows its
    // description, and leaves doc's orientation and paper size as they were.
    try {
        printer->setCopies(value(ctl::PrinterSetting::Copies));
        printer->setDuplex(value(ctl::PrinterSetting::Duplex));
        printer->setOrientation(value(ctl::PrinterSetting::Orientation));
        printer->setPaperSize(value(ctl::PrinterSetting::PaperSize));
        printer->setPrintQuality(value(ctl::PrinterSetting::PrintQuality));
        printer->setColorMode(value(ctl::PrinterSetting::ColorMode));
        printer->setPaperBin(value(ctl::PrinterSetting::PaperBin));
        doc.Orientation = printer->Orientation();
        doc.PaperSize = printer->PaperSize();
    } catch (const ctl::AutomationError &e) {
        ctl::MsgBox(e.description());
    }
}
