/*
 * Builds, on the first Show, a main window of ordinary widgets named so a driver can find them,
 * and turns each widget's signals into short French log entries appended to the Panel's list.
 * Every handler, the window's close and the mouse area's presses included, goes through one note
 * callback bound to the Panel, so the log keeps a single order across widgets. The window deletes
 * itself on close, which empties the guarded pointer so the next Show builds a fresh one. Log and
 * ClearLog read and reset the list at any time.
 */
#include "panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>

#include "automation/classlibrary.h"
#include "core/conversions.h"
#include "forms/unattended.h"

namespace {

// An area that logs each press and release: "bas" or "haut", the button code, the point in twips.
class MouseArea : public QWidget {
public:
    MouseArea(QWidget *parent, std::function<void(const QString &)> note)
        : QWidget(parent), m_note(std::move(note))
    {}

protected:
    void mousePressEvent(QMouseEvent *e) override { log(QStringLiteral("bas"), e); }
    void mouseReleaseEvent(QMouseEvent *e) override { log(QStringLiteral("haut"), e); }

private:
    void log(const QString &what, QMouseEvent *e)
    {
        // Any button other than left or right, the middle one included, reports 4.
        const int code = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 4;
        // The point is relative to the area, not the window, and each axis is converted to twips
        // separately.
        const QPoint p = e->position().toPoint();
        // A left press with Shift gives "bas 1 X,Y maj", with X and Y in twips; without Shift the
        // last field is "-".
        m_note(QStringLiteral("%1 %2 %3,%4 %5")
                   .arg(what)
                   .arg(code)
                   .arg(ctl::twipsFromPixelsX(p.x()))
                   .arg(ctl::twipsFromPixelsY(p.y()))
                   .arg(e->modifiers().testFlag(Qt::ShiftModifier) ? QStringLiteral("maj")
                                                                   : QStringLiteral("-")));
    }

