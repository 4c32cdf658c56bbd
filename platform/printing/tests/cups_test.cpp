// Printing through a real print queue: a private print service with a CUPS-PDF queue, whose
// output files show what reached the paper and whose job attributes show what the queue was
// told. Skipped, with the reason, where the service cannot run.
#include <QDir>
#include <QRegularExpression>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "core/automationerror.h"
#include "longdocument.h"
#include "printing/cupsjoboptions.h"
#include "printing/pageformatter.h"
#include "printing/printer.h"
#include "printing/printers.h"
#include "printingtest.h"
#include "privatecups.h"

using namespace ctl;
using namespace printingtest;

namespace {

// The queue the private service creates under this name. SetUp asserts that the first printer
// carries this name before any test uses it.
const QString queueName = QStringLiteral("Bureau_PDF");

// Whether the first word of a page's text runs along its width, as on a page printed upright;
// a landscape page goes on the paper turned, its lines running down the sheet.
bool textRunsAcross(const QString &pdf, int page)
{
    // Matches one word element of the -bbox output of pdftotext and captures its corners xMin,
    // yMin, xMax and yMax. Only the first word of the page is read.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\""));
    // The -f and -l options limit pdftotext to the one page asked for, and "-" sends the text to
    // standard output, not to a file.
    const QRegularExpressionMatch m = word.match(
        runTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                 QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")}));
    // With no word on the page, every capture is empty and reads as 0. Both widths are then 0, so
    // the function returns false once the expectation has failed.
    EXPECT_TRUE(m.hasMatch());
    // Compares the word box's width with its height. A word box 40 wide and 12 high runs across
    // the page; the same word on a turned page gives a box taller than it is wide.
    return m.captured(3).toDouble() - m.captured(1).toDouble() >
           m.captured(4).toDouble() - m.captured(2).toDouble();
}

// One private print service serves the whole suite. Every test gets a new fixture, with its own
// output folder for the built-in PDF printer, and both printers reset to the same settings.
class CupsQueue : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The service is created once for all tests and deleted in TearDownTestSuite.
        service = new PrivateCups;
        // A non-empty result is the reason the service could not start. Every SetUp then skips the
        // test with that reason.
        skipReason = service->startWithPdfQueue(queueName, QStringLiteral("Salle 12"));
    }
    static void TearDownTestSuite()
    {
        // Runs after the last test. The pointer is cleared so that nothing can reach the deleted
        // service.
        delete service;
        service = nullptr;
    }

    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at once, so queue stays null and TearDown has nothing to
        // end.
        if (!skipReason.isEmpty())
            GTEST_SKIP() << "no private print service: " << skipReason.toStdString();
        ASSERT_TRUE(pdfFolder.isValid());
        // The built-in PDF printer writes into this test's own temporary folder, so pdfFiles sees
        // only what this test printed.
        Printers::setPdfFolder(pdfFolder.path());
        // The system's queues come before the built-in PDF printer, which is reached as the last
        // item.
        queue = Printers::Item(0);
        ASSERT_EQ(queue->DeviceName(), queueName);
        // The queue and the built-in PDF printer get identical settings, so each test starts from
        // them whatever an earlier test changed. Going by the tables in these tests, paper 9 is
        // A4, bin 7 is "auto", colour mode 2 is "color", duplex 1 is "one-sided" and orientation 1
        // is "portrait".
        for (Printer *p : {queue, Printers::Item(Printers::Count() - 1)}) {
            p->setScaleMode(Printer::Twips);
            p->setOrientation(1);
            p->setPaperSize(9);
            p->setCopies(1);
            p->setPaperBin(7);
            p->setColorMode(2);
            p->setDuplex(1);
            p->setPrintQuality(600);
            p->setFontName(QStringLiteral("Liberation Sans"));
            p->setFontSize(10);
        }
    }

    void TearDown() override
    {
        // A test that stops with a document still open ends it here, so that document does not
        // stay open into the next test.
        if (queue && queue->printing())
            queue->EndDoc();
    }

    // Prints the document page after page, one inch of margin all round.
    static void print(Printer *printer, QTextDocument &document)
    {
        // characterCount includes the document's closing paragraph separator, which is never
        // placed. The loop ends once formatRange reaches that position.
        const int end = document.characterCount() - 1;
        PageFormatter formatter(&document);
        FormatRange range;
        for (int next = 0; next < end;) {
            // New pages are started only between ranges, so the job gets one page for each range
            // that was formatted.
            if (next > 0)
                printer->NewPage();
            range.ChrRg.firstChar = next;
            // The handle is read again for every page, because a handle read before NewPage no
            // longer reaches the printer's page.
            range.hdc = range.hdcTarget = printer->hDC();
            // The region is given as left, top, right and bottom edges in twips, one inch in from
            // every side. On A4, Width is 11900, so the region runs from 1440 to 10460 across.
            range.rectRegion = {1440, 1440, printer->Width() - 1440, printer->Height() - 1440};
            range.rectPage = {0, 0, int(printer->ScaleWidth()), int(printer->ScaleHeight())};
            // With true the range is drawn. The returned position is the first character not
            // placed, and it opens the next page.
            next = formatter.formatRange(range, true);
        }
        // The document is ended only once, after every page, which is what lets printedJob find
        // exactly one new job.
        printer->EndDoc();
    }

    // Sends a job to the queue; the one new job it made, once the queue is done with it.
    int printedJob(const std::function<void()> &printing)
    {
        // Jobs are told apart by their numbers: every job listed before printing is removed from
        // the list taken after it, leaving only the jobs printing added.
        const QList<int> before = queueJobs(queueName);
        printing();
        QList<int> jobs = queueJobs(queueName);
        for (int id : before)
            jobs.removeOne(id);
        EXPECT_EQ(jobs.size(), 1);
        // Callers treat 0 as no job and assert against it.
        if (jobs.size() != 1)
            return 0;
        // Waits for the queue to finish the job. If the state is anything other than "completed",
        // the failure message shows the end of the service's log.
        EXPECT_EQ(waitForJob(jobs.first()), QStringLiteral("completed"))
            << service->logTail().toStdString();
        return jobs.first();
    }

    // CUPS-PDF's output of a job: the one file whose name carries its number.
    static QString outputOf(int job)
    {
        // CUPS-PDF puts the job number at the end of each output file's name, so the pattern picks
        // out this job's file among the files of earlier tests.
        const QStringList files =
            QDir(service->outputFolder())
                .entryList({QStringLiteral("*job_%1.pdf").arg(job)}, QDir::Files);
        // When the count is not one, the message lists every file in the output folder.
        EXPECT_EQ(files.size(), 1)
            << QDir(service->outputFolder()).entryList().join(' ').toStdString();
        // An empty path stands for no file, and callers assert that it is not empty.
        return files.isEmpty() ? QString() : QDir(service->outputFolder()).filePath(files.first());
    }

    // The words of each page, in order of spelling: distilling again may change the order in
    // which a text extractor reads the columns of a row, never the words a page holds.
    static QList<QStringList> pageWords(const QString &pdf)
    {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        QList<QStringList> pages;
        // pdftotext ends each page with a form feed, so splitting on form feeds gives the text
        // page by page.
        const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        for (const QString &page : text.split(QLatin1Char('\f'))) {
            QStringList words = page.split(blanks, Qt::SkipEmptyParts);
            // Sorting keeps repeated words. A word printed twice on a page therefore still differs
            // from a word printed once.
            words.sort();
            pages.append(words);
        }
        return pages;
    }

    // Static inline, so the suite-level setup and every test instance share one service and one
    // skip reason.
    static inline PrivateCups *service = nullptr;
    static inline QString skipReason;
    // Gtest makes a new fixture for each test, so each test gets a new folder, which is removed
    // when the fixture is destroyed.
    QTemporaryDir pdfFolder;
    Printer *queue = nullptr;
};

