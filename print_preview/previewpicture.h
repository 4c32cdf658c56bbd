#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <memory>

namespace ctl {
class PaintDeviceContext;
}

// A picture box of the preview that keeps what is drawn into it as an image (a persistent
// image), measured in screen pixels, with a device context for the page formatter. It has no
// border: its inner size is its size.
class PreviewPicture : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPicture(const QColor &background, QWidget *parent = nullptr);
    ~PreviewPicture() override;

    // Sizes the widget and its image (pixels); the image is cleared.
    void setPictureSize(const QSize &pixels);
    // Device context of the image, for drawing; the same handle until the picture is cleared.
    qint32 hdc();
    // Assigns an empty picture: the image goes back to the background, and the next hdc is a
    // new device context.
    void clearPicture();
    // Ends the drawing through the device context and shows what was drawn.
    void finishDrawing();

    const QImage &image() const { return m_image; }
    // Copies `source`'s image scaled to this picture's size, smoothly; false when either image
    // is empty.
    bool stretchFrom(PreviewPicture &source);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_background;
    QImage m_image;
    std::unique_ptr<ctl::PaintDeviceContext> m_context;
};
