#include "unattended.h"

#include <QGuiApplication>
#include <QMutex>
#include <QQueue>

namespace ctl {

namespace {

struct State {
    QMutex mutex;
    std::optional<bool> enabled;
    QQueue<QVariant> answers;
    QList<Shown> shown;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

bool Unattended::enabled()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    if (!s.enabled) {
        const QString env = qEnvironmentVariable("CONTROLRT_UNATTENDED");
        s.enabled =
            env == QLatin1String("1") ||
            (env.isEmpty() && QGuiApplication::platformName() == QLatin1String("offscreen"));
    }
    return *s.enabled;
}

void Unattended::setEnabled(bool on)
{
    QMutexLocker lock(&state().mutex);
    state().enabled = on;
}

void Unattended::queueAnswer(const QVariant &answer)
{
    QMutexLocker lock(&state().mutex);
    state().answers.enqueue(answer);
}

std::optional<QVariant> Unattended::takeAnswer()
{
    QMutexLocker lock(&state().mutex);
    if (state().answers.isEmpty())
        return std::nullopt;
    return state().answers.dequeue();
}

void Unattended::clearAnswers()
{
    QMutexLocker lock(&state().mutex);
    state().answers.clear();
}

void Unattended::record(const Shown &shown)
{
    QMutexLocker lock(&state().mutex);
    state().shown << shown;
}

QList<Shown> Unattended::shown()
{
    QMutexLocker lock(&state().mutex);
    return state().shown;
}

void Unattended::clearShown()
{
    QMutexLocker lock(&state().mutex);
    state().shown.clear();
}

} // namespace ctl
