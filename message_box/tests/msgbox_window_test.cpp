/*
 * Drives the real message-box dialog through the msg control and checks what it shows against the
 * pure msgboxlayout functions. Each case opens the dialog through showModeless, which ORs 4 into
 * the options and then fetches the dialog instance. Each case then deletes that instance with
 * closeDialog, so the next case starts from a fresh window. Expected rectangles are worked out in
 * twips from the dialog's own font and converted to pixels before comparing. SetUp requires the
 * unattended mode and clears its queued answers before it initialises the fixture's msg, so no
 * test waits for a person.
 */
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "automation/dispatch.h"
#include "captionfit.h"
#include "core/conversions.h"
#include "errornumber.h"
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

// Each of x, y, width and height is converted on its own, so position and size are rounded
// separately, just as the expectations below need.
QRect toPixels(const QRect &twips)
{
    return {ctl::pixelsFromTwipsX(twips.x()), ctl::pixelsFromTwipsY(twips.y()),
            ctl::pixelsFromTwipsX(twips.width()), ctl::pixelsFromTwipsY(twips.height())};
}

qint32 twipsX(int px)
{
    // Rounds to the nearest twip, so pixel measures from QFontMetrics reach the layout as whole
    // twips.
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
    // Passed to MsgBox and never read afterwards.
    QVariant remembered(0);
    m.MsgBox(prompt, buttons, title, QString(), 0, options | 4, details, remembered, icon,
             QString());
    // Looks up the dialog that MsgBox opened; callers assert it is not null before using it.
    return frmMsgBoxIe::instance(false);
}

void closeDialog()
{
    if (frmMsgBoxIe *d = frmMsgBoxIe::instance(false)) {
        delete d;
    }
    // Lets pending events run after the delete, so the next case does not see the old window.
    ctl::DoEvents();
}

// One dialog to open: `buttons` and `options` are the bit fields passed to MsgBox, and `icon` says
// whether an icon rectangle is expected.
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
        // An assertion in SetUp stops the test, so nothing below runs outside unattended mode.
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
        const QFontMetrics fm(d->lblMsg->font());
        auto measure = [&](QStringView s) { return twipsX(fm.horizontalAdvance(s.toString())); };
        // Breaks the prompt at 9000 twips with the dialog's font measure, the same break the
        // dialog's prompt text must equal.
        const QString broken = msgboxlayout::breakPrompt(c.prompt, 9000, measure);
        QString shown = broken;
        // fm.size splits lines at \n, so the CR LF pairs that breakPrompt inserts become single
        // newlines before the label is measured.
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        Measured in;
        in.titleWidth = twipsX(fm.size(0, c.title).width());
        const QSize label = fm.size(0, shown);
        in.prompt = QSize(twipsX(label.width()), twipsY(label.height()));
        in.hasIcon = c.icon;
        // The icon is always taken as 480 by 480 twips.
        in.icon = QSize(480, 480);
        // The low three bits choose the button set. For example, buttons 3 gives set 3 and inUse
        // {true, true, true, false}; 16384 + 1 gives set 1 plus help, {true, true, false, true};
        // 48 gives set 0, the OK button alone.
        const int set = c.buttons & 7;
        in.inUse = {true, set == 1 || set >= 3, set == 2 || set == 3, (c.buttons & 16384) != 0};
        in.hasDetails = !c.details.isEmpty();
        // Option bit 2 asks for the check box, as in the third and fifth cases.
        in.hasCheck = (c.options & 2) != 0;
        const Placement p = msgboxlayout::layout(Look{}, in);

        EXPECT_EQ(d->promptText(), broken);
        // Only the size is compared here; where the window sits is checked by the Positions test.
        EXPECT_EQ(d->size(), toPixels(QRect(QPoint(), p.client)).size());
        EXPECT_EQ(d->lblMsg->geometry(), toPixels(p.prompt));
        if (c.icon) {
            EXPECT_EQ(d->ImIco->geometry(), toPixels(p.icon));
        }
        for (int i = 0; i < 4; ++i) {
            // Every slot is checked for visibility, but geometry only for the buttons in use,
            // since unused ones have null rectangles.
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
        // Closing inside the loop gives each case a new dialog instance.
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
    // FormLeft and FormTop are twips; the manual case below expects the dialog at pixel (100, 50).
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
            // The centre is computed in twips with integer division and only then converted back,
            // so rounding matches a twip-based placement rather than a pixel one.
            const int left = (twipsX(area.width()) - twipsX(size.width())) / 2 + twipsX(area.x());
            const int top = (twipsY(area.height()) - twipsY(size.height())) / 2 + twipsY(area.y());
            return QPoint(ctl::pixelsFromTwipsX(left), ctl::pixelsFromTwipsY(top));
        };
    };
    // Option 32 places the dialog manually and 16 centres it on the owner; 48 holds both, and the
    // owner case wins over manual. Option 1 carries neither, so it centres on the screen like 0.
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
    // After three activations the title carries the count 3 a single time, not one suffix per
    // activation.
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Note 3"));
}

