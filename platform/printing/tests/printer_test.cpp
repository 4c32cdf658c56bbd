// The printer object and the collection, through the built-in PDF printer.
#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/automationerror.h"
#include "errornumber.h"
#include "printing/devicecontext.h"
#include "printing/pdfprinterdevice.h"
#include "printing/printer.h"
#include "printing/printers.h"
#include "printingtest.h"
#include "system/filelayer.h"

using namespace ctl;
using printingtest::pdfFiles;
using printingtest::pdfPageCount;

namespace {

using PrinterTest = printingtest::PdfPrinterTest;

// The PDF printer is always the last item, after every system printer in the order Qt lists them;
// the test expects it to be current only when no system printer exists, since otherwise another
// printer may be the default.
TEST(Printers, TheSystemPrintersAndThePdfPrinterWhichIsTheDefaultWithoutThem)
{
    const QList<QPrinterInfo> system = QPrinterInfo::availablePrinters();
    ASSERT_EQ(Printers::Count(), system.size() + 1);
    for (int i = 0; i < system.size(); ++i)
        EXPECT_EQ(Printers::Item(i)->DeviceName(), system[i].printerName());
    Printer *pdf = Printers::Item(Printers::Count() - 1);
    EXPECT_EQ(pdf->DeviceName(), QStringLiteral("PDF"));
    if (system.isEmpty()) {
        EXPECT_EQ(Printers::current(), pdf);
    }

    // Indexes just past either end, Count() and -1, must both raise error 9 rather than return a
    // pointer.
    EXPECT_EQ(errorNumber([] { Printers::Item(Printers::Count()); }), 9);
    EXPECT_EQ(errorNumber([] { Printers::Item(-1); }), 9);
}

// The loop ends with the last item, the PDF printer, as current, and the check after the refused
// call relies on that to show the current printer did not change.
TEST_F(PrinterTest, SetPrinterChoosesAnItemOfTheCollectionOnly)
{
    for (int i = 0; i < Printers::Count(); ++i) {
        Printers::setCurrent(Printers::Item(i));
        EXPECT_EQ(Printers::current(), Printers::Item(i));
    }
    // Built on the same kind of device but never added to the collection, so setCurrent must
    // refuse it with error 5.
    Printer stranger(std::make_unique<PdfPrinterDevice>([this] { return folder.path(); }));
    EXPECT_EQ(errorNumber([&] { Printers::setCurrent(&stranger); }), 5);
    EXPECT_EQ(Printers::current(), Printers::Item(Printers::Count() - 1));
}

TEST_F(PrinterTest, ThePdfPrinterNamesItsFolderAsPort)
{
    // The PDF printer has no real port, so it reports its output folder in the platform's native
    // separator form.
    EXPECT_EQ(printer->Port(), QDir::toNativeSeparators(folder.path()));
    EXPECT_FALSE(printer->DriverName().isEmpty());
}

// Reading the device context, its capabilities, text widths and scale, or moving the pen must not
// start a job; only Print does, and the PDF appears only once EndDoc closes the job.
TEST_F(PrinterTest, TheJobOpensOnTheFirstOutputOnly)
{
    // Geometry, device context and measuring are no output.
    const qint32 hdc = printer->hDC();
    EXPECT_GT(GetDeviceCaps(hdc, int(DeviceCap::LogPixelsX)), 0);
    EXPECT_GT(printer->TextWidth(QStringLiteral("abc")), 0);
    EXPECT_GT(printer->ScaleWidth(), 0);
    printer->setCurrentX(100);
    EXPECT_FALSE(printer->printing());
    printer->EndDoc(); // no job: nothing is sent
    EXPECT_TRUE(pdfFiles(folder.path()).isEmpty());

    printer->Print(QStringLiteral("Bonjour"));
    EXPECT_TRUE(printer->printing());
    EXPECT_TRUE(pdfFiles(folder.path()).isEmpty()); // written whole at the end
    printer->EndDoc();
    EXPECT_FALSE(printer->printing());
    const QStringList files = pdfFiles(folder.path());
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(pdfPageCount(folder.filePath(files[0])), 1);
    // Runs the external pdftotext tool with "-" as output, so the extracted text comes back on
    // standard output.
    EXPECT_TRUE(printingtest::runTool(QStringLiteral("pdftotext"),
                                      {folder.filePath(files[0]), QStringLiteral("-")})
                    .contains(QStringLiteral("Bonjour")));
}

TEST_F(PrinterTest, DrawingThroughTheDeviceContextOpensTheJob)
{
    // fromHandle turns the integer hDC back into its DeviceContext; the job starts only when the
    // painter is asked for, not when the handle is looked up.
    DeviceContext *dc = DeviceContext::fromHandle(printer->hDC());
    ASSERT_NE(dc, nullptr);
    EXPECT_FALSE(printer->printing());
    ASSERT_NE(dc->painter(), nullptr);
    EXPECT_TRUE(printer->printing());
    printer->EndDoc();
    EXPECT_EQ(pdfFiles(folder.path()).size(), 1);
}

TEST_F(PrinterTest, EachJobIsAFileOfItsPagesAndEachPageHasItsOwnDeviceContext)
{
    // Two jobs in turn, of 3 pages and then 1 page, each giving one file.
    for (int pages : {3, 1}) {
        SCOPED_TRACE(pages);
        printer->Print(QStringLiteral(" "));
        QList<qint32> handles{printer->hDC()};
        for (int p = 1; p < pages; ++p) {
            printer->NewPage();
            // Each NewPage hands out a new handle, and the earlier page's handle must no longer
            // resolve.
            handles.append(printer->hDC());
            EXPECT_EQ(DeviceContext::fromHandle(handles[p - 1]), nullptr); // read it again
            EXPECT_NE(handles[p], handles[p - 1]);
        }
        printer->EndDoc();
        // EndDoc also retires the handle of the last page.
        EXPECT_EQ(DeviceContext::fromHandle(handles.last()), nullptr);
    }
    const QStringList files = pdfFiles(folder.path());
    ASSERT_EQ(files.size(), 2);
    QList<int> counts{pdfPageCount(folder.filePath(files[0])),
                      pdfPageCount(folder.filePath(files[1]))};
    // The files are listed by name, which says nothing of job order, so the page counts are
    // compared as a sorted pair.
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (QList<int>{1, 3}));
}