TEST_F(CupsQueue, TheQueueComesBeforeThePdfPrinterWithItsOwnNames)
{
    // Only the queue and the built-in PDF printer are known to the code.
    ASSERT_EQ(Printers::Count(), 2);
    EXPECT_EQ(Printers::Item(1)->DeviceName(), QStringLiteral("PDF"));
    EXPECT_EQ(queue->DriverName(), QStringLiteral("Generic CUPS-PDF Printer (w/ options)"));
    EXPECT_EQ(queue->Port(), QStringLiteral("cups-pdf:/"));
    EXPECT_EQ(Printers::current(), queue); // the system's printer, not the built-in one
}

TEST_F(CupsQueue, ThreeHundredPagesArriveAsOneJobWithTheTextOfThePdfPrinter)
{
    QTextDocument document;
    fillLongDocument(document, ThreeHundredPages);
    // The queue is told two copies, yet the output is expected to have the page count of a single
    // copy. The copies are checked only as the job's attribute.
    queue->setCopies(2);
    const int job = printedJob([&] { print(queue, document); });
    ASSERT_NE(job, 0);
    const QString output = outputOf(job);
    ASSERT_FALSE(output.isEmpty());

    // The built-in PDF printer prints the same document into the test's folder. Its file is the
    // reference for page count and words.
    Printer *pdf = Printers::Item(Printers::Count() - 1);
    print(pdf, document);
    const QStringList own = pdfFiles(pdfFolder.path());
    ASSERT_EQ(own.size(), 1);
    const QString reference = QDir(pdfFolder.path()).filePath(own.first());

    const int pages = pdfPageCount(reference);
    // The page count must fall near the three hundred pages the document is sized for.
    EXPECT_GE(pages, 290);
    EXPECT_LE(pages, 320);
    EXPECT_EQ(pdfPageCount(output), pages);
    // 595 x 842 points is A4, the paper SetUp gives the queue.
    EXPECT_EQ(pdfPageSize(output, 1), QStringLiteral("595 x 842"));
    const QList<QStringList> printed = pageWords(output);
    const QList<QStringList> expected = pageWords(reference);
    ASSERT_EQ(printed.size(), expected.size());
    // ASSERT stops at the first page that differs and names it, so the failure does not cascade
    // through the pages after it.
    for (qsizetype page = 0; page < expected.size(); ++page)
        ASSERT_EQ(printed[page], expected[page]) << "page " << page + 1;
    // SetUp set portrait, so the first page's text runs across the sheet.
    EXPECT_TRUE(textRunsAcross(output, 1));
    EXPECT_EQ(jobAttributes(job).value(QStringLiteral("copies")), QStringLiteral("2"));
}

