/*
 * Builds the small style dialog: a name box and four buttons, placed in twips, whose captions,
 * object names and action words all come from one table. Every way out sets `retour`: a button or
 * an unattended answer goes through `choose`, and closing by the frame gives "annul". A button
 * also hides the dialog and drops the `Api1` object that activation created, so each later
 * activation makes a new one.
 */
#include "frmsty.h"

#include <QCloseEvent>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>

#include "api1.h"
#include "core/conversions.h"
#include "forms/modal.h"
#include "forms/unattended.h"
#include "forms/windowhandles.h"
#include "twipsgeometry.h"

namespace {

// The client area in twips, turned into pixels on each axis when the dialog is built.
constexpr double kClientWidth = 2595;
constexpr double kClientHeight = 840;

struct ButtonSpec {
    const char *name;
    const char *caption;
    const char *action;
    double left;
};

// The order must match the `members` array in the constructor, which stores the buttons in this
// order. The captions are also what an unattended answer is compared with, without regard to case.
const ButtonSpec kButtons[] = {
    {"cmdSuppr", "Suppr.", "suppr", 120},
    {"cmdCréer", "Créer", "créer", 720},
    {"CmdModif", "Modif.", "modif", 1320},
    {"cmdAnnul", "Annul.", "annul", 1920},
};

} // namespace

frmSty::frmSty(QWidget *parent) : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSty"));
    setWindowTitle(QStringLiteral("  Style ?"));
    setWindowModality(Qt::ApplicationModal);
    resize(ctl::pixelsFromTwipsX(kClientWidth), ctl::pixelsFromTwipsY(kClientHeight));
    txtName = new QLineEdit(QStringLiteral("Nouveau"), this);
    txtName->setObjectName(QStringLiteral("txtName"));
    twips::move(txtName, 120, 120, 2355, 285);
    // Pointers to the button members, in `kButtons` order, so the loop can store each button it
    // creates.
    QPushButton **members[] = {&cmdSuppr, &cmdCreer, &CmdModif, &cmdAnnul};
    int i = 0;
    for (const ButtonSpec &b : kButtons) {
        auto *button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromUtf8(b.name));
        QFont font(QStringLiteral("Tahoma"));
        font.setPointSizeF(6.75); // the constructor would take whole points only
        button->setFont(font);
        twips::move(button, b.left, 480, 555, 255);
        const QString action = QString::fromUtf8(b.action);
        // Each button keeps its own copy of its action word and passes it to `choose` when
        // clicked.
        connect(button, &QPushButton::clicked, this, [this, action] { choose(action); });
        *members[i++] = button;
    }
}

frmSty::~frmSty() = default;

void frmSty::showModalChoice()
{
    // Unattended, the dialog is neither moved nor shown; the answer comes from the queue.
    if (ctl::Unattended::enabled()) {
        answerUnattended();
        return;
    }
    move(ctl::pixelsFromTwipsX(l), ctl::pixelsFromTwipsY(T));
    ctl::showModal(this);
}

void frmSty::answerUnattended()
{
    QStringList captions;
    for (const ButtonSpec &b : kButtons)
        captions << QString::fromUtf8(b.caption);
    ctl::Unattended::record(
        {QStringLiteral("style"), windowTitle(), txtName->text(), captions, {}});
    // An answer naming no button is passed over, as a person's stray click would be.
    while (const auto answer = ctl::Unattended::takeAnswer()) {
        // An answer is either a list (a caption, then an optional name) or a single value used as
        // the caption. For example, a list of "Créer" and "Titre" puts "Titre" in the name box and
        // chooses "créer".
        const QVariantList parts =
            answer->typeId() == QMetaType::QVariantList ? answer->toList() : QVariantList{*answer};
        const QString caption = parts.value(0).toString();
        for (const ButtonSpec &b : kButtons) {
            if (caption.compare(QString::fromUtf8(b.caption), Qt::CaseInsensitive) != 0)
                continue;
            if (parts.size() > 1)
                txtName->setText(parts[1].toString());
            choose(QString::fromUtf8(b.action));
            return;
        }
    }
    // An empty queue, or one in which no answer names a button, ends as a cancel.
    choose(QStringLiteral("annul"));
}

void frmSty::choose(const QString &action)
{
    // Cancelling empties the name, so the caller sees "annul" together with an empty name.
    if (action == QLatin1String("annul"))
        txtName->clear();
    retour = action;
    hide();
    // Released on every choice; `Form_Activate` creates it again the next time the dialog is
    // activated.
    m_api.reset();
}

bool frmSty::event(QEvent *event)
{
    // Each activation moves the dialog back to its place and raises it again, not only the first
    // one.
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(event);
}

void frmSty::closeEvent(QCloseEvent *event)
{
    // Closed by its frame: nothing was chosen, which is a cancel.
    txtName->clear();
    retour = QStringLiteral("annul");
    QWidget::closeEvent(event);
}

void frmSty::Form_Activate()
{
    move(ctl::pixelsFromTwipsX(l), ctl::pixelsFromTwipsY(T));
    if (!m_api)
        m_api = std::make_unique<Api1>();
    m_api->OnTopwin(ctl::windowHandle(this), true);
}
