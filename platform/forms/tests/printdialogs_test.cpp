// The print, print-setup and page-setup dialogs, as a person fills them and as the unattended
// queue answers them.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVariantMap>
#include <functional>
#include <gtest/gtest.h>

#include "forms/pagesetupdialog.h"
#include "forms/printdialog.h"
#include "forms/unattended.h"
#include "printing/printers.h"

using namespace ctl;

namespace {

// Acts on the modal dialog once it shows, as a person would.
void whenShown(std::function<void(QDialog *)> act)
{
    // The zero-delay shot runs once the modal dialog's own event loop is spinning, so
    // activeModalWidget is that dialog; if there is none the assertion fails and act is not
    // called.
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(dialog);
    });
}

template <class T> T *child(QDialog *dialog, const char *name)
{
    // Fields are found by object name, so these names are part of what the tests fix; a missing
    // one is reported with its name and gives null.
    T *w = dialog->findChild<T *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void choose(QComboBox *box, int value)
{
    // Entries are picked by their item data, the setting's value, not by position or caption.
    box->setCurrentIndex(box->findData(value));
}

PrinterSettings a4Settings()
{
    // Settings are indexed by PrinterSetting; any field not set here stays zero from the
    // value-initialisation.
    PrinterSettings s{};
    s[std::size_t(PrinterSetting::Orientation)] = 1;
    s[std::size_t(PrinterSetting::PaperSize)] = 9;
    s[std::size_t(PrinterSetting::Copies)] = 1;
    s[std::size_t(PrinterSetting::PaperBin)] = 7;
    s[std::size_t(PrinterSetting::ColorMode)] = 2;
    s[std::size_t(PrinterSetting::Duplex)] = 1;
    s[std::size_t(PrinterSetting::PrintQuality)] = 600; // not in the list: kept as offered
    return s;
}

PageSetupChoice offeredPage()
{
    PageSetupChoice c;
    c.leftMargin = c.topMargin = c.rightMargin = c.bottomMargin = 2500; // 25 mm
    // Margins are in hundredths of a millimetre: 2500 shows as 25.0 in the spin box and the left
    // minimum 1000 is 10 mm.
    c.minLeftMargin = 1000;
    c.printer = {QStringLiteral("PDF"), a4Settings()};
    // Orientation is offered disabled so the person test can see its combo greyed out.
    c.disableOrientation = true;
    return c;
}

class PrintDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts with no queued answers and no records, since the unattended checks read
        // shown().last() and shown()[0].
        Unattended::clearAnswers();
        Unattended::clearShown();
    }
    // Tests acting as a person turn unattended mode off; TearDown restores it for the tests that
    // assert it is on.
    void TearDown() override { Unattended::setEnabled(true); }
};

TEST_F(PrintDialogs, APersonSetsMarginsPaperAndSeesTheDisabledFields)
{
    Unattended::setEnabled(false);
    PageSetupChoice c = offeredPage();
    whenShown([](QDialog *d) {
        auto *left = child<QDoubleSpinBox>(d, "LeftMargin");
        EXPECT_EQ(left->value(), 25.0);
        // 4 mm is below the 10 mm minimum, so the spin box holds 10 and the choice gets 1000.
        left->setValue(4); // below its 10 mm minimum
        child<QDoubleSpinBox>(d, "TopMargin")->setValue(12.34);
        choose(child<QComboBox>(d, "PaperSize"), 11);
        EXPECT_FALSE(child<QComboBox>(d, "Orientation")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(d, "PrinterButton")->isEnabled());
        d->accept();
    });
    ASSERT_TRUE(choosePageSetup(c));
    EXPECT_EQ(c.leftMargin, 1000);
    // 12.34 mm comes back as 1234 hundredths.
    EXPECT_EQ(c.topMargin, 1234);
    EXPECT_EQ(c.rightMargin, 2500);
    EXPECT_EQ(settingOf(c.printer.settings, PrinterSetting::PaperSize), 11);

    c = offeredPage();
    whenShown([](QDialog *d) {
        child<QDoubleSpinBox>(d, "TopMargin")->setValue(40);
        // Rejecting leaves the choice as offered: topMargin stays 2500 though 40 was entered.
        d->reject();
    });
    EXPECT_FALSE(choosePageSetup(c));
    EXPECT_EQ(c.topMargin, 2500);
}

