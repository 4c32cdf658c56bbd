/*
 * Drives the box with key events, mouse clicks and scroll-bar moves, and records what its key,
 * Change, SelChange, mouse, click and VScroll signals report. The fixture focuses the box and
 * connects its logging handlers in SetUp. The downFrom/downTo and pressFrom/pressTo fields let a
 * test rewrite a key code through the handlers' reference parameters, which can replace a key or
 * suppress it before the editor acts on it. Events go to the inner editor widget or its viewport,
 * not to the box. Each test compares the logged strings with Text, SelStart or line numbers.
 */
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <functional>

#include "boxtest.h"
#include "core/conversions.h"

namespace ctl::test {
namespace {

class EventsTest : public BoxTest {
protected:
    void SetUp() override
    {
        BoxTest::SetUp();
        // Focus goes to the box so that the key events sent to its editor are taken as typing.
        box->SetFocus();
        connect();
    }
    void connect()
    {
        // The code comes by reference, so writing to it changes what the box does with the key.
        // downFrom and pressFrom start at -1, which matches no key, so nothing is rewritten until
        // a test sets them.
        QObject::connect(box.get(), &RichTextBox::KeyDown, box.get(),
                         [this](short &code, short shift) {
                             log << QString("down %1 %2").arg(code).arg(shift);
                             if (code == downFrom)
                                 code = downTo;
                         });
        QObject::connect(box.get(), &RichTextBox::KeyPress, box.get(), [this](short &ascii) {
            log << QString("press %1").arg(ascii);
            if (ascii == pressFrom)
                ascii = pressTo;
        });
        QObject::connect(
            box.get(), &RichTextBox::KeyUp, box.get(),
            [this](short &code, short shift) { log << QString("up %1 %2").arg(code).arg(shift); });
        QObject::connect(box.get(), &RichTextBox::Change, box.get(), [this] { ++changes; });
        QObject::connect(box.get(), &RichTextBox::SelChange, box.get(), [this] { ++selChanges; });
    }
    // The inner widget that actually receives input; events are sent here rather than to the box.
    QWidget *editor() { return box->editor(); }
    // A key pressed and released, as a keyboard sends it (no separate modifier keys).
    void key(int qtKey, Qt::KeyboardModifiers modifiers = {}, const QString &text = {})
    {
        // sendEvent delivers at once, so every handler has run by the time key returns. No
        // separate Shift or Control events are sent, so a modifier shows only in the shift
        // argument.
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
        QApplication::sendEvent(editor(), &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
        QApplication::sendEvent(editor(), &release);
    }

    QStringList log;
    // downTo and pressTo default to 0, and a code rewritten to 0 is dropped; the suppression cases
    // rely on this.
    short downFrom = -1, downTo = 0, pressFrom = -1, pressTo = 0;
    int changes = 0, selChanges = 0;
};

TEST_F(EventsTest, KeysArriveAsVirtualKeyCodesAndCharacters)
{
    key(Qt::Key_A, Qt::ShiftModifier, "A");
    // Shift shows as 1 in the shift argument, and the character comes as a KeyPress between the
    // down and up events.
    EXPECT_EQ(log, QStringList({"down 65 1", "press 65", "up 65 1"}));
    log.clear();
    key(Qt::Key_Left, Qt::ControlModifier);
    // Control shows as 2; a cursor key has no text, so it brings no KeyPress.
    EXPECT_EQ(log, QStringList({"down 37 2", "up 37 2"}));
    log.clear();
    // End puts the caret after "A", so the Return below adds a break there.
    key(Qt::Key_End);
    log.clear();
    key(Qt::Key_Return, {}, "\r");
    EXPECT_EQ(log, QStringList({"down 13 0", "press 13", "up 13 0"}));
    log.clear();
    key(Qt::Key_F5);
    EXPECT_EQ(log, QStringList({"down 116 0", "up 116 0"}));
    log.clear();
    key(Qt::Key_Eacute, {}, QStringLiteral("é"));
    EXPECT_TRUE(log.contains("press 233")); // its Windows-1252 code
    // Return lands in Text as the box's two-character paragraph break, CR then LF.
    EXPECT_EQ(box->Text(), QStringLiteral("A\r\né"));
}

TEST_F(EventsTest, AHandlerSuppressesOrReplacesKeys)
{
    downFrom = 0x09; // Tab suppressed in KeyDown
    QTest::keyClick(editor(), Qt::Key_Tab);
    pressFrom = 'b'; // b suppressed in KeyPress
    QTest::keyClicks(editor(), "abc");
    // Tab was dropped in KeyDown and b in KeyPress, so only a and c reach the text.
    EXPECT_EQ(box->Text(), "ac");
    pressFrom = 'x';
    pressTo = 'y';
    QTest::keyClicks(editor(), "x");
    EXPECT_EQ(box->Text(), "acy");
    downFrom = 0x25; // Left becomes Home
    downTo = 0x24;
    // KeyDown rewrites Left to Home, so the caret goes to 0 instead of one step back.
    QTest::keyClick(editor(), Qt::Key_Left);
    EXPECT_EQ(box->SelStart(), 0);
}

TEST_F(EventsTest, ChangeAndSelChange)
{
    box->setText("abc");
    EXPECT_EQ(changes, 1);
    selChanges = 0;
    select(1, 1);
    EXPECT_EQ(selChanges, 2); // the caret moved, then the selection grew
    box->setSelLength(1);     // the same selection again
    EXPECT_EQ(selChanges, 2);
    changes = 0;
    // The one character chosen by select(1, 1) is replaced by the typed z.
    QTest::keyClicks(editor(), "z");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box->Text(), "azc");
    box->setSelBold(true);
    EXPECT_EQ(changes, 1); // the caret has no selection: nothing in the text changed
}

// Reading RTF raises Change once for the emptied document and once for the full one, then
// SelChange for the caret at its start, even from the start of the old text. Each handler works
// on the box's own selection: what it reads is the document's, what it selects stays selected.
TEST_F(EventsTest, AnRtfLoadRaisesChangeForTheEmptyThenTheFullDocument)
{
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\\b The quick\\b0  brown "
        "fox.\\par}";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fox.rtf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(rtf);
    file.close();
    QStringList seen;
    bool keepsItsSelection = false;
    QObject::connect(box.get(), &RichTextBox::Change, box.get(), [&] {
        seen << QStringLiteral("Change %1|%2|%3")
                    .arg(box->Text())
                    .arg(box->SelStart())
                    .arg(box->SelBold().toBool() ? "bold" : "plain");
        // In the third case the handler selects "quick" (start 4, length 5) once the text is in,
        // which raises the two SelChange events itself; the load then adds no SelChange of its own
        // and leaves that selection in place.
        if (keepsItsSelection && !box->Text().isEmpty())
            select(4, 5);
    });
    QObject::connect(box.get(), &RichTextBox::SelChange, box.get(), [&] {
        seen << QStringLiteral("SelChange %1|%2").arg(box->SelStart()).arg(box->SelLength());
    });
    const QString empty = QStringLiteral("Change |0|plain");
    const QString full = QStringLiteral("Change The quick brown fox.|0|bold");
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"LoadFile", [&] { box->LoadFile(path, RichTextBox::RtfFile); }},
        {"TextRTF", [&] { box->setTextRTF(QString::fromLatin1(rtf)); }},
    };
    struct Case {
        int caret;
        bool keepsItsSelection;
        QStringList seen;
        QString selected;
    };
    const Case cases[] = {
        {20, false, {empty, full, "SelChange 0|0"}, ""},
        {0, false, {empty, full, "SelChange 0|0"}, ""},
        {20, true, {empty, full, "SelChange 4|0", "SelChange 4|5"}, "quick"},
    };
    for (const auto &[name, load] : ways) {
        for (const Case &c : cases) {
            // The earlier text is longer than 20 characters, so caret 20 lies inside it; it is set
            // again each round so that every load starts from the same state.
            box->setText(QStringLiteral("an earlier text, long enough to place the caret in"));
            select(c.caret, 0);
            keepsItsSelection = c.keepsItsSelection;
            seen.clear();
            load();
            // Joined and turned into std::string so that a mismatch prints the whole event
            // sequence.
            EXPECT_EQ(seen.join(" / ").toStdString(), c.seen.join(" / ").toStdString())
                << name << " from " << c.caret;
            EXPECT_EQ(box->SelText().toStdString(), c.selected.toStdString()) << name;
        }
    }
}

