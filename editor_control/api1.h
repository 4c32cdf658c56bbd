#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <cstdint>

#include "docparam.h"
#include "tfontinfo.h"

namespace ctl {
class Collection;
class Printer;
class RichTextBox;
} // namespace ctl

// The in and out arguments of the page-setup dialog: margins and their minimums in whole
// millimetres (or inches, when `Units` is 0), paper code, orientation and print quality.
struct PageSetupArgs {
    bool DisableMargins = false;
    bool DisableOrientation = false;
    bool DisablePaper = false;
    bool DisablePrinter = false;
    std::int32_t LeftMargin = 0, MinLeftMargin = 0;
    std::int32_t RightMargin = 0, MinRightMargin = 0;
    std::int32_t TopMargin = 0, MinTopMargin = 0;
    std::int32_t BottomMargin = 0, MinBottomMargin = 0;
    // Out; a paper code or orientation above 0 given in is what the dialog offers first.
    std::int32_t PaperSize = 0;
    std::int32_t Orientation = 0;
    std::int32_t PrintQuality = 0; // out
    std::int32_t Units = 1;        // 0 inches, otherwise millimetres
};

// The editor's services: font and colour dialogs on a selection, the rounding of twips to a
// grid of 4 screen pixels, millimetre conversions, the selection of the current paragraph, the
// printer and page-setup dialogs, the printer's stored settings, popup command menus and
// windows kept on top. Each client (the editor, the preview, the paragraph and style dialogs)
// creates its own on first use.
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

    // A popup menu from one text: top items split at "|", an item's sub-items after its caption
    // split at ";". Top item i (from 0) is command i + 1, sub-item j (from 1) of top item i is
    // (i + 1) * 10 + j; an item with sub-items is no command. Shown at (x, y), screen pixels;
    // the chosen command, 0 when none.
    std::int32_t MontrerMenu(const QString &menu, std::int32_t x, std::int32_t y);
    // Keeps the window `hwnd` stands for above the others (only True, or -1, does) or releases
    // it; non-zero when there is such a window.
    std::int32_t OnTopwin(std::int32_t hwnd, const QVariant &topmost);
    // Writes paper code (when above 0), length and width (tenths of a millimetre, unless -1),
    // orientation (when 1 or 2) and paper source (when 1 to 4) into the current printer's
    // stored settings; the earlier paper code and source come back in the last two. False
    // without a current printer, or when the store cannot be read or written (after saying so).
    bool ChangePrinterSettings(std::int16_t paperSize, std::int16_t paperWidth,
                               std::int16_t paperLength, std::int16_t orientation,
                               std::int16_t paperSource, std::int32_t &oldPaperSize,
                               std::int32_t &oldPaperSource);
    // The page-setup dialog owned by `ownerHwnd`; on OK the arguments take the choice and the
    // printer (when given) its copies, orientation, paper and quality. Error 6 before the
    // dialog for a margin too large for its unit.
    bool VBPageSetupDlg(std::int32_t ownerHwnd, PageSetupArgs &args, ctl::Printer *printer);
    // The page-setup dialog on a document's record: margins in whole millimetres, the record's
    // paper. On OK the record, the current printer and its stored settings take the choice; a
    // cancel changes none of them. Error 13 for a margin that is no number.
    void ShowPageSetup(std::int32_t ownerHwnd, docParam &doc);
    // The print-setup dialog (empty `fileName`) or the print dialog on the current printer;
    // on OK the chosen printer becomes current, takes the settings, and the record its
    // orientation and paper. A setting the printer refuses is shown and ends the call.
    void ShowPrinter(std::int32_t &ownerHwnd, docParam &doc, QString &fileName);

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
    // Status of the last dialog, reset before each.
    std::int32_t APIReturn = 0;
    std::int32_t ExtendedError = 0;
    // Receiver of dialog notifications; released after each dialog.
    QPointer<QObject> HookTarget;

private:
    // The dialog on the record; true when confirmed.
    bool chooseFont(TFontInfo &font, std::int32_t ownerHwnd);
    // An OLE colour as RGB, or -1 (as unsigned) when it names none.
    static std::uint32_t TranslateColor(std::uint32_t color, std::int32_t palette);
};
