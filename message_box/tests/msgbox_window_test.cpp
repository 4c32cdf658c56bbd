#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <gtest/gtest.h>

#include "core/conversions.h"
#include "forms/modal.h"
#include "forms/unattended.h"
#include "frmmsgboxie.h"
#include "iebutton.h"
#include "msg.h"
#include "msgboxlayout.h"

namespace {

using msgboxlayout::Look;
using msgboxlayout::Measured;
using msgboxlayout::Placement;

QRect toPixels(const QRect &twips)
{
    return {ctl::pixelsFromTwipsX(twips.x()), ctl::pixelsFromTwipsY(twips.y()),
            ctl::pixelsFromTwipsX(twips.width()), ctl::pixelsFromTwipsY(twips.height())};
}

qint32 twipsX(int px)
{
    return qint32(qRound(px * ctl::twipsPerPixelX()));
}
qint32 twipsY(int px)
{
    return qint32(qRound(px * ctl::twipsPerPixelY()));
}

// Shows a modeless dialog and returns it.
frmMsgBoxIe *showModeless(msg &m, const QString &prompt, int buttons, const QString &title,
                          int options, const QString &details = {},
                          const QVariant &icon = QVariant())
{
    QVariant remembered(0);
    m.MsgBox(prompt, buttons, title, QString(), 0, options | 4, details, remembered, icon,
             QString());
    return frmMsgBoxIe::instance(false);
}

void closeDialog()
{
    if (frmMsgBoxIe *d = frmMsgBoxIe::instance(false)) {
        delete d;
    }
    ctl::DoEvents();
}

struct GeometryCase {
    const char *name;
    QString prompt;
    int buttons;
    QString title;
    int options;
    QString details;
    bool icon;
};

} // namespace

class MsgBoxWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ctl::Unattended::enabled());
        ctl::Unattended::clearAnswers();
        m.Initialise();
    }
    void TearDown() override { closeDialog(); }
    msg m;
};

TEST_F(MsgBoxWindow, GeometryIsThePureLayoutsToThePixel)
{
    QStringList words;
    for (int i = 0; i < 60; ++i)
        words << QStringLiteral("mot%1").arg(i);
    const GeometryCase cases[] = {
        {"OK alone", "Bonjour", 0, "Titre", 0, {}, false},
        {"long prompt with an icon", words.join(' '), 48, "Attention", 0, {}, true},
        {"three buttons, details and check box", "Court", 3, "T", 2, "les détails", false},
        {"help button, centred text",
         "Aide\r\nsur deux lignes",
         16384 + 1,
         "Un titre assez long",
         64,
         {},
         false},
        {"icon taller than the prompt", "Une ligne", 64, "Info", 2, "d", true},
    };
    for (const GeometryCase &c : cases) {
        SCOPED_TRACE(c.name);
        frmMsgBoxIe *d = showModeless(m, c.prompt, c.buttons, c.title, c.options, c.details);
        ASSERT_NE(d, nullptr);

        // What a person's screen shows, measured in the dialog's font.
        const QFontMetrics fm(QFont(QStringLiteral("Liberation Sans"), 8));
        auto measure = [&](QStringView s) { return twipsX(fm.horizontalAdvance(s.toString())); };
        const QString broken = msgboxlayout::breakPrompt(c.prompt, 9000, measure);
        QString shown = broken;
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        Measured in;
        in.titleWidth = twipsX(fm.size(0, c.title).width());
        const QSize label = fm.size(0, shown);
        in.prompt = QSize(twipsX(label.width()), twipsY(label.height()));
        in.hasIcon = c.icon;
        in.icon = QSize(480, 480);
        const int set = c.buttons & 7;
        in.inUse = {true, set == 1 || set >= 3, set == 2 || set == 3, (c.buttons & 16384) != 0};
        in.hasDetails = !c.details.isEmpty();
        in.hasCheck = (c.options & 2) != 0;
        const Placement p = msgboxlayout::layout(Look{}, in);

        EXPECT_EQ(d->promptText(), broken);
        EXPECT_EQ(d->size(), toPixels(QRect(QPoint(), p.client)).size());
        EXPECT_EQ(d->lblMsg->geometry(), toPixels(p.prompt));
        if (c.icon) {
            EXPECT_EQ(d->ImIco->geometry(), toPixels(p.icon));
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(d->cmdSys[i]->isVisible(), in.inUse[i]) << i;
            if (in.inUse[i]) {
                EXPECT_EQ(d->cmdSys[i]->geometry(), toPixels(p.buttons[i])) << i;
            }
        }
        if (in.hasDetails) {
            EXPECT_EQ(d->cmdDetail->geometry(), toPixels(p.detailButton));
            EXPECT_EQ(d->txtDetail->geometry(), toPixels(p.detailBox));
            EXPECT_EQ(d->cmdCopier->geometry(), toPixels(p.copyButton));
        }
        if (in.hasCheck) {
            EXPECT_EQ(d->chkMsg->geometry(), toPixels(p.check));
        }
        closeDialog();
    }
}

