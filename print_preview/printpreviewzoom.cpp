// The preview's five zoom pictures, its scroll bars and its layout.
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <cmath>

#include "core/conversions.h"
#include "forms/messagebox.h"
#include "pagegeometry.h"
#include "previewlayout.h"
#include "previewpicture.h"
#include "printing/printer.h"
#include "printing/printers.h"
#include "printpreview.h"
#include "richtext/box/richtextbox.h"

namespace {

int pixels(double twips)
{
    // The horizontal factor is used for heights too, as in setUpPictures.
    return ctl::pixelsFromTwipsX(twips);
}

int whole(double value)
{
    // Rounds to the nearest integer, with halves going away from zero: 2.5 gives 3 and -2.5 gives
    // -3.
    return int(std::lround(value));
}

void setSteps(QScrollBar *bar, const previewlayout::ScrollSteps &steps)
{
    bar->setMaximum(steps.max); // a value above drops to it and runs the scroll handling
    // A step the layout leaves empty keeps its current value.
    if (steps.smallChange)
        bar->setSingleStep(*steps.smallChange);
    if (steps.largeChange)
        bar->setPageStep(*steps.largeChange);
}

} // namespace

void PrintPreview::setUpPictures()
{
    // The current printer is read on every call, so sizes follow a change of printer or paper.
    const pagegeometry::PrinterPage page = pagegeometry::printerPage(*ctl::Printers::current());
    for (int level = 1; level <= 5; ++level) {
        const QSizeF twips =
            previewlayout::zoomPictureTwips(level, page.scaleWidth, page.scaleHeight);
        const QSize size(pixels(twips.width()), pixels(twips.height()));
        // PicX gets the 100 % size; it is the full page each zoom picture is stretched from.
        if (level == 1)
            PicX->setPictureSize(size);
        zoomPicture(level)->setPictureSize(size);
    }
}

PreviewPicture *PrintPreview::zoomPicture(int level) const
{
    // Level 0, before the zoom list is filled, or any level outside 1 to 5 gives null; callers
    // check for it.
    return level >= 1 && level <= 5 ? Pic[std::size_t(level - 1)] : nullptr;
}

bool PrintPreview::BuildZoomPicture(int n)
{
    PreviewPicture *picture = zoomPicture(n);
    // A missing picture or a failed stretch shows the message, and renderAndBuild skips the
    // remaining levels.
    if (!picture || !picture->stretchFrom(*PicX)) {
        ctl::MsgBox(QStringLiteral("Error occurred in sizing images. Cannot continue"));
        return false;
    }
    return true;
}

void PrintPreview::ShowZoomPicture()
{
    // Every picture is hidden first, so at most the chosen one is visible.
    for (PreviewPicture *picture : Pic)
        picture->hide();
    PreviewPicture *picture = zoomPicture(m_zoomIndex);
    if (!picture)
        return;
    picture->show();
    // Levels 2 to 5 are centred: viewport 800 and picture 400 give left 200. A wider picture gets
    // a negative left; level 1 stays at 0.
    picture->move(m_zoomIndex == 1 ? 0 : whole((PicZ->width() - picture->width()) / 2.0),
                  picture->y());
    SetScrollRanges(picture);
}

void PrintPreview::SetScrollRanges(PreviewPicture *pic)
{
    // Ranges come from each picture dimension against the viewport, so they change with the zoom
    // level.
    setSteps(HScroll1, previewlayout::scrollSteps(pic->width(), PicZ->width()));
    setSteps(VScroll1, previewlayout::scrollSteps(pic->height(), PicZ->height()));
}

void PrintPreview::hScroll()
{
    // Bar value 120 puts the picture's left edge at -120, showing it from its 120th pixel.
    if (PreviewPicture *picture = zoomPicture(m_zoomIndex))
        picture->move(-HScroll1->value(), picture->y());
}

void PrintPreview::vScroll()
{
    if (PreviewPicture *picture = zoomPicture(m_zoomIndex))
        picture->move(picture->x(), -VScroll1->value());
}

void PrintPreview::setZoomButtons()
{
    // Level 1 is the largest (100 %), so zooming in stops there and zooming out stops at 5.
    cmdZoomIn->setEnabled(m_zoomIndex != 1);
    cmdZoomOut->setEnabled(m_zoomIndex != 5);
}

void PrintPreview::zoomListChosen()
{
    // An empty list gives index -1, so level 0 and nothing shown.
    m_zoomIndex = std::int16_t(cboScale->currentIndex() + 1);
    setZoomButtons();
    ShowZoomPicture();
}

void PrintPreview::zoomIn()
{
    if (m_zoomIndex == 1)
        return;
    m_zoomIndex = std::int16_t(m_zoomIndex - 1);
    // choose runs zoomListChosen, which sets the same level again from the list and shows its
    // picture.
    choose(cboScale, m_zoomIndex - 1);
    setZoomButtons();
}

void PrintPreview::zoomOut()
{
    if (m_zoomIndex == 5)
        return;
    m_zoomIndex = std::int16_t(m_zoomIndex + 1);
    choose(cboScale, m_zoomIndex - 1);
    setZoomButtons();
}

void PrintPreview::ResizePrintPreview()
{
    // Inner sizes stay in pixels; outer and frame widths go in as twips.
    const double tpp = ctl::twipsPerPixelX();
    previewlayout::Input in;
    in.innerWidth = width();
    in.innerHeight = height();
    in.outerWidthTwips = frameGeometry().width() * tpp;
    in.statusHeight = StBar->height();
    in.vScrollWidth = VScroll1->width();
    in.vScrollTop = VScroll1->y();
    in.hScrollHeight = HScroll1->height();
    in.hScrollMax = HScroll1->maximum();
    in.viewport = PicZ->size();
    in.viewportTop = PicZ->y();
    if (PreviewPicture *shown = zoomPicture(m_zoomIndex))
        in.shownPicture = QSizeF(shown->size());
    for (std::size_t i = 0; i < 5; ++i)
        in.pictureWidths[i] = Pic[i]->width();
    in.frameWidthTwips = fraBoutons->width() * tpp;
    const std::optional<previewlayout::Layout> out = previewlayout::layout(in);
    // When the layout gives nothing, every control keeps its place.
    if (!out)
        return;

    VScroll1->setGeometry(whole(out->vScrollLeft), VScroll1->y(), VScroll1->width(),
                          whole(out->vScrollHeight));
    if (out->vRange)
        setSteps(VScroll1, *out->vRange);
    if (out->hRange)
        setSteps(HScroll1, *out->hRange);
    HScroll1->setGeometry(HScroll1->x(), whole(out->hScrollTop), whole(out->hScrollWidth),
                          HScroll1->height());
    // The value is set after the new range, so it is clamped into it.
    HScroll1->setValue(out->hScrollValue);
    PicZ->resize(whole(out->viewport.width()), whole(out->viewport.height()));
    for (std::size_t i = 0; i < 5; ++i)
        Pic[i]->move(whole(out->pictureLefts[i]), Pic[i]->y());
    for (ctl::RichTextBox *box : {txtPageHeader, txtPageFooter})
        box->resize(pixels(out->lineBoxWidthTwips), pixels(out->lineBoxHeightTwips));
    for (QPushButton *b : {CmdCfgImp, cmdFmtPage, cmdClose})
        b->move(pixels(out->rightButtonsLeftTwips), b->y());
    fraBoutons->move(pixels(out->frameLeftTwips), fraBoutons->y());
}
