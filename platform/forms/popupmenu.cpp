#include "popupmenu.h"

#include <QMenu>

#include "unattended.h"

namespace ctl {

namespace {

void flatten(const QList<PopupItem> &items, QStringList &captions, QList<const PopupItem *> &all)
{
    for (const PopupItem &item : items) {
        if (item.children.isEmpty()) {
            captions << item.caption;
            all << &item;
        } else {
            flatten(item.children, captions, all);
        }
    }
}

void fill(QMenu *menu, const QList<PopupItem> &items)
{
    for (const PopupItem &item : items) {
        if (item.kind == PopupItem::Kind::Separator) {
            menu->addSeparator();
        } else if (!item.children.isEmpty()) {
            fill(menu->addMenu(item.caption), item.children);
        } else {
            QAction *a = menu->addAction(item.caption);
            a->setData(item.command);
            a->setEnabled(item.enabled);
            if (item.checked) {
                a->setCheckable(true);
                a->setChecked(true);
            }
        }
    }
}

} // namespace

int showPopupMenu(const QList<PopupItem> &items, const QPoint &globalPos, const QString &title)
{
    if (Unattended::enabled()) {
        QStringList captions;
        QList<const PopupItem *> all;
        flatten(items, captions, all);
        Shown shown{QStringLiteral("popup"),
                    title,
                    QStringLiteral("%1,%2").arg(globalPos.x()).arg(globalPos.y()),
                    captions,
                    {}};
        for (const PopupItem *item : all) {
            shown.enabled << item->enabled;
            shown.checked << item->checked;
        }
        Unattended::record(shown);
        const auto answer = Unattended::takeAnswer();
        if (!answer)
            return 0;
        bool isNumber = false;
        const int command = answer->toInt(&isNumber);
        for (const PopupItem *item : all) {
            if (!item->enabled || item->kind == PopupItem::Kind::Separator)
                continue;
            if ((isNumber && item->command == command) ||
                (!isNumber && QString(item->caption).remove(QLatin1Char('&')) ==
                                  answer->toString().remove(QLatin1Char('&'))))
                return item->command;
        }
        return 0;
    }
    QMenu menu;
    fill(&menu, items);
    QAction *chosen = menu.exec(globalPos);
    return chosen ? chosen->data().toInt() : 0;
}

} // namespace ctl
