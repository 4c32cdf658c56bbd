#pragma once

#include <QHash>
#include <functional>

#include "notecommands.h"

class QAction;
class QMenuBar;
class QWidget;

// The editor window's menu bar: its eleven top-level menus and their items from one table, each
// item's action named after the item. Choosing an item runs its command through the window.
class NoteMenuBar {
public:
    NoteMenuBar(QWidget *window, std::function<void(CommandId)> run);

    QMenuBar *bar() const { return m_bar; }
    QAction *action(CommandId id) const { return m_actions.value(id); }
    // Shows or hides the eleven top-level menus together, and the bar with them.
    void setMenusVisible(bool visible);
    void setVisible(CommandId id, bool visible);
    bool isVisible(CommandId id) const;

private:
    QMenuBar *m_bar;
    QHash<CommandId, QAction *> m_actions;
};
