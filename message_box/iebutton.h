#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <array>

#include "automation/control.h"

namespace ctl {
class Picture;
}

// The picture push button of the message box library: a picture at the left and a caption
// beside it, with a normal look (the picture grey when GrayScale is on), a hovered look (the
// picture in full colour), a pressed look (picture and caption one pixel down and right), a
// disabled look (the disabled-state picture and an embossed caption), a two-ring bevel and a
// focus rectangle.
class IeButton : public QWidget, public ctl::Control {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE letEnabled)
    Q_PROPERTY(QString Caption READ Caption WRITE letCaption)
    Q_PROPERTY(QVariant Picture READ Picture WRITE setPicture)
    Q_PROPERTY(int ImageLeft READ ImageLeft WRITE letImageLeft)
    Q_PROPERTY(bool GrayScale READ GrayScale WRITE letGrayScale)
    Q_PROPERTY(bool ShowFocus READ ShowFocus WRITE letShowFocus)
    Q_PROPERTY(QString wavEnter READ wavEnter WRITE letWavEnter)
    Q_PROPERTY(QString wavClick READ wavClick WRITE letWavClick)
public:
    // The look shown.
    enum EnumPosition : qint32 { down = 0, Normal = 1, up = 2 };

    explicit IeButton(QWidget *parent = nullptr);
    ~IeButton() override;

    bool Enabled() const { return m_enabled; }
    // Enables or disables the button; the disabled look shows at once.
    void letEnabled(bool value);
    QString Caption() const { return m_caption.text; }
    // Sets the caption ("&" marks the access key) and lays it out again.
    void letCaption(const QString &value);
    // The picture as assigned (an empty picture object when there is none).
    QVariant Picture() const;
    // Assigns a picture object, or none (Nothing, Null); error 13 for anything else.
    void setPicture(const QVariant &value);
    qint32 ImageLeft() const { return m_imageLeft; }
    // Left edge of the picture in pixels; seen at the next look change or resize.
    void letImageLeft(qint32 value);
    bool GrayScale() const { return m_grayScale; }
    // Whether the normal look shows the picture in grey; turning it on rebuilds that picture.
    void letGrayScale(bool value);
    bool ShowFocus() const { return m_showFocus; }
    void letShowFocus(bool value);
    QString wavEnter() const { return m_wavEnter; }
    // WAV file played when the pointer enters the button.
    void letWavEnter(const QString &value);
    QString wavClick() const { return m_wavClick; }
    // WAV file played when the button is clicked.
    void letWavClick(const QString &value);

    // Draws the focus rectangle, or erases it when drawn (only while ShowFocus is on).
    Q_INVOKABLE void SwapFocus();
    // Shows the pressed look.
    Q_INVOKABLE void DOWNposition();
    // Shows the normal look (the disabled look when the button is disabled).
    Q_INVOKABLE void NormalPosition();
    // Shows the hovered look.
    Q_INVOKABLE void UPposition();
    // Gives the inner top and left bevel lines the colours of the outer ones when nothing is
    // drawn at the button's corner.
    Q_INVOKABLE void ChangeColor();
    // Rebuilds the normal-look picture (grey when GrayScale is on) and shows the normal look.
    Q_INVOKABLE void ImageGrayScale();

    void InitProperties() override;
    void ReadProperties(ctl::PropertyBag &bag) override;
    void WriteProperties(ctl::PropertyBag &bag) override;

    // The grey level of a colour (0x00BBGGRR) as the normal look uses it; white gives 254.
    static qint16 GrayLevel(qint32 color);

    // What the button shows, for its tests.
    EnumPosition currentPosition() const { return m_currentPosition; }
    QRect pictureRect() const { return m_picMain.rect; }
    bool pictureVisible() const { return m_picMain.visible; }
    QRect captionRect() const { return m_caption.rect; }
    QRect embossRect() const { return m_emboss.rect; }
    bool embossVisible() const { return m_emboss.visible; }
    quint32 captionColor() const { return m_caption.foreColor; }
    qint32 accessKeyCode() const { return m_accessKeyCode; }

signals:
    void Click();
    void RightMouseUP();
    void EnterButton();
    void ExitButton();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // A canvas that sizes itself to its picture and keeps what is drawn on it.
    struct Canvas {
        QImage image;
        bool hasPicture = false;
    };
    struct Label {
        QRect rect;
        QString text;
        quint32 foreColor = 0;
        bool visible = true;
    };
    struct Line {
        QLine ends;
        quint32 color = 0;
        bool visible = true;
    };
    enum LineIndex { Top1, Top2, Left1, Left2, Down1, Down2, Right1, Right2, LineCount };

    void PlaceCaption();
    void placeLines();
    void UpdateAccessKey();
    void setLook(EnumPosition look);
    void showOnPicMain(const Canvas &canvas);
    void showPictureOnPicMain();
    void clickSound();
    void raiseClick();
    void playIfNamed(const QString &fileName);
    void pointerOutside();
    bool inside(const QPoint &pos) const;
    void takePicture(Canvas &canvas) const;

    EnumPosition m_currentPosition = down;
    bool m_enabled = true;
    qint32 m_imageLeft = 0;
    bool m_hasPicture = false;
    qint32 m_imageTop = 0;
    qint32 m_captionTop = 0;
    qint32 m_captionLeft = 0;
    bool m_grayScale = false;
    bool m_showFocus = false;
    QString m_wavEnter;
    QString m_wavClick;
    qint32 m_accessKeyCode = 0;

    ctl::Picture *m_picOver; // the picture as assigned, in full colour
    Canvas m_picNormal;      // the normal look's picture, grey with GrayScale
    Canvas m_picDisabled;    // the disabled look's picture
    quint32 m_picNormalForeColor = 0x80000008;
    struct {
        QRect rect;
        bool visible = false;
        QImage shown; // what it shows, drawn from its top left corner
    } m_picMain;

    QImage m_surface; // the button's own persistent drawing (the focus rectangle)
    std::array<Line, LineCount> m_lines;
    Label m_caption;
    Label m_emboss;

    bool m_hasMouse = false;    // the pointer is over the button, as far as it knows
    bool m_leftPressed = false; // the left button went down on the button
};