TEST_F(EventsTest, MouseEventsInTwipsAndClicks)
{
    QStringList mouse;
    QObject::connect(box.get(), &RichTextBox::MouseDown, box.get(),
                     [&](short b, short s, float x, float y) {
                         mouse << QString("down %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y);
                     });
    QObject::connect(
        box.get(), &RichTextBox::MouseUp, box.get(),
        [&](short b, short s, float, float) { mouse << QString("up %1 %2").arg(b).arg(s); });
    QObject::connect(box.get(), &RichTextBox::Click, box.get(), [&] { mouse << "click"; });
    QObject::connect(box.get(), &RichTextBox::DblClick, box.get(), [&] { mouse << "dblclick"; });
    // Mouse input goes to the editor's viewport. The expected point is first mapped into box
    // coordinates, because the box reports positions relative to itself, converted to twips.
    QWidget *viewport = static_cast<QTextEdit *>(editor())->viewport();
    const QPoint at(20, 10);
    const QPoint inBox = viewport->mapTo(box.get(), at);
    // A shift-click gives button 1, shift 1, then up and click. ASSERT stops the test before at()
    // could read past three entries.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, at);
    ASSERT_EQ(mouse.size(), 3);
    EXPECT_EQ(mouse.at(0), QString("down 1 1 %1 %2")
                               .arg(float(twipsFromPixelsX(inBox.x())))
                               .arg(float(twipsFromPixelsY(inBox.y()))));
    EXPECT_EQ(mouse.at(1), "up 1 1");
    EXPECT_EQ(mouse.at(2), "click");
    mouse.clear();
    // A right click gives button 2 and no Click entry.
    QTest::mouseClick(viewport, Qt::RightButton, {}, at);
    EXPECT_EQ(mouse, QStringList({QString("down 2 0 %1 %2")
                                      .arg(float(twipsFromPixelsX(inBox.x())))
                                      .arg(float(twipsFromPixelsY(inBox.y()))),
                                  "up 2 0"}));
    mouse.clear();
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    // A double click also brings down and up entries, so only the presence of dblclick is checked.
    EXPECT_TRUE(mouse.contains("dblclick"));
}

TEST_F(EventsTest, ScrollingIsReported)
{
    int vertical = 0;
    QObject::connect(box.get(), &RichTextBox::VScroll, box.get(), [&] { ++vertical; });
    // 300 short paragraphs give the editor a vertical scroll range, and processEvents lets the
    // layout finish before the bar is moved.
    box->setText(QString("line\r\n").repeated(300));
    QApplication::processEvents();
    auto *edit = static_cast<QTextEdit *>(editor());
    // Moving the scroll bar directly must raise VScroll and take the first visible line off 0.
    edit->verticalScrollBar()->setValue(200);
    EXPECT_GE(vertical, 1);
    EXPECT_GT(box->firstVisibleLine(), 0);
}

} // namespace
} // namespace ctl::test
