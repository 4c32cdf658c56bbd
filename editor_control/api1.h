#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <array>
#include <cstdint>

#include "core/variants.h"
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

// The chosen printer's settings as the last print dialog left them.
struct DevModeRecord {
    QString DeviceName;
    std::int16_t Copies = 0;
    std::int16_t Orientation = 0;
    std::int16_t PaperSize = 0;
    std::int16_t PrintQuality = 0;
    bool Collate = false;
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

    // Members in the order of the class's interface.

    // Forwards file-dialog notifications to `HookTarget`; nothing can set it, so it calls
    // nothing and gives empty.
    QVariant DialogHook(std::int32_t hDlg, std::int32_t msg, std::int32_t wParam,
                        std::int32_t lParam);

    // A popup menu from one text: top items split at "|", an item's sub-items after its caption
    // split at ";". Top item i (from 0) is command i + 1, sub-item j (from 1) of top item i is
    // (i + 1) * 10 + j; an item with sub-items is no command. Shown at (x, y), screen pixels;
    // the chosen command, 0 when none.
    std::int32_t MontrerMenu(const QString &menu, std::int32_t x, std::int32_t y);

    // The open dialog: title `DialogTitle` (or "vosk open"), filter `FILTER` (or
    // "All (*.*)| *.*"), both kept once defaulted, starting in `Path`. On OK `FileName` and the
    // field take the path (with `MultiSelect` every path, separated by NUL), `FileTitle` its
    // name, `FilterIndex` the filter shown and `Filter` its entry (description NUL pattern);
    // `Flags` and `ReadOnly` come back as they went in. A cancel empties the texts and gives
    // `FilterIndex` -1 and `Flags` 0.
    bool VBGetOpenFileName(QString &FileName, QString &FileTitle, bool FileMustExist,
                           bool MultiSelect, bool &ReadOnly, bool HideReadOnly, QString &Filter,
                           std::int32_t &FilterIndex, const QString &DefaultExt, std::int32_t Owner,
                           std::int32_t &Flags);

    // The text up to its first NUL.
    QString StrZToStr(const QString &text) const;

    // The save dialog: title `DialogTitle` (or "vosk Save File"), filter `FILTER` (or
    // "All (*.vos*)| *.vos*"), starting in `InitDir`. A name chosen without an extension gets
    // `DefaultExt`, else the chosen filter's one extension free of wildcards, before the
    // question about replacing a file; nothing is added afterwards. A cancel gives
    // `FilterIndex` 0.
    bool VBGetSaveFileName(QString &FileName, QString &FileTitle, bool OverWritePrompt,
                           QString &Filter, std::int32_t &FilterIndex, const QString &InitDir,
                           const QString &DefaultExt, std::int32_t Owner, std::int32_t &Flags);

    // Entry `index` (from 1) of a NUL-separated filter as description, NUL, pattern; empty when
    // there is none.
    QString FilterLookup(const QString &filter, std::int32_t index) const;

    // The name part of a path; empty for a path that names no file.
    QString VBGetFileTitle(const QString &path) const;

    // The colour dialog starting from `Color`, with the custom colours of this instance. On OK
    // `Color` and `COULEUR` take the colour; a cancel gives -1.
    bool VBChooseColor(std::int32_t &Color, bool AnyColor, bool FullOpen, bool PreventFullOpen,
                       std::int32_t Owner);
    std::int32_t COULEUR() const { return m_couleur; }

    // Custom colour 0 to 15 (-1 for another index); setting another index does nothing. The
    // first use fills the table with the system colours 0 to 15.
    std::int32_t CustomColor(std::int16_t index);
    void setCustomColor(std::int16_t index, std::int32_t color);

