/*
 * Turns file bytes, files, resources or images into Picture objects. load and fromData both go
 * through decode, which refuses metafiles by signature, picks Icon or Bitmap from the format
 * QImageReader detects, and keeps the original bytes next to an ARGB32 image. fromImage instead
 * stores a PNG encoding as the bytes, so data() can always be fed back to fromData. Width and
 * Height give the pixel size in HIMETRIC units.
 */
#include "picture.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include "core/automationerror.h"
#include "core/conversions.h"
#include "system/settingsfiles.h"

namespace ctl {

namespace {

[[noreturn]] void invalidPicture()
{
    // Does not return; callers rely on that to stop decoding.
    raiseError(481, QStringLiteral("Invalid picture"));
}

// Metafiles (placeable and plain WMF, EMF) are recognised only to refuse them by name.
bool isMetafile(const QByteArray &data)
{
    // Each test reads only leading bytes, and the last one also reads bytes 40 to 43; data too
    // short for a test fails it.
    if (data.startsWith(QByteArray::fromHex("d7cdc69a")))
        return true;
    if (data.size() >= 18 && (data.startsWith(QByteArray::fromHex("01000900")) ||
                              data.startsWith(QByteArray::fromHex("02000900"))))
        return true;
    return data.size() >= 44 && data.startsWith(QByteArray::fromHex("01000000")) &&
           data.mid(40, 4) == " EMF";
}

// With 15 twips per pixel, 32 pixels are 480 twips, and 480 × 2540 / 1440 = 846.67, which gives
// 847.
int himetric(int pixels, double twipsPerPixel)
{
    // 1440 twips and 2540 hundredths of a millimetre to the inch.
    return int(roundHalfEven(pixels * twipsPerPixel * 2540.0 / 1440.0));
}

} // namespace

Picture::Picture(QObject *parent) : QObject(parent) {}

Picture::~Picture() = default;

Picture *Picture::decode(const QByteArray &data, QObject *parent)
{
    // Empty bytes are an empty picture, not an error; load refuses an empty file before it gets
    // here.
    if (data.isEmpty())
        return new Picture(parent);
    if (isMetafile(data))
        invalidPicture();
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // QImageReader detects the format from the bytes. Any format outside the listed ones is
    // refused with 481, even if Qt could read it.
    const QByteArray format = reader.format().toLower();
    PictureType type = PictureType::None;
    if (format == "ico" || format == "cur")
        type = PictureType::Icon;
    else if (format == "bmp" || format == "png" || format == "gif" || format == "jpeg" ||
             format == "jpg")
        type = PictureType::Bitmap;
    else
        invalidPicture();
    const QImage image = reader.read();
    // An image with no width or height is refused too.
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        invalidPicture();
    auto *p = new Picture(parent);
    p->m_type = type;
    p->m_image = image.convertToFormat(QImage::Format_ARGB32);
    // Keeps the bytes exactly as given, so data() hands back what was decoded rather than a
    // re-encoding.
    p->m_data = data;
    return p;
}

Picture *Picture::load(const QString &path, QObject *parent)
{
    QByteArray data;
    // A leading ':' is read as a Qt resource through QFile; any other path goes through
    // readSettingsFile. Either read failing is error 53.
    if (path.startsWith(QLatin1Char(':'))) {
        // A resource built into a library.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            raiseError(53);
        data = f.readAll();
    } else if (!readSettingsFile(path, &data)) {
        // A picture lives on in its control's property bag and form file: it is bounded as
        // they are (error 7 when larger). What is not a regular file is refused unread.
        raiseError(53);
    }
    if (data.isEmpty())
        invalidPicture();
    return decode(data, parent);
}

Picture *Picture::fromData(const QByteArray &data, QObject *parent)
{
    return decode(data, parent);
}

Picture *Picture::fromImage(const QImage &image, QObject *parent)
{
    auto *p = new Picture(parent);
    // A null image gives an empty picture of type None with no bytes.
    if (image.isNull())
        return p;
    p->m_type = PictureType::Bitmap;
    p->m_image = image.convertToFormat(QImage::Format_ARGB32);
    QBuffer buffer(&p->m_data);
    buffer.open(QIODevice::WriteOnly);
    // Stores a PNG encoding as the bytes, which fromData later decodes as a Bitmap.
    p->m_image.save(&buffer, "PNG");
    return p;
}

void Picture::assign(const Picture &other)
{
    if (&other == this)
        return;
    m_type = other.m_type;
    m_image = other.m_image;
    m_data = other.m_data;
}

void Picture::clear()
{
    m_type = PictureType::None;
    m_image = QImage();
    m_data.clear();
}

int Picture::Width() const
{
    // An empty picture has a 0 by 0 image, so both sizes are 0.
    return himetric(m_image.width(), twipsPerPixelX());
}

int Picture::Height() const
{
    return himetric(m_image.height(), twipsPerPixelY());
}

void drawDisabledState(QPainter &painter, const QPoint &at, const Picture &picture)
{
    // None and the metafile types draw nothing.
    if (picture.type() != PictureType::Bitmap && picture.type() != PictureType::Icon)
        return;
    QStyle *style = QApplication::style();
    if (!style)
        return;
    QStyleOption option;
    option.palette = QApplication::palette();
    const QPixmap disabled =
        style->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(picture.image()), &option);
    painter.drawPixmap(at, disabled);
}

} // namespace ctl