TEST_F(PrintDialogs, APersonChoosesPrinterCopiesAndSettings)
{
    Unattended::setEnabled(false);
    PrintChoice c{QStringLiteral("PDF"), a4Settings()};
    whenShown([](QDialog *d) {
        EXPECT_EQ(child<QComboBox>(d, "Printer")->currentText(), "PDF");
        child<QSpinBox>(d, "Copies")->setValue(3);
        choose(child<QComboBox>(d, "Duplex"), 2);
        choose(child<QComboBox>(d, "Orientation"), 2);
        d->accept();
    });
    ASSERT_TRUE(choosePrint(c, false));
    EXPECT_EQ(c.deviceName, "PDF");
    EXPECT_EQ(settingOf(c.settings, PrinterSetting::Copies), 3);
    EXPECT_EQ(settingOf(c.settings, PrinterSetting::Duplex), 2);
    EXPECT_EQ(settingOf(c.settings, PrinterSetting::Orientation), 2);
    // Print quality 600 is not among the combo's values, and an untouched setting comes back
    // unchanged.
    EXPECT_EQ(settingOf(c.settings, PrinterSetting::PrintQuality), 600);

    // The setup form has no copies.
    whenShown([](QDialog *d) {
        // findChild is called directly, since child would report the expected absence as a
        // failure.
        EXPECT_EQ(d->findChild<QSpinBox *>(QStringLiteral("Copies")), nullptr);
        d->reject();
    });
    EXPECT_FALSE(choosePrint(c, true));
}

TEST_F(PrintDialogs, UnattendedTheyRecordWhatTheyOfferAndTakeAMapOfFields)
{
    PrintChoice p{QStringLiteral("PDF"), a4Settings()};
    // Field names match without case, so copies sets Copies.
    Unattended::queueAnswer(QVariantMap{{"copies", 2}, {"PaperBin", 3}});
    ASSERT_TRUE(choosePrint(p, false));
    EXPECT_EQ(settingOf(p.settings, PrinterSetting::Copies), 2);
    EXPECT_EQ(settingOf(p.settings, PrinterSetting::PaperBin), 3);
    EXPECT_EQ(settingOf(p.settings, PrinterSetting::PaperSize), 9); // missing: as offered
    const Shown shown = Unattended::shown().last();
    EXPECT_EQ(shown.kind, "print");
    EXPECT_EQ(shown.prompt, "PDF");
    // The buttons are the collection's device names, one per printer.
    EXPECT_EQ(shown.buttons.size(), Printers::Count());

    // No answer, a bare number and a plain string each cancel both the print-setup and the
    // page-setup dialog.
    for (const QVariant &answer : {QVariant(), QVariant(1), QVariant("OK")}) {
        if (answer.isValid())
            Unattended::queueAnswer(answer);
        // q starts as p, whose Copies is now 2, so the check shows the cancelled dialog left it
        // alone.
        PrintChoice q = p;
        EXPECT_FALSE(choosePrint(q, true)) << answer.toString().toStdString();
        EXPECT_EQ(settingOf(q.settings, PrinterSetting::Copies), 2);
        PageSetupChoice g = offeredPage();
        if (answer.isValid())
            Unattended::queueAnswer(answer);
        EXPECT_FALSE(choosePageSetup(g));
        EXPECT_EQ(g.leftMargin, 2500);
    }
    // The page-setup record lists its editable field names as buttons.
    EXPECT_EQ(Unattended::shown().last().kind, "pagesetup");
    EXPECT_EQ(Unattended::shown().last().buttons,
              QStringList({"LeftMargin", "TopMargin", "RightMargin", "BottomMargin", "PaperSize"}));
}

} // namespace