    // The print dialog over the printers, offering the range (0 all, 1 the pages `FromPage` to
    // `ToPage`, 2 the selection), collation and printing to a file. On OK the arguments take
    // the choice, `hDC` is the chosen printer's, `LastDevMode` records its settings, and
    // `printer` (when given) takes copies, orientation, paper and quality by member name, a
    // refused one skipped. A cancel changes no argument.
    bool VBPrintDlg(std::int32_t &hDC, std::int32_t &PrintRange, bool DisablePageNumbers,
                    std::int32_t &FromPage, std::int32_t &ToPage, bool DisableSelection,
                    std::int16_t &Copies, bool ShowPrintToFile, bool DisablePrintToFile,
                    bool &PrintToFile, bool &Collate, bool PreventWarning, std::int32_t Owner,
                    QObject *printer);

    // The page-setup dialog owned by `ownerHwnd`; on OK the arguments take the choice and the
    // printer (when given) its copies, orientation, paper and quality. Error 6 before the
    // dialog for a margin too large for its unit.
    bool VBPageSetupDlg(std::int32_t ownerHwnd, PageSetupArgs &args, ctl::Printer *printer);

    // The bytes read as Windows-1252 text.
    QString BytesToStr(const ctl::SafeArray &bytes) const;

    // True unless `value` is an array with an element at its lower bound.
    bool IsArrayEmpty(const QVariant &value) const;

    // The settings of the dialogs.
    QString FileName() const { return m_fileName; }
    void setFileName(const QString &v) { m_fileName = v; }
    QString FILTER() const { return m_filter; }
    void setFILTER(const QString &v) { m_filter = v; }
    QString DialogTitle() const { return m_dialogTitle; }
    void setDialogTitle(const QString &v) { m_dialogTitle = v; }

    // A message box naming the deliverable and its version.
    QVariant About();
    QString Folder() const { return m_folder; }
    QString Path() const { return m_path; }
    void setPath(const QString &v) { m_path = v; }

    // The folder dialog; `Folder` takes the folder chosen, or empty on a cancel.
    void GetFolDER(std::int32_t Owner);

    // Writes paper code (when above 0), length and width (tenths of a millimetre, unless -1),
    // orientation (when 1 or 2) and paper source (when 1 to 4) into the current printer's
    // stored settings; the earlier paper code and source come back in the last two. False
    // without a current printer, or when the store cannot be read or written (after saying so).
    bool ChangePrinterSettings(std::int16_t paperSize, std::int16_t paperWidth,
                               std::int16_t paperLength, std::int16_t orientation,
                               std::int16_t paperSource, std::int32_t &oldPaperSize,
                               std::int32_t &oldPaperSource);

    // The print-setup dialog (empty `fileName`) or the print dialog on the current printer;
    // on OK the chosen printer becomes current, takes the settings, and the record its
    // orientation and paper. A setting the printer refuses is shown and ends the call.
    void ShowPrinter(std::int32_t &ownerHwnd, docParam &doc, QString &fileName);

    // Font dialog from a record; on OK the record takes the choice. Gives a copy of the record.
    // Error 6 for a size above 3276 points, before any dialog.
    TFontInfo ShowFontEx(TFontInfo &font, std::int32_t ownerHwnd);

    // The background colour of the selection of the rich-edit window `hwnd`.
    std::int32_t GetFontBackColorEX(std::int32_t hwnd);

    // Colour dialog owned by the rich-edit window `hwnd`, then the background of its
    // selection; a cancel changes nothing.
    void SetFontBackColorEx(std::int32_t hwnd);

    // Colour dialog: the colour chosen, or empty on a cancel.
    QVariant ShowColor(std::int32_t ownerHwnd);

    // Sets the background colour of the selection of `hwnd`; -1 is the automatic background, a
    // system colour its current RGB value.
    void FontBackColorEX(std::int32_t hwnd, std::uint32_t color);

    // Millimetres at 57 twips each: twips / 57 rounded; millimetres x 57 (error 6 outside 32
    // bits).
    std::int32_t t2m(std::int32_t twips) const;
    std::int32_t m2t(std::int32_t mm) const;

