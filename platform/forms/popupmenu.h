#pragma once

#include <QPoint>
#include <QStringList>

#include "controlrt_export.h"

namespace ctl {

// A popup menu of commands at a screen position. Each item is a caption ("-" for a separator;
// an item with sub-items is a caption followed by its sub-item captions). Returns the chosen
// command's identifier, or 0 when nothing was chosen. In unattended mode the answer comes from
// the queue (an identifier, or a caption) and the menu is recorded with each item's enabled and
// ticked state.
struct PopupItem {
    QString caption;
    int command = 0;           // returned when chosen
    QList<PopupItem> children; // a sub-menu when not empty
    bool enabled = true;
    bool checked = false;
};

CONTROLRT_EXPORT int showPopupMenu(const QList<PopupItem> &items, const QPoint &globalPos,
                                   const QString &title = {});

} // namespace ctl
