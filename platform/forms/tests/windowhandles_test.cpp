/*
 * Checks that windowHandle and widgetFromHandle turn a widget or a RichTextBox into a number and
 * back, that the number stays the same for a widget's life, and that 0, -1, a destroyed widget's
 * number and a number never given all map to no widget.
 */
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "forms/windowhandles.h"
#include "richtext/box/richtextbox.h"

using namespace ctl;

TEST(WindowHandles, AWindowOrABoxRoundTripsThroughItsNumber)
{
    QWidget window;
    auto *child = new QWidget(&window);
    auto *box = new RichTextBox(&window);
    const qint32 w = windowHandle(&window);
    const qint32 c = windowHandle(child);
    EXPECT_NE(w, 0);
    EXPECT_NE(w, -1);
    EXPECT_NE(w, c);
    EXPECT_EQ(windowHandle(&window), w) << "the same number every time";
    EXPECT_EQ(widgetFromHandle(w), &window);
    EXPECT_EQ(widgetFromHandle(c), child);
    // The box's own handle is its window number.
    EXPECT_EQ(windowHandle(box), box->hWnd());
    EXPECT_EQ(widgetFromHandle(box->hWnd()), box);
    EXPECT_EQ(RichTextBox::fromHandle(box->hWnd()), box);
    EXPECT_EQ(RichTextBox::fromHandle(w), nullptr) << "a window that is not a box";
}

TEST(WindowHandles, NoneUnknownAndGoneMeanNoWindow)
{
    EXPECT_EQ(windowHandle(nullptr), 0);
    auto gone = std::make_unique<QWidget>();
    const qint32 old = windowHandle(gone.get());
    // Destroying the widget emits destroyed, which drops both of its table entries.
    gone.reset();
    auto later = std::make_unique<QWidget>();
    const qint32 fresh = windowHandle(later.get());
    EXPECT_NE(fresh, old) << "a number is never given again";
    // fresh + 4 is the number the table would give next, so no widget has it yet.
    const qint32 none[] = {0, -1, old, fresh + 4, 12345};
    for (qint32 h : none)
        EXPECT_EQ(widgetFromHandle(h), nullptr) << h;
    EXPECT_EQ(widgetFromHandle(fresh), later.get());
}
