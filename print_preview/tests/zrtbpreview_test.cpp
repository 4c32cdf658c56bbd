// The editor's preview and print requests on its own page record.
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "forms/unattended.h"
#include "printingtest.h"
#include "printpreview.h"
#include "richtext/box/richtextbox.h"
#include "zrtb.h"
#include "zrtbstate.h"

using printingtest::pdfFiles;

namespace {

// Closes each preview once it is up, counting the showings.
class PreviewCloser : public QObject {
public:
    // A 10 ms timer scans the top-level widgets. Each preview found visible is closed and counted,
    // and closing hides it, so it is counted only once.
    PreviewCloser()
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *preview = qobject_cast<PrintPreview *>(w);
                if (preview && preview->isVisible()) {
                    ++showings;
                    preview->close();
                }
            }
        });
        timer.start(10);
    }
    QTimer timer;
    int showings = 0;
};

using ZrtbPreview = printingtest::PdfPrinterTest;

// In the editor's own record, margins below 60 twips, whether zero, negative or empty, are raised
// to 1440 and stay at that value. A margin of 60 is kept, as a number or as text.
TEST_F(ZrtbPreview, SmallMarginsBecomeAnInchInTheRecordAndStay)
{
    zRTB editor;
    editor.setTextRTF(QStringLiteral("{\\rtf1\\ansi Bonjour\\par}"));
    docParam &dp = editor.state().docParam;
    dp.LeftMargin = 59;
    dp.RightMargin = 0;
    dp.TopMargin = -100;
    dp.BottomMargin = QVariant(); // empty
    PreviewCloser closer;
    // Besides the margins, the preview fills StrPrintFile with the document's text and RtbWidth
    // with the rounded box width.
    editor.DocPrintPreview();
    EXPECT_EQ(closer.showings, 1);
    for (const QVariant *m : {&dp.LeftMargin, &dp.RightMargin, &dp.TopMargin, &dp.BottomMargin})
        EXPECT_EQ(m->toInt(), 1440);
    EXPECT_TRUE(dp.StrPrintFile.contains(QStringLiteral("Bonjour")));
    EXPECT_EQ(dp.RtbWidth, qRound(editor.state().Rtb->Width()));

    // A second preview with margins of 60 leaves them exactly as given, in the same variant type.
    dp.LeftMargin = 60;
    dp.TopMargin = QStringLiteral("60");
    editor.DocPrintPreview();
    EXPECT_EQ(dp.LeftMargin.toInt(), 60);
    EXPECT_EQ(dp.TopMargin.toString(), QStringLiteral("60"));
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), QStringLiteral("PrintPreview"));
}

// PrintRichText prints at once with the record as it stands: margins of 0 are not raised, and
// PageNumber ends at 2 after one page. Each call adds one PDF.
TEST_F(ZrtbPreview, PrintRichTextPrintsWithTheRecordAsItStands)
{
    zRTB editor;
    editor.setTextRTF(QStringLiteral("{\\rtf1\\ansi Bonjour\\par}"));
    docParam &dp = editor.state().docParam;
    dp.LeftMargin = dp.RightMargin = dp.TopMargin = dp.BottomMargin = 0;
    dp.Footer.TextStr = QStringLiteral("Page &p");
    editor.PrintRichText();
    EXPECT_EQ(pdfFiles(folder.path()).size(), 1);
    EXPECT_EQ(dp.LeftMargin.toInt(), 0); // not raised
    EXPECT_EQ(dp.PageNumber, 2);
    EXPECT_TRUE(dp.StrPrintFile.isEmpty());
    // The shared window is never shown.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->objectName() == QStringLiteral("PrintPreview"));
    editor.PrintRichText();
    EXPECT_EQ(pdfFiles(folder.path()).size(), 2);
}

TEST_F(ZrtbPreview, TheHeaderMenusPasteGoesIntoTheEditorsDocument)
{
    zRTB editor;
    editor.setTextRTF(QStringLiteral("{\\rtf1\\ansi Bonjour\\par}"));
    // The clipboard text is what the header menu's paste puts at the start of the editor's text.
    QApplication::clipboard()->setText(QStringLiteral("Collé "));
    PrintPreview preview;
    preview.SetdocParam(editor.state().docParam);
    preview.setzRTB(&editor);
    preview.setRtb(editor.state().Rtb);
    preview.Show(0);
    ctl::Unattended::queueAnswer(1); // "Coller"
    QTest::mouseClick(preview.findChild<QPushButton *>(QStringLiteral("cmdPageHeader")),
                      Qt::LeftButton);
    EXPECT_TRUE(editor.state().Rtb->Text().startsWith(QStringLiteral("Collé Bonjour")))
        << editor.state().Rtb->Text().toStdString();
}

} // namespace
