// The service class's common dialogs (open, save, colour, folder, about) and its small text and
// array conversions.
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include "api1.h"
#include "automation/dispatch.h"
#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/cp1252.h"
#include "forms/colordialog.h"
#include "forms/filedialogs.h"
#include "forms/messagebox.h"
#include "forms/printdialog.h"
#include "forms/windowhandles.h"
#include "printing/printer.h"
#include "printing/printers.h"

namespace {

// NUL separator used between filter fields, between several selected paths, and as the terminator
// StrZToStr cuts at.
const QChar kNul(u'\0');

// The filter with every "|" and ":" turned into NUL, and two NULs after it, as the dialog's
// record held it.
QString nulForm(const QString &filter)
{
    // Example: "All (*.*)| *.*" becomes "All (*.*)", NUL, " *.*", NUL, NUL. FilterLookup splits
    // this form on NUL, so both separators must map to the same character.
    QString out = filter;
    out.replace(u'|', kNul).replace(u':', kNul);
    return out + kNul + kNul;
}

// The filter's description and pattern pairs as the run time's dialogs take them; a trailing
// description without patterns is dropped.
QList<ctl::FileFilter> fileFilters(const QString &filter)
{
    // Both ":" and "|" separate fields, so "Text:*.txt|All|*.*" gives the pairs {"Text", "*.txt"}
    // and {"All", "*.*"}. Only the pattern is trimmed, and with an odd count of parts the loop
    // stops before the lone last one.
    const QStringList parts = QString(filter).replace(u':', u'|').split(u'|');
    QList<ctl::FileFilter> out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out.append({parts[i], parts[i + 1].trimmed()});
    return out;
}

// The request both file dialogs start from. An empty title or filter of the class takes the
// dialog's own default, which the class then keeps.
ctl::FileDialogRequest fileRequest(QString &title, const QString &defaultTitle, QString &filter,
                                   const QString &defaultFilter, const QString &folder,
                                   const QString &fileName, std::int32_t filterIndex)
{
    // title and filter are the member strings passed by reference, so a default written here
    // sticks for later dialogs and for the Filter value reported back.
    if (title.isEmpty())
        title = defaultTitle;
    if (filter.isEmpty())
        filter = defaultFilter;
    ctl::FileDialogRequest request;
    request.title = title;
    request.folder = folder;
    request.fileName = fileName;
    request.filters = fileFilters(filter);
    // A FilterIndex of 0 or below selects the first filter; for example, 0 becomes 1.
    request.filterIndex = std::max(1, filterIndex);
    return request;
}

} // namespace

// Takes the hook arguments, ignores them and always returns an empty value.
QVariant Api1::DialogHook(std::int32_t hDlg, std::int32_t msg, std::int32_t wParam,
                          std::int32_t lParam)
{
    (void)hDlg;
    (void)msg;
    (void)wParam;
    (void)lParam;
    return {};
}

bool Api1::VBGetOpenFileName(QString &FileName, QString &FileTitle, bool FileMustExist,
                             bool MultiSelect, bool &ReadOnly, bool HideReadOnly, QString &Filter,
                             std::int32_t &FilterIndex, const QString &DefaultExt,
                             std::int32_t Owner, std::int32_t &Flags)
{
    // No read-only box: ReadOnly and the flags come back as they went in.
    (void)ReadOnly;
    (void)HideReadOnly;
    (void)DefaultExt;
    // Cleared first so that a cancelled dialog reports 0 in both.
    APIReturn = 0;
    ExtendedError = 0;
    ctl::FileDialogRequest request =
        fileRequest(m_dialogTitle, QStringLiteral("vosk open"), m_filter,
                    QStringLiteral("All (*.*)| *.*"), m_path, StrZToStr(FileName), FilterIndex);
    // Filter reports the filter actually used, including a default just stored in m_filter.
    Filter = m_filter;
    request.mustExist = FileMustExist;
    QWidget *owner = ctl::widgetFromHandle(Owner);
    const auto choice =
        MultiSelect ? ctl::chooseOpenFiles(request, owner) : ctl::chooseOpenFile(request, owner);
    // The hook target is dropped once the dialog has closed, whichever way it closed.
    HookTarget = nullptr;
    // On cancel every text output is emptied, Flags is 0 and FilterIndex is -1; ReadOnly is left
    // as it was.
    if (!choice) {
        FileName.clear();
        FileTitle.clear();
        Filter.clear();
        Flags = 0;
        FilterIndex = -1;
        return false;
    }
    APIReturn = 1;
    // Several selected files are joined by NUL, e.g. "/a/x.txt" and "/a/y.txt" give "/a/x.txt",
    // NUL, "/a/y.txt". The title is taken from the first path only.
    m_fileName = choice->paths.join(kNul);
    FileName = m_fileName;
    FileTitle = VBGetFileTitle(choice->paths.first());
    FilterIndex = choice->filterIndex;
    // Filter becomes the chosen description and pattern, rebuilt from the NUL form of m_filter.
    Filter = FilterLookup(nulForm(m_filter), FilterIndex);
    return true;
}

