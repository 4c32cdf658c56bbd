#pragma once

#include <QFont>
#include <QObject>

class QTextBlock;
namespace ctl {
class RichTextBox;
}

// The first visible line of a rich text box (0-based, wrapped lines counted), found without
// counting the whole document on every call: the number of lines before the first visible
// paragraph is kept, moved paragraph by paragraph when the view scrolls, and counted afresh
// after text changed before that paragraph or the document was laid out at another width or
// default font.
class FirstVisibleLine : public QObject {
public:
    explicit FirstVisibleLine(ctl::RichTextBox *box);
    int value();
    // The lines from the first visible one (as the last value() found it) to the end of the
    // document, counting no further than `cap`.
    int linesToEnd(int cap) const;

private:
    void forget() { m_block = -1; }

    ctl::RichTextBox *m_box;
    int m_block = -1;        // the paragraph counted up to, or -1
    int m_blockPosition = 0; // where it starts
    int m_linesBefore = 0;   // the lines of the paragraphs before it
    int m_lineInBlock = 0;   // the first visible line within it
    double m_width = -1;
    QFont m_font;
};
