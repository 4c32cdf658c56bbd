/*
 * Keeps one process-wide unattended state behind a single mutex. It holds a lazily decided on/off
 * flag, a first-in-first-out queue of answers, answer takers tied to owner objects, reports of
 * unfit answers and the records of what was shown. offerAnswers copies the takers under the lock
 * and runs them without it, so a taker can call back into these functions.
 */
#include "unattended.h"

#include <QGuiApplication>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <utility>

namespace ctl {

namespace {

// Every member is read and written only while mutex is held. enabled stays empty until enabled()
// or setEnabled() fills it.
struct State {
    QMutex mutex;
    std::optional<bool> enabled;
    QQueue<QVariant> answers;
    QStringList unfit;
    QList<Shown> shown;
    struct Taker {
        QPointer<QObject> owner;
        // The raw address lets removeAnswerTakers match a taker by owner without going through the
        // guarded pointer, which reads null once the owner is gone.
        const QObject *key;
        std::function<void()> take;
    };
    QList<Taker> takers;
};

State &state()
{
    // Built on the first call and shared by every function here.
    static State s;
    return s;
}

} // namespace

bool Unattended::enabled()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    // Decided once: "1" turns it on, an unset or empty variable follows the offscreen platform,
    // and any other value (such as "0") turns it off. A setEnabled call before the first read
    // means the environment is never read.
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
    // The answer queued first is the one taken first.
    return state().answers.dequeue();
}

void Unattended::clearAnswers()
{
    QMutexLocker lock(&state().mutex);
    state().answers.clear();
}

void Unattended::addAnswerTaker(QObject *owner, std::function<void()> taker)
{
    {
        QMutexLocker lock(&state().mutex);
        state().takers.append({owner, owner, std::move(taker)});
    }
    // Each call adds its own connection; when the owner goes, the first removal drops all its
    // takers and the later ones find nothing.
    QObject::connect(owner, &QObject::destroyed, [owner] { removeAnswerTakers(owner); });
}

void Unattended::removeAnswerTakers(QObject *owner)
{
    QMutexLocker lock(&state().mutex);
    state().takers.removeIf([owner](const State::Taker &t) { return t.key == owner; });
}

void Unattended::offerAnswers()
{
    // A copy, so the takers run with the mutex released. QMutex is not recursive, so a taker that
    // calls takeAnswer or removeAnswerTakers would otherwise block on it.
    QList<State::Taker> takers;
    {
        QMutexLocker lock(&state().mutex);
        takers = state().takers;
    }
    // A taker may close its window, and so remove itself or others, while this runs.
    for (const State::Taker &t : takers)
        if (t.owner)
            t.take();
}

void Unattended::reportUnfitAnswer(const QVariant &answer, const QStringList &offered)
{
    // A string answer gets quotes and anything else does not: "Yes" reads as "the answer "Yes"
    // fits none of: Oui, Non", and the number 6 reads as "the answer 6 fits none of: ...".
    const QString text = answer.typeId() == QMetaType::QString
                             ? QStringLiteral("\"%1\"").arg(answer.toString())
                             : answer.toString();
    QMutexLocker lock(&state().mutex);
    state().unfit << QStringLiteral("the answer %1 fits none of: %2")
                         .arg(text, offered.join(QStringLiteral(", ")));
}

QStringList Unattended::takeUnfitAnswers()
{
    QMutexLocker lock(&state().mutex);
    // Hands over the list and leaves it empty, so each report is taken once.
    return std::exchange(state().unfit, {});
}

void Unattended::record(const Shown &shown)
{
    QMutexLocker lock(&state().mutex);
    state().shown << shown;
}

QList<Shown> Unattended::shown()
{
    QMutexLocker lock(&state().mutex);
    // Returns a copy made under the lock.
    return state().shown;
}

void Unattended::clearShown()
{
    QMutexLocker lock(&state().mutex);
    state().shown.clear();
}

} // namespace ctl
