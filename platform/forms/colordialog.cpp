/*
 * Shows a colour dialog, or in unattended mode records it and takes the answer from the queue.
 * colorFromAnswer accepts text QColor can parse or a whole number from 0 to 0xFFFFFF; anything
 * else cancels. On the interactive path the caller's custom colours are loaded into QColorDialog's
 * application-wide slots before the dialog opens and copied back after it closes.
 */
#include "colordialog.h"

#include <QApplication>
#include <QColorDialog>

#include "core/conversions.h"
#include "unattended.h"

namespace ctl {

namespace {

std::optional<std::uint32_t> colorFromAnswer(const QVariant &answer)
{
    // Any text QColor can parse, such as "#RRGGBB", is accepted; an alpha part is dropped by
    // oleFromColor.
    if (answer.typeId() == QMetaType::QString) {
        const QColor c = QColor::fromString(answer.toString());
        if (!c.isValid())
            return std::nullopt;
        return oleFromColor(c);
    }
    bool ok = false;
    const qlonglong n = answer.toLongLong(&ok);
    // Negative numbers and those above 0xFFFFFF are refused, so a system colour such as 0x8000000F
    // cannot be given as an answer.
    if (!ok || n < 0 || n > 0xFFFFFF)
        return std::nullopt;
    return std::uint32_t(n);
}

} // namespace

std::optional<std::uint32_t> chooseColor(CustomColors &custom, std::optional<std::uint32_t> initial,
                                         QWidget *owner, const QString &title)
{
    const QString shownTitle = title.isEmpty() ? QStringLiteral("Couleur") : title;
    if (Unattended::enabled()) {
        Shown s{QStringLiteral("color"), shownTitle, {}, {}, {}};
        // The recorded prompt carries the initial colour as a decimal number.
        if (initial)
            s.prompt = QString::number(*initial);
        Unattended::record(s);
        const auto answer = Unattended::takeAnswer();
        return answer ? colorFromAnswer(*answer) : std::nullopt;
    }

    // The dialog's custom colours are shared by every dialog of the application: they hold
    // the caller's table while this one is open.
    for (int i = 0; i < int(custom.size()); ++i)
        QColorDialog::setCustomColor(i, colorFromOle(custom[std::size_t(i)]));
    // With no initial colour the dialog starts from black.
    QColorDialog dialog(colorFromOle(initial.value_or(0)),
                        owner ? owner : QApplication::activeWindow());
    dialog.setWindowTitle(shownTitle);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The custom colours are copied back before the cancel check, so ones defined before a cancel
    // are still kept.
    for (int i = 0; i < int(custom.size()); ++i)
        custom[std::size_t(i)] = oleFromColor(QColorDialog::customColor(i));
    if (!accepted)
        return std::nullopt;
    return oleFromColor(dialog.selectedColor());
}

} // namespace ctl