QString Api1::StrZToStr(const QString &text) const
{
    // Keeps the text up to the first NUL: "abc", NUL, "def" gives "abc". Text without a NUL comes
    // back whole.
    const qsizetype nul = text.indexOf(kNul);
    return nul < 0 ? text : text.left(nul);
}

bool Api1::VBGetSaveFileName(QString &FileName, QString &FileTitle, bool OverWritePrompt,
                             QString &Filter, std::int32_t &FilterIndex, const QString &InitDir,
                             const QString &DefaultExt, std::int32_t Owner, std::int32_t &Flags)
{
    APIReturn = 0;
    ExtendedError = 0;
    ctl::FileDialogRequest request = fileRequest(m_dialogTitle, QStringLiteral("vosk Save File"),
                                                 m_filter, QStringLiteral("All (*.vos*)| *.vos*"),
                                                 InitDir, StrZToStr(FileName), FilterIndex);
    Filter = m_filter;
    // DefaultExt is handed to the dialog as the suffix it adds to a bare name.
    request.defaultSuffix = DefaultExt;
    request.overwritePrompt = OverWritePrompt;
    const auto choice = ctl::chooseSaveFile(request, ctl::widgetFromHandle(Owner));
    HookTarget = nullptr;
    if (!choice) {
        FileName.clear();
        FileTitle.clear();
        Filter.clear();
        Flags = 0;
        // Unlike the open dialog, a cancelled save reports FilterIndex 0.
        FilterIndex = 0;
        return false;
    }
    // The dialog has given the name its extension before asking about replacing the file, so
    // nothing is added to the confirmed name.
    APIReturn = 1;
    m_fileName = choice->paths.first();
    FileName = m_fileName;
    FileTitle = VBGetFileTitle(m_fileName);
    FilterIndex = choice->filterIndex;
    Filter = FilterLookup(nulForm(m_filter), FilterIndex);
    return true;
}

QString Api1::FilterLookup(const QString &filter, std::int32_t index) const
{
    const QStringList parts = filter.split(kNul);
    // Index n names the pair at parts 2n-2 and 2n-1. For "A", NUL, "*.a", NUL, "B", NUL, "*.b",
    // NUL, NUL, index 2 gives "B", NUL, "*.b". Index 3 lands on an empty part and gives "", as
    // does any index below 1 or past the end.
    const qsizetype description = 2 * qsizetype(index) - 2;
    if (index < 1 || description + 1 >= parts.size() || parts[description].isEmpty())
        return {};
    return parts[description] + kNul + parts[description + 1];
}

QString Api1::VBGetFileTitle(const QString &path) const
{
    const QString p = StrZToStr(path);
    // A path ending in "/" or holding a wildcard names no single file and gets an empty title.
    // Otherwise the last component is kept, e.g. "/docs/a.txt" gives "a.txt".
    if (p.isEmpty() || p.endsWith(u'/') || p.contains(u'*') || p.contains(u'?'))
        return {};
    return QFileInfo(p).fileName();
}

