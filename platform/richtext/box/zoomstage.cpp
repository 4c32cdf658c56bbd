/*
 * Shows a QTextEdit scaled by a zoom factor: the editor is put into a graphics scene through a
 * proxy, and a view draws that scene with a scaling transform. Two scroll bars of the stage's own
 * stand in for the editor's bars, which are hidden. stage() takes the editor in and sets the
 * factor, and fit() gives the proxy the viewport's size divided by the factor. mirror() copies the
 * editor's scroll ranges and values onto the stage's bars, multiplied by the factor. The stage's
 * valueChanged handlers write values back divided by the factor. m_mirroring mutes that write-back
 * while mirror() runs, so the two directions don't feed each other. release() hands the editor
 * back without a parent, with its own bars on again.
 */
#include "richtext/box/zoomstage.h"

#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QScrollBar>
#include <QTextEdit>
#include <cmath>

namespace ctl {

ZoomStage::ZoomStage(QWidget *parent)
    : QWidget(parent), m_view(new QGraphicsView(this)),
      m_vertical(new QScrollBar(Qt::Vertical, this)),
      m_horizontal(new QScrollBar(Qt::Horizontal, this))
{
    auto *scene = new QGraphicsScene(m_view);
    // Items are found by searching the list of items rather than through a spatial index.
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    m_view->setScene(scene);
    m_view->setFrameShape(QFrame::NoFrame);
    // Keeps the scene at the top left when it is smaller than the viewport, instead of centred.
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The view's own bars stay off; the stage's bars, fed by mirror(), take their place.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(m_view, 0, 0);
    grid->addWidget(m_vertical, 0, 1);
    grid->addWidget(m_horizontal, 1, 0);
    // Focus given to the stage goes to the view, which passes key input on to the proxied editor.
    setFocusProxy(m_view);
    // A resize of the viewport reaches eventFilter(), which refits the editor to the new area.
    m_view->viewport()->installEventFilter(this);

    // The stage's bars move the editor's; the editor's report back through mirror().
    connect(m_vertical, &QScrollBar::valueChanged, this, [this](int value) {
        // With a factor of 2, a stage value of 100 sets the editor's bar to 50.
        if (!m_mirroring && m_editor)
            m_editor->verticalScrollBar()->setValue(int(std::lround(value / m_factor)));
    });
    connect(m_horizontal, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_mirroring && m_editor)
            m_editor->horizontalScrollBar()->setValue(int(std::lround(value / m_factor)));
    });
    // The user scrolls the stage's bars; whoever watches the editor's bars for the user's
    // actions sees them there as well.
    connect(m_vertical, &QAbstractSlider::actionTriggered, this, [this](int action) {
        // Re-emits the user's action on the editor's bar, so listeners on that bar see scrolling
        // done on the stage.
        if (m_editor)
            emit m_editor->verticalScrollBar()->actionTriggered(action);
    });
    connect(m_horizontal, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (m_editor)
            emit m_editor->horizontalScrollBar()->actionTriggered(action);
    });
}

void ZoomStage::stage(QTextEdit *editor, qreal factor)
{
    m_factor = factor;
    // Staging the same editor again only changes the factor and refits it.
    if (m_editor != editor) {
        m_editor = editor;
        // A widget handed to the scene must be top-level, so any parent is dropped first.
        editor->setParent(nullptr);
        // The editor's bars still track scrolling while hidden, and their signals drive mirror().
        editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_proxy = m_view->scene()->addWidget(editor);
        for (QScrollBar *bar : {editor->verticalScrollBar(), editor->horizontalScrollBar()}) {
            connect(bar, &QScrollBar::rangeChanged, this, &ZoomStage::mirror);
            connect(bar, &QScrollBar::valueChanged, this, &ZoomStage::mirror);
        }
    }
    m_view->setTransform(QTransform::fromScale(factor, factor));
    // The proxy's size depends on the factor, so it is refitted after every factor change.
    fit();
}

QTextEdit *ZoomStage::release()
{
    QTextEdit *editor = m_editor;
    if (!editor)
        return nullptr;
    // Drops every connection from the editor's bars to the stage, including the ones made in
    // stage().
    for (QScrollBar *bar : {editor->verticalScrollBar(), editor->horizontalScrollBar()})
        disconnect(bar, nullptr, this, nullptr);
    // Takes the editor out of the proxy before deleting it, so the editor is not destroyed with
    // the proxy.
    m_proxy->setWidget(nullptr);
    delete m_proxy;
    m_proxy = nullptr;
    m_editor = nullptr;
    // The caller now owns the editor, which has no parent.
    editor->setParent(nullptr);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return editor;
}

QPointF ZoomStage::mapFromEditorViewport(const QPointF &point) const
{
    // Without a staged editor, the point is returned unchanged.
    if (!m_proxy)
        return point;
    const QPointF inEditor =
        m_editor->viewport()->mapTo(m_editor, point.toPoint()) + (point - point.toPoint());
    const QPointF inView = m_view->mapFromScene(m_proxy->mapToScene(inEditor));
    // Rounds to whole pixels only at the last step, from the view's viewport to the stage.
    return m_view->viewport()->mapTo(this, inView.toPoint());
}

bool ZoomStage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        fit();
    return QWidget::eventFilter(watched, event);
}

void ZoomStage::fit()
{
    if (!m_proxy)
        return;
    const QSize area = m_view->viewport()->size();
    // With a viewport of 800 by 600 and a factor of 2, the proxy is 400 by 300, which fills the
    // viewport once scaled.
    const QSizeF size(area.width() / m_factor, area.height() / m_factor);
    m_proxy->setGeometry(QRectF(QPointF(0, 0), size));
    m_view->setSceneRect(QRectF(QPointF(0, 0), size));
    // The resize can change the editor's scroll ranges, so the stage's bars are recopied.
    mirror();
}

void ZoomStage::mirror()
{
    if (!m_editor)
        return;
    m_mirroring = true;
    const auto copy = [this](const QScrollBar *from, QScrollBar *to) {
        to->setRange(int(std::lround(from->minimum() * m_factor)),
                     int(std::lround(from->maximum() * m_factor)));
        to->setPageStep(int(std::lround(from->pageStep() * m_factor)));
        // The step is kept at least 1, so arrow clicks still move: a step of 1 at a factor of 0.4
        // rounds to 0 and becomes 1.
        to->setSingleStep(std::max(1, int(std::lround(from->singleStep() * m_factor))));
        to->setValue(int(std::lround(from->value() * m_factor)));
        // A bar is shown only when the editor can scroll in that direction.
        to->setVisible(from->maximum() > from->minimum());
    };
    copy(m_editor->verticalScrollBar(), m_vertical);
    copy(m_editor->horizontalScrollBar(), m_horizontal);
    m_mirroring = false;
}

} // namespace ctl
