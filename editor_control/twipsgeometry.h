#pragma once

class QWidget;

// A child's place and size in twips, as the control's layout reads and sets them. A negative
// width or height is refused with error 380 and changes nothing.
namespace twips {

double left(const QWidget *w);
double top(const QWidget *w);
double width(const QWidget *w);
double height(const QWidget *w);

void setLeft(QWidget *w, double value);
void setTop(QWidget *w, double value);
void setWidth(QWidget *w, double value);
void setHeight(QWidget *w, double value);
void move(QWidget *w, double left, double top, double width, double height);

} // namespace twips