TEST_F(MsgBoxWindow, EscapeKeyClosesOnlyWhenTheDialogAllows)
{
    struct Case {
        int buttons;
        bool closes;
    };
    // Button sets 0 and 1 let Escape close the dialog; sets 4 and 2 do not.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{4, false}, Case{2, false}}) {
        frmMsgBoxIe *d = showModeless(m, QStringLiteral("Esc"), c.buttons, QStringLiteral("T"), 0);
        // The QPointer turns null if the key handling deleted the dialog, which also counts as
        // closed.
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
            // A dialog that refuses Escape also hides its close button.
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
    // Design order gives indexes 0 to 9; ImIco is outside the tab order and reports -1.
    for (int i = 0; i < design.size(); ++i)
        EXPECT_EQ(d->TabIndex(design[i]), i) << i;
    EXPECT_EQ(d->TabIndex(d->ImIco), -1);
    // Moving cmdSys[2] from 7 to 0 shifts each widget that stood before it up by one: lblMsg 0 to
    // 1 and cmdSys[1] 6 to 7, while cmdSys[3], after it, stays at 8.
    d->setTabIndex(d->cmdSys[2], 0);
    EXPECT_EQ(d->TabIndex(d->cmdSys[2]), 0);
    EXPECT_EQ(d->TabIndex(d->lblMsg), 1);
    EXPECT_EQ(d->TabIndex(d->cmdSys[1]), 7);
    EXPECT_EQ(d->TabIndex(d->cmdSys[3]), 8);
}

namespace {

// A prompt of `count` lines of about 75 characters, joined by CR LF.
QString linesOfText(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Ligne %1 : un message assez long pour remplir une ligne de "
                                "dialogue.")
                     .arg(i, 2, 10, QLatin1Char('0'));
    // Line numbers are padded to two digits, so each line has the same length.
    return lines.join(QStringLiteral("\r\n"));
}

QString words(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("mot%1").arg(i);
    return list.join(' ');
}

// What of the prompt another shown element covers, and the prompt's place in the window.
QStringList promptCoveredIn(const frmMsgBoxIe *d)
{
    QStringList covered;
    const QRect prompt = d->lblMsg->geometry();
    // lblMsg is a direct child, so its geometry and the dialog's rect() share the same
    // coordinates.
    if (!d->rect().contains(prompt))
        covered << QStringLiteral("the window cuts the prompt");
    // Only visible direct children count, reported by object name, so an empty list means nothing
    // overlaps the prompt.
    for (const QWidget *w : d->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != d->lblMsg && w->isVisible() && w->geometry().intersects(prompt))
            covered << w->objectName();
    return covered;
}

// The size the window is held at, as a window manager reads it.
void expectFixedAt(const frmMsgBoxIe *d, const QSize &size)
{
    EXPECT_EQ(d->size(), size);
    EXPECT_EQ(d->minimumSize(), size);
    // Equal minimum and maximum sizes are what a window manager reads as a window it cannot
    // resize.
    EXPECT_EQ(d->maximumSize(), size);
}

} // namespace