// One job per row. The numbers are the values set on the printer; the strings are what the output
// sheet and the job's attributes must show.
struct JobCase {
    short paperSize, orientation, copies, paperBin, duplex, colorMode;
    const char *paper; // the sheet in CUPS-PDF's output, always upright
    const char *media, *orientationRequested, *sides, *colorModeName, *source;
};

// The settings of the printer object against what the queue printed and was told.
const JobCase jobCases[] = {
    {11, 2, 3, 4, 2, 1, "421 x 595", "A5", "landscape", "two-sided-long-edge", "monochrome",
     "manual"},
    {1, 1, 1, 2, 3, 2, "612 x 792", "Letter", "portrait", "two-sided-short-edge", "color",
     "bottom"},
    {8, 2, 2, 7, 1, 2, "842 x 1191", "A3", "landscape", "one-sided", "color", "auto"},
};

TEST_F(CupsQueue, TheJobCarriesThePrintersSettings)
{
    for (const JobCase &c : jobCases) {
        // Labels every failure in this round with the paper's name.
        SCOPED_TRACE(c.media);
        // All six settings are set in every round, so nothing from the previous round carries into
        // this one.
        queue->setPaperSize(c.paperSize);
        queue->setOrientation(c.orientation);
        queue->setCopies(c.copies);
        queue->setPaperBin(c.paperBin);
        queue->setDuplex(c.duplex);
        queue->setColorMode(c.colorMode);
        const int job = printedJob([&] {
            queue->Print(QStringLiteral("Relevé des parcelles"));
            queue->NewPage();
            queue->Print(QStringLiteral("Seconde page"));
            queue->EndDoc();
        });
        ASSERT_NE(job, 0);
        const QString output = outputOf(job);
        EXPECT_EQ(pdfPageCount(output), 2);
        // The second page is checked, so the settings must still hold after NewPage.
        EXPECT_EQ(pdfPageSize(output, 2), QString::fromLatin1(c.paper));
        // Landscape pages come out on an upright sheet, turned. Their text therefore runs across
        // only when orientation is 1.
        EXPECT_EQ(textRunsAcross(output, 2), c.orientation == 1);
        const QMap<QString, QString> attributes = jobAttributes(job);
        EXPECT_EQ(attributes.value(QStringLiteral("media")), QString::fromLatin1(c.media));
        EXPECT_EQ(attributes.value(QStringLiteral("orientation-requested")),
                  QString::fromLatin1(c.orientationRequested));
        EXPECT_EQ(attributes.value(QStringLiteral("copies")), QString::number(c.copies));
        EXPECT_EQ(attributes.value(QStringLiteral("sides")), QString::fromLatin1(c.sides));
        EXPECT_EQ(attributes.value(QStringLiteral("print-color-mode")),
                  QString::fromLatin1(c.colorModeName));
        EXPECT_EQ(attributes.value(QStringLiteral("media-source")), QString::fromLatin1(c.source));
    }
}

