#pragma once

#include <QList>

#include "controlrt_export.h"

class QAction;
class QMenu;

namespace ctl {

// The menus an action sits in, from the outermost (the one a menu bar or popup opens) down to
// the one that holds it; empty for an action in no menu.
CONTROLRT_EXPORT QList<QMenu *> menuChain(QAction *action);

} // namespace ctl
