/*
 * Builds a tabbed dialog of the property pages shared by a selection of controls, and routes OK,
 * Annuler and Appliquer through those pages. The constructor drops null controls, asks commonPages
 * for the names every control lists, makes each page with createPage and only then hands every
 * page the selection. Each page's ChangedFlag re-runs updateApply, which keeps Appliquer enabled
 * while any page is changed. OK and Appliquer go through applyShowingErrors, which turns an
 * automation error from Apply into a message box.
 */
#include "propertypagesdialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "automation/propertypage.h"
#include "automation/registry.h"
#include "core/automationerror.h"
#include "errorbox.h"
#include "standardpicture.h"

namespace {

const QString kStandardPicture = QStringLiteral("StandardPicture");

// The pages every control names, in the order the first one names them.
QStringList commonPages(const QList<QObject *> &controls)
{
    // Needs a non-empty list, and the constructor raises error 5 before calling it with none.
    // Example: a first control naming [Font, Color, Picture] and a second naming [picture, font]
    // leave [Font, Picture], matched without case and kept in the first control's order.
    QStringList names = ctl::propertyPageNames(controls.first()->metaObject());
    for (QObject *other : controls.mid(1)) {
        const QStringList theirs = ctl::propertyPageNames(other->metaObject());
        names.removeIf([&](const QString &n) { return !theirs.contains(n, Qt::CaseInsensitive); });
    }
    return names;
}

ctl::PropertyPage *createPage(const QString &name, QObject *first)
{
    if (name.compare(kStandardPicture, Qt::CaseInsensitive) == 0)
        return new StandardPicture;
    const QString library = ctl::ClassRegistry::classNameOf(first).section(QLatin1Char('.'), 0, 0);
    const QString className = library + QLatin1Char('.') + name;
    // The pointer holds the object until it is known to be a page, so an object that is not one is
    // deleted when error 429 is raised.
    std::unique_ptr<QObject> object(ctl::ClassRegistry::createObject(className));
    auto *page = qobject_cast<ctl::PropertyPage *>(object.get());
    if (!page)
        ctl::raiseError(429, QStringLiteral("ActiveX component can't create object: %1 "
                                            "n'est pas une page de propriétés")
                                 .arg(className));
    object.release();
    page->setObjectName(name);
    return page;
}

} // namespace

PropertyPagesDialog::PropertyPagesDialog(const QList<QObject *> &controls, QWidget *parent)
    : QDialog(parent), m_tabs(new QTabWidget), m_ok(new QPushButton(QStringLiteral("OK"))),
      m_cancel(new QPushButton(QStringLiteral("Annuler"))),
      m_apply(new QPushButton(QStringLiteral("Appliquer")))
{
    QList<QObject *> selection;
    for (QObject *o : controls)
        if (o)
            selection << o;
    if (selection.isEmpty())
        ctl::raiseError(5, QStringLiteral("Invalid procedure call or argument: aucun contrôle"));
    setObjectName(QStringLiteral("PagesProprietes"));
    setWindowTitle(QStringLiteral("Pages de propriétés"));
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_cancel->setObjectName(QStringLiteral("cmdAnnuler"));
    m_apply->setObjectName(QStringLiteral("cmdAppliquer"));
    m_ok->setDefault(true);

    try {
        for (const QString &name : commonPages(selection)) {
            ctl::PropertyPage *page = createPage(name, selection.first());
            m_pages << page;
            m_tabs->addTab(page, page->windowTitle().isEmpty() ? name : page->windowTitle());
            connect(page, &ctl::PropertyPage::ChangedFlag, this, [this] { updateApply(); });
        }
    } catch (...) {
        // Pages built before the failing one are deleted, then the same error goes on to the
        // caller.
        qDeleteAll(m_pages);
        throw;
    }
    // The pages learn the selection once all are in place.
    for (ctl::PropertyPage *page : m_pages)
        page->setSelectedControls(selection);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_apply);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (applyShowingErrors())
            accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, [this] { applyShowingErrors(); });
    // Sets Appliquer's first state from the pages' Changed flags.
    updateApply();
}

PropertyPagesDialog::~PropertyPagesDialog() = default;

QObject *PropertyPagesDialog::Page(const QString &name) const
{
    for (ctl::PropertyPage *page : m_pages)
        if (page->objectName().compare(name, Qt::CaseInsensitive) == 0 ||
            page->windowTitle().compare(name, Qt::CaseInsensitive) == 0)
            return page;
    ctl::raiseError(5,
                    QStringLiteral("Invalid procedure call or argument: pas de page %1").arg(name));
}

void PropertyPagesDialog::Apply()
{
    for (ctl::PropertyPage *page : m_pages) {
        // A page whose ApplyChanges throws never reaches setChanged(false), so it stays changed.
        // The pages after it are not applied, and applied is not emitted from here.
        if (!page->Changed())
            continue;
        page->ApplyChanges();
        page->setChanged(false);
    }
    emit applied();
}

bool PropertyPagesDialog::applyShowingErrors()
{
    try {
        Apply();
        return true;
    } catch (const ctl::AutomationError &e) {
        // applied is still emitted on failure, because pages before the failing one may already
        // have been applied.
        emit applied();
        showError(e, windowTitle());
    }
    return false;
}

void PropertyPagesDialog::Close()
{
    reject();
}

void PropertyPagesDialog::updateApply()
{
    bool changed = false;
    for (ctl::PropertyPage *page : m_pages)
        changed = changed || page->Changed();
    m_apply->setEnabled(changed);
}
