// The service class's popup menus, topmost windows, page-setup and printer dialogs (answered in
// unattended mode) and the printer's stored settings.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QWidget>

#include "api1.h"
#include "core/automationerror.h"
#include "forms/unattended.h"
#include "forms/windowhandles.h"
#include "printing/printer.h"
#include "printing/printers.h"
#include "printing/storedprintersettings.h"
#include "system/filelayer.h"
#include "system/settings.h"

using ctl::Unattended;

namespace {

// Each test has a settings store of its own and the current printer as a fresh one is.
class Api1Printing : public ::testing::Test {
protected:
    // Pointing CONTROLRT_HOME at this test's temporary folder gives it its own settings store and
    // stored printer settings, so nothing stored carries over between tests.
    void SetUp() override
    {
        qputenv("CONTROLRT_HOME", home.path().toUtf8());
        Unattended::clearAnswers();
        Unattended::clearShown();
        ctl::Printers::setPdfFolder(home.path());
        printer = ctl::Printers::current();
        // The current printer is reset to orientation 1, paper 9, one copy, duplex 1 and bin 7;
        // later checks such as the old paper 9 and old source 7 rely on these values.
        printer->setOrientation(1);
        printer->setPaperSize(9);
        printer->setCopies(1);
        printer->setDuplex(1);
        printer->setPaperBin(7);
        // The device name keys the stored settings read back after each dialog.
        device = printer->DeviceName();
    }
    void TearDown() override
    {
        // Clearing the fault hook keeps a test that stops midway from leaving every later file
        // operation failing.
        ctl::FileLayer::setFaultHook({});
        qunsetenv("CONTROLRT_HOME");
    }

    // A record with four margins of `margin` twips on A4 as a file gives it.
    static docParam a4Record(const QVariant &margin)
    {
        docParam d;
        d.LeftMargin = d.TopMargin = d.RightMargin = d.BottomMargin = margin;
        d.PaperSize = 9;
        d.PaperWidth = 11907;
        d.PaperLength = 16838;
        d.Orientation = 1;
        return d;
    }

