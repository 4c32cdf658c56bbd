/*
 * Checks menuChain, which lists the menus holding an action from the outermost down to the one
 * that holds it directly, and gives an empty list for an action in no menu.
 */
#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include "forms/menuchain.h"

TEST(MenuChain, OutermostMenuFirstDownToTheHolder)
{
    QMenu top;
    QMenu *middle = top.addMenu(QStringLiteral("Middle"));
    QMenu *inner = middle->addMenu(QStringLiteral("Inner"));
    QAction *deep = inner->addAction(QStringLiteral("Deep"));
    QAction *shallow = top.addAction(QStringLiteral("Shallow"));
    EXPECT_EQ(ctl::menuChain(deep), (QList<QMenu *>{&top, middle, inner}));
    // An action directly in the top menu has that menu alone as its chain.
    EXPECT_EQ(ctl::menuChain(shallow), (QList<QMenu *>{&top}));
    QAction loose(QStringLiteral("Loose"));
    EXPECT_TRUE(ctl::menuChain(&loose).isEmpty());
}

TEST(MenuChain, MenuThatHoldsItselfEndsTheChain)
{
    QMenu outer;
    QMenu *inner = outer.addMenu(QStringLiteral("Inner"));
    QAction *item = inner->addAction(QStringLiteral("Item"));
    inner->addAction(outer.menuAction()); // the outer menu also shown inside the inner one
    // Outer is also reachable from inner through its menu action, yet the chain stops at outer
    // instead of looping.
    EXPECT_EQ(ctl::menuChain(item), (QList<QMenu *>{&outer, inner}));
}
