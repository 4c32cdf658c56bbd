#pragma once

#include <QObject>
#include <QPointer>

#include "controlrt_export.h"
#include "formatrange.h"
#include "pageformatter.h"

namespace ctl {

class RichTextBox;

// The page-formatting message of the rich text box: pages of the box's text with the
// character positions of the box, where a paragraph break counts two characters (CR LF). Each
// box has one, made on first use; the layout it keeps from one page to the next lasts until it
// is released or the text changes. A window that pages the box again and again (the preview)
// holds the layout: while a hold lasts, a release leaves the layout for the next request, and
// the last hold to go frees it.
class CONTROLRT_EXPORT BoxPageFormatter : public QObject {
    Q_OBJECT
public:
    // The page formatter of a box.
    static BoxPageFormatter *of(RichTextBox *box);

    // Formats one page as PageFormatter does, positions being those of the box, and returns
    // the first character not placed. Without a request, frees the layout kept and returns 0.
    qint32 formatRange(bool render, const FormatRange *range);

    // Keeps the layout through releases while it lasts; an empty hold keeps nothing.
    class CONTROLRT_EXPORT Hold {
    public:
        Hold() = default;
        explicit Hold(BoxPageFormatter *formatter);
        ~Hold();
        Hold(Hold &&other) noexcept;
        Hold &operator=(Hold &&other) noexcept;
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

        BoxPageFormatter *formatter() const { return m_formatter; }

    private:
        void drop();
        QPointer<BoxPageFormatter> m_formatter;
    };

private:
    explicit BoxPageFormatter(RichTextBox *box);

    RichTextBox *m_box;
    PageFormatter m_formatter;
    int m_holds = 0;
    bool m_released = false; // a release came while the layout was held
};

} // namespace ctl