    QTemporaryDir home;
    ctl::Printer *printer = nullptr;
    QString device;
    Api1 api;
};

TEST_F(Api1Printing, MenusAreBuiltFromOneTextAndAnswerTheirCommandNumbers)
{
    // "|" separates top-level items and ";" separates an item's sub-items, the first part being
    // the item itself. A plain item n answers n and sub-item j of item n answers n × 10 + j:
    // Coller is 1, Gauche 21, the 8 under Police 31.
    const QString example =
        QStringLiteral("&Coller|&Alignement;&Gauche;&Droit;&Centré|Police;&8;1&0;1&2");
    struct Case {
        QString menu;
        QVariant answer; // a caption or a number; none dismisses the menu
        int command;
        QStringList shown;
    };
    const QStringList exampleShown = {"&Coller", "&Gauche", "&Droit", "&Centré",
                                      "&8",      "1&0",     "1&2"};
    // A caption answer matches with its "&" dropped or as written; a number answer is returned as
    // the command. "||" makes three empty items, the empty text offers none so 1 gives 0, and
    // "Alignement;" has one empty sub-item, 11.
    const Case cases[] = {
        {example, "Coller", 1, exampleShown},
        {example, "Gauche", 21, exampleShown},
        {example, "Droit", 22, exampleShown},
        {example, QStringLiteral("Centré"), 23, exampleShown},
        {example, "&8", 31, exampleShown}, // a caption, not a command number
        {example, "1&0", 32, exampleShown},
        {example, "1&2", 33, exampleShown},
        {example, "Alignement", 0, exampleShown}, // an item with sub-items is no command
        {example, QVariant(), 0, exampleShown},
        {"-", "-", 1, {"-"}}, // an ordinary item here
        {"||", 3, 3, {"", "", ""}},
        {"", 1, 0, {}},
        {"Alignement;", 11, 11, {""}},
    };
    for (const Case &c : cases) {
        Unattended::clearAnswers();
        if (c.answer.isValid())
            Unattended::queueAnswer(c.answer);
        // Every call logs a popup, even for an empty menu; the prompt is the x,y position passed.
        EXPECT_EQ(api.MontrerMenu(c.menu, 120, 80), c.command) << c.menu.toStdString();
        const ctl::Shown shown = Unattended::shown().last();
        EXPECT_EQ(shown.kind, "popup");
        EXPECT_EQ(shown.prompt, "120,80");
        EXPECT_EQ(shown.buttons, c.shown) << c.menu.toStdString();
    }
}

TEST_F(Api1Printing, OnlyTrueKeepsAWindowOnTop)
{
    QWidget window;
    const std::int32_t handle = ctl::windowHandle(&window);
    const auto onTop = [&] { return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
    // true and -1 set the stay-on-top flag, while 1 and false clear it, so 1 does not count as
    // true; handles 0 and -1 give 0.
    EXPECT_NE(api.OnTopwin(handle, true), 0);
    EXPECT_TRUE(onTop());
    EXPECT_NE(api.OnTopwin(handle, 1), 0);
    EXPECT_FALSE(onTop());
    EXPECT_NE(api.OnTopwin(handle, -1), 0);
    EXPECT_TRUE(onTop());
    EXPECT_NE(api.OnTopwin(handle, false), 0);
    EXPECT_FALSE(onTop());
    EXPECT_EQ(api.OnTopwin(0, true), 0);
    EXPECT_EQ(api.OnTopwin(-1, true), 0);
}

TEST_F(Api1Printing, PageSetupOffersWholeMillimetresAndStoresThePaperAfterOk)
{
    docParam d = a4Record(1440);
    Unattended::queueAnswer(QVariantMap());
    // An empty map confirms with nothing changed. 1440 twips are offered as 25 mm and written back
    // as 25 × 57 = 1425 twips.
    api.ShowPageSetup(0, d);
    const ctl::Shown shown = Unattended::shown().last();
    EXPECT_EQ(shown.kind, "pagesetup");
    EXPECT_EQ(shown.prompt, "25 25 25 25 mm, papier 9, orientation 1");
    for (const QVariant &m : {d.LeftMargin, d.TopMargin, d.RightMargin, d.BottomMargin})
        EXPECT_EQ(m, QVariant(std::int32_t(1425)));
    EXPECT_EQ(d.PaperSize, 9);
    EXPECT_EQ(d.Orientation, 1);
    const ctl::StoredPrinterSettings stored = ctl::storedPrinterSettings(device);
    // The paper is stored in tenths of a millimetre: 11907 twips at 57 per millimetre is 208 whole
    // millimetres, so 2080; 16838 gives 295, so 2950.
    EXPECT_EQ(stored.paperWidth, 2080);
    EXPECT_EQ(stored.paperLength, 2950);
    EXPECT_EQ(stored.paperSize, 9);
    EXPECT_EQ(stored.orientation, 1);
    EXPECT_EQ(stored.paperBin, std::nullopt); // the automatic bin is no source to store
}

TEST_F(Api1Printing, PageSetupChoicesReachRecordPrinterAndStore)
{
    docParam d = a4Record(QStringLiteral("1800"));
    d.PaperSize = 11; // offered first
    Unattended::queueAnswer(QVariantMap{{"PaperSize", 8}, {"Orientation", 2}, {"LeftMargin", 30}});
    api.ShowPageSetup(0, d);
    // 1800 twips is 31.58 mm and is offered as 31, the fraction dropped; paper 11 comes from the
    // record, not from the printer's 9.
    EXPECT_EQ(Unattended::shown().last().prompt, "31 31 31 31 mm, papier 11, orientation 1");
    // Only LeftMargin was answered: 30 × 57 = 1710, while the others go back as 31 × 57 = 1767.
    EXPECT_EQ(d.LeftMargin, QVariant(std::int32_t(1710)));
    EXPECT_EQ(d.TopMargin, QVariant(std::int32_t(1767)));
    EXPECT_EQ(d.PaperSize, 8);
    EXPECT_EQ(d.Orientation, 2);
    EXPECT_EQ(printer->PaperSize(), 8);
    EXPECT_EQ(printer->Orientation(), 2);
    EXPECT_EQ(ctl::storedPrinterSettings(device).paperSize, 8);
    EXPECT_EQ(ctl::storedPrinterSettings(device).orientation, 2);
}

TEST_F(Api1Printing, ACancelledPageSetupChangesNothing)
{
    docParam d = a4Record(1440);
    d.PaperSize = 11;
    api.ShowPageSetup(0, d); // no answer: cancelled
    // With no answer the dialog is still logged once, and nothing reaches the record, the printer
    // or the store.
    EXPECT_EQ(Unattended::shown().size(), 1);
    EXPECT_EQ(d.LeftMargin, QVariant(1440));
    EXPECT_EQ(d.PaperSize, 11);
    EXPECT_EQ(d.Orientation, 1);
    EXPECT_EQ(printer->PaperSize(), 9);
    EXPECT_EQ(printer->Orientation(), 1);
    const ctl::StoredPrinterSettings stored = ctl::storedPrinterSettings(device);
    EXPECT_FALSE(stored.paperSize || stored.paperLength || stored.paperWidth ||
                 stored.orientation || stored.paperBin);
}

TEST_F(Api1Printing, PageSetupRefusesAMarginThatIsNoNumberBeforeItsDialog)
{
    docParam d = a4Record(QStringLiteral("large"));
    // A margin that does not convert to a number throws before anything is logged.
    EXPECT_THROW(api.ShowPageSetup(0, d), ctl::AutomationError);
    EXPECT_TRUE(Unattended::shown().isEmpty());
    // An empty margin is 0.
    d = a4Record(QVariant());
    api.ShowPageSetup(0, d);
    EXPECT_EQ(Unattended::shown().last().prompt, "0 0 0 0 mm, papier 9, orientation 1");
}

TEST_F(Api1Printing, AStoreThatCannotBeWrittenIsReportedAndChangesNothingStored)
{
    std::int32_t oldPaper = -5, oldSource = -5;
    // Paper 0 and source 0 ask for no change: the call succeeds, leaves both out values at -5 and
    // stores nothing.
    EXPECT_TRUE(api.ChangePrinterSettings(0, -1, -1, 0, 0, oldPaper, oldSource));
    EXPECT_EQ(oldPaper, -5); // nothing asked, nothing returned
    EXPECT_EQ(oldSource, -5);
    EXPECT_FALSE(ctl::storedPrinterSettings(device).paperSize.has_value());

    // The out values report what was in force before: paper 9 and bin 7 from the printer as set
    // up.
    EXPECT_TRUE(api.ChangePrinterSettings(11, 1480, 2100, 2, 3, oldPaper, oldSource));
    EXPECT_EQ(oldPaper, 9);
    EXPECT_EQ(oldSource, 7);
    // Once stored, the old values come from the store, 11 and 3; width and length -1 and
    // orientation 0 keep what is stored.
    EXPECT_TRUE(api.ChangePrinterSettings(8, -1, -1, 0, 2, oldPaper, oldSource));
    EXPECT_EQ(oldPaper, 11); // the stored one
    EXPECT_EQ(oldSource, 3);

    // The hook fails every file operation: the call returns false, shows the message with code 75,
    // and the store keeps paper 8, width 1480, orientation 2 and bin 2.
    ctl::FileLayer::setFaultHook([](ctl::FileLayer::Operation, const QString &) { return true; });
    EXPECT_FALSE(api.ChangePrinterSettings(9, 2100, 2970, 1, 1, oldPaper, oldSource));
    ctl::FileLayer::setFaultHook({});
    const ctl::Shown shown = Unattended::shown().last();
    EXPECT_EQ(shown.kind, "msgbox");
    EXPECT_EQ(shown.prompt, "Erreur de l'API GetPrinter Code: 75");
    const ctl::StoredPrinterSettings stored = ctl::storedPrinterSettings(device);
    EXPECT_EQ(stored.paperSize, 8);
    EXPECT_EQ(stored.paperWidth, 1480);
    EXPECT_EQ(stored.orientation, 2);
    EXPECT_EQ(stored.paperBin, 2);
}

TEST_F(Api1Printing, AStoreThatCannotBeReadIsReportedToo)
{
    // A folder where the store's file should be.
    ASSERT_TRUE(QDir().mkpath(ctl::Settings::storeFile()));
    std::int32_t oldPaper = 0, oldSource = 0;
    EXPECT_FALSE(api.ChangePrinterSettings(9, 2100, 2970, 1, 1, oldPaper, oldSource));
    EXPECT_EQ(Unattended::shown().last().prompt, "Erreur de l'API GetPrinter Code: 75");
    // A printer given its stored settings then keeps its own.
    ctl::applyStoredPrinterSettings(*printer);
    EXPECT_EQ(printer->PaperSize(), 9);
}

TEST_F(Api1Printing, PageSetupInInchesWithMinimumsAndDisabledFields)
{
    PageSetupArgs args;
    // Units 0 offers the margins in inches, shown as "po".
    args.Units = 0;
    args.LeftMargin = args.TopMargin = args.RightMargin = args.BottomMargin = 1;
    args.MinLeftMargin = 1;
    Unattended::queueAnswer(
        QVariantMap{{"LeftMargin", 0.2}, {"TopMargin", 2.5}, {"RightMargin", 1.5}});
    // 0.2 is raised to the minimum left margin 1; 2.5 and 1.5 both give 2. With no printer passed,
    // the current printer keeps paper 9.
    ASSERT_TRUE(api.VBPageSetupDlg(0, args, nullptr));
    EXPECT_EQ(Unattended::shown().last().prompt, "1 1 1 1 po, papier 9, orientation 1");
    EXPECT_EQ(args.LeftMargin, 1); // its minimum
    EXPECT_EQ(args.TopMargin, 2);  // halves to even
    EXPECT_EQ(args.RightMargin, 2);
    EXPECT_EQ(args.PaperSize, 9);
    EXPECT_EQ(printer->PaperSize(), 9); // no printer object given

    // With margins and paper disabled only Orientation is offered; answers for the other fields
    // are ignored, and orientation 2 reaches the printer passed.
    args.DisableMargins = args.DisablePaper = true;
    Unattended::queueAnswer(QVariantMap{{"LeftMargin", 3}, {"PaperSize", 11}, {"Orientation", 2}});
    ASSERT_TRUE(api.VBPageSetupDlg(0, args, printer));
    EXPECT_EQ(Unattended::shown().last().buttons, QStringList({"Orientation"}));
    EXPECT_EQ(args.LeftMargin, 1);
    EXPECT_EQ(args.PaperSize, 9);
    EXPECT_EQ(args.Orientation, 2);
    EXPECT_EQ(printer->Orientation(), 2);

    // 3000000 inches is 3000000000 thousandths, above 2147483647, so the call throws before a
    // dialog is logged.
    args.LeftMargin = 3000000; // beyond 32 bits in thousandths of an inch
    Unattended::clearShown();
    EXPECT_THROW(api.VBPageSetupDlg(0, args, printer), ctl::AutomationError);
    EXPECT_TRUE(Unattended::shown().isEmpty());
}

TEST_F(Api1Printing, PrinterDialogsApplyTheChoiceToPrinterAndRecord)
{
    docParam d = a4Record(1440);
    std::int32_t owner = 0;
    QString noFile, file = home.filePath("lettre.rtf");
    // An empty file name shows the print-setup dialog and a file name the print dialog; the prompt
    // is the current device, and both are cancelled.
    api.ShowPrinter(owner, d, noFile);
    EXPECT_EQ(Unattended::shown().last().kind, "printsetup");
    EXPECT_EQ(Unattended::shown().last().prompt, device);
    api.ShowPrinter(owner, d, file);
    EXPECT_EQ(Unattended::shown().last().kind, "print");
    EXPECT_EQ(d.PaperSize, 9); // both cancelled

    // The PDF printer, named in any case, becomes the current printer.
    ctl::Printer *pdf = ctl::Printers::Item(ctl::Printers::Count() - 1);
    // The first printer is made current, so the answer "pdf", matched against "PDF" in any case,
    // switches it.
    ctl::Printers::setCurrent(ctl::Printers::Item(0));
    Unattended::queueAnswer(
        QVariantMap{{"Printer", "pdf"}, {"Orientation", 2}, {"PaperSize", 11}, {"Copies", 3}});
    api.ShowPrinter(owner, d, file);
    EXPECT_TRUE(Unattended::shown().last().buttons.contains("PDF"));
    EXPECT_EQ(ctl::Printers::current(), pdf);
    EXPECT_EQ(pdf->Copies(), 3);
    EXPECT_EQ(d.Orientation, 2);
    EXPECT_EQ(d.PaperSize, 11);

    // A refused value is shown and ends the call: what comes after it is not set.
    Unattended::queueAnswer(QVariantMap{{"Copies", 2}, {"Duplex", 9}, {"PaperSize", 8}});
    // Copies 2 is applied before Duplex 9 is refused with "Invalid property value"; PaperSize 8,
    // after it, reaches neither the printer nor the record.
    api.ShowPrinter(owner, d, noFile);
    EXPECT_EQ(Unattended::shown().last().kind, "msgbox");
    EXPECT_EQ(Unattended::shown().last().prompt, "Invalid property value");
    EXPECT_EQ(pdf->Copies(), 2);
    EXPECT_EQ(pdf->Duplex(), 1);
    EXPECT_EQ(pdf->PaperSize(), 11);
    EXPECT_EQ(d.PaperSize, 11);
}

} // namespace
