// The document box's events as the editor passes them on, and the scroll events of its
// window, with two editors on one form.
#include <gtest/gtest.h>

#include <QFile>
#include <QScrollBar>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QWidget>
#include <functional>

#include "automation/dispatch.h"
#include "picturebox.h"
#include "richtext/box/richtextbox.h"
#include "richtext/box/zoomstage.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

// Records every event the control raises to its host, so a test can compare whole sequences of
// events.
struct Logged {
    zRTB *control;
    QStringList log;
    ctl::EventSink sink;

    explicit Logged(zRTB *c)
        : control(c), sink(c, [this](const QString &event, QVariantList &args) {
              // Each entry is the event name followed by each argument's toString, separated by
              // single spaces, e.g. "MouseDown 1 2 30 45".
              QString line = event;
              for (const QVariant &a : args)
                  line += QLatin1Char(' ') + a.toString();
              log << line;
          })
    {
        sink.subscribe();
    }
};

QTextEdit *editorOf(zRTB *c)
{
    // The box's editor widget as a QTextEdit, whose scroll bars the tests drive; qobject_cast
    // gives null if the editor is of another type.
    return qobject_cast<QTextEdit *>(c->state().Rtb->editor());
}

void fill(zRTB *c)
{
    QStringList lines;
    // 200 lines, each being "Ligne N " thirty times, joined by CR LF. Once NoWrap stops wrapping,
    // this text is tall and wide enough to scroll both ways.
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("Ligne %1 ").arg(i).repeated(30);
    c->state().Rtb->setText(lines.join(QStringLiteral("\r\n")));
    c->setViewMode(zRTB::NoWrap);
}

} // namespace

TEST(zRTBRelays, TheBoxEventsReachTheHostWithTheirArguments)
{
    zRTB control;
    Logged host(&control);
    ctl::RichTextBox *box = control.state().Rtb;
    // The mouse signals take their arguments by reference, as WhatTheHostWritesReachesTheBox
    // shows. The lambda's parameters are lvalues that can bind to those references, where literals
    // could not.
    const auto mouse = [&](auto signal, short button, short shift, float x, float y) {
        (box->*signal)(button, shift, x, y);
    };
    struct Case {
        std::function<void()> raise;
        QString expected;
    };
    const QList<Case> cases = {
        {[&] { emit box->Change(); }, "Change"},
        {[&] { emit box->Click(); }, "Click"},
        {[&] { emit box->DblClick(); }, "DblClick"},
        {[&] {
             // KeyPress likewise needs a named variable to bind its reference.
             short a = 97;
             emit box->KeyPress(a);
         },
         "KeyPress 97"},
        {[&] {
             short k = 70, shift = 1;
             emit box->KeyUp(k, shift);
         },
         "KeyUp 70 1"},
        {[&] { mouse(&ctl::RichTextBox::MouseDown, 1, 2, 30, 45); }, "MouseDown 1 2 30 45"},
        {[&] { mouse(&ctl::RichTextBox::MouseMove, 0, 0, 60, 15); }, "MouseMove 0 0 60 15"},
        {[&] { mouse(&ctl::RichTextBox::MouseUp, 2, 0, 75, 90); }, "MouseUp 2 0 75 90"},
        {[&] { emit box->SelChange(); }, "SelChange"},
    };
    // The log is cleared before each raise, so each event must arrive alone and exactly once, with
    // its arguments in order.
    for (const Case &c : cases) {
        host.log.clear();
        c.raise();
        EXPECT_EQ(host.log, QStringList{c.expected});
    }
}

TEST(zRTBRelays, NoSelChangeWhileAnIndentIsWritten)
{
    zRTB control;
    Logged host(&control);
    control.state().Rtb->setText(QStringLiteral("abc"));
    host.log.clear();
    // While IndentChangeBusy is set, the control holds back the box's SelChange; once it is
    // cleared, the next caret move is passed on again.
    control.state().IndentChangeBusy = true;
    control.state().Rtb->setSelStart(2);
    EXPECT_TRUE(host.log.filter("SelChange").isEmpty());
    control.state().IndentChangeBusy = false;
    control.state().Rtb->setSelStart(1);
    EXPECT_EQ(host.log.filter("SelChange"), QStringList{"SelChange"});
}

