/*
 * Test helpers for the PDF printer: they make sure a QApplication exists, run the external pdfinfo
 * and pdftotext tools and read page counts and page sizes from pdfinfo's output, and list the PDF
 * files in a folder. The fixture's SetUp points the collection's PDF printer at a fresh temporary
 * folder, makes it current and resets its settings, since the same printer object serves every
 * test; TearDown ends any job a test left open.
 */
#include "printingtest.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include "printing/printer.h"
#include "printing/printers.h"

namespace printingtest {

void ensureApplication()
{
    // Static, because QApplication keeps argc and argv for its whole lifetime.
    static int argc = 1;
    static char name[] = "printing_test";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv); // lives as long as the test program
}

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 120000 ms, two minutes; a timeout, crash or nonzero exit is recorded as a test
    // failure and gives an empty string.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPageCount(const QString &path)
{
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                   QRegularExpression::MultilineOption);
    // Takes the number from the "Pages:" line at the start of a line, or -1 if pdfinfo printed
    // none.
    const auto match = pages.match(runTool(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString pdfPageSize(const QString &path, int page)
{
    const QString info =
        runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QString::number(page),
                                            QStringLiteral("-l"), QString::number(page), path});
    // The -f and -l options limit pdfinfo to that one page, whose "Page N size:" line gives a pair
    // such as "612 x 792"; no match gives an empty string.
    const QRegularExpression size(QStringLiteral("^Page\\s+%1 size:\\s+(\\S+ x \\S+)").arg(page),
                                  QRegularExpression::MultilineOption);
    return size.match(info).captured(1);
}

QStringList pdfFiles(const QString &folder)
{
    // Only regular files ending in .pdf, sorted by name; a missing folder gives an empty list.
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

void PdfPrinterTest::SetUp()
{
    ensureApplication();
    ASSERT_TRUE(folder.isValid());
    ctl::Printers::setPdfFolder(folder.path());
    printer = ctl::Printers::Item(ctl::Printers::Count() - 1);
    ASSERT_EQ(printer->DeviceName(), QStringLiteral("PDF"));
    ctl::Printers::setCurrent(printer);
    // Twips, orientation 1, paper size 9, quality 600 and Liberation Sans at 10 points are the
    // starting values the tests' numbers assume.
    printer->setScaleMode(ctl::Printer::Twips);
    printer->setOrientation(1);
    printer->setPaperSize(9);
    printer->setPrintQuality(600);
    printer->setFontName(QStringLiteral("Liberation Sans"));
    printer->setFontSize(10);
}

void PdfPrinterTest::TearDown()
{
    // A job left open would be carried into the next test by the shared printer.
    if (printer && printer->printing())
        printer->EndDoc();
}

} // namespace printingtest
