/*
 * Passes a control's property changes and ambient queries to its container. With no container set,
 * it falls back to user mode and the application font.
 */
#include "control.h"

#include <QApplication>

namespace ctl {

Control::~Control() = default;

void Control::PropertyChanged(const QString &name)
{
    if (m_container)
        m_container->propertyChanged(this, name);
}

bool Control::ambientUserMode() const
{
    return m_container ? m_container->userMode() : true;
}

QFont Control::ambientFont() const
{
    return m_container ? m_container->ambientFont() : QApplication::font();
}

Container::~Container() = default;

QFont Container::ambientFont() const
{
    return QApplication::font();
}

} // namespace ctl