TEST_F(MsgBoxWindow, Positions)
{
    QWidget owner;
    owner.setGeometry(300, 200, 600, 400);
    owner.show();
    msg *held = new msg(&owner);
    held->Initialise();
    held->set_FormLeft(1500);
    held->set_FormTop(750);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case {
        const char *name;
        msg *control;
        int options;
        std::function<QPoint(const QSize &)> expected;
    };
    auto centreOf = [](const QRect &area) {
        return [area](const QSize &size) {
            const int left = (twipsX(area.width()) - twipsX(size.width())) / 2 + twipsX(area.x());
            const int top = (twipsY(area.height()) - twipsY(size.height())) / 2 + twipsY(area.y());
            return QPoint(ctl::pixelsFromTwipsX(left), ctl::pixelsFromTwipsY(top));
        };
    };
    const Case cases[] = {
        {"the screen", held, 0, centreOf(screen)},
        {"other options are ignored", held, 1, centreOf(screen)},
        {"manual", held, 32, [](const QSize &) { return QPoint(100, 50); }},
        {"the owner wins over manual", held, 48, centreOf(owner.frameGeometry())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmMsgBoxIe *d =
            showModeless(*c.control, QStringLiteral("Où ?"), 0, QStringLiteral("T"), c.options);
        EXPECT_EQ(d->pos(), c.expected(d->size()));
        closeDialog();
    }

    // Without a window holding the control, the dialog stays where it is.
    frmMsgBoxIe *fresh = frmMsgBoxIe::instance();
    fresh->move(40, 30);
    frmMsgBoxIe *d = showModeless(m, QStringLiteral("Où ?"), 0, QStringLiteral("T"), 16);
    EXPECT_EQ(d, fresh);
    EXPECT_EQ(d->pos(), QPoint(40, 30));
}

TEST_F(MsgBoxWindow, ActivationShowsTheCountOnce)
{
    frmMsgBoxIe *d = showModeless(m, QStringLiteral("Attendez"), 0, QStringLiteral("Note"), 8);
    for (int i = 0; i < 3; ++i) {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(d, &activate);
    }
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Note 3"));
}

TEST_F(MsgBoxWindow, EscapeKeyClosesOnlyWhenTheDialogAllows)
{
    struct Case {
        int buttons;
        bool closes;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{4, false}, Case{2, false}}) {
        frmMsgBoxIe *d = showModeless(m, QStringLiteral("Esc"), c.buttons, QStringLiteral("T"), 0);
        QPointer<frmMsgBoxIe> guard(d);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d->cmdSys[0], &press);
        QApplication::sendEvent(d->cmdSys[0], &release);
        EXPECT_EQ(!guard || d->isUnloaded(), c.closes) << c.buttons;
        // The close box asks the same question.
        if (guard && !d->isUnloaded()) {
            d->close();
            EXPECT_FALSE(d->isUnloaded()) << c.buttons;
            EXPECT_FALSE(d->windowFlags().testFlag(Qt::WindowCloseButtonHint)) << c.buttons;
        }
        closeDialog();
    }
}

TEST_F(MsgBoxWindow, TabIndexMovesTheOthersUp)
{
    frmMsgBoxIe *d = frmMsgBoxIe::instance();
    const QList<QWidget *> design = {d->lblMsg,    d->chkMsg,    d->txtDetail, d->cmdDetail,
                                     d->cmdCopier, d->cmdSys[0], d->cmdSys[1], d->cmdSys[2],
                                     d->cmdSys[3], d->NumEnCours};
    for (int i = 0; i < design.size(); ++i)
        EXPECT_EQ(d->TabIndex(design[i]), i) << i;
    EXPECT_EQ(d->TabIndex(d->ImIco), -1);
    d->setTabIndex(d->cmdSys[2], 0);
    EXPECT_EQ(d->TabIndex(d->cmdSys[2]), 0);
    EXPECT_EQ(d->TabIndex(d->lblMsg), 1);
    EXPECT_EQ(d->TabIndex(d->cmdSys[1]), 7);
    EXPECT_EQ(d->TabIndex(d->cmdSys[3]), 8);
}
