// The note's tool windows ask the window system for the border they are drawn with: a fixed
// tool window, with a title bar and its close button and no minimise or maximise button.
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "notewindow.h"
#include "paragraphdialog.h"
#include "symboldialog.h"

namespace {

struct ToolWindow {
    const char *name;
    // Makes the window, owned by the note window.
    std::function<QWidget *(QWidget *note)> make;
};

const ToolWindow kToolWindows[] = {
    {"paragraph window", [](QWidget *) -> QWidget * { return ParagraphDialog::instance(); }},
    {"symbol window", [](QWidget *note) -> QWidget * { return new SymbolDialog(note); }},
};

} // namespace

TEST(NoteToolWindows, FixedToolWindowBorders)
{
    QTemporaryDir home;
    qputenv("CONTROLRT_HOME", home.path().toUtf8());
    for (const ToolWindow &t : kToolWindows) {
        QWidget *w = t.make(NoteWindow::instance());
        w->winId(); // the native window, with the flags the window manager is given
        for (const Qt::WindowFlags flags : {w->windowFlags(), w->windowHandle()->flags()}) {
            EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool) << t.name;
            // Without the customising hint, a platform adds the buttons of its own choice.
            EXPECT_TRUE(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowCloseButtonHint))
                << t.name;
            EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                  Qt::WindowFullscreenButtonHint | Qt::WindowContextHelpButtonHint))
                << t.name;
        }
        delete w;
    }
    NoteWindow::release();
    qunsetenv("CONTROLRT_HOME");
}
