#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include "controlrt_export.h"

class QPainter;
class QPoint;

namespace ctl {

// The kinds of picture a picture object reports in its Type.
enum class PictureType : short {
    None = 0,
    Bitmap = 1,
    Metafile = 2,
    Icon = 3,
    EnhancedMetafile = 4
};

// A picture object as controls and hosts exchange them: a bitmap or an icon with its type.
// Hosts see Type and the size in HIMETRIC units (hundredths of a millimetre), as picture
// objects give it. Metafiles cannot be loaded (error 481): this platform has no renderer for
// them.
class CONTROLRT_EXPORT Picture : public QObject {
    Q_OBJECT
    Q_PROPERTY(short Type READ Type)
    Q_PROPERTY(int Width READ Width)
    Q_PROPERTY(int Height READ Height)
public:
    // An empty picture (type None, size 0).
    explicit Picture(QObject *parent = nullptr);
    ~Picture() override;

    // Loads a bitmap (BMP, PNG, GIF, JPEG) or an icon (ICO, CUR) from a file or a Qt resource
    // (":/..."). Error 53 when there is no such file, 481 when it holds no picture we can show.
    static Picture *load(const QString &path, QObject *parent = nullptr);
    // A picture from the bytes `data()` gave (as a property bag keeps it); empty bytes give an
    // empty picture. Error 481 when the bytes hold no picture we can show.
    static Picture *fromData(const QByteArray &data, QObject *parent = nullptr);
    // A bitmap of an image.
    static Picture *fromImage(const QImage &image, QObject *parent = nullptr);

    // Takes the content of another picture.
    void assign(const Picture &other);
    void clear();

    short Type() const { return short(m_type); }
    int Width() const;
    int Height() const;

    PictureType type() const { return m_type; }
    bool isEmpty() const { return m_type == PictureType::None; }
    QSize sizePixels() const { return m_image.size(); }
    const QImage &image() const { return m_image; }
    // The picture's file bytes, to store it; empty for an empty picture.
    const QByteArray &data() const { return m_data; }

private:
    static Picture *decode(const QByteArray &data, QObject *parent);

    PictureType m_type = PictureType::None;
    QImage m_image;
    QByteArray m_data;
};

// Draws a picture at `at` in the platform's disabled state (the style's disabled rendering of
// an icon), as disabled buttons show their pictures. Bitmaps and icons only: for any other
// type nothing is drawn.
CONTROLRT_EXPORT void drawDisabledState(QPainter &painter, const QPoint &at,
                                        const Picture &picture);

} // namespace ctl
