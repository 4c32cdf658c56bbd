#pragma once

#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>

#include "forms/popupmenu.h"
#include "notecommands.h"

// The editor's popup menu: its items in order, and the state each has now (shown, enabled,
// ticked, caption). The menu is built from this state each time it opens.
class NotePopup {
public:
    NotePopup();

    void setVisible(CommandId id, bool visible);
    bool isVisible(CommandId id) const;
    void setChecked(CommandId id, bool checked);
    bool isChecked(CommandId id) const;
    void setEnabled(CommandId id, bool enabled);
    bool isEnabled(CommandId id) const;
    void setCaption(CommandId id, const QString &caption);
    QString caption(CommandId id) const;

    // The items as shown now (hidden ones left out).
    QList<ctl::PopupItem> items() const;
    // Shows the menu at a screen position; the chosen item, or None.
    CommandId show(const QPoint &globalPos) const;

private:
    struct State {
        QString caption;
        bool visible = true;
        bool enabled = true;
        bool checked = false;
    };
    QHash<CommandId, State> m_state;
};
