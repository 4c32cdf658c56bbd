#pragma once

#include <QObject>

#include "controlrt_export.h"
#include "formatrange.h"
#include "pageformatter.h"

namespace ctl {

class RichTextBox;

// The page-formatting message of the rich text box: pages of the box's text with the
// character positions of the box, where a paragraph break counts two characters (CR LF). Each
// box has one, made on first use; the layout it keeps from one page to the next lasts until it
// is released or the text changes.
class CONTROLRT_EXPORT BoxPageFormatter : public QObject {
    Q_OBJECT
public:
    // The page formatter of a box.
    static BoxPageFormatter *of(RichTextBox *box);

    // Formats one page as PageFormatter does, positions being those of the box, and returns
    // the first character not placed. Without a request, frees the layout kept and returns 0.
    qint32 formatRange(bool render, const FormatRange *range);

private:
    explicit BoxPageFormatter(RichTextBox *box);

    RichTextBox *m_box;
    PageFormatter m_formatter;
};

} // namespace ctl
