#pragma once

// Whether the captions of a window show whole in their controls, measured in the room the
// window's style gives each caption: labels, option buttons, check boxes, push buttons and frame
// titles (hidden ones too: they show at some point). A test lists what is cut and expects
// nothing.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <string>

namespace captionfit {

// "name "caption": needs N px, has M px".
inline QString cut(const QWidget *w, const QString &text, int needed, int room)
{
    return QStringLiteral("%1 \"%2\": needs %3 px, has %4 px")
        .arg(w->objectName(), text)
        .arg(needed)
        .arg(room);
}

// The room a push button's style leaves for its caption.
inline int pushButtonRoom(const QPushButton *b)
{
    QStyleOptionButton option;
    option.initFrom(b);
    option.rect = b->rect();
    return b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b).width();
}

// What of one control is cut, if anything.
inline QStringList cutOf(const QWidget *w)
{
    QStringList found;
    auto check = [&](const QString &text, int needed, int room) {
        if (!text.isEmpty() && needed > room)
            found << cut(w, text, needed, room);
    };
    if (auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->pixmap().isNull()) {
            const QSize hint = label->sizeHint();
            check(label->text(), hint.width(), label->width());
            check(label->text(), label->fontMetrics().height(), label->height());
        }
    } else if (auto *push = qobject_cast<const QPushButton *>(w)) {
        const QFontMetrics fm = push->fontMetrics();
        check(push->text(), fm.size(Qt::TextShowMnemonic, push->text()).width(),
              pushButtonRoom(push));
    } else if (qobject_cast<const QRadioButton *>(w) || qobject_cast<const QCheckBox *>(w)) {
        // The caption is drawn beside the indicator, in what the style leaves of the button.
        auto *button = static_cast<const QAbstractButton *>(w);
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = button->rect();
        option.text = button->text();
        const QRect room = button->style()->subElementRect(qobject_cast<const QRadioButton *>(w)
                                                               ? QStyle::SE_RadioButtonContents
                                                               : QStyle::SE_CheckBoxContents,
                                                           &option, button);
        const QFontMetrics fm = button->fontMetrics();
        check(button->text(), fm.size(Qt::TextShowMnemonic, button->text()).width(), room.width());
        check(button->text(), fm.height(), button->height());
    } else if (auto *frame = qobject_cast<const QGroupBox *>(w)) {
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.rect = frame->rect();
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        const QRect label = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, frame);
        check(frame->title(), label.left() + frame->fontMetrics().horizontalAdvance(frame->title()),
              frame->width());
    }
    return found;
}

// Every cut caption of the window and its children, one a line; empty when none is cut.
inline std::string cutCaptions(const QWidget *window)
{
    QStringList found = cutOf(window);
    for (const QWidget *w : window->findChildren<QWidget *>())
        found << cutOf(w);
    return found.join(QLatin1Char('\n')).toStdString();
}

// What a line edit cuts of `text`, empty when it shows it whole (Qt keeps 2 px each side of
// the text inside the frame's contents).
inline std::string cutText(const QLineEdit *edit, const QString &text)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    const QMargins margins = edit->textMargins();
    const int room =
        edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() -
        margins.left() - margins.right() - 2 * 2;
    const int needed = edit->fontMetrics().horizontalAdvance(text);
    return needed > room ? cut(edit, text, needed, room).toStdString() : std::string();
}

} // namespace captionfit
