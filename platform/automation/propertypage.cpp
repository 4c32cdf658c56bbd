/*
 * Keeps a property page's selection as guarded pointers and its changed flag. A control deleted
 * after being selected drops out of SelectedControls, and the others keep their order.
 * propertyPageNames reads the page list from a class's class info.
 */
#include "propertypage.h"

#include <QMetaClassInfo>

namespace ctl {

PropertyPage::PropertyPage(QWidget *parent) : QWidget(parent) {}

PropertyPage::~PropertyPage() = default;

QList<QObject *> PropertyPage::SelectedControls() const
{
    QList<QObject *> out;
    // A QPointer becomes null when its object is destroyed, so such entries are skipped here.
    for (const QPointer<QObject> &o : m_selected)
        if (o)
            out << o.data();
    return out;
}

QObject *PropertyPage::firstSelected() const
{
    const QList<QObject *> all = SelectedControls();
    return all.isEmpty() ? nullptr : all.first();
}

void PropertyPage::setSelectedControls(const QList<QObject *> &controls)
{
    m_selected.clear();
    for (QObject *o : controls)
        m_selected << QPointer<QObject>(o);
    // Called only after the whole list is stored, so an override sees the new selection.
    SelectionChanged();
}

void PropertyPage::setChanged(bool changed)
{
    // ChangedFlag fires only when the value flips: setting true twice emits once.
    if (m_changed == changed)
        return;
    m_changed = changed;
    emit ChangedFlag(changed);
}

QStringList propertyPageNames(const QMetaObject *metaObject)
{
    if (!metaObject)
        return {};
    const int i = metaObject->indexOfClassInfo("PropertyPages");
    if (i < 0)
        return {};
    QStringList names;
    // Empty pieces are dropped before trimming, so "A; B;;" gives "A" and "B".
    for (const QString &n : QString::fromUtf8(metaObject->classInfo(i).value())
                                .split(QLatin1Char(';'), Qt::SkipEmptyParts))
        names << n.trimmed();
    return names;
}

} // namespace ctl
