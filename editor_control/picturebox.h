#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <cstdint>

// A picture box as forms have it: a surface with background and foreground colours (OLE
// colours, system colours included), a flat or three-dimensional look and an optional
// single-line border.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    std::uint32_t backColor() const { return m_backColor; }
    // Error 380 for a colour that is neither RGB nor a system colour.
    void setBackColor(std::uint32_t ole);
    std::uint32_t foreColor() const { return m_foreColor; }
    void setForeColor(std::uint32_t ole);
    // 0 flat, 1 three-dimensional; error 380 for any other value.
    short appearance() const { return m_appearance; }
    void setAppearance(short value);
    // 0 none, 1 single line; error 380 for any other value.
    short borderStyle() const { return m_borderStyle; }
    void setBorderStyle(short value);

    // Clears what was drawn, back to the background colour.
    void Cls();
    // The drawing area inside the border, twips.
    double scaleWidth() const;
    double scaleHeight() const;
    // Draws a line, or prints a text with its top left corner at a point, in the foreground
    // colour and the box's font; coordinates are twips from the drawing area's top left
    // corner. What is drawn stays until Cls.
    void Line(double x1, double y1, double x2, double y2);
    void Print(double x, double y, const QString &text);

    // What was drawn since the last Cls, in order.
    struct Stroke {
        QPointF from; // twips
        QPointF to;
        QString text; // printed at `from` when not empty
        std::uint32_t color;
    };
    const QList<Stroke> &strokes() const { return m_drawing; }

signals:
    // A mouse button went down: Button 1 left, 2 right, 4 middle; Shift 1 Shift, 2 Ctrl, 4 Alt;
    // x, y twips in the drawing area.
    void MouseDown(short Button, short Shift, float x, float y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int borderPixels() const;

    QList<Stroke> m_drawing;
    std::uint32_t m_backColor = 0x8000000F; // button face
    std::uint32_t m_foreColor = 0x80000012; // button text
    short m_appearance = 1;
    short m_borderStyle = 1;
};