bool Api1::VBChooseColor(std::int32_t &Color, bool AnyColor, bool FullOpen, bool PreventFullOpen,
                         std::int32_t Owner)
{
    // The run time's dialog always offers every colour, fully open.
    (void)AnyColor;
    (void)FullOpen;
    (void)PreventFullOpen;
    // The slots must be filled before they are copied into the dialog's table.
    InitCustomColors();
    ctl::CustomColors custom;
    for (std::size_t i = 0; i < custom.size(); ++i)
        custom[i] = std::uint32_t(m_customColors[i]);
    std::optional<std::uint32_t> initial;
    // Only 0 to 0xFFFFFF preselects a colour. Negative values, such as the -1 that a cancel
    // leaves, open the dialog without one.
    if (Color >= 0 && Color <= 0xFFFFFF)
        initial = std::uint32_t(Color);
    const auto chosen = ctl::chooseColor(custom, initial, ctl::widgetFromHandle(Owner));
    // Copied back even on cancel, so custom colours edited in the dialog persist.
    for (std::size_t i = 0; i < custom.size(); ++i)
        m_customColors[i] = std::int32_t(custom[i]);
    HookTarget = nullptr;
    APIReturn = chosen ? 1 : 0;
    if (!chosen) {
        Color = -1;
        return false;
    }
    Color = std::int32_t(*chosen);
    // m_couleur keeps the last confirmed colour.
    m_couleur = Color;
    return true;
}

std::int32_t Api1::CustomColor(std::int16_t index)
{
    InitCustomColors();
    // Slots run from 0 to 15; any other index reads as -1.
    if (index < 0 || index > 15)
        return -1;
    return m_customColors[std::size_t(index)];
}

void Api1::setCustomColor(std::int16_t index, std::int32_t color)
{
    InitCustomColors();
    // Out-of-range indexes are ignored. The InitCustomColors call above ensures that a later first
    // initialisation cannot overwrite the value set here.
    if (index >= 0 && index <= 15)
        m_customColors[std::size_t(index)] = color;
}

void Api1::InitCustomColors()
{
    // The table is filled only once, so colours set through setCustomColor or the dialog survive
    // later calls.
    if (m_customColorsReady)
        return;
    // The run time's system colours 0 to 15, as RGB.
    for (std::uint32_t i = 0; i < 16; ++i)
        m_customColors[i] = std::int32_t(ctl::oleFromColor(ctl::colorFromOle(0x80000000u + i)));
    m_customColorsReady = true;
}

bool Api1::VBPrintDlg(std::int32_t &hDC, std::int32_t &PrintRange, bool DisablePageNumbers,
                      std::int32_t &FromPage, std::int32_t &ToPage, bool DisableSelection,
                      std::int16_t &Copies, bool ShowPrintToFile, bool DisablePrintToFile,
                      bool &PrintToFile, bool &Collate, bool PreventWarning, std::int32_t Owner,
                      QObject *printer)
{
    // The print-to-file box always shows and can always be ticked; no warning is ever given.
    (void)ShowPrintToFile;
    (void)DisablePrintToFile;
    (void)PreventWarning;
    APIReturn = 0;
    ExtendedError = 0;
    ctl::PrintJobChoice job;
    // 1 selects a page range, 2 the selection, and any other value all pages.
    job.range = PrintRange == 1   ? ctl::PrintJobChoice::PageRange
                : PrintRange == 2 ? ctl::PrintJobChoice::Selection
                                  : ctl::PrintJobChoice::AllPages;
    job.fromPage = FromPage;
    job.toPage = ToPage;
    job.collate = Collate;
    job.printToFile = PrintToFile;
    job.disablePageNumbers = DisablePageNumbers;
    job.disableSelection = DisableSelection;
    ctl::PrintChoice choice;
    // With no current printer, the dialog starts from a default PrintChoice.
    if (ctl::Printer *current = ctl::Printers::current())
        choice = ctl::printChoiceOf(*current);
    const bool confirmed = ctl::choosePrintJob(choice, job, ctl::widgetFromHandle(Owner));
    HookTarget = nullptr;
    // A cancel returns false with every by-reference argument unchanged and APIReturn still 0.
    if (!confirmed)
        return false;
    APIReturn = 1;
    // The chosen device is matched by name, ignoring case. The last match wins; with no match the
    // current printer stands. hDC is 0 when there is no printer at all.
    ctl::Printer *chosen = ctl::Printers::current();
    for (int i = 0; i < ctl::Printers::Count(); ++i)
        if (ctl::Printers::Item(i)->DeviceName().compare(choice.deviceName, Qt::CaseInsensitive) ==
            0)
            chosen = ctl::Printers::Item(i);
    hDC = chosen ? chosen->hDC() : 0;
    PrintRange = job.range;
    FromPage = job.fromPage;
    ToPage = job.toPage;
    PrintToFile = job.printToFile;
    const auto value = [&](ctl::PrinterSetting s) { return ctl::settingOf(choice.settings, s); };
    // The confirmed settings are kept in LastDevMode, and Copies and Collate are reported from it.
    LastDevMode = {choice.deviceName,
                   value(ctl::PrinterSetting::Copies),
                   value(ctl::PrinterSetting::Orientation),
                   value(ctl::PrinterSetting::PaperSize),
                   value(ctl::PrinterSetting::PrintQuality),
                   job.collate};
    Copies = LastDevMode.Copies;
    Collate = LastDevMode.Collate;
    // When a printer object is given, each setting is set on it as a named property. Each set has
    // its own try, so a property the object rejects does not stop the rest.
    if (printer) {
        DevModeRecord dm;
        GetDevModeCopy(dm);
        const std::pair<const char *, std::int16_t> settings[] = {
            {"Copies", dm.Copies},
            {"Orientation", dm.Orientation},
            {"PaperSize", dm.PaperSize},
            {"PrintQuality", dm.PrintQuality}};
        for (const auto &[name, v] : settings) {
            try {
                ctl::Dispatch::let(printer, QLatin1String(name), QVariant::fromValue<short>(v));
            } catch (const std::exception &) {
            }
        }
    }
    return true;
}