TEST_F(PrinterTest, PageSettingsChangedDuringAJobApplyFromTheNextPage)
{
    // A width of 12240 twips at 1440 per inch is 8.5 inches; after the orientation change the next
    // page is 15840 twips, 11 inches, wide. pdfinfo gives the same pages in points, 72 per inch:
    // 612 x 792, then 792 x 612.
    printer->setPaperSize(1);
    printer->Print(QStringLiteral("portrait"));
    printer->setOrientation(2);
    EXPECT_EQ(printer->Width(), 12240); // the page being printed keeps its paper
    printer->NewPage();
    EXPECT_EQ(printer->Width(), 15840);
    printer->Print(QStringLiteral("paysage"));
    printer->EndDoc();
    const QString file = folder.filePath(pdfFiles(folder.path()).value(0));
    EXPECT_EQ(printingtest::pdfPageSize(file, 1), QStringLiteral("612 x 792"));
    EXPECT_EQ(printingtest::pdfPageSize(file, 2), QStringLiteral("792 x 612"));
}

TEST_F(PrinterTest, PrintGoesDownALineAndBackToTheLeft)
{
    // Print must return CurrentX to 0 and move CurrentY down by one line; at 10 points, 20 twips
    // each, that is 200 twips before leading, hence the 200 to 300 bounds.
    printer->setCurrentX(720);
    printer->setCurrentY(1000);
    printer->Print(QStringLiteral("ligne"));
    EXPECT_FLOAT_EQ(printer->CurrentX(), 0);
    const float lineHeight = printer->CurrentY() - 1000;
    EXPECT_GT(lineHeight, 200); // 10 points and their leading
    EXPECT_LT(lineHeight, 300);
    printer->setFontSize(20);
    printer->Print(QStringLiteral("grande"));
    // The second line is printed at 20 points, so its own height, CurrentY - 1000 - lineHeight,
    // should be about twice the first, within 30 twips.
    EXPECT_NEAR(printer->CurrentY() - 1000 - lineHeight, 2 * lineHeight, 30);
}

TEST_F(PrinterTest, TextWidthFollowsTheTextTheFontAndTheScaleMode)
{
    // Width grows with the text: eight m's are about twice four, within 3 twips.
    const float one = printer->TextWidth(QStringLiteral("mmmm"));
    EXPECT_NEAR(printer->TextWidth(QStringLiteral("mmmmmmmm")), 2 * one, 3);
    printer->setFontSize(20); // glyphs are hinted per size: within a few per cent
    const float twice = printer->TextWidth(QStringLiteral("mmmm"));
    EXPECT_NEAR(twice, 2 * one, 0.03 * one);
    printer->setScaleMode(Printer::Inches);
    // In inches the same width is the twip width divided by 1440.
    EXPECT_NEAR(printer->TextWidth(QStringLiteral("mmmm")), twice / 1440, 1e-4);
    EXPECT_FLOAT_EQ(printer->TextWidth(QString()), 0);
    EXPECT_EQ(printer->FontName(), QStringLiteral("Liberation Sans"));
}

