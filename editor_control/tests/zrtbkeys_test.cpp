// Keys typed into the editor's document box, as a host sees them through its event handlers:
// the Tab and Alt rules, a locked or read-only box, and handlers that change the key.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>
#include <QWidget>
#include <functional>

#include "automation/dispatch.h"
#include "richtext/box/richtextbox.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

// An editor on a shown form, with a host that logs its key events ("KeyDown 70 0",
// "KeyDownAlt 0", "KeyPress 97", "KeyUp 70 0") and may change their arguments.
struct KeyHost {
    // The members initialise in declaration order: the control first, then the box read from its
    // state, then the sink that needs the control.
    QWidget form;
    zRTB *control = new zRTB(&form);
    ctl::RichTextBox *box = control->state().Rtb;
    QStringList log;
    std::function<void(const QString &, QVariantList &)> change;
    // The sink keeps only events whose names begin with "Key". It logs the event name followed by
    // each argument, then passes the arguments by reference to change, so a handler's edits reach
    // the control.
    ctl::EventSink sink{control, [this](const QString &event, QVariantList &args) {
                            if (!event.startsWith(QLatin1String("Key")))
                                return;
                            QString line = event;
                            for (const QVariant &a : args)
                                line += QLatin1Char(' ') + a.toString();
                            log << line;
                            if (change)
                                change(event, args);
                        }};

    KeyHost()
    {
        // The sink subscribes before InitProperties and before the form shows, so no key event
        // raised during setup goes unlogged.
        sink.subscribe();
        control->InitProperties();
        form.resize(600, 300);
        form.show();
        QApplication::processEvents();
    }
    void keys(const QList<Qt::Key> &sequence)
    {
        // Each key is clicked as a press and release on the box's editor, one key at a time.
        for (Qt::Key k : sequence)
            QTest::keyClick(box->editor(), k);
    }
    // The key-downs that reached the host, in order.
    QStringList keyDowns() const { return log.filter(QRegularExpression("^KeyDown")); }
};

} // namespace

TEST(zRTBKeys, SequencesRaiseTheEventsOfTheKeyRules)
{
    struct Case {
        const char *name;
        QList<Qt::Key> keys;
        QStringList keyDowns;
        QString text;
    };
    // Tab reports KeyDown with key 0 and still types a tab. Alt followed by a letter replaces that
    // letter's KeyDown with a single KeyDownAlt carrying its code (70 for F), and a later letter
    // raises a plain KeyDown. A second Alt adds nothing, and Alt then Tab reports KeyDownAlt 0.
    const QList<Case> cases = {
        {"tab", {Qt::Key_Tab}, {"KeyDown 0 0"}, "\t"},
        {"alt then F", {Qt::Key_Alt, Qt::Key_F}, {"KeyDownAlt 70"}, "f"},
        {"alt, F, G", {Qt::Key_Alt, Qt::Key_F, Qt::Key_G}, {"KeyDownAlt 70", "KeyDown 71 0"}, "fg"},
        {"alt, alt, F", {Qt::Key_Alt, Qt::Key_Alt, Qt::Key_F}, {"KeyDownAlt 70"}, "f"},
        {"alt then tab", {Qt::Key_Alt, Qt::Key_Tab}, {"KeyDownAlt 0"}, "\t"},
    };
    for (const Case &c : cases) {
        KeyHost host;
        host.keys(c.keys);
        EXPECT_EQ(host.keyDowns(), c.keyDowns) << c.name;
        EXPECT_EQ(host.box->Text(), c.text) << c.name;
        // Whatever the sequence, no Alt is left pending once it has been followed by another key.
        EXPECT_FALSE(host.control->state().keys.altPending()) << c.name;
    }
}

TEST(zRTBKeys, TheAltKeyReachesTheHostOnlyAsKeyUp)
{
    KeyHost host;
    host.keys({Qt::Key_Alt});
    // Alt alone reaches the host only as a KeyUp, with code 18 and shift argument 4, and it stays
    // pending for the next key.
    EXPECT_EQ(host.log, QStringList{"KeyUp 18 4"});
    EXPECT_TRUE(host.control->state().keys.altPending());
}

TEST(zRTBKeys, TabReplacesTheSelection)
{
    KeyHost host;
    host.box->setText(QStringLiteral("un deux"));
    // Characters 3 to 6 ("deux") are selected, so the typed tab replaces them, giving "un \t".
    host.box->setSelStart(3);
    host.box->setSelLength(4);
    host.keys({Qt::Key_Tab});
    EXPECT_EQ(host.box->Text(), "un \t");
}

TEST(zRTBKeys, ALockedOrReadOnlyBoxTypesNoTabButStillReportsIt)
{
    // In a locked box and in a read-only box alike, the selected "texte" stays, yet the host still
    // receives KeyDown 0 0 for the Tab.
    for (bool locked : {true, false}) {
        KeyHost host;
        host.box->setText(QStringLiteral("texte"));
        host.box->setSelStart(0);
        host.box->setSelLength(5);
        if (locked)
            host.box->setLocked(true);
        else
            host.box->setReadOnly(true);
        host.keys({Qt::Key_Tab});
        EXPECT_EQ(host.box->Text(), "texte") << (locked ? "locked" : "read-only");
        EXPECT_EQ(host.keyDowns(), QStringList{"KeyDown 0 0"}) << (locked ? "locked" : "read-only");
    }
}

TEST(zRTBKeys, AHandlerThatChangesTheKeyChangesWhatTheBoxDoes)
{
    KeyHost host;
    // A KeyPress changed from 'b' to 'B' types the capital. A KeyPress set to 0 types nothing.
    // Zeroing a KeyDown for Z, or a KeyDownAlt for Q, also keeps that letter out. The text
    // therefore ends as "aBcd".
    host.change = [](const QString &event, QVariantList &args) {
        if (event == QLatin1String("KeyPress") && args[0].toInt() == 'b')
            args[0] = int('B');
        if (event == QLatin1String("KeyPress") && args[0].toInt() == 'x')
            args[0] = 0;
        if (event == QLatin1String("KeyDown") && args[0].toInt() == 'Z')
            args[0] = 0;
        if (event == QLatin1String("KeyDownAlt") && args[0].toInt() == 'Q')
            args[0] = 0;
    };
    host.keys(
        {Qt::Key_A, Qt::Key_B, Qt::Key_X, Qt::Key_Z, Qt::Key_C, Qt::Key_Alt, Qt::Key_Q, Qt::Key_D});
    EXPECT_EQ(host.box->Text(), "aBcd");
}
