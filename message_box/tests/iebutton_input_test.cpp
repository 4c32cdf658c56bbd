/*
 * Drives an IeButton with simulated pointer moves, clicks and key events, and checks the signals
 * it raises, the look it reports and the sounds it asks for. The Input fixture builds on
 * ButtonFixture. SetUp spies on four button signals and writes two small wave files into a
 * temporary folder. It gives those files to the button as its enter and click sounds, then parks
 * the pointer on the window away from the button, so each test starts outside it. A SoundRecorder
 * member gathers sound requests, and sounds() cuts them down to bare file names so expectations
 * don't depend on the temporary folder.
 */
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "buttonfixture.h"
#include "media/soundrecorder.h"

namespace {

// The button's events counted, and the sounds it started.
class Input : public ButtonFixture {
protected:
    void SetUp() override
    {
        // Base setup runs first, since everything below works on the fixture's button.
        ButtonFixture::SetUp();
        // The spies are made afresh for each test, so every signal count starts at zero.
        click = std::make_unique<QSignalSpy>(button, &IeButton::Click);
        right = std::make_unique<QSignalSpy>(button, &IeButton::RightMouseUP);
        enter = std::make_unique<QSignalSpy>(button, &IeButton::EnterButton);
        exit = std::make_unique<QSignalSpy>(button, &IeButton::ExitButton);
        enterWav = wave("enter.wav");
        clickWav = wave("click.wav");
        button->letWavEnter(enterWav);
        button->letWavClick(clickWav);
        // Start with the pointer on the window, away from the button.
        QTest::mouseMove(window(), QPoint(5, 5));
    }

    // Writes a 40-byte stub of "RIFF", four zero bytes, "WAVEfmt " and 24 zero bytes, so the sound
    // names point at files that exist; the file closes when f leaves scope, and the full path is
    // returned.
    QString wave(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray("RIFF") + QByteArray(4, '\0') + "WAVEfmt " + QByteArray(24, '\0'));
        return path;
    }
    QWidget *window() const { return button->window(); }
    // A point of the window outside the button, beside its left edge.
    QPoint outside() const { return button->pos() + QPoint(-20, 10); }
    // Keeps only the file name of each request, in request order, so "enter.wav" matches whatever
    // temporary folder it was written to.
    QStringList sounds() const
    {
        QStringList out;
        for (const auto &r : recorder.requests())
            out << QFileInfo(r.name).fileName();
        return out;
    }
    // Builds the release event by hand so the autorepeat flag can be set; sendEvent delivers it to
    // the button before returning.
    void keyUp(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false)
    {
        QKeyEvent event(QEvent::KeyRelease, key, modifiers, QString(), repeat);
        QApplication::sendEvent(button, &event);
    }

    // Gathers sound requests for the whole fixture; a test that wants only later requests calls
    // clear().
    ctl::SoundRecorder recorder;
    std::unique_ptr<QSignalSpy> click, right, enter, exit;
    QString enterWav, clickWav;

private:
    // Temporary folder holding the wave files; the folder and its files are deleted with the
    // fixture.
    QTemporaryDir m_dir;
};

// Any number of moves inside the button counts as one entry and shows the up look; leaving raises
// one ExitButton and restores Normal, and coming back is a second entry.
TEST_F(Input, HoverRaisesOneEnterPerEntry)
{
    QTest::mouseMove(button, QPoint(10, 10));
    EXPECT_EQ(button->currentPosition(), IeButton::up);
    QTest::mouseMove(button, QPoint(20, 12));
    QTest::mouseMove(button, QPoint(30, 14));
    EXPECT_EQ(enter->count(), 1);
    EXPECT_EQ(sounds(), QStringList{"enter.wav"});

    QTest::mouseMove(window(), outside());
    EXPECT_EQ(exit->count(), 1);
    EXPECT_EQ(button->currentPosition(), IeButton::Normal);

    QTest::mouseMove(button, QPoint(10, 10));
    EXPECT_EQ(enter->count(), 2);
    EXPECT_EQ(exit->count(), 1);
    EXPECT_EQ(click->count(), 0);
}

