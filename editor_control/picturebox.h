#pragma once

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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::uint32_t m_backColor = 0x8000000F; // button face
    std::uint32_t m_foreColor = 0x80000012; // button text
    short m_appearance = 1;
    short m_borderStyle = 1;
};
