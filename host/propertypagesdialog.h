#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class QPushButton;
class QTabWidget;

namespace ctl {
class PropertyPage;
}

// The container's property pages dialog for a selection of controls: one tab per page that
// every selected control names (class info "PropertyPages", in the first control's order),
// with OK, Annuler and Appliquer. Appliquer is enabled while a page is changed; applying calls
// each changed page's ApplyChanges and reports `applied`. A page named "StandardPicture" is
// the container's own; any other is the class "TypeLibrary.Page" of the first control's
// library.
//
// Scripts see `page(name)`, `apply()` and `close()`.
class PropertyPagesDialog : public QDialog {
    Q_OBJECT
public:
    // Error 5 without a control; error 429 when a page cannot be created.
    explicit PropertyPagesDialog(const QList<QObject *> &controls, QWidget *parent = nullptr);
    ~PropertyPagesDialog() override;

    QList<ctl::PropertyPage *> pages() const { return m_pages; }
    // The page of that name (its class name or its caption), or error 5.
    Q_INVOKABLE QObject *Page(const QString &name) const;
    // Applies every changed page; an error of a page is raised, and that page stays changed.
    Q_INVOKABLE void Apply();
    // Closes the dialog without applying.
    Q_INVOKABLE void Close();

signals:
    void applied();

private:
    void updateApply();
    // Applies and shows a failure in a message box; false when one failed.
    bool applyShowingErrors();

    QList<ctl::PropertyPage *> m_pages;
    QTabWidget *m_tabs;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_apply;
};
