#pragma once

#include <QVariant>
#include <cstdint>

#include "tfontinfo.h"

namespace ctl {
class Collection;
class RichTextBox;
} // namespace ctl

// The editor's formatting services: font and colour dialogs on a selection, the rounding of
// twips to a grid of 4 screen pixels, millimetre conversions and the selection of the current
// paragraph. Each client (the editor, the preview, the paragraph and style dialogs) creates
// its own on first use.
class Api1 {
public:
    // Fixes the grid steps from the screen of this moment.
    Api1();

    // Font dialog on the box's selection; a cancel changes nothing.
    void ShowFont(ctl::RichTextBox *box);
    // Font dialog from a record; on OK the record takes the choice. Gives a copy of the record.
    // Error 6 for a size above 3276 points, before any dialog.
    TFontInfo ShowFontEx(TFontInfo &font, std::int32_t ownerHwnd);

    // The background colour of the selection of the rich-edit window `hwnd`.
    std::int32_t GetFontBackColorEX(std::int32_t hwnd);
    // Sets it; -1 is the automatic background, a system colour its current RGB value.
    void FontBackColorEX(std::int32_t hwnd, std::uint32_t color);
    // Colour dialog owned by that window, then the background of its selection; a cancel
    // changes nothing.
    void SetFontBackColorEx(std::int32_t hwnd);
    // Colour dialog: the colour chosen, or empty on a cancel.
    QVariant ShowColor(std::int32_t ownerHwnd);

    // Millimetres at 57 twips each: twips / 57 rounded; millimetres x 57 (error 6 outside 32
    // bits).
    std::int32_t t2m(std::int32_t twips) const;
    std::int32_t m2t(std::int32_t mm) const;
    // A twips value rounded to the horizontal or vertical grid: towards zero unless the
    // remainder reaches three quarters of a step. Without `allowNegative` a negative value
    // gives 0.
    float ArrondXmm(float value, bool allowNegative) const;
    float ArrondYmm(float value, bool allowNegative) const;

    // Selects the paragraph holding the selection start (or `start` when 0 or more) and gives
    // the box the focus.
    void SelectParagraph(ctl::RichTextBox *box, std::int32_t start = -1);
    // The earlier form: spans out to the neighbouring line breaks, focus unchanged.
    void oldSelectParagraph(ctl::RichTextBox *box);

    // INI files. An empty `file` is chosen by the section (the style file for one beginning
    // "sty" in any case, else the application INI file) and the choice is written back into it.
    // A value is read cut to 254 characters; an empty one gives `Default`. The writes are one
    // replacement of the file each; false (and the reason in `error`) when it was refused.
    QString INIRead(QString &section, QString &key, QString &Default, QString &file);
    bool INIWriteItem(QString &section, QString &key, QString &value, QString &file,
                      QString *error = nullptr);
    bool INIDeleteItem(QString &section, QString &key, QString &file, QString *error = nullptr);
    bool INIDeleteSection(QString &section, QString &file, QString *error = nullptr);
    // Replaces `list` by a new list of the user style names of a style file (error 53 when it
    // is missing, 75 when it cannot be read).
    void INIReadStyCollect(QString &file, ctl::Collection *&list);

    std::int16_t GridX = 0;
    std::int16_t GridY = 0;

private:
    // The dialog on the record; true when confirmed.
    bool chooseFont(TFontInfo &font, std::int32_t ownerHwnd);
    // An OLE colour as RGB, or -1 (as unsigned) when it names none.
    static std::uint32_t TranslateColor(std::uint32_t color, std::int32_t palette);
};
