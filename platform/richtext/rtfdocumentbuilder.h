#pragma once

#include <QHash>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <vector>

#include "rtfstate.h"

class QTextCursor;
class QTextDocument;
class QTextList;

namespace ctl::rtf {

// Replaces lone surrogates and the non-characters U+FFFE and U+FFFF with U+FFFD, so that the
// document holds valid UTF-16 whatever "\u" asked for.
void replaceInvalidUtf16(QString &text);

// Builds a QTextDocument from what the RTF reader meets: text runs in their character state,
// paragraph marks with the paragraph state in force, page breaks, table cells and rows,
// pictures. A paragraph mark does not open the next paragraph until something follows it, so the
// document's last paragraph takes the place of a final mark.
class RtfDocumentBuilder {
public:
    // Inserting: the text goes in at the cursor and the paragraph the cursor is in keeps its
    // format, except where an RTF paragraph mark ends it. Otherwise the document is empty and
    // its last paragraph takes the format in force at the end.
    RtfDocumentBuilder(QTextCursor &cursor, bool inserting, const Tables &tables);

    void text(QStringView s, const CharState &state);
    void text(QLatin1StringView s, const CharState &state);
    void paragraphMark(const ParaState &para, const CharState &state);
    void pageBreak(const ParaState &para, const CharState &state);
    void cellEnd() { ++m_pendingCells; }
    void rowEnd(const ParaState &para, const CharState &state);
    void picture(const Picture &picture, const CharState &state);
    // The end of the RTF.
    void finish(const ParaState &para, const CharState &state);

    // The font or colour tables changed: formats made from them are stale.
    void tablesChanged() { m_charFormats.clear(); }

    // The document's \deftab, the grid its paragraphs' tabs continue on; 0 when it has none.
    void setDefaultTab(int twips)
    {
        m_defaultTabTwips = twips;
        m_haveLastBlockFormat = false;
        m_blockFormats.clear();
    }

private:
    template <typename Text> void append(Text s, const CharState &state);
    void ensureBlock(const CharState &state);
    void beginContent(const CharState &state);
    void flushText();
    void addRun(const QTextCharFormat &format);
    // Puts the paragraph read so far into the document, with its format when its mark gave one.
    void writeParagraph(const QTextBlockFormat *format);
    const QTextCharFormat &charFormat(const CharState &s);
    QTextBlockFormat blockFormat(const ParaState &p, bool listItem, bool pageBreak);
    QTextBlockFormat makeBlockFormat(const BlockKey &key) const;
    QTextList *listOf(const ParaState &p);
    void applyParagraph(const ParaState &p);

    QTextCursor &m_cursor;
    QTextDocument *m_document;
    const bool m_inserting;
    const Tables &m_tables;

    // Text waiting to be inserted, all in one character format; checked for invalid UTF-16
    // when some of it may be.
    QString m_text;
    bool m_checkText = false;
    CharState m_textState;
    QHash<CharState, QTextCharFormat> m_charFormats;

    // The paragraph being read, held until its mark gives its format: its runs (a picture is a
    // run of one object character in its image format), whether it is a new paragraph rather
    // than the one the document or the cursor is in, and the character state it started in.
    struct Run {
        QString text;
        QTextCharFormat format;
    };
    std::vector<Run> m_runs;
    size_t m_runCount = 0;
    bool m_newBlock = false;
    CharState m_blockCharState;

    // Paragraph progress.
    QTextBlockFormat m_insertFormat;
    bool m_breakPending = false;
    bool m_blockStarted = false;
    bool m_paraHasContent = false;
    bool m_pageBreakNext = false;
    bool m_blockPageBreak = false;
    bool m_absorbParagraphMark = false;
    int m_pendingCells = 0;
    int m_defaultTabTwips = 0;

    // Paragraph formats and lists.
    ParaState m_lastPara;
    bool m_lastListItem = false;
    bool m_lastPageBreak = false;
    QTextBlockFormat m_lastBlockFormat;
    bool m_haveLastBlockFormat = false;
    // Every paragraph format made so far: a document mostly repeats a few. One object per format
    // also lets the document find it again by identity rather than by comparing its properties.
    QHash<BlockKey, QTextBlockFormat> m_blockFormats;
    QTextList *m_previousList = nullptr;
    QTextList *m_numberingList = nullptr;
    struct NumberingKey {
        bool bullet = false;
        int style = 0;
        int start = 1;
        QString before;
        QString after;
        bool operator==(const NumberingKey &) const = default;
    };
    NumberingKey m_numberingKey;
    struct OverrideList {
        QTextList *list = nullptr;
        int next = 1; // the number of its next item
    };
    QHash<int, OverrideList> m_overrideLists;
};

} // namespace ctl::rtf
