// The editor window's layout, its click zones, the menu bar's visibility and the start-up timer.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <cmath>

#include "core/conversions.h"
#include "etatnote.h"
#include "flavour.h"
#include "keepontop.h"
#include "notewindow.h"
#include "richtext/box/richtextbox.h"

namespace {

// Converts a twips rectangle to pixels and adds `top` pixels to its y only. For example, with a
// 20-pixel menu bar, a frame at 0 twips lands at y 20.
QRect pixelsOf(const TwipsRect &r, int top = 0)
{
    return {ctl::pixelsFromTwipsX(r.left), top + ctl::pixelsFromTwipsY(r.top),
            ctl::pixelsFromTwipsX(r.width), ctl::pixelsFromTwipsY(r.height)};
}

// The start-up timer takes the focus back on this many ticks after the window loads.
constexpr std::int32_t kStartUpTicks = 200;
// The start-up tick on which the keep-on-top state is restored. On the tick after it, flavours
// with releasedAfterStartUp release it again.
constexpr std::int32_t kOnTopAgainTick = 50;

} // namespace

void NoteWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
    applyLayout();
}

// Measures the window in twips and stores where layOutNoteWindow puts the controls; no widget
// moves until applyLayout. The "Bulles" menu is shown or hidden only when the layout gives a
// visibility for it.
void NoteWindow::layOut()
{
    const auto widthTwips = std::int32_t(std::lround(ctl::twipsFromPixelsX(width())));
    const auto heightTwips = std::int32_t(std::lround(ctl::twipsFromPixelsY(height())));
    const LaidOut out = layOutNoteWindow(m_layout, widthTwips, heightTwips, m_barreMenuVisible,
                                         flavour().bullesFollowsWidth);
    m_layout = out.layout;
    if (out.bullesVisible)
        m_menuBar->setVisible(CommandId::MnuBulles, *out.bullesVisible);
}

void NoteWindow::applyLayout()
{
    int top = 0;
    // With the menu bar shown, it takes its preferred height at the top, and only the frame is
    // pushed down by that height.
    if (m_barreMenuVisible) {
        top = m_menuBar->bar()->sizeHint().height();
        m_menuBar->bar()->setGeometry(0, 0, width(), top);
    }
    m_frame->setGeometry(pixelsOf(m_layout.frame, top));
    m_box->setGeometry(pixelsOf(m_layout.box));
    m_ruler->setGeometry(pixelsOf(m_layout.ruler));
    m_format->setGeometry(pixelsOf(m_layout.format));
    for (int i = 0; i < 2; ++i)
        m_strips[i]->setGeometry(pixelsOf(m_layout.strips[std::size_t(i)]));
    // The status bar keeps its preferred height and is pinned to the window's bottom edge across
    // its full width.
    const int statusHeight = m_statusBar->sizeHint().height();
    m_statusBar->setGeometry(0, height() - statusHeight, width(), statusHeight);
}

void NoteWindow::ActBarreMenu(std::int32_t &mode)
{
    // A mode other than 1 to 3 keeps the bar's visibility but still lays the window out again.
    switch (mode) {
    case 1:
        m_barreMenuVisible = true;
        break;
    case 2:
        m_barreMenuVisible = false;
        break;
    case 3:
        m_barreMenuVisible = !m_barreMenuVisible;
        break;
    default:
        break;
    }
    layOut();
    // All eleven menus follow the bar, "Bulles" too on a narrow window until the next layout.
    m_menuBar->setMenusVisible(m_barreMenuVisible);
    applyLayout();
}

void NoteWindow::toggleRuler()
{
    m_ruler->setHidden(!m_ruler->isHidden());
}

bool NoteWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A release on either strip is measured against strip 0's width, and the event is not
    // consumed, so the strip still receives it.
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == m_strips[0] || watched == m_strips[1])) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        zoneReleased(float(ctl::twipsFromPixelsX(mouse->position().x())),
                     ctl::twipsFromPixelsX(m_strips[0]->width()));
    }
    return QWidget::eventFilter(watched, event);
}

void NoteWindow::zoneReleased(float x, double referenceWidthTwips)
{
    // A release on the right opens or closes the paragraph format window, on the left toggles the
    // menu bar, and in the middle shows or hides the ruler.
    switch (clickZone(x, float(referenceWidthTwips))) {
    case ClickZone::Right:
        ActFenFormat();
        break;
    case ClickZone::Left: {
        std::int32_t toggle = 3;
        ActBarreMenu(toggle);
        break;
    }
    case ClickZone::Middle:
        toggleRuler();
        break;
    }
}

// Each tick serves the paragraph window first. After that, only while CptDemarrage has not passed
// kStartUpTicks, it counts up and takes the focus back. The counter stops at kStartUpTicks + 1, so
// later ticks only serve the paragraph window.
void NoteWindow::timerTick()
{
    EtatNote &e = etatNote();
    // The timer can still fire after the unload steps have run; an unloaded window does nothing.
    if (m_unloaded)
        return;
    serveParagraphWindow();
    if (e.CptDemarrage > kStartUpTicks)
        return;
    ++e.CptDemarrage;
    if (e.CptDemarrage == kOnTopAgainTick)
        RetablirDessus();
    else if (e.CptDemarrage == kOnTopAgainTick + 1 && flavour().releasedAfterStartUp)
        LibererDessus();
    // A dialog or message box the window opened keeps the focus while it is open.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    if (!isActiveWindow())
        activateWindow();
    // The box gets the focus only when nothing in the window holds it, so a control the user chose
    // keeps the focus.
    if (!focusWidget())
        m_box->SetFocus();
}
