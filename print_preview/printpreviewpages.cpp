// The preview's page list and buttons, its header and footer menus and its setup and print
// buttons.
#include <QComboBox>
#include <QMetaObject>
#include <QPushButton>
#include <QScopeGuard>

#include "core/conversions.h"
#include "forms/modal.h"
#include "previewpicture.h"
#include "previewservices.h"
#include "printpreview.h"
#include "richtext/box/richtextbox.h"
#include "richtext/fontobject.h"

namespace {

// A header or footer menu: its text and the first command of its alignment and size items.
struct LineMenu {
    const char *text;
    int firstAlignment; // Gauche, Droit, Centré: alignments 0, 1, 2
    int firstSize;      // sizes 8, 10, 12
};
// Header menu items are Paste, three alignments and three sizes; its alignment commands start at
// 21 and its size commands at 31.
constexpr LineMenu kHeaderMenu{"&Coller|&Alignement;&Gauche;&Droit;&Centré|Police;&8;1&0;1&2", 21,
                               31};
// The footer menu has no Paste, so its alignment commands start at 11 and its size commands at 21.
constexpr LineMenu kFooterMenu{"Alignement;Gauche;Droit;Centré|Police;8;10;12", 11, 21};
constexpr int kPaste = 1; // header menu only
constexpr int kSizes[] = {8, 10, 12};

// Acts on a menu's alignment or size command; any other command does nothing.
void lineCommand(int command, const LineMenu &menu, ctl::RichTextBox *box, HdrFtrPara &line)
{
    // Example: header command 22 gives alignment 1 (Droit); command 32 gives 11 here, which falls
    // through to size index 1, that is 10 points.
    const int alignment = command - menu.firstAlignment;
    if (alignment >= 0 && alignment < 3) {
        // The box and the window's copy of the record change together, so the preview line and
        // what is printed agree.
        box->setSelAlignment(alignment);
        line.Alignement = alignment;
        return;
    }
    const int size = command - menu.firstSize;
    if (size >= 0 && size < 3) {
        line.FontSize = kSizes[size];
        box->Font()->setSize(kSizes[size]);
    }
}

} // namespace

void PrintPreview::pageListChosen()
{
    // The list index counts from 0 and pages from 1, so the third item is page 3.
    const auto page = std::int16_t(cboPageNo->currentIndex() + 1);
    UpdatePageButtons();
    // setBusy(false) below runs even when a zoom picture fails or the window closes during the
    // build.
    setBusy(true);
    if (renderAndBuild(page))
        ShowZoomPicture();
    setBusy(false);
}

bool PrintPreview::renderAndBuild(std::int16_t page)
{
    PrintPreviewPage(PicX, page);
    for (int i = 1; i <= 5; ++i) {
        // Messages run between levels so the window can close; goOn is checked after, so a closed
        // window builds no further level.
        ctl::DoEvents();
        if (!goOn() || !BuildZoomPicture(i))
            return false;
    }
    return true;
}

void PrintPreview::UpdatePageButtons()
{
    bool isNumber = false;
    // Text that is not a number counts as page 0, which leaves both buttons enabled when there is
    // more than one page.
    const double v = cboPageNo->currentText().toDouble(&isNumber);
    const double page = isNumber ? v : 0;
    bool previous = true;
    bool next = true;
    // Example: 4 pages with "4" shown enables Previous and disables Next.
    if (m_pageCount == 1) {
        previous = next = false;
    } else if (page == 1) {
        previous = false;
    } else if (page == m_pageCount) {
        next = false;
    }
    cmdPrevPage->setEnabled(previous);
    cmdNextPage->setEnabled(next);
}

void PrintPreview::previousPage()
{
    const double v = cboPageNo->currentText().toDouble();
    // choose runs pageListChosen, so the new page is drawn as if picked by hand.
    if (m_pageCount != 1 && v > 1)
        choose(cboPageNo, cboPageNo->currentIndex() - 1);
}

void PrintPreview::nextPage()
{
    const double v = cboPageNo->currentText().toDouble();
    if (m_pageCount != 1 && v < m_pageCount)
        choose(cboPageNo, cboPageNo->currentIndex() + 1);
}

QPoint PrintPreview::menuPosition(QPushButton *button, QWidget *strip) const
{
    const double tpp = ctl::twipsPerPixelX();
    const auto twips = [tpp](int pixels) { return ctl::roundHalfEven(pixels * tpp); };
    const QRect window = frameGeometry();
    // Window and button positions go from pixels to twips and back through ctl::intDivide. Example
    // at 15 twips a pixel: window x 100, button x 20 and width 60 give 100 + 20 + 30 = 150.
    const int x = ctl::intDivide(twips(window.x()), 15) + ctl::intDivide(twips(button->x()), 15) +
                  ctl::intDivide(twips(button->width()), 30);
    // The strip's y is added without conversion.
    const int y = ctl::intDivide(twips(window.y()), 15) + strip->y() +
                  ctl::intDivide(twips(button->height()), 30) - 55;
    return {x, y};
}

void PrintPreview::headerMenu()
{
    const QPoint at = menuPosition(cmdPageHeader, picHeader);
    const int command =
        previewservices::showMenu(api(), QString::fromUtf8(kHeaderMenu.text), at.x(), at.y());
    if (command == kPaste) {
        // m_editor is a QPointer, so a deleted editor is null here and Paste is skipped; the
        // method is called by name.
        if (m_editor)
            QMetaObject::invokeMethod(m_editor, "Paste");
        return;
    }
    // Only the window's copy of the record changes; the editor sees it only through its own
    // handling.
    lineCommand(command, kHeaderMenu, txtPageHeader, m_doc.Header);
}

void PrintPreview::footerMenu()
{
    const QPoint at = menuPosition(cmdPageFooter, picFooter);
    const int command =
        previewservices::showMenu(api(), QString::fromUtf8(kFooterMenu.text), at.x(), at.y());
    lineCommand(command, kFooterMenu, txtPageFooter, m_doc.Footer);
}

void PrintPreview::printerSetupClicked()
{
    previewservices::printerSetup(api(), this, m_doc);
}

void PrintPreview::pageSetupClicked()
{
    // Whatever happens in the dialog, the editor shows a rebuilt preview.
    const auto rebuild = qScopeGuard([this] {
        m_rePreview = true;
        close();
    });
    previewservices::pageSetup(api(), this, m_doc);
}

void PrintPreview::printClicked()
{
    // The window closes whether printing returns or throws.
    const auto unload = qScopeGuard([this] { close(); });
    PrintRTB(m_rtb, m_doc);
}
