#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

#include "controlrt_export.h"

class QObject;

namespace ctl {

// What a dialog, message box, popup menu, help window or opened link showed.
struct Shown {
    QString kind; // "msgbox", "popup", "help", "open", "font", "color", ...
    QString title;
    QString prompt;
    QStringList buttons; // button captions, menu items, ...
    QString icon;
    // For a menu, one per item of `buttons`: whether it could be chosen, and whether it was ticked.
    QList<bool> enabled;
    QList<bool> checked;
};

// Unattended mode: nothing waits for a person. Message boxes, dialogs and popup menus take
// their answers from a queue the caller fills (the default or cancel answer when it is
// empty), and every one of them is recorded. On by default under the offscreen platform or
// with CONTROLRT_UNATTENDED=1.
class CONTROLRT_EXPORT Unattended {
public:
    static bool enabled();
    static void setEnabled(bool on);

    static void queueAnswer(const QVariant &answer);
    static std::optional<QVariant> takeAnswer();
    static void clearAnswers();

    // A window that stays open without anyone at the screen (a modeless dialog) takes its
    // queued answers whenever the host pumps: `offerAnswers` runs every taker added here, in
    // the order added, before the clock moves. A taker goes when its owner is destroyed.
    static void addAnswerTaker(QObject *owner, std::function<void()> taker);
    static void removeAnswerTakers(QObject *owner);
    static void offerAnswers();

    // An answer a window took that fits nothing it offers (a caption of no button, a code of
    // no result): whoever queued it meant another window or another language. The window goes
    // on as if nothing were queued; the answer and what was offered are kept here, as
    // "the answer "Yes" fits none of: Oui, Non", for the host to fail its script with.
    static void reportUnfitAnswer(const QVariant &answer, const QStringList &offered);
    static QStringList takeUnfitAnswers();

    static void record(const Shown &shown);
    static QList<Shown> shown();
    static void clearShown();
};

} // namespace ctl
