#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "controlrt_export.h"

namespace ctl {

// The programs this process starts for its controls (outside editors and the like). A child is
// named by a handle of this registry, never by its process number, so only children started here
// can be asked about, found or ended. A child outlives whatever object started it, is reaped when
// it ends (on the event loop, or when asked about), and keeps running when the host exits.
class CONTROLRT_EXPORT ChildProcesses {
public:
    using Handle = qint64;

    // Starts `program` (a path, or a name looked up in PATH) with `arguments`, each handed over
    // unchanged: no shell reads them. The child's handle, or 0 when it could not start (`error`
    // says why). The child gets `inherited`, descriptors of this process, under the same
    // numbers, and no other that this process opened to be closed at a program's start.
    // Unattended, the start is recorded (kind "process", the title, the program as prompt and
    // the arguments as buttons) and the program still runs.
    static Handle start(const QString &program, const QStringList &arguments, const QString &title,
                        QString *error = nullptr, const QList<int> &inherited = {});

    static bool isRunning(Handle child);
    // The exit code of a child that has ended (128 plus the signal's number when a signal ended
    // it), or nothing while it runs or for a handle this registry never gave.
    static std::optional<int> exitCode(Handle child);
    // Runs the event loop until the child ends, or `timeoutMs` pass when not negative; true when
    // it has ended.
    static bool waitForExit(Handle child, int timeoutMs = -1);
    // Runs `done` once the child has ended: at once when it has already (or for a handle this
    // registry never gave), else as soon as its end is seen (on the event loop, or when asked
    // about).
    static void whenEnded(Handle child, std::function<void()> done);
    // Ends a running child: asks it to terminate, then kills it when it has not ended after
    // `graceMs`. False for a child that no longer runs or a handle this registry never gave.
    static bool end(Handle child, int graceMs = 1000);

    // The running children whose title contains `text`, case ignored, oldest first; none for an
    // empty or blank text.
    static QList<Handle> findByTitle(const QString &text);
    static QString title(Handle child);
};

} // namespace ctl
