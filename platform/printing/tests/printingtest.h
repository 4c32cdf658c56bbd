#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ctl {
class Printer;
}

namespace printingtest {

// The application every test of the area runs in (made once).
void ensureApplication();

// Runs a tool of poppler-utils and gives what it wrote; fails the test when it cannot run.
QString runTool(const QString &program, const QStringList &arguments);
int pdfPageCount(const QString &path);
// Page sizes in points, as the PDF tool reads them ("595.276 x 841.89").
QString pdfPageSize(const QString &path, int page);
// The PDF files of a folder, by name.
QStringList pdfFiles(const QString &folder);

// A test whose current printer is the built-in PDF printer, writing into a folder of its own,
// with the printer's settings as a fresh printer has them.
class PdfPrinterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QTemporaryDir folder;
    ctl::Printer *printer = nullptr;
};

} // namespace printingtest