// Font() returns the same object each call, so a size set through it shows in FontSize, and a name
// set on the printer shows in the object.
TEST_F(PrinterTest, TheFontIsOneObjectSharedByReference)
{
    FontObject *font = printer->Font();
    ASSERT_EQ(font, printer->Font());
    font->setSize(14);
    EXPECT_FLOAT_EQ(printer->FontSize(), 14);
    printer->setFontName(QStringLiteral("Liberation Serif"));
    EXPECT_EQ(font->Name(), QStringLiteral("Liberation Serif"));
    const float serif = printer->TextWidth(QStringLiteral("mmmm"));
    font->setSize(28);
    EXPECT_NEAR(printer->TextWidth(QStringLiteral("mmmm")), 2 * serif, 0.03 * serif);
    // A zero size is refused with error 380 and leaves the size at 28.
    EXPECT_EQ(errorNumber([&] { printer->setFontSize(0); }), 380);
    EXPECT_FLOAT_EQ(printer->FontSize(), 28);
}

// A job goes to its file page by page as the pages are finished, not held until its end: the
// job's temporary file in the folder (open, and unnamed until the job ends well) grows with each
// page, and the document appears only at the end.
TEST_F(PrinterTest, FinishedPagesAreWrittenOutDuringTheJob)
{
    // The files of the folder this process holds open, and their total size.
    const QByteArray inFolder = QFile::encodeName(folder.path()) + '/';
    // Scans descriptors 0 to 1023 through the Linux /proc/self/fd links, counting those whose
    // target lies in the folder and adding up their sizes from fstat.
    const auto written = [&] {
        int files = 0;
        qint64 size = 0;
        for (int fd = 0; fd < 1024; ++fd) {
            char target[4096];
            const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
            // readlink adds no terminating zero, so only the n bytes it returns are compared with
            // the folder prefix.
            const ssize_t n = ::readlink(link.constData(), target, sizeof target);
            struct stat st {};
            if (n <= 0 || !QByteArray(target, n).startsWith(inFolder) || ::fstat(fd, &st) != 0)
                continue;
            ++files;
            size += st.st_size;
        }
        return std::make_pair(files, size);
    };
    QList<qint64> sizes;
    for (int page = 0; page < 60; ++page) {
        if (page > 0)
            printer->NewPage();
        for (int line = 0; line < 40; ++line)
            printer->Print(QStringLiteral("Page %1, ligne %2 : du texte pour remplir la page.")
                               .arg(page)
                               .arg(line));
        // Measures after pages 20, 40 and 60 (indexes 19, 39, 59), giving three sizes that must
        // each grow while no PDF yet exists.
        if (page % 20 == 19) {
            const auto [files, size] = written();
            EXPECT_EQ(files, 1) << "the job's own temporary file only";
            sizes.append(size);
        }
    }
    EXPECT_TRUE(pdfFiles(folder.path()).isEmpty()) << "no document before the end of the job";
    ASSERT_EQ(sizes.size(), 3);
    EXPECT_GT(sizes[0], 0);
    EXPECT_GT(sizes[1], sizes[0]);
    EXPECT_GT(sizes[2], sizes[1]);
    printer->EndDoc();
    ASSERT_EQ(pdfFiles(folder.path()).size(), 1);
    EXPECT_EQ(pdfPageCount(folder.filePath(pdfFiles(folder.path())[0])), 60);
    // After EndDoc no descriptor may still point into the folder.
    EXPECT_EQ(written().first, 0) << "nothing left open";
}

TEST_F(PrinterTest, KillDocDropsTheJobAndWritesNothing)
{
    // Without a job KillDoc does nothing; with one it drops all its pages, so the EndDoc after it
    // finds no job and writes nothing.
    printer->KillDoc(); // no job: nothing happens
    printer->Print(QStringLiteral("perdu"));
    printer->NewPage();
    printer->KillDoc();
    EXPECT_FALSE(printer->printing());
    EXPECT_TRUE(pdfFiles(folder.path()).isEmpty());
    printer->EndDoc(); // the job is gone: nothing to send
    EXPECT_TRUE(pdfFiles(folder.path()).isEmpty());

    printer->Print(QStringLiteral("suivant")); // the next job starts afresh
    printer->EndDoc();
    ASSERT_EQ(pdfFiles(folder.path()).size(), 1);
    EXPECT_EQ(pdfPageCount(folder.filePath(pdfFiles(folder.path())[0])), 1);
}

