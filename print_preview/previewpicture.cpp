/*
 * Keeps a preview picture as a QImage that paintEvent copies to the screen, and lends a device
 * context on that image to the page formatter. hdc creates the context on first use; clearPicture,
 * setPictureSize and stretchFrom drop it so the next hdc makes a new one, and finishDrawing and
 * paintEvent end its drawing before the image is shown.
 */
#include "previewpicture.h"

#include <QPainter>

#include "core/conversions.h"
#include "printing/paintdevicecontext.h"

PreviewPicture::PreviewPicture(const QColor &background, QWidget *parent)
    : QWidget(parent), m_background(background)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PreviewPicture::~PreviewPicture() = default;

void PreviewPicture::setPictureSize(const QSize &pixels)
{
    resize(pixels);
    m_context.reset();
    m_image = QImage(pixels.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    // Pages are laid out in twips: the image has the screen's twips to the pixel.
    const int dotsPerMeter = qRound(1440.0 / ctl::twipsPerPixelX() / 0.0254);
    m_image.setDotsPerMeterX(dotsPerMeter);
    m_image.setDotsPerMeterY(qRound(1440.0 / ctl::twipsPerPixelY() / 0.0254));
    m_image.fill(m_background);
    update();
}

qint32 PreviewPicture::hdc()
{
    if (!m_context)
        m_context = std::make_unique<ctl::PaintDeviceContext>(&m_image);
    return m_context->handle();
}

void PreviewPicture::clearPicture()
{
    m_context.reset();
    m_image.fill(m_background);
    update();
}

void PreviewPicture::finishDrawing()
{
    if (m_context)
        m_context->end();
    update();
}

bool PreviewPicture::stretchFrom(PreviewPicture &source)
{
    // The source's drawing is ended before its image is read.
    source.finishDrawing();
    if (source.m_image.isNull() || m_image.isNull())
        return false;
    m_context.reset();
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), m_image.size()), source.m_image);
    painter.end();
    update();
    return true;
}

void PreviewPicture::paintEvent(QPaintEvent *)
{
    if (m_context)
        m_context->end();
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    painter.drawImage(0, 0, m_image);
}