QString Api1::BytesToStr(const ctl::SafeArray &bytes) const
{
    QByteArray raw;
    // Each element is converted to an integer and only its low byte is kept, e.g. 300 becomes 44,
    // before the bytes are decoded as code page 1252.
    for (const QVariant &v : bytes.values())
        raw.append(char(std::uint8_t(ctl::toInt32(v))));
    return ctl::fromCp1252(raw);
}

void Api1::StrToBytes(ctl::SafeArray &bytes, const QString &text) const
{
    const QByteArray raw = ctl::toCp1252(text);
    // An empty array is replaced by a new one holding one byte per encoded character.
    if (bytes.size() == 0) {
        QVariantList values;
        for (const char c : raw)
            values << QVariant::fromValue<uchar>(uchar(c));
        bytes = ctl::SafeArray::fromList(values);
        return;
    }
    // A text longer than the array fills it and stops at its end.
    const int lower = bytes.lbound();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = i < raw.size() ? uchar(raw[i]) : uchar(0);
        bytes.set({lower + int(i)}, QVariant::fromValue<uchar>(b));
    }
}

bool Api1::IsArrayEmpty(const QVariant &value) const
{
    // SafeArrays, lists and byte arrays are measured. Every other type, including an invalid
    // QVariant, counts as empty.
    if (value.metaType() == QMetaType::fromType<ctl::SafeArray>())
        return value.value<ctl::SafeArray>().size() == 0;
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList)
        return value.toList().isEmpty();
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().isEmpty();
    return true;
}

QVariant Api1::About()
{
    // Shows an information box with the build's version inserted and returns an empty value.
    ctl::MsgBox(QStringLiteral("Velmar %1 : éditeur de texte riche avec règle et aperçu avant "
                               "impression.")
                    .arg(QStringLiteral(CTL_VERSION)),
                ctl::MsgBoxStyle::Information, QStringLiteral("About it"));
    return {};
}

void Api1::GetFolDER(std::int32_t Owner)
{
    // The folder dialog opens with no start folder.
    const auto chosen = ctl::chooseFolder(QStringLiteral("Please choose a folder."), QString(),
                                          ctl::widgetFromHandle(Owner));
    // A cancel leaves no path: the folder is empty.
    m_folder = chosen.value_or(QString());
}

void Api1::RaiseDlgError(std::int32_t number) const
{
    // The error source is the running program's file name plus a suffix, e.g. "editor" gives
    // "editor.VBError".
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Numbers up to 1000 are raised unchanged under the ".VBError" source; the DlgErrCode form is
    // raised under ".CommonDialog".
    if (number <= 1000)
        ctl::raiseError(number, {}, exe + QStringLiteral(".VBError"));
    ctl::raiseError(DlgErrCode(number), {}, exe + QStringLiteral(".CommonDialog"));
}

std::int32_t Api1::DlgErrCode(std::int32_t number)
{
    // Sets the high bits by OR, e.g. 5 gives 0x80040005, which is negative as an int32.
    return std::int32_t(std::uint32_t(number) | 0x80040000u);
}