TEST_F(PrinterTest, SettingsTakeOnlyValuesAPrinterKnows)
{
    // Each case pairs a setter and getter with values that must be accepted and values that must
    // be refused.
    struct Case {
        const char *name;
        std::function<void(short)> set;
        std::function<short()> get;
        QList<short> good;
        QList<short> bad;
    };
    Printer *p = printer;
    const Case cases[] = {
        {"Orientation",
         [p](short v) { p->setOrientation(v); },
         [p] { return p->Orientation(); },
         {2, 1},
         {0, 3}},
        {"Copies", [p](short v) { p->setCopies(v); }, [p] { return p->Copies(); }, {3, 1}, {0, -2}},
        {"PaperBin",
         [p](short v) { p->setPaperBin(v); },
         [p] { return p->PaperBin(); },
         {1, 15, 7},
         {0, -1}},
        {"ColorMode",
         [p](short v) { p->setColorMode(v); },
         [p] { return p->ColorMode(); },
         {1, 2},
         {0, 3}},
        {"Duplex",
         [p](short v) { p->setDuplex(v); },
         [p] { return p->Duplex(); },
         {2, 3, 1},
         {0, 4}},
        {"PrintQuality",
         [p](short v) { p->setPrintQuality(v); },
         [p] { return p->PrintQuality(); },
         {-4, -1, 300, 600},
         {0, -5}},
        {"ScaleMode",
         [p](short v) { p->setScaleMode(v); },
         [p] { return p->ScaleMode(); },
         {7, 3, 1},
         {0, 8}},
        {"PaperSize",
         [p](short v) { p->setPaperSize(v); },
         [p] { return p->PaperSize(); },
         {1, 5, 9},
         {0, 9999}},
    };
    // For Orientation, for example, 2 then 1 are set and read back, 1 is kept, and 0 and 3 each
    // raise error 380 while Orientation stays 1.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (short v : c.good) {
            c.set(v);
            EXPECT_EQ(c.get(), v);
        }
        const short kept = c.get();
        for (short v : c.bad) {
            EXPECT_EQ(errorNumber([&] { c.set(v); }), 380) << v;
            EXPECT_EQ(c.get(), kept);
        }
    }
}

TEST_F(PrinterTest, ANamedQualityKeepsThePrintersOwnResolution)
{
    // After SetUp's quality of 600, setting -4 must leave the vertical resolution at 600.
    printer->setPrintQuality(-4);
    EXPECT_EQ(GetDeviceCaps(printer->hDC(), int(DeviceCap::LogPixelsY)), 600);
}

TEST_F(PrinterTest, AFolderThatCannotBeMadeFailsTheJobAndWritesNothing)
{
    // A plain file where a folder is needed, so the subfolder under it cannot be created.
    const QString blocker = folder.filePath(QStringLiteral("pas-un-dossier"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Printers::setPdfFolder(blocker + QStringLiteral("/sous-dossier"));
    // The failure comes from Print, which opens the job, and leaves no job, no temporary file and
    // only the blocking file in the folder.
    EXPECT_EQ(errorNumber([&] { printer->Print(QStringLiteral("x")); }), 482);
    EXPECT_FALSE(printer->printing());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("pas-un-dossier")});

    // The next output tries again, once the folder can be made.
    Printers::setPdfFolder(folder.filePath(QStringLiteral("nouveau")));
    printer->Print(QStringLiteral("x"));
    printer->EndDoc();
    EXPECT_EQ(pdfFiles(folder.filePath(QStringLiteral("nouveau"))).size(), 1);
}

TEST_F(PrinterTest, AFailedWriteLeavesNoFileBehind)
{
    // The hook makes every write to a path ending in .pdf fail, so EndDoc fails while writing out
    // the document.
    FileLayer::setFaultHook([](FileLayer::Operation op, const QString &path) {
        return op == FileLayer::Operation::Write && path.endsWith(QStringLiteral(".pdf"));
    });
    printer->Print(QStringLiteral("perdu"));
    const int number = errorNumber([&] { printer->EndDoc(); });
    // Cleared before any check, so the tests that follow run without it.
    FileLayer::setFaultHook({});
    EXPECT_EQ(number, 482);
    EXPECT_FALSE(printer->printing());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(PrinterTest, APrinterGoneWithAnOpenJobWritesNothing)
{
    // A printer outside the collection whose device writes into the test folder; destroying it
    // with a job open must leave the folder empty, temporary file included.
    auto device = std::make_unique<PdfPrinterDevice>([this] { return folder.path(); });
    {
        Printer own(std::move(device));
        own.Print(QStringLiteral("abandon"));
    }
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

} // namespace