    // The page-setup dialog on a document's record: margins in whole millimetres, the record's
    // paper. On OK the record, the current printer and its stored settings take the choice; a
    // cancel changes none of them. Error 13 for a margin that is no number.
    void ShowPageSetup(std::int32_t ownerHwnd, docParam &doc);

    // Font dialog on the box's selection; a cancel changes nothing.
    void ShowFont(ctl::RichTextBox *box);

    // Keeps the window `hwnd` stands for above the others (only True, or -1, does) or releases
    // it; non-zero when there is such a window.
    std::int32_t OnTopwin(std::int32_t hwnd, const QVariant &topmost);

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
    // is missing, 75 when it cannot be read, 7 when it is larger than a settings file can be).
    void INIReadStyCollect(QString &file, ctl::Collection *&list);

    // A twips value rounded to the horizontal or vertical grid: towards zero unless the
    // remainder reaches three quarters of a step. Without `allowNegative` a negative value
    // gives 0.
    float ArrondXmm(float value, bool allowNegative) const;
    float ArrondYmm(float value, bool allowNegative) const;

    // Ends the run time's child whose title contains `caption` (case ignored). False, and the
    // message unchanged, when no child matches; an empty or blank caption matches none.
    bool ZKill(const QString &caption, QString &message);

    // The earlier form: spans out to the neighbouring line breaks, focus unchanged.
    void oldSelectParagraph(ctl::RichTextBox *box);

    // Selects the paragraph holding the selection start (or `start` when 0 or more) and gives
    // the box the focus.
    void SelectParagraph(ctl::RichTextBox *box, std::int32_t start = -1);

    std::int16_t GridX = 0;
    std::int16_t GridY = 0;
    // Status of the last dialog, reset before each.
    std::int32_t APIReturn = 0;
    std::int32_t ExtendedError = 0;
    // Receiver of dialog notifications; released after each dialog.
    QPointer<QObject> HookTarget;
    DevModeRecord LastDevMode;

private:
    // The dialog on the record; true when confirmed.
    bool chooseFont(TFontInfo &font, std::int32_t ownerHwnd);

    // Private procedures, in the order of the class.
    // Fills the custom colours with the system colours 0 to 15, once.
    void InitCustomColors();
    // Copies out what the last print dialog recorded.
    void GetDevModeCopy(DevModeRecord &out) const { out = LastDevMode; }
    // Raises `number` (1000 or less) with the host program's name and ".VBError" as source,
    // else DlgErrCode(number) with ".CommonDialog".
    [[noreturn]] void RaiseDlgError(std::int32_t number) const;
    // An empty array becomes the text's Windows-1252 bytes; another gets them from its lower
    // bound, NUL-padded to its length and never past its end.
    void StrToBytes(ctl::SafeArray &bytes, const QString &text) const;
    // The number in the common dialogs' facility.
    static std::int32_t DlgErrCode(std::int32_t number);
    // An OLE colour as RGB, or -1 (as unsigned) when it names none.
    static std::uint32_t TranslateColor(std::uint32_t color, std::int32_t palette);
    // The run time's first child whose title contains the caption (case ignored); 0 for none.
    static qint64 ChercherFenTitre(const QString &caption);
    // Ends that child (terminate, then kill after a short wait); false for none or one that
    // no longer runs.
    static bool TuerProcessus(qint64 window, qint64 process, QString &message);
    // The system's text for an errno.
    static QString TexteErreurSys(std::int32_t code);

    QString m_fileName;
    QString m_filter;
    QString m_dialogTitle;
    QString m_path;
    QString m_folder;
    std::array<std::int32_t, 16> m_customColors{};
    bool m_customColorsReady = false;
    std::int32_t m_couleur = 0;

    friend struct Api1Access; // the tests' view of the private helpers
    friend class Api1Script;  // the test library that publishes the class to scripts
};
