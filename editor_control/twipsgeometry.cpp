/*
 * Reads and sets a widget's place and size in twips through the ctl pixel conversions. Readers
 * convert the current pixel geometry, and each setter converts its value and changes that
 * coordinate alone. Sizes pass checkSize first, so a negative one raises 380 before anything
 * moves; places are not checked and may be negative.
 */
#include "twipsgeometry.h"

#include <QWidget>

#include "core/automationerror.h"
#include "core/conversions.h"

namespace twips {

namespace {

void checkSize(double value)
{
    if (value < 0)
        ctl::raiseError(380);
}

} // namespace

double left(const QWidget *w)
{
    return ctl::twipsFromPixelsX(w->x());
}
double top(const QWidget *w)
{
    return ctl::twipsFromPixelsY(w->y());
}
double width(const QWidget *w)
{
    return ctl::twipsFromPixelsX(w->width());
}
double height(const QWidget *w)
{
    return ctl::twipsFromPixelsY(w->height());
}

void setLeft(QWidget *w, double value)
{
    w->move(ctl::pixelsFromTwipsX(value), w->y());
}

void setTop(QWidget *w, double value)
{
    w->move(w->x(), ctl::pixelsFromTwipsY(value));
}

void setWidth(QWidget *w, double value)
{
    checkSize(value);
    w->resize(ctl::pixelsFromTwipsX(value), w->height());
}

void setHeight(QWidget *w, double value)
{
    checkSize(value);
    w->resize(w->width(), ctl::pixelsFromTwipsY(value));
}

// Both sizes are checked before setGeometry, so one negative size leaves all four values
// untouched.
void move(QWidget *w, double left, double top, double width, double height)
{
    checkSize(width);
    checkSize(height);
    w->setGeometry(ctl::pixelsFromTwipsX(left), ctl::pixelsFromTwipsY(top),
                   ctl::pixelsFromTwipsX(width), ctl::pixelsFromTwipsY(height));
}

} // namespace twips
