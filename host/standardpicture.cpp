/*
 * A property page that lists the picture properties of the first selected control, previews the
 * selected one and keeps loads and clears in m_pending until ApplyChanges writes them through
 * Dispatch::let. SelectionChanged rebuilds the list and drops pending changes. showCurrent looks
 * in m_pending first, then at the control's current value, and every load or clear marks the page
 * changed.
 */
#include "standardpicture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "automation/dispatch.h"
#include "core/automationerror.h"
#include "errorbox.h"
#include "forms/filedialogs.h"
#include "media/picture.h"

namespace {

// The picture a property of `control` holds, or null when it is no picture property.
const ctl::Picture *pictureProperty(QObject *control, const QString &name)
{
    // A property that raises AutomationError when read is treated as no picture property, so one
    // bad property does not stop the listing.
    try {
        const QVariant v = ctl::Dispatch::get(control, name);
        // Only a QObject pointer that casts to Picture qualifies; any other value yields null.
        if (v.metaType().flags() & QMetaType::PointerToQObject)
            return qobject_cast<const ctl::Picture *>(v.value<QObject *>());
    } catch (const ctl::AutomationError &) {
    }
    return nullptr;
}

} // namespace

StandardPicture::StandardPicture(QWidget *parent)
    : ctl::PropertyPage(parent), m_properties(new QListWidget), m_preview(new QLabel),
      m_load(new QPushButton(QStringLiteral("Charger…"))),
      m_clear(new QPushButton(QStringLiteral("Effacer")))
{
    setObjectName(QStringLiteral("StandardPicture"));
    setWindowTitle(QStringLiteral("Image"));
    m_properties->setObjectName(QStringLiteral("lstProprietes"));
    m_preview->setObjectName(QStringLiteral("imgApercu"));
    m_load->setObjectName(QStringLiteral("cmdCharger"));
    m_clear->setObjectName(QStringLiteral("cmdEffacer"));
    m_preview->setMinimumSize(96, 96);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);

    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Propriétés :")));
    left->addWidget(m_properties);
    layout->addLayout(left);
    auto *right = new QVBoxLayout;
    right->addWidget(m_preview);
    right->addWidget(m_load);
    right->addWidget(m_clear);
    right->addStretch();
    layout->addLayout(right);

    // `this` as the context disconnects these lambdas when the page is destroyed.
    connect(m_properties, &QListWidget::currentRowChanged, this, [this] { showCurrent(); });
    connect(m_load, &QPushButton::clicked, this, [this] { load(); });
    connect(m_clear, &QPushButton::clicked, this, [this] { clearPicture(); });
}

StandardPicture::~StandardPicture() = default;

void StandardPicture::SelectionChanged()
{
    // Pending changes belong to the previous selection.
    m_pending.clear();
    m_properties->clear();
    if (QObject *control = firstSelected()) {
        // Listed only when the property takes no arguments, can be both read and assigned, and
        // currently holds a Picture.
        for (const ctl::Member &m : ctl::Dispatch::members(control->metaObject()))
            if (m.kind == ctl::MemberKind::Property && m.maxArgs == 0 && m.canGet && m.canLet &&
                pictureProperty(control, m.name))
                m_properties->addItem(m.name);
    }
    if (m_properties->count() > 0)
        m_properties->setCurrentRow(0);
    // Called directly as well, so the buttons and preview are reset when the list is empty and no
    // row change fires.
    showCurrent();
    setChanged(false);
}

const ctl::Picture *StandardPicture::shownPicture(const QString &property) const
{
    // A pending entry wins even when it is null, so a cleared property previews empty before it is
    // applied.
    if (auto it = m_pending.find(property); it != m_pending.end())
        return it->get();
    QObject *control = firstSelected();
    return control ? pictureProperty(control, property) : nullptr;
}

void StandardPicture::showCurrent()
{
    const bool any = m_properties->currentItem() != nullptr;
    m_load->setEnabled(any);
    m_clear->setEnabled(any);
    const ctl::Picture *p = any ? shownPicture(m_properties->currentItem()->text()) : nullptr;
    // A null picture and an empty one both clear the preview.
    if (p && !p->isEmpty())
        m_preview->setPixmap(QPixmap::fromImage(p->image()));
    else
        m_preview->clear();
}

void StandardPicture::load()
{
    if (!m_properties->currentItem())
        return;
    ctl::FileDialogRequest request;
    request.title = QStringLiteral("Charger une image");
    request.filters = {
        {QStringLiteral("Images"), QStringLiteral("*.bmp;*.png;*.gif;*.jpg;*.jpeg;*.ico;*.cur")},
        {QStringLiteral("Tous les fichiers"), QStringLiteral("*")}};
    const auto choice = ctl::chooseOpenFile(request, this);
    // A cancelled dialog or an empty choice leaves m_pending unchanged; only the first path is
    // used.
    if (!choice || choice->paths.isEmpty())
        return;
    try {
        m_pending[m_properties->currentItem()->text()] =
            std::shared_ptr<ctl::Picture>(ctl::Picture::load(choice->paths.first()));
    } catch (const ctl::AutomationError &e) {
        // After a failed load the pending entry and the changed flag stay as they were.
        showError(e, QStringLiteral("Image"));
        return;
    }
    showCurrent();
    setChanged(true);
}

void StandardPicture::clearPicture()
{
    if (!m_properties->currentItem())
        return;
    // Null is stored rather than erased, so applying sets the property to Nothing.
    m_pending[m_properties->currentItem()->text()] = nullptr;
    showCurrent();
    setChanged(true);
}

void StandardPicture::ApplyChanges()
{
    QObject *control = firstSelected();
    // With no selection nothing is applied and the pending changes stay.
    if (!control)
        return;
    // Each applied change leaves the list, so a failure keeps what is left to apply.
    while (!m_pending.isEmpty()) {
        // QMap keeps its keys sorted, so properties are applied in name order.
        auto it = m_pending.begin();
        ctl::Dispatch::let(control, it.key(), QVariant::fromValue<QObject *>(it->get()));
        m_pending.erase(it);
    }
    // With m_pending now empty, the preview shows the control's own value.
    showCurrent();
}
