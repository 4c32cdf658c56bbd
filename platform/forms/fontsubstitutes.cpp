#include "forms/fontsubstitutes.h"

namespace ctl {

namespace {

// The design faces are narrower than the Liberation faces at the same size (Small Fonts a
// bitmap face made for sizes below 7 points), so each is drawn a little smaller: the largest
// size at which every caption of the windows that use it fits its control.
constexpr FontSubstitute kSubstitutes[] = {
    {"MS Sans Serif", "Liberation Sans", 0.9},
    {"Small Fonts", "Liberation Sans", 0.8},
    {"Tahoma", "Liberation Sans", 0.9},
};

} // namespace

std::span<const FontSubstitute> fontSubstitutes()
{
    return kSubstitutes;
}

QFont designFont(const QString &family, double points, bool bold)
{
    QFont font(family);
    double size = points;
    for (const FontSubstitute &s : kSubstitutes)
        if (family.compare(QLatin1String(s.design), Qt::CaseInsensitive) == 0) {
            font = QFont(QString::fromLatin1(s.family));
            size = points * s.scale;
            break;
        }
    font.setPointSizeF(size); // QFont's constructor takes whole points only
    font.setBold(bold);
    return font;
}

} // namespace ctl
