#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// The message box dialog's layout as a function from element sizes to positions, all in twips:
// the dialog measures its title, prompt and icon, hands the sizes in, and places its elements
// where the result says. Nothing here touches a window.
namespace msgboxlayout {

// The distances and sizes the control's look properties give (their defaults here).
struct Look {
    qint32 formMinWidth = 1500;
    qint32 formMaxWidth = 9000;
    qint32 spHleft = 165;
    qint32 spHrightLabel = 165;
    qint32 spHicon_Label = 240;
    qint32 spHbuttons = 105;
    qint32 spHleftButtons = 165;
    qint32 spVup = 240;
    qint32 spVmiddle = 255;
    qint32 spVdown = 165;
    qint32 ButtonsWidth = 1200;
    qint32 ButtonsHeight = 345;
    qint32 spHleftCheck = 90;
    qint32 spVdownCheck = 90;
    qint32 CheckWidth = 1605;
    qint32 CheckHeight = 300;
    qint32 cmdMoreWidth = 1195;
    qint32 cmdMoreHeight = 345;
    qint32 spHrightMore = 90;
    qint32 spVdownMore = 90;
    qint32 textMoreHeight = 2175;
    qint32 cmdSendWidth = 1195;
    qint32 cmdSendHeight = 345;
};

// What the dialog measured before laying out.
struct Measured {
    qint32 titleWidth = 0;           // the title in the prompt's label
    QSize prompt;                    // the prompt's label, its lines broken already
    bool hasIcon = false;            // an icon is shown
    QSize icon;                      // its size
    std::array<bool, 4> inUse{};     // which of the three result buttons and help are in the row
    bool hasDetails = false;         // a details pane
    bool hasCheck = false;           // the "do not show again" box
    qint32 checkWidthBefore = 1605;  // the check box's width as the window has it now
    qint32 detailWidthBefore = 1275; // the details button's width as the window has it now
    QSize frame{0, 0};               // outer size minus client size
};

// Where everything goes. Rectangles are left, top, width, height; an element the call does
// not show keeps an empty rectangle.
struct Placement {
    QSize outer;  // the window with its frame
    QSize client; // the area inside
    QRect prompt;
    QRect icon;
    std::array<QRect, 4> buttons{};
    QRect detailButton;
    QRect detailBox;
    QRect copyButton;
    QRect check;
};

// Width of a piece of text in twips (whole pixels times twips per pixel on a screen).
using Measure = std::function<qint32(QStringView)>;

// The prompt as the label shows it: unchanged when its widest line fits in `maxWidth`, else
// broken before each word that would make the line being built wider, every broken line
// ending with a space. A line never breaks before its first word, so a word wider than the
// maximum stands alone on its line; leading spaces go at the first break. Each word is
// measured once.
QString breakPrompt(const QString &prompt, qint32 maxWidth, const Measure &measure);

// Lays out the dialog for one call.
Placement layout(const Look &look, const Measured &measured);

// The distance the window grows by when its details pane opens.
qint32 detailsDelta(qint32 detailBoxHeight, qint32 copyButtonHeight);

} // namespace msgboxlayout