// Names made only of spaces still let EnterButton and Click fire, one each for a total of 2, but
// no sound is requested.
TEST_F(Input, SoundNamesOfSpacesPlayNothing)
{
    button->letWavEnter(QStringLiteral("   "));
    button->letWavClick(QStringLiteral(" "));
    QTest::mouseMove(button, QPoint(10, 10));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(enter->count() + click->count(), 2);
    EXPECT_TRUE(recorder.requests().isEmpty());
}

// A left press inside gives the down look; leaving while held raises ExitButton and restores
// Normal, and the release outside gives no Click and no click sound, so only the enter sound
// remains.
TEST_F(Input, ReleaseOutsideDoesNotClick)
{
    QTest::mouseMove(button, QPoint(10, 10));
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(button->currentPosition(), IeButton::down);
    QTest::mouseMove(window(), outside());
    EXPECT_EQ(exit->count(), 1);
    EXPECT_EQ(button->currentPosition(), IeButton::Normal);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, outside());
    EXPECT_EQ(click->count(), 0);
    EXPECT_EQ(sounds(), QStringList{"enter.wav"});
}

// Returning over the button while the left button is still held brings back the down look without
// a second entry, and the release there clicks once, leaves the up look and adds the click sound
// after the enter sound.
TEST_F(Input, MovingBackInWhilePressedClicksOnRelease)
{
    QTest::mouseMove(button, QPoint(10, 10));
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(window(), outside());
    QTest::mouseMove(button, QPoint(12, 10));
    EXPECT_EQ(button->currentPosition(), IeButton::down);
    EXPECT_EQ(enter->count(), 1) << "no new entry while the button is held";
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(12, 10));
    EXPECT_EQ(click->count(), 1);
    EXPECT_EQ(button->currentPosition(), IeButton::up);
    EXPECT_EQ(sounds(), (QStringList{"enter.wav", "click.wav"}));
}

TEST_F(Input, PressThatBeganElsewhereDoesNotClick)
{
    // The widget that took the press goes away while the button is held, so the release
    // reaches the button under the pointer.
    auto *other = new QWidget(window());
    other->setGeometry(200, 50, 40, 40);
    other->show();
    QTest::mousePress(other, Qt::LeftButton, {}, QPoint(5, 5));
    delete other;
    QTest::mouseMove(button, QPoint(10, 10));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
    // The button received a release whose press it never saw, so it must not click.
    EXPECT_EQ(click->count(), 0);
    EXPECT_TRUE(sounds().isEmpty()) << "no click sound either";
}

// Right and middle presses and releases keep the up look, and each release raises RightMouseUP, so
// two buttons give two; neither clicks or plays a sound, and clearing the recorder after the entry
// drops the enter sound.
TEST_F(Input, OtherButtonsRaiseOnlyRightMouseUp)
{
    QTest::mouseMove(button, QPoint(10, 10));
    recorder.clear();
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(button, b, {}, QPoint(10, 10));
        EXPECT_EQ(button->currentPosition(), IeButton::up);
        QTest::mouseRelease(button, b, {}, QPoint(10, 10));
        EXPECT_EQ(button->currentPosition(), IeButton::up);
    }
    EXPECT_EQ(right->count(), 2);
    EXPECT_EQ(click->count(), 0);
    EXPECT_TRUE(recorder.requests().isEmpty());
}

// A QTest double click on the button must give two Click signals, not one.
TEST_F(Input, DoubleClickClicksTwice)
{
    QTest::mouseMove(button, QPoint(10, 10));
    QTest::mouseDClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(click->count(), 2);
}

// Space gives the down look and clicks on release, but a release flagged as autorepeat is ignored,
// so only the final real release clicks. After UPposition, Return and Enter each click once
// without changing the look, bringing the count to 3.
TEST_F(Input, SpaceAndEnterClick)
{
    QTest::keyPress(button, Qt::Key_Space);
    EXPECT_EQ(button->currentPosition(), IeButton::down);
    keyUp(Qt::Key_Space, Qt::NoModifier, true);
    EXPECT_EQ(click->count(), 0) << "a repeating key has not been released yet";
    keyUp(Qt::Key_Space);
    EXPECT_EQ(button->currentPosition(), IeButton::Normal);
    EXPECT_EQ(click->count(), 1);
    EXPECT_EQ(sounds(), QStringList{"click.wav"});

    button->UPposition();
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(button, k);
    EXPECT_EQ(click->count(), 3);
    EXPECT_EQ(button->currentPosition(), IeButton::up) << "Enter changes no look";
}

