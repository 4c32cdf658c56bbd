/*
 * Api1Script exposes an Api1 held in m_api to scripts: dialog calls pass straight through, byte
 * arrays are converted between script variants and SafeArray, and printer queries read the
 * Printers collection. It also starts, checks and ends processes two ways: children through
 * ChildProcesses, known by id, and detached outside processes, known by system pid.
 * ctl_library_entry publishes the class so the class library can create it by name.
 */
#include "api1script.h"

#include <QProcess>
#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>

#include "automation/classlibrary.h"
#include "core/variants.h"
#include "printing/printer.h"
#include "printing/printers.h"
#include "system/childprocesses.h"

namespace {

// A variant already holding a SafeArray is returned as it is, a list is converted, and anything
// else gives an empty array.
ctl::SafeArray arrayOf(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<ctl::SafeArray>())
        return v.value<ctl::SafeArray>();
    if (v.typeId() == QMetaType::QVariantList)
        return ctl::SafeArray::fromList(v.toList());
    return {};
}

} // namespace

Api1Script::Api1Script(QObject *parent) : QObject(parent) {}

QVariant Api1Script::DialogHook(qint32 hDlg, qint32 msg, qint32 wParam, qint32 lParam)
{
    return m_api.DialogHook(hDlg, msg, wParam, lParam);
}

bool Api1Script::VBGetOpenFileName(QString &FileName, QString &FileTitle, bool FileMustExist,
                                   bool MultiSelect, bool &ReadOnly, bool HideReadOnly,
                                   QString &Filter, qint32 &FilterIndex, const QString &DefaultExt,
                                   qint32 Owner, qint32 &Flags)
{
    return m_api.VBGetOpenFileName(FileName, FileTitle, FileMustExist, MultiSelect, ReadOnly,
                                   HideReadOnly, Filter, FilterIndex, DefaultExt, Owner, Flags);
}

bool Api1Script::VBGetSaveFileName(QString &FileName, QString &FileTitle, bool OverWritePrompt,
                                   QString &Filter, qint32 &FilterIndex, const QString &InitDir,
                                   const QString &DefaultExt, qint32 Owner, qint32 &Flags)
{
    return m_api.VBGetSaveFileName(FileName, FileTitle, OverWritePrompt, Filter, FilterIndex,
                                   InitDir, DefaultExt, Owner, Flags);
}

bool Api1Script::VBChooseColor(qint32 &Color, bool AnyColor, bool FullOpen, bool PreventFullOpen,
                               qint32 Owner)
{
    return m_api.VBChooseColor(Color, AnyColor, FullOpen, PreventFullOpen, Owner);
}

bool Api1Script::VBPrintDlg(qint32 &hDC, qint32 &PrintRange, bool DisablePageNumbers,
                            qint32 &FromPage, qint32 &ToPage, bool DisableSelection, short &Copies,
                            bool ShowPrintToFile, bool DisablePrintToFile, bool &PrintToFile,
                            bool &Collate, bool PreventWarning, qint32 Owner, QObject *printer)
{
    return m_api.VBPrintDlg(hDC, PrintRange, DisablePageNumbers, FromPage, ToPage, DisableSelection,
                            Copies, ShowPrintToFile, DisablePrintToFile, PrintToFile, Collate,
                            PreventWarning, Owner, printer);
}

QVariantList Api1Script::LastDevMode() const
{
    const DevModeRecord &d = m_api.LastDevMode;
    // The fields come in a fixed order: device name, copies, orientation, paper size, print
    // quality, collate.
    return {d.DeviceName, d.Copies, d.Orientation, d.PaperSize, d.PrintQuality, d.Collate};
}

QObject *Api1Script::CurrentPrinter() const
{
    return ctl::Printers::current();
}

QStringList Api1Script::PrinterNames() const
{
    QStringList names;
    for (int i = 0; i < ctl::Printers::Count(); ++i)
        names << ctl::Printers::Item(i)->DeviceName();
    return names;
}

QString Api1Script::BytesToStr(const QVariant &bytes) const
{
    return m_api.BytesToStr(arrayOf(bytes));
}

void Api1Script::StrToBytes(QVariant &bytes, const QString &text) const
{
    ctl::SafeArray array = arrayOf(bytes);
    m_api.StrToBytes(array, text);
    // The script's variant is replaced by a SafeArray variant, even when a list was passed in.
    bytes = QVariant::fromValue(array);
}

double Api1Script::StartChild(const QString &program, const QStringList &arguments,
                              const QString &title)
{
    // The child's id goes out as a double and is turned back into qint64 by ChildRunning and
    // EndChild.
    return double(ctl::ChildProcesses::start(program, arguments, title));
}

bool Api1Script::ChildRunning(double child) const
{
    return ctl::ChildProcesses::isRunning(qint64(child));
}

void Api1Script::EndChild(double child)
{
    ctl::ChildProcesses::end(qint64(child), 500);
}

double Api1Script::StartOutside(const QString &program, const QStringList &arguments)
{
    qint64 pid = 0;
    // Gives the process id, or 0 when the program could not start.
    return QProcess::startDetached(program, arguments, QString(), &pid) ? double(pid) : 0;
}

// Signal 0 sends nothing, so kill succeeds only while the process exists and may be signalled; a
// zero or negative pid is refused first.
bool Api1Script::OutsideRunning(double pid) const
{
    // A detached process is no child of ours: it is gone once the system says so.
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

void Api1Script::EndOutside(double pid)
{
    // Without the guard, pid 0 or -1 would make kill signal a whole process group or every process
    // it may reach.
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
}

extern "C" Q_DECL_EXPORT const ctl::LibraryEntry *ctl_library_entry()
{
    // One class is registered under "VelmarTest.Api1" with its meta-object and a factory; the
    // arrays are static, so the returned pointer stays valid after the call.
    static const ctl::ClassEntry classes[] = {
        {"VelmarTest.Api1", &Api1Script::staticMetaObject, &ctl::createInstance<Api1Script>}};
    static const ctl::LibraryEntry entry{"VelmarTest", 1, classes};
    return &entry;
}