TEST(zRTBRelays, ScrollingTheDocumentWindowRaisesTheScrollEvents)
{
    QWidget form;
    auto *control = new zRTB(&form);
    form.resize(500, 300);
    form.show();
    fill(control);
    // Lets the fill and the layout settle before the host is logging, so only the two scroll
    // actions below are recorded.
    QApplication::processEvents();
    Logged host(control);
    QTextEdit *editor = editorOf(control);
    // A page down on the vertical bar, then one step right on the horizontal bar. processEvents
    // after each lets any report waiting in the event loop arrive before the log is read.
    editor->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QApplication::processEvents();
    editor->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QApplication::processEvents();
    EXPECT_EQ(host.log, (QStringList{"vScroll", "hScroll"}));

    // The caret's scrolling is none of the window's scroll messages.
    host.log.clear();
    // Moving the caret to the end and making it visible scrolls the view without any scroll bar
    // action, and the host must get neither vScroll nor hScroll.
    control->state().Rtb->setSelStart(control->state().Rtb->Text().size());
    editor->ensureCursorVisible();
    QApplication::processEvents();
    EXPECT_TRUE(host.log.filter("Scroll").isEmpty());
}

TEST(zRTBRelays, EndingOneEditorLeavesTheOthersScrollEvents)
{
    QWidget form;
    auto *first = new zRTB(&form);
    auto *second = new zRTB(&form);
    second->move(0, 320);
    form.resize(500, 700);
    form.show();
    fill(first);
    fill(second);
    QApplication::processEvents();
    // Only the second editor is logged.
    Logged host(second);
    // The first editor scrolls and ends before its report is delivered.
    editorOf(first)->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // The first editor is deleted while its report may still wait in the event loop. The following
    // processEvents must neither fail nor stop the second editor's events.
    delete first;
    QApplication::processEvents();
    editorOf(second)->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    editorOf(second)->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QApplication::processEvents();
    // The second editor still passes on one vScroll and one hScroll.
    EXPECT_EQ(host.log, (QStringList{"vScroll", "hScroll"}));
}

TEST(zRTBRelays, WhatTheHostWritesReachesTheBox)
{
    zRTB control;
    ctl::RichTextBox *box = control.state().Rtb;
    // The host overwrites the arguments in place: mouse events get button 4, shift 1 and the point
    // 7.5, 8.5, while key events get shift 2.
    ctl::EventSink host(&control, [](const QString &event, QVariantList &args) {
        if (event.startsWith(QLatin1String("Mouse"))) {
            args[0] = short(4);
            args[1] = short(1);
            args[2] = 7.5f;
            args[3] = 8.5f;
        } else if (event.startsWith(QLatin1String("Key"))) {
            args[1] = short(2);
        }
    });
    host.subscribe();
    using Mouse = void (ctl::RichTextBox::*)(short &, short &, float &, float &);
    // Each signal is emitted with local variables. Because the arguments are references, the
    // handler's writes must show in those variables after the emit returns.
    for (Mouse signal :
         {&ctl::RichTextBox::MouseDown, &ctl::RichTextBox::MouseMove, &ctl::RichTextBox::MouseUp}) {
        short button = 1, shift = 0;
        float x = 30, y = 45;
        (box->*signal)(button, shift, x, y);
        EXPECT_EQ(button, 4);
        EXPECT_EQ(shift, 1);
        EXPECT_EQ(x, 7.5f);
        EXPECT_EQ(y, 8.5f);
    }
    using Key = void (ctl::RichTextBox::*)(short &, short &);
    for (Key signal : {&ctl::RichTextBox::KeyDown, &ctl::RichTextBox::KeyUp}) {
        short code = 70, shift = 0;
        (box->*signal)(code, shift);
        // The key handler writes only the second argument, which must come back as 2.
        EXPECT_EQ(shift, 2);
    }
}