TEST_F(CupsQueue, AQueueThatStopsAcceptingMidwayGives482AndNoJob)
{
    // Snapshots of the queue's jobs and of the temporary files named "impression-*". The refused
    // document must add to neither.
    const QList<int> before = queueJobs(queueName);
    const QStringList tempBefore = QDir::temp().entryList({QStringLiteral("impression-*")});
    queue->Print(QStringLiteral("Première page"));
    queue->NewPage();
    // The queue stops accepting while the document is open, after its first page. EndDoc, which
    // sends the job, is where the refusal must show.
    ASSERT_TRUE(service->run(QStringLiteral("cupsreject"), {queueName}));
    queue->Print(QStringLiteral("Seconde page"));
    int number = 0;
    QString description;
    // If EndDoc throws nothing, number stays 0 and the check on the number fails.
    try {
        queue->EndDoc();
    } catch (const AutomationError &e) {
        number = e.number();
        description = e.description();
    }
    // The queue accepts again before any check, so the job at the end of this test, and later
    // tests, find it open.
    ASSERT_TRUE(service->run(QStringLiteral("cupsaccept"), {queueName}));
    EXPECT_EQ(number, 482);
    EXPECT_EQ(description,
              QStringLiteral("L'imprimante %1 n'accepte plus de travaux").arg(queueName));
    // A refused document is closed all the same, and the printer is ready for a new one.
    EXPECT_FALSE(queue->printing());
    // The refused document must leave no job in the queue and no temporary file behind.
    EXPECT_EQ(queueJobs(queueName), before);
    EXPECT_EQ(QDir::temp().entryList({QStringLiteral("impression-*")}), tempBefore);

    // Accepting again, the queue takes the next job.
    const int job = printedJob([&] {
        // Proves that the printer object is usable after the refusal, as well as the queue.
        queue->Print(QStringLiteral("Reprise"));
        queue->EndDoc();
    });
    EXPECT_NE(job, 0);
}

TEST(CupsJobOptions, PaperBinsHaveTheQueuesTrayNames)
{
    const struct {
        short bin;
        const char *source;
    } cases[] = {{1, "top"}, {2, "bottom"}, {4, "manual"}, {7, "auto"}, {11, "large-capacity"},
                 {256, ""},  {12, ""}};
    // Bins with no name in this table, such as 12 and 256, give an empty name.
    for (const auto &c : cases)
        EXPECT_EQ(mediaSourceFor(c.bin), QByteArray(c.source)) << c.bin;
}

} // namespace