    std::function<void(const QString &)> m_note;
};

// Logs its closing.
class PanelWindow : public QMainWindow {
public:
    explicit PanelWindow(std::function<void(const QString &)> note) : m_note(std::move(note)) {}

protected:
    void closeEvent(QCloseEvent *e) override
    {
        // Logged before the base handler accepts the close, so the entry is recorded before the
        // delete-on-close window is destroyed.
        m_note(QStringLiteral("fermée"));
        QMainWindow::closeEvent(e);
    }

private:
    std::function<void(const QString &)> m_note;
};

// Creates a child that `parent` owns, gives it an object name the driver can look up, and places
// it at the given pixel rectangle.
template <typename W> W *place(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

} // namespace

Panel::Panel(QObject *parent) : QObject(parent) {}

Panel::~Panel()
{
    // The guarded pointer is null once a close has deleted the window, so this destroys only a
    // window still open; deleting null does nothing.
    delete m_window.data();
}

void Panel::Show()
{
    // A close deleted the old window and emptied m_window, so a new window is built here, and the
    // log keeps growing across windows.
    if (!m_window)
        m_window = build();
    m_window->show();
}

QVariant Panel::Log() const
{
    QVariantList out;
    // Copied entry by entry so the host gets a plain list of strings, oldest first.
    for (const QString &entry : m_log)
        out << entry;
    return out;
}

void Panel::ClearLog()
{
    m_log.clear();
}

QWidget *Panel::build()
{
    // One callback shared by the window and the mouse area, which report through plain functions
    // rather than Qt connections.
    const auto noteFn = [this](const QString &entry) { note(entry); };
    auto *window = new PanelWindow(noteFn);
    window->setObjectName(QStringLiteral("Panneau"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    // In unattended runs the window exists and receives events but is never put on screen.
    window->setAttribute(Qt::WA_DontShowOnScreen, ctl::Unattended::enabled());
    window->resize(400, 300);

    QMenu *file = window->menuBar()->addMenu(QStringLiteral("&Fichier"));
    file->setObjectName(QStringLiteral("mnuFichier"));
    connect(file, &QMenu::aboutToShow, this, [this] { note(QStringLiteral("ouvre Fichier")); });
    QAction *open = file->addAction(QStringLiteral("&Ouvrir"));
    open->setObjectName(QStringLiteral("mnuOuvrir"));
    connect(open, &QAction::triggered, this, [this] { note(QStringLiteral("Ouvrir")); });
    QAction *close = file->addAction(QStringLiteral("&Fermer"));
    close->setObjectName(QStringLiteral("mnuFermer"));
    // Disabled and never connected, so choosing it cannot add anything to the log.
    close->setEnabled(false);
    // Filled when it opens, as a list of recent files is.
    QMenu *recent = file->addMenu(QStringLiteral("&Récents"));
    recent->setObjectName(QStringLiteral("mnuRecents"));
    // Cleared and refilled each time the menu opens, so it holds exactly one entry however often
    // it opens; "ouvre Récents" is logged before that entry can be chosen.
    connect(recent, &QMenu::aboutToShow, this, [this, recent] {
        note(QStringLiteral("ouvre Récents"));
        recent->clear();
        QAction *a = recent->addAction(QStringLiteral("lettre.rtf"));
        connect(a, &QAction::triggered, this, [this] { note(QStringLiteral("lettre.rtf")); });
    });

    QWidget *client = new QWidget(window);
    window->setCentralWidget(client);
    auto *button = place<QPushButton>(client, "Bouton", 10, 10, 80, 24);
    button->setText(QStringLiteral("Bouton"));
    connect(button, &QPushButton::clicked, this, [this] { note(QStringLiteral("Bouton")); });
    auto *check = place<QCheckBox>(client, "Case", 100, 10, 80, 24);
    check->setText(QStringLiteral("Case à cocher"));
    connect(check, &QCheckBox::toggled, this,
            [this](bool on) { note(QStringLiteral("Case %1").arg(on ? 1 : 0)); });
    for (int i = 1; i <= 2; ++i) {
        // Option1 sits at y 10 and Option2 at y 36; as siblings in one parent they exclude each
        // other.
        auto *option = place<QRadioButton>(client, i == 1 ? "Option1" : "Option2", 190,
                                           10 + (i - 1) * 26, 80, 24);
        option->setText(QStringLiteral("Option %1").arg(i));
        // Switching options fires toggled on both buttons, one off and one on; only the one turned
        // on logs, so each change adds one entry.
        connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                note(QStringLiteral("Option%1").arg(i));
        });
    }
    auto *text = place<QLineEdit>(client, "Texte", 10, 70, 160, 24);
    // Logs the text only when Return is pressed, not on each keystroke.
    connect(text, &QLineEdit::returnPressed, this,
            [this, text] { note(QStringLiteral("Entrée ") + text->text()); });
    auto *list = place<QListWidget>(client, "Liste", 10, 100, 100, 80);
    list->addItems({QStringLiteral("un"), QStringLiteral("deux"), QStringLiteral("trois")});
    connect(list, &QListWidget::currentTextChanged, this,
            [this](const QString &t) { note(QStringLiteral("Liste ") + t); });
    auto *combo = place<QComboBox>(client, "Combo", 120, 100, 100, 24);
    combo->addItems({QStringLiteral("rouge"), QStringLiteral("vert"), QStringLiteral("bleu")});
    // Greys out "bleu", the third item, when the combo's model is a standard item model, so a user
    // cannot pick it.
    if (auto *model = qobject_cast<QStandardItemModel *>(combo->model()))
        model->item(2)->setEnabled(false);
    connect(combo, &QComboBox::textActivated, this,
            [this](const QString &t) { note(QStringLiteral("Combo ") + t); });
    auto *spin = place<QSpinBox>(client, "Compteur", 230, 100, 80, 24);
    spin->setRange(0, 5);
    // Values stay within 0 to 5; each change inside that range logs, so a step up from 0 logs
    // "Compteur 1".
    connect(spin, &QSpinBox::valueChanged, this,
            [this](int v) { note(QStringLiteral("Compteur %1").arg(v)); });
    auto *area = new MouseArea(client, noteFn);
    area->setObjectName(QStringLiteral("Zone"));
    area->setGeometry(10, 190, 150, 60);
    return window;
}
