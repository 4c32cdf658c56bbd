#pragma once

#include <QJSValue>
#include <QObject>

class ScriptHost;

// The callbacks of a script's promises (`then`, `catch`), as the host runs them. The engine runs
// each on the event loop, and what one throws only rejects the promise `then` returned: nobody
// would hear of it. The host calls each callback itself (ScriptHost::callCaught), so that what
// one throws is known with its place; a promise so rejected that no callback was attached to
// (directly, or down a chain that passes the rejection on) by the time the callbacks due have run
// is an uncaught error: told as the host tells an uncaught error, and the script ends with
// status 1.
class ScriptPromises : public QObject {
    Q_OBJECT
public:
    explicit ScriptPromises(ScriptHost *host);

    // Runs the callbacks that are due, and those they make due in turn, until none is left: what
    // the event loop would have run after the script, had it gone on.
    void settle();

    // For the script side: calls `fn` with `value`; {threw, value, text} with `text` the host's
    // text for what it threw.
    Q_INVOKABLE QJSValue call(const QJSValue &fn, const QJSValue &value);
    // A promise rejected by a callback's throw: looked at once the callbacks due have run.
    Q_INVOKABLE void rejectionPending();

private:
    // The number of callbacks run and callbacks attached so far.
    int activity();
    // Tells each rejection that no callback took as an uncaught error.
    void tellUnhandled();
    // Tells them once a look finds that no callback ran since the one before.
    void checkWhenSettled();

    ScriptHost *m_host;
    QJSValue m_promises;
    bool m_checkQueued = false;
    int m_activitySeen = 0;
};
