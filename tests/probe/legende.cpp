/*
 * Shows the first selected control's Caption through Dispatch, empty when none is selected, and
 * ApplyChanges writes the edited text to the Caption of every selected control.
 */
#include "legende.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "automation/dispatch.h"

Legende::Legende(QWidget *parent) : ctl::PropertyPage(parent), m_text(new QLineEdit)
{
    setWindowTitle(QStringLiteral("Légende"));
    m_text->setObjectName(QStringLiteral("txtLegende"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    // textEdited fires only on user edits, so the setText in SelectionChanged does not mark the
    // page changed.
    connect(m_text, &QLineEdit::textEdited, this, [this] { setChanged(true); });
}

void Legende::SelectionChanged()
{
    QObject *first = firstSelected();
    m_text->setText(first ? ctl::Dispatch::get(first, QStringLiteral("Caption")).toString()
                          : QString());
}

void Legende::ApplyChanges()
{
    for (QObject *control : SelectedControls())
        ctl::Dispatch::let(control, QStringLiteral("Caption"), m_text->text());
}
