/*
 * Builds the control's children and first run-time state, and removes its hooks when it ends. The
 * constructor places a ruler, a hidden line-number gutter and the document box in twips, and adds
 * two hidden rich text boxes and the indent and tab markers. It wires the box, ruler, timer and
 * scroll events, then loads the markers from the current paragraph. The first ruler drawing is
 * left to a one-shot timer, so it runs after construction returns.
 */
#include "zrtb.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QScrollBar>

#include "core/conversions.h"
#include "frmparagra.h"
#include "indentmarkerpicture.h"
#include "picturebox.h"
#include "richtext/box/richtextbox.h"
#include "richtext/fontobject.h"
#include "scrollnotifier.h"
#include "tabdown.h"
#include "tabstd.h"
#include "tabup.h"
#include "twipsgeometry.h"
#include "zrtbstate.h"

namespace {

// Design-time sizes, twips.
constexpr double kWidth = 8175;
constexpr double kHeight = 3000;
constexpr double kRulerHeight = 255;
constexpr double kGutterWidth = 600;
constexpr double kTabMarkerSize = 75;
constexpr double kHiddenMarkerLeft = -200;

constexpr std::uint32_t kWindowText = 0x80000008;
constexpr std::uint32_t kWindowBackground = 0x80000005;
constexpr std::uint32_t kButtonText = 0x80000012;
constexpr std::uint32_t kInactiveCaptionText = 0x80000013;

// A rich text box with its font name and size set through its font object.
ctl::RichTextBox *richTextBox(QWidget *parent, const QString &fontName, double fontSize)
{
    auto *box = new ctl::RichTextBox(parent);
    box->Font()->setName(fontName);
    box->Font()->setSize(fontSize);
    return box;
}

// A font of a size in points with a fraction (QFont's constructor takes whole points).
QFont fontOf(const QString &family, double points)
{
    QFont font(family);
    font.setPointSizeF(points);
    return font;
}

// Made at the origin with its size, then moved to -200 twips, left of the control's edge, until a
// stop or indent places it.
template <class Marker> Marker *marker(QWidget *parent, double width, double height)
{
    auto *w = new Marker(parent);
    twips::move(w, 0, 0, width, height);
    w->setLeftTwips(kHiddenMarkerLeft);
    return w;
}

} // namespace

zRTB::zRTB(QWidget *parent) : QWidget(parent), d(std::make_unique<zRTBState>())
{
    // Paired with editorEnded in the destructor.
    frmParagra::editorStarted();
    twips::move(this, 0, 0, kWidth, kHeight);

    d->Ruler = new PictureBox(this);
    d->Ruler->setFont(fontOf(QStringLiteral("Tahoma"), 6.75));
    d->Ruler->setBackColor(kInactiveCaptionText);
    d->Ruler->setForeColor(kButtonText);
    d->Ruler->setAppearance(0);
    d->Ruler->setBorderStyle(1);
    twips::move(d->Ruler, 0, 0, kWidth, kRulerHeight);

    d->picLines = new PictureBox(this);
    d->picLines->setFont(fontOf(QStringLiteral("Courier New"), 9.75));
    d->picLines->setAppearance(0);
    d->picLines->setBorderStyle(0);
    // Sits below the ruler and stays hidden until line numbering shows it.
    twips::move(d->picLines, 0, kRulerHeight, kGutterWidth, kHeight - kRulerHeight);
    d->picLines->hide();

    d->rtbtmp = richTextBox(this, QStringLiteral("Courier New"), 9.75);
    d->rtbtmp->hide();
    d->RTFPivot = new ctl::RichTextBox(this);
    d->RTFPivot->hide();
    d->Rtb = richTextBox(this, QStringLiteral("Verdana"), 8.25);
    twips::move(d->Rtb, 0, kRulerHeight, kWidth, kHeight - kRulerHeight);
    connectDocumentBox();
    connect(d->Ruler, &PictureBox::MouseDown, this, &zRTB::rulerMouseDown);

    d->LeftIndentTab = marker<TabUp>(this, kIndentMarkerWidth, kIndentMarkerHeight);
    d->RightIndentTab = marker<TabUp>(this, kIndentMarkerWidth, kIndentMarkerHeight);
    d->Ln1IndentTab = marker<TabDown>(this, kIndentMarkerWidth, kIndentMarkerHeight);
    d->TabTaq[0] = marker<TabStd>(this, kTabMarkerSize, kTabMarkerSize);

    d->TimerCmd.setSingleShot(true);
    connect(&d->TimerCmd, &QTimer::timeout, this, &zRTB::runPendingCommand);

    // Initialize. The scroll notifications of the document window come from its scroll bars;
    // they end with the control.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(d->Rtb->editor())) {
        d->scrollHook =
            new ScrollNotifier(area->verticalScrollBar(), area->horizontalScrollBar(), this);
        connect(d->scrollHook, &ScrollNotifier::scrolled, this, &zRTB::rtbScrolled);
    }
    d->IndentChangeBusy = false;
    // Four pixels in twips: at 15 twips per pixel the grid step is 60.
    d->GridX = ctl::toInt16(4 * ctl::twipsPerPixelX());
    d->GridY = ctl::toInt16(4 * ctl::twipsPerPixelY());
    setLineNumberingForeColor(kWindowText);
    setLineNumberingBackColor(kWindowBackground);
    d->PixelTwipsX = ctl::toInt32(ctl::twipsPerPixelX());
    for (QWidget *w :
         {static_cast<QWidget *>(d->RightIndentTab), static_cast<QWidget *>(d->LeftIndentTab),
          static_cast<QWidget *>(d->Ln1IndentTab)})
        twips::setWidth(w, kIndentMarkerWidth);
    d->HalfMarkerWidth = float(kIndentMarkerWidth / 2);
    d->RulerUnit = float(1440 / 2.54);
    // DrawRuler becomes the pending command, which runPendingCommand runs when the 1 ms timer
    // fires.
    d->PendingCommand = QStringLiteral("DrawRuler");
    d->DeltaTaquets = 0;
    d->TimerCmd.start(1);
    SetAdvancedTypography();
    // An eighth of the control's width: 8175 / 8 ≈ 1022 twips at the design size.
    d->SelTabOffVal = float(twips::width(this) / 8);
    d->TabTaq[0]->setLeftTwips(kHiddenMarkerLeft);
    // The other tab markers copy the first one's size as read back in twips, after pixel rounding.
    for (std::size_t i = 1; i < d->TabTaq.size(); ++i)
        d->TabTaq[i] =
            marker<TabStd>(this, twips::width(d->TabTaq[0]), twips::height(d->TabTaq[0]));
    // The markers are wired once all of them exist, and only then loaded from the paragraph.
    connectMarkers();
    RtbTabsToRuler();
    RtbIndentsToRuler();
}

zRTB::~zRTB()
{
    // Terminate: the document window's scroll notifications end first, and nothing the box
    // still reports while it goes reaches the control's state.
    delete d->scrollHook;
    d->scrollHook = nullptr;
    d->Rtb->disconnect(this);
    frmParagra::editorEnded();
}
