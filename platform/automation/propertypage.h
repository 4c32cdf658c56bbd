#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "controlrt_export.h"

namespace ctl {

// A property page: a panel a container shows in its property pages dialog to set properties
// of the selected controls. The container hands over the selection (`setSelectedControls`,
// which calls `SelectionChanged`), the page shows the values and sets `Changed` whenever the
// user alters one; the container offers to apply while a page is changed and then calls
// `ApplyChanges`, which writes the values back, and clears the flag. The page's caption
// (its tab) is its window title.
class CONTROLRT_EXPORT PropertyPage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Changed READ Changed WRITE setChanged NOTIFY ChangedFlag)
public:
    explicit PropertyPage(QWidget *parent = nullptr);
    ~PropertyPage() override;

    // The selected controls, in the order of the selection; controls that went since are left
    // out.
    QList<QObject *> SelectedControls() const;
    // The first selected control, or null.
    QObject *firstSelected() const;
    void setSelectedControls(const QList<QObject *> &controls);

    bool Changed() const { return m_changed; }
    void setChanged(bool changed);

    // The selection changed: show its values.
    virtual void SelectionChanged() {}
    // Write the page's values to the selected controls.
    virtual void ApplyChanges() {}

signals:
    void ChangedFlag(bool changed);

private:
    QList<QPointer<QObject>> m_selected;
    bool m_changed = false;
};

// The property pages a control class names in its class info "PropertyPages" ("A;B"), in
// that order.
CONTROLRT_EXPORT QStringList propertyPageNames(const QMetaObject *metaObject);

} // namespace ctl