// Each case makes a fresh, focused button and sends one key release. Alt with the letter after a
// lone "&" clicks, with or without Shift, while the bare letter or another letter does not. With
// no "&" the first letter serves, "&&" stands for a literal ampersand that becomes the key, and a
// non-ASCII letter works too.
TEST_F(Input, AccessKeyClicksWithAlt)
{
    struct Case {
        const char *caption;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int clicks;
    };
    const Case cases[] = {
        {"&Oui", Qt::Key_O, Qt::AltModifier, 1},
        {"&Oui", Qt::Key_O, Qt::AltModifier | Qt::ShiftModifier, 1},
        {"&Oui", Qt::Key_O, Qt::NoModifier, 0},
        {"&Oui", Qt::Key_U, Qt::AltModifier, 0},
        {"Annuler", Qt::Key_A, Qt::AltModifier, 1},
        {"A&&B", Qt::Key_Ampersand, Qt::AltModifier, 1},
        {"A&&B", Qt::Key_A, Qt::AltModifier, 0},
        {"&écrire", Qt::Key_Eacute, Qt::AltModifier, 1},
        // Also Space: one key clicks once.
        {"& x", Qt::Key_Space, Qt::AltModifier, 1},
        // A caption ending in its only "&" keeps the key it had ("Ie Button": I).
        {"Non&", Qt::Key_I, Qt::AltModifier, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        // Parented to the window so it shows there, and owned by the unique_ptr so each case's
        // button is destroyed before the next case starts.
        auto b = std::make_unique<IeButton>(window());
        b->InitProperties();
        b->show();
        QSignalSpy clicks(b.get(), &IeButton::Click);
        b->letCaption(QString::fromUtf8(c.caption));
        b->setFocus();
        // Focus may need a few event-loop turns to arrive, and keys only count once the button has
        // it; qWaitFor spins the loop until then or until it times out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return b->hasFocus(); }));
        QKeyEvent event(QEvent::KeyRelease, c.key, c.modifiers);
        QApplication::sendEvent(b.get(), &event);
        EXPECT_EQ(clicks.count(), c.clicks);
    }
}

// The access key is taken from the caption when focus arrives. Changing the caption to "&Non"
// while focused leaves Alt+O working and Alt+N dead, until focus is lost and gained again.
TEST_F(Input, AccessKeyFollowsTheCaptionOnlyOnFocus)
{
    button->letCaption(QStringLiteral("&Oui"));
    button->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }));
    button->letCaption(QStringLiteral("&Non"));
    keyUp(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(click->count(), 0);
    keyUp(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(click->count(), 1);

    button->clearFocus();
    button->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }));
    keyUp(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(click->count(), 2);
}

// The focus rectangle changes the pixel at (4, 4), and losing focus restores the whole image
// exactly.
TEST_F(Input, FocusDrawsAndErasesTheRectangle)
{
    const QImage before = shown();
    button->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }));
    EXPECT_NE(shown().pixel(4, 4), before.pixel(4, 4));
    button->clearFocus();
    EXPECT_EQ(shown(), before);

    // Turned off while drawn, the rectangle stays when the focus goes.
    button->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }));
    button->letShowFocus(false);
    button->clearFocus();
    EXPECT_NE(shown().pixel(4, 4), before.pixel(4, 4));
}

// Disabling the hovered button returns it to Normal, and while disabled, moves, clicks and Space
// raise nothing; the entry made before disabling is the only one counted.
TEST_F(Input, DisabledButtonIgnoresPointerAndKeys)
{
    QTest::mouseMove(button, QPoint(10, 10));
    button->letEnabled(false);
    EXPECT_EQ(button->currentPosition(), IeButton::Normal);
    QTest::mouseMove(button, QPoint(12, 10));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(12, 10));
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(click->count(), 0);
    EXPECT_EQ(enter->count(), 1);

    // Enabled again, the next move over it is a new entry.
    button->letEnabled(true);
    QTest::mouseMove(button, QPoint(14, 10));
    EXPECT_EQ(enter->count(), 2);
}

} // namespace
