// The user's stored defaults of each printer: kept per device name, applied to a printer.
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "printing/pdfprinterdevice.h"
#include "printing/printer.h"
#include "printing/storedprintersettings.h"
#include "system/filelayer.h"

using namespace ctl;

namespace {

class StoredSettings : public ::testing::Test {
protected:
    // Each test stores into its own temporary home through CONTROLRT_HOME. TearDown clears the
    // fault hook, so a test that fails midway does not leave later writes failing.
    void SetUp() override { qputenv("CONTROLRT_HOME", home.path().toUtf8()); }
    void TearDown() override
    {
        FileLayer::setFaultHook({});
        qunsetenv("CONTROLRT_HOME");
    }
    // A fresh PDF printer (A4, portrait, automatic bin) with the stored settings applied.
    std::unique_ptr<Printer> freshPrinter()
    {
        auto p = std::make_unique<Printer>(
            std::make_unique<PdfPrinterDevice>([this] { return home.path(); }));
        // Paper 9 is where every fresh printer starts, so a case expecting 9 shows that no stored
        // paper was taken.
        p->setPaperSize(9);
        applyStoredPrinterSettings(*p);
        return p;
    }
    QTemporaryDir home;
};

TEST_F(StoredSettings, APrinterTakesItsStoredPaperOrientationAndBin)
{
    struct Case {
        const char *what;
        StoredPrinterSettings stored;
        short paper, orientation, bin, length, width;
    };
    // Each stored value lists paper code, length, width, orientation and bin in that order. For
    // example, code 0 with a 2950 by 2080 size becomes the user-defined paper 256 with that size.
    const Case cases[] = {
        {"nothing stored", {}, 9, 1, 7, 0, 0},
        {"a paper code", {11, {}, {}, {}, {}}, 11, 1, 7, 0, 0},
        {"a size beside a named paper is not used", {9, 2950, 2080, {}, {}}, 9, 1, 7, 0, 0},
        {"the user-defined paper", {256, 2950, 2080, {}, {}}, 256, 1, 7, 2950, 2080},
        {"no code with a size", {0, 2950, 2080, {}, {}}, 256, 1, 7, 2950, 2080},
        {"a size alone keeps the printer's paper", {{}, 2950, 2080, {}, {}}, 9, 1, 7, 0, 0},
        {"orientation and bin", {{}, {}, {}, 2, 3}, 9, 2, 3, 0, 0},
        {"refused values are left out", {999, {}, {}, 5, 0}, 9, 1, 7, 0, 0},
    };
    for (const Case &c : cases) {
        // Every case starts from an empty home, so nothing stored by an earlier case carries over.
        ASSERT_TRUE(QDir(home.path()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(home.path()));
        ASSERT_TRUE(storePrinterSettings(QStringLiteral("PDF"), c.stored));
        const auto p = freshPrinter();
        EXPECT_EQ(p->PaperSize(), c.paper) << c.what;
        EXPECT_EQ(p->Orientation(), c.orientation) << c.what;
        EXPECT_EQ(p->PaperBin(), c.bin) << c.what;
        EXPECT_EQ(p->paperLength(), c.length) << c.what;
        EXPECT_EQ(p->paperWidth(), c.width) << c.what;
    }
}

TEST_F(StoredSettings, TheUserDefinedPaperHasItsOwnSize)
{
    ASSERT_TRUE(storePrinterSettings(QStringLiteral("PDF"), {256, 2950, 2080, {}, {}}));
    const auto p = freshPrinter();
    // 208 x 295 mm at 1440 / 25.4 twips per millimetre, paper sizes being whole points.
    EXPECT_NEAR(p->Width(), 208 * 1440 / 25.4, 20);
    EXPECT_NEAR(p->Height(), 295 * 1440 / 25.4, 20);
    // Switching away and back shows that the printer keeps the user-defined size, not only when
    // the stored settings are first applied.
    p->setPaperSize(9);
    p->setPaperSize(256); // the size is known now
    EXPECT_NEAR(p->Width(), 208 * 1440 / 25.4, 20);
}

TEST_F(StoredSettings, FieldsMergeByDeviceAndAFailedWriteChangesNothing)
{
    ASSERT_TRUE(storePrinterSettings(QStringLiteral("PDF"), {11, {}, {}, 2, {}}));
    // "PDF" and "pdf" name the same entry: the bin stored here joins the paper and orientation
    // stored before, and fields left empty do not erase them. "Bureau" stays separate.
    ASSERT_TRUE(storePrinterSettings(QStringLiteral("pdf"), {{}, {}, {}, {}, 2}));
    ASSERT_TRUE(storePrinterSettings(QStringLiteral("Bureau"), {8, {}, {}, {}, {}}));
    StoredPrinterSettings s = storedPrinterSettings(QStringLiteral("PDF"));
    EXPECT_EQ(s.paperSize, 11);
    EXPECT_EQ(s.orientation, 2);
    EXPECT_EQ(s.paperBin, 2);
    EXPECT_FALSE(s.paperLength.has_value());

    // A hook returning true fails every file operation, so the write must report error 75 with a
    // reason and leave each device's stored values as they were.
    FileLayer::setFaultHook([](FileLayer::Operation, const QString &) { return true; });
    int number = 0;
    QString reason;
    EXPECT_FALSE(storePrinterSettings(QStringLiteral("PDF"), {9, {}, {}, 1, {}}, &number, &reason));
    EXPECT_EQ(number, 75);
    EXPECT_FALSE(reason.isEmpty());
    FileLayer::setFaultHook({});
    s = storedPrinterSettings(QStringLiteral("PDF"));
    EXPECT_EQ(s.paperSize, 11);
    EXPECT_EQ(s.orientation, 2);
    EXPECT_EQ(storedPrinterSettings(QStringLiteral("Bureau")).paperSize, 8);
}

} // namespace
