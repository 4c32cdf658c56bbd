#pragma once

#include <QPoint>
#include <QStringList>

#include "controlrt_export.h"

namespace ctl {

// A popup menu of commands at a screen position. Each item is a command with its caption, a
// separator, or a caption with a sub-menu of items. Returns the chosen command's identifier, or
// 0 when nothing was chosen. In unattended mode the answer comes from the queue (an identifier,
// or a caption) and the menu is recorded, a separator as "-", with each item's enabled and
// ticked state.
struct PopupItem {
    enum class Kind { Command, Separator };

    QString caption;           // shown as it stands: "-" is a command like any other
    int command = 0;           // returned when chosen
    QList<PopupItem> children; // a sub-menu when not empty
    bool enabled = true;
    bool checked = false;
    Kind kind = Kind::Command;

    static PopupItem separator()
    {
        return {QStringLiteral("-"), 0, {}, true, false, Kind::Separator};
    }
};

CONTROLRT_EXPORT int showPopupMenu(const QList<PopupItem> &items, const QPoint &globalPos,
                                   const QString &title = {});

} // namespace ctl
