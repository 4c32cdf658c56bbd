#include "menuchain.h"

#include <QAction>
#include <QMenu>

namespace ctl {

QList<QMenu *> menuChain(QAction *action)
{
    QList<QMenu *> chain;
    for (QAction *a = action; a;) {
        QMenu *holder = nullptr;
        for (QObject *o : a->associatedObjects())
            if ((holder = qobject_cast<QMenu *>(o)))
                break;
        // A menu that holds itself further up ends the chain instead of looping.
        if (!holder || chain.contains(holder))
            break;
        chain.prepend(holder);
        a = holder->menuAction();
    }
    return chain;
}

} // namespace ctl