TEST_F(MsgBoxWindow, NothingCoversAPromptAndTheDetailsShowOnlyWhenOpen)
{
    struct Case {
        const char *name;
        QString prompt;
        qint32 maxWidth;
        QString details;
    };
    const Case cases[] = {
        {"30 lines", linesOfText(30), 9000, {}},
        {"60 lines", linesOfText(60), 9000, {}},
        {"30 lines with details", linesOfText(30), 9000, QStringLiteral("détails")},
        {"60 lines with details", linesOfText(60), 9000, QStringLiteral("détails")},
        {"120 words in 3000 twips", words(120), 3000, {}},
        {"120 words in 3000 twips with details", words(120), 3000, QStringLiteral("détails")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The maximum width is set for each case because it stays on m between cases.
        m.set_formMaxWidth(c.maxWidth);
        frmMsgBoxIe *d = showModeless(m, c.prompt, 0, QStringLiteral("T"), 0, c.details);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(promptCoveredIn(d), QStringList());
        const bool details = !c.details.isEmpty();
        EXPECT_EQ(d->cmdDetail->isVisible(), details);
        EXPECT_FALSE(d->txtDetail->isVisible());
        EXPECT_FALSE(d->cmdCopier->isVisible());
        if (details) {
            // The closed size is recorded so that the second click can be checked to restore it
            // exactly.
            const QSize closed = d->size();
            QTest::mouseClick(d->cmdDetail, Qt::LeftButton);
            EXPECT_TRUE(d->txtDetail->isVisible());
            EXPECT_TRUE(d->cmdCopier->isVisible());
            EXPECT_TRUE(d->rect().contains(d->txtDetail->geometry()));
            EXPECT_TRUE(d->rect().contains(d->cmdCopier->geometry()));
            EXPECT_EQ(promptCoveredIn(d), QStringList());
            QTest::mouseClick(d->cmdDetail, Qt::LeftButton);
            EXPECT_FALSE(d->txtDetail->isVisible());
            EXPECT_FALSE(d->cmdCopier->isVisible());
            EXPECT_EQ(d->size(), closed);
        }
        closeDialog();
    }
}

TEST_F(MsgBoxWindow, TheBorderIsFixedToTheLayout)
{
    for (const QString &details : {QString(), QStringLiteral("détails")}) {
        SCOPED_TRACE(details.isEmpty() ? "no details" : "details");
        frmMsgBoxIe *d =
            showModeless(m, QStringLiteral("Fixe"), 3, QStringLiteral("T"), 0, details);
        const Qt::WindowFlags flags = d->windowFlags();
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        const QSize laidOut = d->size();
        expectFixedAt(d, laidOut);
        // A window manager's resize changes nothing.
        d->resize(150, 60);
        expectFixedAt(d, laidOut);
        if (details.isEmpty()) {
            closeDialog();
            continue;
        }
        // The pane holds the window at its open size while open, and back after.
        const int delta = ctl::pixelsFromTwipsY(msgboxlayout::detailsDelta(
            twipsY(d->txtDetail->height()), twipsY(d->cmdCopier->height())));
        QTest::mouseClick(d->cmdDetail, Qt::LeftButton);
        const QSize open(laidOut.width(), laidOut.height() + delta);
        expectFixedAt(d, open);
        // An oversize request while open is refused in the same way.
        d->resize(open + QSize(200, 200));
        expectFixedAt(d, open);
        QTest::mouseClick(d->cmdDetail, Qt::LeftButton);
        expectFixedAt(d, laidOut);
        closeDialog();
    }
}

TEST_F(MsgBoxWindow, EveryCaptionOfTheDialogFits)
{
    // Every element shown at once: help, three buttons, details and the check box.
    frmMsgBoxIe *d = showModeless(m, QStringLiteral("Tout"), 16384 + 3, QStringLiteral("Titre"), 2,
                                  QStringLiteral("détails"));
    EXPECT_EQ(d->chkMsg->text(), m.strCheck());
    EXPECT_TRUE(d->chkMsg->isVisible());
    // An empty string means no caption in the dialog is cut.
    EXPECT_EQ(captionfit::cutCaptions(d), "");
    // The picture buttons draw their caption right of their picture, in one line. The copy
    // button shows once the pane is open.
    QTest::mouseClick(d->cmdDetail, Qt::LeftButton);
    int measured = 0;
    for (const IeButton *b : d->findChildren<IeButton *>()) {
        if (!b->isVisible())
            continue;
        ++measured;
        SCOPED_TRACE(b->objectName().toStdString() + " " + b->Caption().toStdString());
        // TextShowMnemonic keeps an ampersand marker out of the measured width.
        const QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->Caption());
        EXPECT_LE(text.width(), b->captionRect().width());
        EXPECT_LE(text.height(), b->captionRect().height());
    }
    EXPECT_EQ(measured, 6); // three result buttons, help, details and copy
}

TEST(MsgMembers, PlaySoundTakesItsCode)
{
    const QList<ctl::Member> members = ctl::Dispatch::members(&msg::staticMetaObject);
    const auto it = std::find_if(members.begin(), members.end(), [](const ctl::Member &mb) {
        return mb.name == QLatin1String("PlaySound");
    });
    ASSERT_NE(it, members.end());
    // PlaySound takes exactly one argument.
    EXPECT_EQ(it->minArgs, 1);
    EXPECT_EQ(it->maxArgs, 1);
    msg m;
    // Calling it with no argument must raise error 449, which errorNumber captures.
    EXPECT_EQ(errorNumber([&] { ctl::Dispatch::call(&m, QStringLiteral("PlaySound")); }), 449);
}
