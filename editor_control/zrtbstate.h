#pragma once

#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <memory>

#include "api1.h"
#include "docparam.h"
#include "filesystem.h"
#include "keydownrules.h"

class PictureBox;
class QWidget;
class TabStd;
class TabUp;
class TabDown;
class ScrollNotifier;
class FirstVisibleLine;
namespace ctl {
class RichTextBox;
}

// The settings behind the control's dialog properties.
struct DialogSettings {
    bool CancelErreur = false;
    bool MultiSelect = false;
    QString DefaultFileName;
    QString DialogTitle;
    QString InitialDir;
    QString FILTER;
    std::int16_t FilterIndex = 0;
    std::int16_t DerFltIndex = 0;
    QString FontName;
    std::int16_t FontSize = 0;
    std::int32_t FontColor = 0;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikeThru = false;
};

// What one editor control holds: its children and the fields its parts share. Lengths are
// twips.
struct zRTBState {
    // Children.
    ctl::RichTextBox *Rtb = nullptr;      // the document box
    ctl::RichTextBox *rtbtmp = nullptr;   // kept in step with the document box, never shown
    ctl::RichTextBox *RTFPivot = nullptr; // reads files as text, never shown
    PictureBox *Ruler = nullptr;          // across the top
    PictureBox *picLines = nullptr;       // the line-number gutter, left of the document box
    TabUp *LeftIndentTab = nullptr;
    TabUp *RightIndentTab = nullptr;
    TabDown *Ln1IndentTab = nullptr;
    std::array<TabStd *, 16> TabTaq{}; // the tab-stop markers
    int shownTabMarkers = 0;           // markers 0 to n - 1 show stops; the rest are parked
    QTimer TimerCmd;                   // runs PendingCommand once the event loop turns
    ScrollNotifier *scrollHook = nullptr;
    FirstVisibleLine *firstVisibleLine = nullptr; // owned by the document box

    // Screen and ruler geometry.
    std::int32_t PixelTwipsX = 0;
    std::int16_t GridX = 0;
    std::int16_t GridY = 0;
    float HalfMarkerWidth = 0;
    float RulerUnit = 0;
    QString PendingCommand;
    std::int32_t RightIndentTwips = 0;
    std::int32_t RulerLeftOffset = 0;
    std::int32_t RulerRightOffset = 0;
    float LastClickX = 0;
    std::int16_t ClickedTabIndex = 0;
    std::int32_t TopTaq = 0;
    std::int32_t TopIdt = 0;
    std::int32_t DeltaTaquets = 0;

    KeyDownRules keys;             // holds the Alt-pending state
    bool IndentChangeBusy = false; // an indent command is writing the paragraph
    std::int32_t IndentOffVal = 0;
    float SelTabOffVal = 0;
    std::int32_t viewMode = 0;
    // What the gutter showed when last drawn: its first and last numbers and its colours.
    std::int32_t lastDrawnFirst = 0;
    std::int32_t lastDrawnLast = 0;
    std::uint32_t lastDrawnFore = 0;
    std::uint32_t lastDrawnBack = 0;

    std::unique_ptr<Api1> api;              // created on first use
    std::unique_ptr<FileSystem> fileSystem; // created on first use
    DialogSettings dialog;
    ::docParam docParam;

    // How often the ruler was drawn: lets the tests see when the pending command runs.
    int rulerDrawCount = 0;
};
