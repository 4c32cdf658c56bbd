// The printer dialog choosing among the system's printers and the PDF printer, and the stored
// settings the collection gives a printer when it reads it; against a private print service.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QVariantMap>

#include "api1.h"
#include "forms/unattended.h"
#include "printing/printer.h"
#include "printing/printers.h"
#include "printing/storedprintersettings.h"
#include "privatecups.h"

using ctl::Printers;
using ctl::Unattended;

namespace {

const QString queueName = QStringLiteral("Bureau_PDF");

class Api1Printers : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        home = new QTemporaryDir;
        qputenv("CONTROLRT_HOME", home->path().toUtf8());
        // Stored before the collection is read: A5 in landscape for the queue.
        ctl::storePrinterSettings(queueName, {11, {}, {}, 2, {}});
        service = new printingtest::PrivateCups;
        skipReason = service->startWithPdfQueue(queueName, QStringLiteral("Salle 3"));
    }
    static void TearDownTestSuite()
    {
        delete service;
        service = nullptr;
        qunsetenv("CONTROLRT_HOME");
        delete home;
        home = nullptr;
    }
    void SetUp() override
    {
        if (!skipReason.isEmpty())
            GTEST_SKIP() << "no private print service: " << skipReason.toStdString();
        Printers::setPdfFolder(home->path());
        Unattended::clearAnswers();
        Unattended::clearShown();
    }

    static inline QTemporaryDir *home = nullptr;
    static inline printingtest::PrivateCups *service = nullptr;
    static inline QString skipReason;
};

TEST_F(Api1Printers, TheCollectionGivesAPrinterItsStoredSettings)
{
    ASSERT_EQ(Printers::Count(), 2);
    ctl::Printer *queue = Printers::Item(0);
    ASSERT_EQ(queue->DeviceName(), queueName);
    EXPECT_EQ(queue->PaperSize(), 11);
    EXPECT_EQ(queue->Orientation(), 2);
    ctl::Printer *pdf = Printers::Item(1);
    EXPECT_EQ(pdf->Orientation(), 1); // nothing stored for it
}

TEST_F(Api1Printers, ThePrinterChosenInTheDialogBecomesCurrent)
{
    ctl::Printer *queue = Printers::Item(0);
    ctl::Printer *pdf = Printers::Item(1);
    Printers::setCurrent(queue);
    Api1 api;
    docParam doc;
    std::int32_t owner = 0;
    QString file = QStringLiteral("lettre.rtf");

    Unattended::queueAnswer(QVariantMap{{"Printer", "pdf"}, {"PaperSize", 8}});
    api.ShowPrinter(owner, doc, file);
    EXPECT_EQ(Unattended::shown().last().prompt, queueName);
    EXPECT_EQ(Unattended::shown().last().buttons, QStringList({queueName, "PDF"}));
    EXPECT_EQ(Printers::current(), pdf);
    EXPECT_EQ(pdf->PaperSize(), 8);
    // The rest of the choice is the offered printer's, as the dialog showed it.
    EXPECT_EQ(pdf->Orientation(), 2);
    EXPECT_EQ(doc.PaperSize, 8);
    EXPECT_EQ(doc.Orientation, 2);

    // Named in other letters, the queue becomes current again.
    QString setup;
    Unattended::queueAnswer(QVariantMap{{"Printer", queueName.toLower()}, {"Orientation", 1}});
    api.ShowPrinter(owner, doc, setup);
    EXPECT_EQ(Unattended::shown().last().kind, "printsetup");
    EXPECT_EQ(Printers::current(), queue);
    EXPECT_EQ(queue->Orientation(), 1);
    EXPECT_EQ(doc.Orientation, 1);
    EXPECT_EQ(doc.PaperSize, 8);
}

} // namespace
