#pragma once

#include <cstdint>
#include <string_view>

namespace ctl {

// The control words the RTF reader acts on, each with what it does. Words not in the table are
// ignored, as RTF asks of a reader that does not know them.
struct RtfKeyword {
    enum class Action : std::uint8_t {
        Destination,     // arg: Destination
        CharToggle,      // arg: CharField; a parameter of 0 turns it off
        CharNumber,      // arg: CharField, the parameter is the value
        UnderlineNone,   // \ulnone
        VerticalAlign,   // arg: 0 none, 1 superscript, 2 subscript
        Plain,           // \plain
        ParagraphReset,  // \pard
        ParaNumber,      // arg: ParaField
        Alignment,       // arg: 0 left, 1 centre, 2 right, 3 justified
        TabKind,         // arg: TabStop::Kind of the next tab position
        TabLeader,       // arg: TabStop::Leader of the next tab position
        TabPosition,     // \tx
        BarTab,          // \tb
        PageBreakBefore, // \pagebb
        Character,       // arg: the Unicode character to insert
        ParagraphMark,   // \par, \sect
        LineBreak,       // \line, \lbr
        PageBreak,       // \page
        CellEnd,         // \cell, \nestcell, \nestrow
        RowEnd,          // \row
        Unicode,         // \u
        UnicodeSkip,     // \uc
        Binary,          // \bin
        CodePage,        // \ansicpg
        CharsetName,     // arg: the code page of \ansi, \mac, \pc, \pca
        DefaultFont,     // \deff
        DefaultTab,      // \deftab
        FontCharset,     // \fcharset
        ColorComponent,  // arg: 0 red, 1 green, 2 blue
        NumberBullet,    // \pnlvlblt
        NumberBody,      // \pnlvlbody, \pnlvlN
        NumberContinue,  // \pnlvlcont
        NumberStyle,     // arg: ListStyle
        NumberStart,     // \pnstart
        ListOverride,    // \ls (in the text: the paragraph's list; in the override table: its id)
        ListLevel,       // \ilvl
        ListId,          // \listid
        LevelFormat,     // \levelnfc, \levelnfcn
        LevelStart,      // \levelstartat
        OverrideStartAt, // \listoverridestartat
        PictureKind,     // arg: PictureKind
        PictureSize,     // arg: PictureField
    };

    enum Destination : int {
        Text,        // the document text (the state of the body, never a table entry)
        Skip,        // holds nothing of the document text
        Transparent, // its content is read as if the group were not there
        FontTable,
        ColorTable,
        ListTable,
        List,
        ListLevelDef,
        ListOverrideTable,
        ListOverrideDef,
        OverrideLevel, // \lfolevel
        Picture,
        Numbering,    // \pn
        NumberBefore, // \pntxtb
        NumberAfter,  // \pntxta
    };

    enum CharField : int {
        Font,
        FontSize,
        Foreground,
        Background,
        Up,
        Down,
        Bold,
        Italic,
        Underline,
        Strike,
        Hidden
    };

    enum ParaField : int {
        LeftIndent,
        RightIndent,
        FirstIndent,
        SpaceBefore,
        SpaceAfter,
        LineSpacing,
        LineMultiple
    };

    enum ListStyle : int { Decimal, UpperRoman, LowerRoman, UpperLetter, LowerLetter };

    enum PictureKind : int { Png, Jpeg, OtherPicture };

    enum PictureField : int { GoalWidth, GoalHeight, ScaleX, ScaleY };

    std::string_view name;
    Action action;
    int arg = 0;
};

// The table entry of a control word, or nullptr when the reader ignores the word.
const RtfKeyword *findRtfKeyword(std::string_view name);

} // namespace ctl
