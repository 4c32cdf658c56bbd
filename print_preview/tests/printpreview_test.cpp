// The preview window as a person uses it: loading, pages, zoom, scrolling, menus, layout,
// page setup and printing, on the PDF printer.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "core/conversions.h"
#include "forms/fontsubstitutes.h"
#include "forms/unattended.h"
#include "previewpicture.h"
#include "printing/printer.h"
#include "printing/printers.h"
#include "printingtest.h"
#include "printpreview.h"
#include "richtext/box/richtextbox.h"
#include "richtext/fontobject.h"

using printingtest::pdfFiles;
using printingtest::pdfPageCount;

// An editor as the header menu reaches it: by the name of its Paste.
class PasteCounter : public QObject {
    Q_OBJECT
public:
    // Q_INVOKABLE is what lets a call made by name reach this method. The header-menu test reads
    // pastes to check that only its paste choice, answer 1, calls it.
    Q_INVOKABLE void Paste() { ++pastes; }
    int pastes = 0;
};

namespace {

// Each call to open() builds a fresh PrintPreview on the fixture's own box, editor and page record
// dp. A test changes dp or the box text before open() so that the window loads with those values.
// The base is the PDF printer fixture, so printing writes PDF files into its folder.
class PreviewWindow : public printingtest::PdfPrinterTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that the PDF printer and its folder exist before any window
        // opens. The Unattended record of shown dialogs and queued answers is then emptied, so
        // each test counts only its own popups and answers.
        PdfPrinterTest::SetUp();
        ctl::Unattended::clearShown();
        ctl::Unattended::clearAnswers();
        // A fixed font and size keep the page count predictable: with them and the margins below,
        // 230 lines fill the five pages the tests expect.
        box.Font()->setName(QStringLiteral("Liberation Sans"));
        box.Font()->setSize(12);
        setLines(230); // five pages
        // 1440 twips is one inch on each side.
        dp.LeftMargin = dp.TopMargin = dp.RightMargin = dp.BottomMargin = 1440;
        dp.DocFileName = QStringLiteral("lettre.rtf");
        dp.FontName = QStringLiteral("Liberation Sans");
        // The tests read this record back as FontSize 10 and Alignement 2 for the header, with
        // text "&f", and alignment 2 for the footer.
        dp.Header = {10, 2, QStringLiteral("&f"), QStringLiteral("Liberation Sans"), {}};
        dp.Footer = {10, 2, QStringLiteral("Page &p"), {}, {}};
    }

    // The lines are numbered from 1 and joined by CR LF. The count sets the document's length: 3
    // lines give one page and 230 give five.
    void setLines(int count)
    {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines.append(QStringLiteral("Ligne %1").arg(i));
        box.setText(lines.join(QStringLiteral("\r\n")));
    }

    // A window loaded on the document and shown.
    void open()
    {
        // Assigning a new window destroys the previous one, so a test can change dp or the text
        // and then open again. The record, the editor and the box are all set before Show(0),
        // which these tests treat as the load.
        preview = std::make_unique<PrintPreview>();
        preview->SetdocParam(dp);
        preview->setzRTB(&editor);
        preview->setRtb(&box);
        preview->Show(0);
    }

    // A name that is not found fails the current test, reporting that name, and null is returned.
    template <class W = QWidget> W *find(const char *name) const
    {
        W *w = preview->findChild<W *>(QLatin1StringView(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char *name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    QComboBox *pages() const { return find<QComboBox>("cboPageNo"); }
    QComboBox *zoom() const { return find<QComboBox>("cboScale"); }
    bool enabled(const char *name) const { return find(name)->isEnabled(); }
    // Pictures are named Pic1 to Pic5. The tests use level 1 as 100 %, 4 as 40 % and 5 as 25 %,
    // and zoom combo index i shows level i + 1.
    PreviewPicture *picture(int level) const
    {
        return find<PreviewPicture>(QStringLiteral("Pic%1").arg(level).toLatin1().constData());
    }
    // The zoom levels whose picture is visible.
    QList<int> visiblePictures() const
    {
        // Visibility is judged relative to the window, so the result does not depend on whether
        // the window itself is on screen. After each zoom step the tests expect exactly one level
        // listed.
        QList<int> levels;
        for (int level = 1; level <= 5; ++level)
            if (picture(level)->isVisibleTo(preview.get()))
                levels.append(level);
        return levels;
    }

    // preview is declared last, so it is destroyed first, before the box and editor it was given.
    ctl::RichTextBox box;
    PasteCounter editor;
    docParam dp;
    std::unique_ptr<PrintPreview> preview;
};

// The title carries the record's file name, or SansNom when that name is empty, as the second open
// shows.
TEST_F(PreviewWindow, LoadingShowsPageOneAtFortyPerCent)
{
    open();
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Velmar [ lettre.rtf ]"));
    // The design's Tahoma 8.25 (its fraction kept), as this system draws it.
    EXPECT_EQ(preview->font(), ctl::designFont(QStringLiteral("Tahoma"), 8.25));
    EXPECT_EQ(preview->pageCount(), 5);
    // The total-pages label, pageCount and the page combo agree: five entries, numbered from 1.
    EXPECT_EQ(find<QLabel>("lblTotalPages")->text(), QStringLiteral("of 5 pages"));
    ASSERT_EQ(pages()->count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pages()->itemText(i), QString::number(i + 1));
    EXPECT_EQ(pages()->currentText(), QStringLiteral("1"));
    EXPECT_EQ(zoom()->currentText(), QStringLiteral("40"));
    // zoomIndex counts levels from 1 at 100 %, so 4 is the 40 % level, shown at combo index 3.
    EXPECT_EQ(preview->zoomIndex(), 4);
    EXPECT_EQ(visiblePictures(), QList<int>{4});
    // After a good load only PicZ of these three is expected to be visible; the failed-margin test
    // expects it hidden.
    EXPECT_TRUE(find("PicZ")->isVisibleTo(preview.get()));
    EXPECT_FALSE(find("PicX")->isVisibleTo(preview.get()));
    EXPECT_FALSE(find("picP")->isVisibleTo(preview.get()));
    EXPECT_EQ(find<ctl::RichTextBox>("txtPageHeader")->Text(), QStringLiteral("&f"));
    EXPECT_EQ(find<ctl::RichTextBox>("txtPageFooter")->Text(), QStringLiteral("Page &p"));
    EXPECT_EQ(find<ctl::RichTextBox>("txtPageFooter")->SelAlignment().toInt(), 2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The 40 % picture is the page at that share of its size.
    EXPECT_NEAR(picture(4)->width(), picture(1)->width() * 0.4, 1);
    EXPECT_NE(picture(4)->image().pixel(0, 0), QColor(Qt::black).rgb());
    EXPECT_TRUE(ctl::Unattended::shown().isEmpty());

    // The same fixture is reopened with an empty file name to reach the SansNom title.
    dp.DocFileName.clear();
    open();
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Velmar [ SansNom ]"));
}

TEST_F(PreviewWindow, PageButtonsAndTheirEnds)
{
    open();
    struct Step {
        const char *action; // a button, or a page chosen in the list
        int page;
        bool previous;
        bool next;
    };
    // The steps run in order, each starting from the state the previous one left. For example,
    // cmdNextPage on page 5 keeps page 5 with next still disabled, and choosing "1" disables
    // previous again.
    const Step steps[] = {
        {"cmdPrevPage", 1, false, true}, // nothing before page 1
        {"cmdNextPage", 2, true, true},  {"3", 3, true, true},           {"5", 5, true, false},
        {"cmdNextPage", 5, true, false}, {"cmdPrevPage", 4, true, true}, {"1", 1, false, true},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.action);
        // Names starting with cmd are buttons. Any other action is a page number, chosen at combo
        // index number − 1, so "3" selects index 2.
        if (QByteArray(s.action).startsWith("cmd"))
            click(s.action);
        else
            pages()->setCurrentIndex(QByteArray(s.action).toInt() - 1);
        EXPECT_EQ(pages()->currentText(), QString::number(s.page));
        EXPECT_EQ(enabled("cmdPrevPage"), s.previous);
        EXPECT_EQ(enabled("cmdNextPage"), s.next);
        EXPECT_EQ(visiblePictures(), QList<int>{4}); // at the zoom level shown
    }
    // The next-page handling does nothing on the last page, enabled or not.
    pages()->setCurrentIndex(4);
    // The button is enabled by hand so that the click reaches the next-page handling even on the
    // last page.
    find("cmdNextPage")->setEnabled(true);
    click("cmdNextPage");
    EXPECT_EQ(pages()->currentText(), QStringLiteral("5"));

    // A one-page document: both disabled.
    setLines(3);
    open();
    EXPECT_EQ(find<QLabel>("lblTotalPages")->text(), QStringLiteral("of 1 pages"));
    EXPECT_FALSE(enabled("cmdPrevPage"));
    EXPECT_FALSE(enabled("cmdNextPage"));
}

// The picture is redrawn for the chosen page: page 3 gives a different image, and returning to
// page 1 gives back the first image exactly.
TEST_F(PreviewWindow, ChoosingAPageShowsItsPicture)
{
    open();
    const QImage first = picture(4)->image();
    pages()->setCurrentIndex(2);
    const QImage third = picture(4)->image();
    EXPECT_NE(first, third);
    pages()->setCurrentIndex(0);
    EXPECT_EQ(picture(4)->image(), first);
}

TEST_F(PreviewWindow, ZoomButtonsStopAtTheEnds)
{
    open();
    // From 40 % one step out reaches 25 %, the last level. That disables zoom out, and a further
    // click leaves zoomIndex at 5.
    click("cmdZoomOut");
    EXPECT_EQ(zoom()->currentText(), QStringLiteral("25"));
    EXPECT_EQ(visiblePictures(), QList<int>{5});
    EXPECT_FALSE(enabled("cmdZoomOut"));
    click("cmdZoomOut"); // nothing further
    EXPECT_EQ(preview->zoomIndex(), 5);
    // Four clicks go from 25 % to 100 % (levels 5, 4, 3, 2, 1). The fifth click checks that zoom
    // in stops at 100 %.
    for (int i = 0; i < 5; ++i)
        click("cmdZoomIn");
    EXPECT_EQ(zoom()->currentText(), QStringLiteral("100"));
    EXPECT_EQ(preview->zoomIndex(), 1);
    EXPECT_FALSE(enabled("cmdZoomIn"));
    EXPECT_TRUE(enabled("cmdZoomOut"));
    EXPECT_EQ(visiblePictures(), QList<int>{1});
    EXPECT_EQ(picture(1)->x(), 0); // at 100 % the page starts at the viewport's left
    // Choosing combo index 2 jumps straight to level 3 and makes zoom in usable again.
    zoom()->setCurrentIndex(2);
    EXPECT_EQ(visiblePictures(), QList<int>{3});
    EXPECT_TRUE(enabled("cmdZoomIn"));
}

TEST_F(PreviewWindow, ScrollBarsMoveThePictureShown)
{
    open();
    // At 100 % the page exceeds a 700 × 500 window in both directions, so each bar gets a range
    // larger than the values set below.
    preview->resize(700, 500);
    zoom()->setCurrentIndex(0);
    auto *v = find<QScrollBar>("VScroll1");
    auto *h = find<QScrollBar>("HScroll1");
    ASSERT_GT(v->maximum(), 50);
    v->setValue(50);
    // The picture's offset is the negative of the bar's value, so 50 scrolled gives y = −50.
    EXPECT_EQ(picture(1)->y(), -50);
    v->setValue(0);
    EXPECT_EQ(picture(1)->y(), 0); // not the design top
    ASSERT_GT(h->maximum(), 10);
    h->setValue(10);
    EXPECT_EQ(picture(1)->x(), -10);
    // To 25 %: its range is 0, which pulls the value down and moves that picture to 0.
    zoom()->setCurrentIndex(4);
    EXPECT_EQ(h->maximum(), 0);
    EXPECT_EQ(h->value(), 0);
    EXPECT_EQ(picture(5)->x(), 0);
    // vScroll is called directly to apply the vertical bar's value to the 25 % picture; with the
    // bar at 0 that puts it at y 0.
    preview->vScroll();
    EXPECT_EQ(picture(5)->y(), 0);
}

TEST_F(PreviewWindow, HeaderAndFooterMenus)
{
    open();
    auto *headerBox = find<ctl::RichTextBox>("txtPageHeader");
    auto *footerBox = find<ctl::RichTextBox>("txtPageFooter");
    struct Case {
        const char *button;
        int command;
        int headerAlignment;
        int headerSize;
        int footerAlignment;
        int footerSize;
    };
    // Each case starts from the state the previous one left. On the header menu, 21, 22 and 23 set
    // alignment 0, 1 and 2, and 31, 32 and 33 set size 8, 10 and 12. On the footer menu, 11, 12
    // and 13 set alignment and 21 and 23 set size 8 and 12. Answer 0, and 31 on the footer, change
    // nothing.
    const Case cases[] = {
        {"cmdPageHeader", 21, 0, 10, 2, 10}, {"cmdPageHeader", 22, 1, 10, 2, 10},
        {"cmdPageHeader", 23, 2, 10, 2, 10}, {"cmdPageHeader", 31, 2, 8, 2, 10},
        {"cmdPageHeader", 33, 2, 12, 2, 10}, {"cmdPageHeader", 32, 2, 10, 2, 10},
        {"cmdPageHeader", 0, 2, 10, 2, 10},  {"cmdPageFooter", 11, 2, 10, 0, 10},
        {"cmdPageFooter", 12, 2, 10, 1, 10}, {"cmdPageFooter", 21, 2, 10, 1, 8},
        {"cmdPageFooter", 23, 2, 10, 1, 12}, {"cmdPageFooter", 13, 2, 10, 2, 12},
        {"cmdPageFooter", 0, 2, 10, 2, 12},  {"cmdPageFooter", 31, 2, 10, 2, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.command));
        ctl::Unattended::clearShown();
        // The answer is queued before the click so that the popup is answered as it opens; each
        // click is expected to show exactly one popup.
        ctl::Unattended::queueAnswer(c.command);
        click(c.button);
        ASSERT_EQ(ctl::Unattended::shown().size(), 1);
        EXPECT_EQ(ctl::Unattended::shown()[0].kind, QStringLiteral("popup"));
        // pageRecord is the window's own copy of the record, so the changes are read there and not
        // in dp.
        EXPECT_EQ(preview->pageRecord().Header.Alignement, c.headerAlignment);
        EXPECT_EQ(preview->pageRecord().Header.FontSize, c.headerSize);
        EXPECT_EQ(preview->pageRecord().Footer.Alignement, c.footerAlignment);
        EXPECT_EQ(preview->pageRecord().Footer.FontSize, c.footerSize);
        EXPECT_EQ(headerBox->SelAlignment().toInt(), c.headerAlignment);
        const bool header = QByteArray(c.button) == "cmdPageHeader";
        // A box's font size is checked only after a size command from that box's own menu.
        if (header && c.command >= 31 && c.command <= 33) {
            EXPECT_EQ(headerBox->Font()->Size(), c.headerSize);
        }
        if (!header && c.command >= 21 && c.command <= 23) {
            EXPECT_EQ(footerBox->Font()->Size(), c.footerSize);
        }
        EXPECT_EQ(footerBox->SelAlignment().toInt(), c.footerAlignment);
    }
    // shown() was cleared before the last case, so entry 0 is the footer popup, and its captions
    // list the three alignments and then the three sizes.
    EXPECT_EQ(
        ctl::Unattended::shown()[0].buttons,
        QStringList({QStringLiteral("Gauche"), QStringLiteral("Droit"), QStringLiteral("Centré"),
                     QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12")}));
    // The editor's record is untouched: the window works on its copy.
    EXPECT_EQ(dp.Header.Alignement, 2);
    EXPECT_EQ(editor.pastes, 0);
    // Answer 1 on the header menu is the only choice here that reaches the editor, calling its
    // Paste once.
    ctl::Unattended::queueAnswer(1);
    click("cmdPageHeader");
    EXPECT_EQ(editor.pastes, 1);
}

TEST_F(PreviewWindow, TheMenuOpensBelowItsButton)
{
    open();
    preview->move(150, 90);
    ctl::Unattended::queueAnswer(0);
    click("cmdPageFooter");
    const QWidget *b = find("cmdPageFooter");
    const double tpp = ctl::twipsPerPixelX();
    const QRect frame = preview->frameGeometry();
    // Each term is taken in twips and divided by 15, truncating each one. With 15 twips per pixel
    // the terms stay in pixels: a frame at x 150 and a button at x 40, 80 wide, give 150 + 40 + 40
    // = 230. The y sum adds picFooter's y and half the button's height, then takes 55 off. The
    // popup's prompt is expected to carry "x,y".
    const int x = int(frame.x() * tpp) / 15 + int(b->x() * tpp) / 15 + int(b->width() * tpp) / 30;
    const int y =
        int(frame.y() * tpp) / 15 + find("picFooter")->y() + int(b->height() * tpp) / 30 - 55;
    EXPECT_EQ(ctl::Unattended::shown().last().prompt, QStringLiteral("%1,%2").arg(x).arg(y));
}

TEST_F(PreviewWindow, PageSetupAsksForARebuildAndPrintingCloses)
{
    open();
    // RePreview starts false. Page setup closes the window and sets it, telling the caller to
    // build a new preview; printing also closes the window but leaves it false.
    EXPECT_FALSE(preview->RePreview());
    click("cmdFmtPage");
    EXPECT_TRUE(preview->RePreview());
    EXPECT_FALSE(preview->isVisible());

    open();
    click("cmdPrint");
    EXPECT_FALSE(preview->isVisible());
    EXPECT_FALSE(preview->RePreview());
    const QStringList files = pdfFiles(folder.path());
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(pdfPageCount(folder.filePath(files[0])), 5);
    // After five pages the window's counter stands one past the last page, 6, while dp keeps 0.
    EXPECT_EQ(preview->pageRecord().PageNumber, 6); // the window's copy printed
    EXPECT_EQ(dp.PageNumber, 0);
}

TEST_F(PreviewWindow, AFailingPrintIsShownAndStillCloses)
{
    open();
    // The PDF folder is placed under "x", which is then created as a plain file, so the folder
    // cannot be made and printing fails.
    ctl::Printers::setPdfFolder(folder.filePath(QStringLiteral("x")) + QStringLiteral("/y"));
    QFile(folder.filePath(QStringLiteral("x"))).open(QIODevice::WriteOnly);
    ctl::Unattended::clearShown();
    click("cmdPrint");
    // The folder is restored right after the click, so the checks below and later tests use the
    // fixture's folder again.
    ctl::Printers::setPdfFolder(folder.path());
    EXPECT_FALSE(preview->isVisible());
    ASSERT_EQ(ctl::Unattended::shown().size(), 1);
    EXPECT_TRUE(
        ctl::Unattended::shown()[0].prompt.startsWith(QStringLiteral("Impression impossible : ")));
    EXPECT_TRUE(pdfFiles(folder.path()).isEmpty());
}

TEST_F(PreviewWindow, AMarginThatIsNoNumberFailsTheLoading)
{
    // Margins are variants, so text is accepted when assigned; the failure comes only when the
    // window loads and needs a number.
    dp.TopMargin = QStringLiteral("haut");
    open();
    ASSERT_EQ(ctl::Unattended::shown().size(), 1);
    EXPECT_EQ(ctl::Unattended::shown()[0].prompt, QStringLiteral("Erreur"));
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(find("PicZ")->isVisibleTo(preview.get()));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PreviewWindow, PapersUpToA2PreviewAndEveryPaperPrints)
{
    struct Case {
        const char *what;
        std::function<void(ctl::Printer &)> paper;
        bool previewed; // else "Erreur": a scaled picture would pass 16 bits of twips
        QString pdfSize;
    };
    const Case cases[] = {
        {"A3", [](ctl::Printer &p) { p.setPaperSize(8); }, true, "842 x 1191"},
        {"A2", [](ctl::Printer &p) { p.setPaperSize(66); }, true, "1191 x 1684"},
        {"A1", [](ctl::Printer &p) { p.setUserPaper(8410, 5940); }, false, "1684 x 2384"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The printer keeps each setting, and each case reopens the window so that it loads on the
        // new paper.
        c.paper(*printer);
        ctl::Unattended::clearShown();
        open();
        if (c.previewed) {
            EXPECT_TRUE(ctl::Unattended::shown().isEmpty());
            EXPECT_TRUE(find("PicZ")->isVisibleTo(preview.get()));
            EXPECT_EQ(visiblePictures(), QList<int>{4});
            // At 100 % the picture is as tall as the printer's scale height turned into pixels,
            // within one pixel.
            EXPECT_NEAR(picture(1)->height(), ctl::pixelsFromTwipsY(printer->ScaleHeight()), 1);
        } else {
            ASSERT_EQ(ctl::Unattended::shown().size(), 1);
            EXPECT_EQ(ctl::Unattended::shown()[0].prompt, QStringLiteral("Erreur"));
        }
        const QStringList before = pdfFiles(folder.path());
        click("cmdPrint");
        const QStringList after = pdfFiles(folder.path());
        ASSERT_EQ(after.size(), before.size() + 1);
        const QString pdf = folder.filePath(after.last());
        EXPECT_EQ(printingtest::pdfPageSize(pdf, 1), c.pdfSize);
        if (c.previewed)
            EXPECT_EQ(pdfPageCount(pdf), preview->pageCount());
        else
            EXPECT_GE(pdfPageCount(pdf), 1);
    }
}

TEST_F(PreviewWindow, ResizingLaysOutOrLeavesTooSmallWindowsAlone)
{
    open();
    const auto geometries = [this] {
        QList<QRect> all;
        for (const char *name :
             {"VScroll1", "HScroll1", "PicZ", "txtPageHeader", "CmdCfgImp", "fraBoutons", "Pic4"})
            all.append(find(name)->geometry());
        return all;
    };
    preview->resize(600, 500);
    const QList<QRect> before = geometries();
    // A width of 105 or a height of 70 counts as too small: layout is skipped and every geometry
    // stays as it was at 600 × 500.
    preview->resize(105, 400);
    EXPECT_EQ(geometries(), before);
    preview->resize(400, 70);
    EXPECT_EQ(geometries(), before);

    // A viewport 700 pixels wide: line boxes of 8150 x 375 twips.
    const int barWidth = find("VScroll1")->width();
    // The viewport is the window width minus the bar and 3 pixels, so this makes it exactly 700.
    preview->resize(700 + 3 + barWidth, 600);
    EXPECT_EQ(find("PicZ")->width(), 700);
    for (const char *name : {"txtPageHeader", "txtPageFooter"}) {
        EXPECT_EQ(find(name)->width(), ctl::pixelsFromTwipsX(8150));
        EXPECT_EQ(find(name)->height(), ctl::pixelsFromTwipsX(375));
    }
    // Just above both limits above, layout runs; the sizes it would compute here are negative, and
    // each is expected to end at 0 or more.
    preview->resize(110, 80); // would be negative
    for (const char *name : {"PicZ", "VScroll1", "HScroll1", "txtPageHeader"}) {
        EXPECT_GE(find(name)->width(), 0);
        EXPECT_GE(find(name)->height(), 0);
    }
}

} // namespace

#include "printpreview_test.moc"