TEST_F(PrintDialogs, APersonChoosesPagesCollationAndAFile)
{
    Unattended::setEnabled(false);
    PrintChoice c{QStringLiteral("PDF"), a4Settings()};
    PrintJobChoice job;
    // Pages 1 to 9 with the selection disabled; the dialog opens on all pages, so the range button
    // is checked by hand.
    job.fromPage = 1;
    job.toPage = 9;
    job.disableSelection = true;
    whenShown([](QDialog *d) {
        EXPECT_FALSE(child<QRadioButton>(d, "Selection")->isEnabled());
        EXPECT_TRUE(child<QRadioButton>(d, "AllPages")->isChecked());
        child<QRadioButton>(d, "PageRange")->setChecked(true);
        child<QSpinBox>(d, "FromPage")->setValue(3);
        child<QSpinBox>(d, "ToPage")->setValue(2); // from after to: OK is refused
        // OK with from 3 after to 2 is refused and the dialog stays visible, so the same lambda
        // corrects ToPage and accepts again.
        d->accept();
        EXPECT_TRUE(d->isVisible());
        child<QSpinBox>(d, "ToPage")->setValue(5);
        child<QCheckBox>(d, "Collate")->setChecked(true);
        child<QCheckBox>(d, "PrintToFile")->setChecked(true);
        child<QSpinBox>(d, "Copies")->setValue(2);
        d->accept();
    });
    ASSERT_TRUE(choosePrintJob(c, job));
    EXPECT_EQ(job.range, PrintJobChoice::PageRange);
    EXPECT_EQ(job.fromPage, 3);
    EXPECT_EQ(job.toPage, 5);
    EXPECT_TRUE(job.collate);
    EXPECT_TRUE(job.printToFile);
    // Copies chosen in the job dialog land in the printer settings, not in the job record.
    EXPECT_EQ(settingOf(c.settings, PrinterSetting::Copies), 2);
}

TEST_F(PrintDialogs, UnattendedThePrintJobTakesOnlyWhatTheDialogWould)
{
    struct Case {
        const char *what;
        QVariantList answers;
        bool confirmed;
        int range, from, to;
        bool collate, toFile;
        short copies;
    };
    // Every case offers pages 2 to 4 with the selection disabled; refused answers keep the dialog
    // open for the next, and when the queue runs out it cancels with the job as offered.
    const Case cases[] = {
        {"nothing cancels", {}, false, 0, 2, 4, false, false, 1},
        {"a page range",
         {QVariantMap{{"PrintRange", 1}, {"FromPage", 3}, {"ToPage", 7}, {"Copies", 4}}},
         true,
         1,
         3,
         7,
         false,
         false,
         4},
        {"collated to a file",
         {QVariantMap{{"Collate", true}, {"PrintToFile", true}}},
         true,
         0,
         2,
         4,
         true,
         true,
         1},
        {"the disabled selection, then all",
         {QVariantMap{{"PrintRange", 2}}, QVariantMap{{"PrintRange", 0}}},
         true,
         0,
         2,
         4,
         false,
         false,
         1},
        {"from after to, then a range below the first page",
         {QVariantMap{{"PrintRange", 1}, {"FromPage", 5}, {"ToPage", 4}},
          QVariantMap{{"PrintRange", 1}, {"FromPage", 0}, {"ToPage", 4}}},
         false,
         0,
         2,
         4,
         false,
         false,
         1},
        {"an unknown range", {QVariantMap{{"PrintRange", 3}}}, false, 0, 2, 4, false, false, 1},
        {"another kind of answer cancels", {1, QVariantMap{}}, false, 0, 2, 4, false, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Unattended::clearShown();
        // Clearing drops answers a cancel left behind, such as the empty map after 1 in the last
        // case.
        Unattended::clearAnswers();
        for (const QVariant &a : c.answers)
            Unattended::queueAnswer(a);
        PrintChoice p{QStringLiteral("PDF"), a4Settings()};
        PrintJobChoice job;
        job.fromPage = 2;
        job.toPage = 4;
        job.disableSelection = true;
        // On a cancel every job field and the copies must be as offered; on OK only the fields in
        // the accepted map change.
        EXPECT_EQ(choosePrintJob(p, job), c.confirmed);
        EXPECT_EQ(job.range, c.range);
        EXPECT_EQ(job.fromPage, c.from);
        EXPECT_EQ(job.toPage, c.to);
        EXPECT_EQ(job.collate, c.collate);
        EXPECT_EQ(job.printToFile, c.toFile);
        EXPECT_EQ(settingOf(p.settings, PrinterSetting::Copies), c.copies);
        // However many answers were refused, the dialog is recorded once, with the offered job as
        // the prompt's second line.
        ASSERT_EQ(Unattended::shown().size(), 1);
        EXPECT_EQ(Unattended::shown()[0].kind, "print");
        EXPECT_EQ(Unattended::shown()[0].prompt,
                  "PDF\nPrintRange=0 FromPage=2 ToPage=4 Collate=0 PrintToFile=0");
    }
}
