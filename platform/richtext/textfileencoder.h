#pragma once

#include <QByteArray>
#include <QChar>
#include <QStringView>

namespace ctl {

// The bytes of a text file, made as the runs of the text come: written straight into one buffer
// sized from the text's length, one pass over the text. `TextFile` holds the rule that chooses
// between the two forms and their marks; each form only says when it cannot give the text.
class TextFileEncoder {
public:
    enum class Form { CodePage, Utf8 };

    // `length` is the number of characters the runs will bring; the buffer is sized from it
    // (and grown should more come). With `mark` the bytes start with a byte-order mark. In UTF-8
    // without one, a text that starts with the mark's own character gets a mark before it, so
    // that the character is not taken for a mark when read.
    TextFileEncoder(Form form, bool mark, qsizetype length);

    // Adds the next run; false when the form cannot give it (the walk stops there): a character
    // Windows-1252 lacks, or half of a surrogate pair alone in UTF-8.
    bool take(QStringView run);
    // After the last run: whether every character was given.
    bool complete();
    // Where the text holds half of a surrogate pair alone (its index in the text), or -1.
    qsizetype loneHalf() const { return m_loneHalf; }
    QChar loneHalfCharacter() const { return m_loneHalfCharacter; }
    // Whether the bytes of a complete code-page text read back as the text: not when they would
    // be taken for UTF-8 (valid UTF-8 beyond ASCII) or, without a mark, when they start as one.
    bool readsBack() const;
    QByteArray bytes() &&;

private:
    char *room(qsizetype bytes);
    bool takeCodePage(QStringView run);
    bool takeUtf8(QStringView run);
    void putUtf8(char32_t code);
    bool refuseHalf(qsizetype index, QChar half);

    Form m_form;
    QByteArray m_bytes;
    qsizetype m_at = 0;         // bytes written
    qsizetype m_textStart = 0;  // where the text's bytes start, after any mark
    qsizetype m_firstHigh = -1; // the first byte beyond ASCII, when one was written
    qsizetype m_taken = 0;      // characters taken
    char16_t m_high = 0;        // the first half of a pair, waiting for the second
    qsizetype m_loneHalf = -1;
    QChar m_loneHalfCharacter;
    bool m_unmapped = false;
};

} // namespace ctl
