/*
 * Paints the control's pictures at any requested size. The emblem is a rounded gradient tile with
 * a row of bits and a check mark. The about box's background is a diagonal grey gradient under
 * faint rows of hexadecimal text. Every coordinate is a fraction of the size, so the same drawing
 * scales to both the control's face and the about box.
 */
#include "pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Pictures {

QPixmap emblem(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The rectangle is inset by half a pixel so the 1-pixel antialiased outline falls on pixel
    // centres and is not clipped at the edges.
    const QRectF r = QRectF(pixmap.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal w = r.width();
    const qreal h = r.height();

    QLinearGradient fill(r.topLeft(), r.bottomRight());
    fill.setColorAt(0, QColor(0x1f, 0x4e, 0x9a));
    fill.setColorAt(1, QColor(0x0b, 0x24, 0x52));
    p.setPen(QPen(QColor(0x06, 0x14, 0x30), 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, w * 0.18, h * 0.18);

    // A row of bits along the bottom.
    p.setPen(Qt::NoPen);
    const int bits = 6;
    // Six cells share 70% of the width, starting 15% in. At 36 pixels wide each cell is 4.2 pixels
    // and each bar 70% of that, 2.94; cells 1 and 4 are gold.
    const qreal cell = w * 0.7 / bits;
    for (int i = 0; i < bits; ++i) {
        p.setBrush(i % 3 == 1 ? QColor(0xff, 0xd2, 0x4a) : QColor(0x9f, 0xc4, 0xff));
        p.drawRect(QRectF(r.left() + w * 0.15 + i * cell + cell * 0.15, r.top() + h * 0.74,
                          cell * 0.7, h * 0.1));
    }

    // The check mark.
    QPainterPath check;
    check.moveTo(r.left() + w * 0.22, r.top() + h * 0.42);
    check.lineTo(r.left() + w * 0.42, r.top() + h * 0.60);
    check.lineTo(r.left() + w * 0.78, r.top() + h * 0.20);
    p.setBrush(Qt::NoBrush);
    // The stroke is 11% of the width but never thinner than 2 pixels.
    p.setPen(QPen(QColor(0x7c, 0xe5, 0x7a), qMax(2.0, w * 0.11), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPath(check);
    return pixmap;
}

QPixmap background(const QSize &size)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient fill(0, 0, size.width(), size.height());
    fill.setColorAt(0, QColor(0xe8, 0xe8, 0xe8));
    fill.setColorAt(1, QColor(0xa8, 0xa8, 0xb0));
    p.fillRect(pixmap.rect(), fill);
    // Faint rows of hexadecimal digits, as a checksum prints them.
    p.setPen(QColor(0, 0, 0, 12));
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    // A box 265 pixels high gives 16-pixel text, while small pictures keep a floor of 8 pixels.
    font.setPixelSize(qMax(8, size.height() / 16));
    p.setFont(font);
    const QString row = QStringLiteral("CBF43926 091E01DE ");
    // Rows sit two text heights apart, each shifted left by y modulo 37 so the columns do not line
    // up. Each row repeats enough to cross the width: at 347 by 265, that is 1 + 347/96 = 4
    // copies.
    for (int y = font.pixelSize(); y < size.height(); y += font.pixelSize() * 2)
        p.drawText(-(y % 37), y, row.repeated(1 + size.width() / qMax(1, font.pixelSize() * 6)));
    return pixmap;
}

} // namespace Pictures
