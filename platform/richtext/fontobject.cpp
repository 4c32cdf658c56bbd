/*
 * Each setter changes the held QFont and then emits changed, so every holder connected to that
 * signal can apply the new font. setFont replaces the whole font in one step and emits once.
 */
#include "richtext/fontobject.h"

#include "core/automationerror.h"

namespace ctl {

FontObject::FontObject(const QFont &font, QObject *parent) : QObject(parent), m_font(font) {}

void FontObject::setFont(const QFont &font)
{
    m_font = font;
    emit changed();
}

void FontObject::setName(const QString &name)
{
    m_font.setFamilies({name});
    emit changed();
}

void FontObject::setSize(double points)
{
    // The test is negated so that NaN, which fails every comparison, is rejected with error 380
    // along with zero and negative sizes.
    if (!(points > 0))
        raiseError(380, QStringLiteral("Invalid property value"));
    m_font.setPointSizeF(points);
    emit changed();
}

void FontObject::setBold(bool on)
{
    m_font.setBold(on);
    emit changed();
}

void FontObject::setItalic(bool on)
{
    m_font.setItalic(on);
    emit changed();
}

void FontObject::setUnderline(bool on)
{
    m_font.setUnderline(on);
    emit changed();
}

void FontObject::setStrikethrough(bool on)
{
    m_font.setStrikeOut(on);
    emit changed();
}

} // namespace ctl