TEST(zRTBRelays, AZoomedBoxRaisesTheScrollEventsOfItsStage)
{
    QWidget form;
    auto *control = new zRTB(&form);
    form.resize(500, 300);
    form.show();
    fill(control);
    // After the zoom the box has a ZoomStage child with two direct scroll bars; paging each of
    // them must raise the matching scroll event.
    control->setZoom(zRTB::z150);
    QApplication::processEvents();
    Logged host(control);
    auto *stage = control->state().Rtb->findChild<ctl::ZoomStage *>();
    ASSERT_NE(stage, nullptr);
    const QList<QScrollBar *> bars = stage->findChildren<QScrollBar *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(bars.size(), 2) << "the stage's two bars";
    for (QScrollBar *bar : bars) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QApplication::processEvents();
    }
    QStringList expected = {"vScroll", "hScroll"};
    // findChildren gives no fixed order, so the expected order follows the orientation of the
    // first bar.
    if (bars[0]->orientation() == Qt::Horizontal)
        std::swap(expected[0], expected[1]);
    EXPECT_EQ(host.log, expected);
}

// Every way of loading a document tells the host where its caret now is: SelChange, with the
// gutter drawn for the new text, however the caret stood before; a caret that later goes back to
// where it stood before the load raises SelChange again.
TEST(zRTBRelays, LoadsRaiseSelChangeForTheCaretAtTheStartOfTheNewText)
{
    QTemporaryDir dir;
    // Writes the bytes to a file in the temporary folder and returns its path; if the open fails,
    // it is reported, but the test goes on.
    const auto write = [&](const char *name, const QByteArray &bytes) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    };
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Le document "
                           "charg\\'e9,\\par assez long\\par pour y placer le curseur.\\par}";
    const QString rtfPath = write("doc.rtf", rtf);
    // The same three lines as plain text with CR LF breaks, loaded below with LoadFile's second
    // argument set to 1.
    const QString textPath =
        write("doc.txt", "Le texte charg\xE9,\r\nassez long\r\npour le curseur.");
    QWidget form;
    auto *control = new zRTB(&form);
    form.resize(600, 400);
    form.show();
    control->setViewMode(zRTB::NoWrap);
    // Line numbering turns on the gutter that is checked after each load.
    control->setLineNumbering(true);
    Logged host(control);
    struct Case {
        const char *name;
        std::function<void()> load;
        int selChanges; // raised by the load
    };
    // Each case gives the number of SelChange events its load raises; the Text property raises
    // two.
    const QList<Case> loads = {
        {"LoadFile RTF", [&] { control->LoadFile(rtfPath, 0); }, 1},
        {"LoadFile text", [&] { control->LoadFile(textPath, 1); }, 1},
        {"TextRTF", [&] { control->setProperty("TextRTF", QString::fromLatin1(rtf)); }, 1},
        {"LoadRtBFile",
         [&] {
             QString path = rtfPath;
             control->LoadRtBFile(path);
         },
         1},
        // The caret is carried to the end of the new text, then placed at its start.
        {"Text",
         [&] {
             control->setProperty("Text", QStringLiteral("Un texte,\r\nassez long pour\r\ny "
                                                         "placer le curseur."));
         },
         2},
    };
    // Moves the caret through the selStart property and returns how many SelChange events that
    // raised.
    const auto caretTo = [&](int position) {
        host.log.clear();
        control->setProperty("selStart", position);
        return host.log.count(QStringLiteral("SelChange"));
    };
    PictureBox *gutter = control->state().picLines;
    for (const Case &c : loads) {
        // The loop runs from 20 and from 0. From 0 the caret does not move, since the new text's
        // start is also 0, yet SelChange must still come.
        for (const int before : {20, 0}) {
            // Sets a fresh text and caret, so each load starts from a known document and position.
            control->setProperty("Text", QStringLiteral("Avant le chargement, un autre texte."));
            caretTo(before);
            host.log.clear();
            c.load();
            EXPECT_EQ(host.log.count(QStringLiteral("SelChange")), c.selChanges)
                << c.name << " from " << before;
            EXPECT_EQ(control->state().Rtb->SelStart(), 0) << c.name;
            // The gutter must be redrawn for the three-line text just loaded, whether the caret
            // stood at 20 or at 0.
            EXPECT_EQ(gutter->strokes().size(), 3) << c.name << " from " << before;
            // Going back to 20, where the caret stood before the load in the first round, must
            // raise SelChange once.
            EXPECT_EQ(caretTo(20), 1) << c.name << " from " << before << ": back to 20";
        }
    }
}
