/*
 * Implements MsgBox by splitting the style value into bit fields. The low three bits pick the
 * button set, bits 4 to 6 the icon, bits 8 and 9 the default button, and 4096 keeps the box on
 * top. Buttons are carried as result codes from start to end. Unattended, the box is recorded with
 * its French captions and icon name, and resultFromAnswer turns the queued answer into a code.
 * Otherwise a QMessageBox gets one button per code, and the clicked button is mapped back to its
 * code.
 */
#include "messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "unattended.h"

namespace ctl {

namespace {

QList<int> buttonsFor(int style)
{
    using namespace MsgBoxResult;
    // Only the button bits count: 36 (YesNo plus Question) & 7 is 4, giving Yes and No; 6 and 7
    // fall to OK alone.
    switch (style & 7) {
    case MsgBoxStyle::OKCancel:
        return {OK, Cancel};
    case MsgBoxStyle::AbortRetryIgnore:
        return {Abort, Retry, Ignore};
    case MsgBoxStyle::YesNoCancel:
        return {Yes, No, Cancel};
    case MsgBoxStyle::YesNo:
        return {Yes, No};
    case MsgBoxStyle::RetryCancel:
        return {Retry, Cancel};
    default:
        return {OK};
    }
}

QString captionOf(int result)
{
    // These French captions label the real buttons and are recorded unattended; a code outside the
    // seven gives an empty caption.
    switch (result) {
    case MsgBoxResult::OK:
        return QStringLiteral("OK");
    case MsgBoxResult::Cancel:
        return QStringLiteral("Annuler");
    case MsgBoxResult::Abort:
        return QStringLiteral("Abandonner");
    case MsgBoxResult::Retry:
        return QStringLiteral("Réessayer");
    case MsgBoxResult::Ignore:
        return QStringLiteral("Ignorer");
    case MsgBoxResult::Yes:
        return QStringLiteral("Oui");
    case MsgBoxResult::No:
        return QStringLiteral("Non");
    }
    return {};
}

QString iconOf(int style)
{
    // 52 (Exclamation plus YesNo) & 0x70 is 48, the exclamation icon; a masked value such as 80
    // matches no case and shows no icon.
    switch (style & 0x70) {
    case MsgBoxStyle::Critical:
        return QStringLiteral("critical");
    case MsgBoxStyle::Question:
        return QStringLiteral("question");
    case MsgBoxStyle::Exclamation:
        return QStringLiteral("exclamation");
    case MsgBoxStyle::Information:
        return QStringLiteral("information");
    }
    return {};
}

// A queued answer: a result code, or a caption in French or English. One that fits no button
// is reported, and the box answers as if none were queued.
int resultFromAnswer(const QVariant &answer, const QList<int> &allowed, int fallback)
{
    bool isNumber = false;
    // A string such as "6" also converts, so it is taken as a code; a number that fits no button
    // skips the caption match below and is reported.
    const int code = answer.toInt(&isNumber);
    if (isNumber && allowed.contains(code))
        return code;
    // Access-key markers and spaces are dropped, so "&Oui " matches "Oui".
    const QString text = answer.toString().remove(QLatin1Char('&')).trimmed();
    // Indexed by result code, with 0 unused, so english[r] is the English caption of result r.
    static const QStringList english = {QString(), "ok",     "cancel", "abort",
                                        "retry",   "ignore", "yes",    "no"};
    QStringList offered;
    for (int r : allowed) {
        if (!isNumber && (text.compare(captionOf(r), Qt::CaseInsensitive) == 0 ||
                          text.compare(english[r], Qt::CaseInsensitive) == 0))
            return r;
        offered << QStringLiteral("%1 (%2)").arg(captionOf(r)).arg(r);
    }
    Unattended::reportUnfitAnswer(answer, offered);
    return fallback;
}

} // namespace

int MsgBox(const QString &prompt, int buttons, const QString &title, QWidget *parent)
{
    const QList<int> results = buttonsFor(buttons);
    // 512 (DefaultButton3) gives index 2; with YesNo the index is clamped to 1, so the default is
    // No.
    const int defaultIndex = std::min(int((buttons >> 8) & 3), int(results.size()) - 1);
    const int defaultResult = results[defaultIndex];
    const QString shownTitle = title.isEmpty() ? QCoreApplication::applicationName() : title;

    if (Unattended::enabled()) {
        Shown s{QStringLiteral("msgbox"), shownTitle, prompt, {}, iconOf(buttons)};
        for (int r : results)
            s.buttons << captionOf(r);
        Unattended::record(s);
        const auto answer = Unattended::takeAnswer();
        return answer ? resultFromAnswer(*answer, results, defaultResult) : defaultResult;
    }

    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(shownTitle);
    box.setText(prompt);
    static const QMap<QString, QMessageBox::Icon> icons = {
        {"critical", QMessageBox::Critical},
        {"question", QMessageBox::Question},
        {"exclamation", QMessageBox::Warning},
        {"information", QMessageBox::Information}};
    // The exclamation style is drawn with Qt's warning icon; an empty name gets no icon.
    box.setIcon(icons.value(iconOf(buttons), QMessageBox::NoIcon));
    QMap<QAbstractButton *, int> map;
    for (int r : results) {
        const auto role = r == MsgBoxResult::Cancel ? QMessageBox::RejectRole
                          : r == MsgBoxResult::No   ? QMessageBox::NoRole
                          : r == MsgBoxResult::Yes  ? QMessageBox::YesRole
                                                    : QMessageBox::AcceptRole;
        QPushButton *b = box.addButton(captionOf(r), role);
        map.insert(b, r);
        if (r == defaultResult)
            box.setDefaultButton(b);
        // Cancel, or the lone button of an OK-only box, answers Escape and closing the window.
        if (r == MsgBoxResult::Cancel || (results.size() == 1))
            box.setEscapeButton(b);
    }
    if (buttons & MsgBoxStyle::SystemModal)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    // With no mapped button clicked, the box answers Cancel when it offers one and the default
    // button otherwise.
    return map.value(box.clickedButton(), results.contains(MsgBoxResult::Cancel)
                                              ? int(MsgBoxResult::Cancel)
                                              : defaultResult);
}

} // namespace ctl
