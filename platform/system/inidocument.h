#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "controlrt_export.h"
#include "richtext/textfile.h"

namespace ctl {

// The text of an INI file, edited the way private-profile files are: sections ("[name]") and
// keys ("key=value") match without regard to case and keep the file's spelling, lines whose
// first non-blank character is ";" are comments, and an edit touches only the lines it must,
// so every other byte and each line's own line end stay as they were.
class CONTROLRT_EXPORT IniDocument {
public:
    // The bytes of a file: Windows-1252, or UTF-8 when they are valid UTF-8 (the run time's
    // text-file rule). An empty document is a new file.
    static IniDocument fromBytes(const QByteArray &bytes);
    // The file's bytes in its own encoding, or UTF-8 when the text no longer fits it.
    QByteArray toBytes() const;

    // The value of the first `key` of the first `section`, blanks around it and one pair of
    // enclosing quotes removed; nothing when the section or the key is missing.
    std::optional<QString> value(const QString &section, const QString &key) const;

    // Replaces the value of the first matching key in place, or appends the key at the end of
    // its section, appending the section at the end of the file when it is missing.
    void setValue(const QString &section, const QString &key, const QString &value);
    // Removes the key from the section (every line of that name, so that it no longer reads).
    void removeKey(const QString &section, const QString &key);
    // Removes every section of that name with its keys and comments.
    void removeSection(const QString &section);

    // Why a section, key or value cannot be written (it would not read back: a line break, a
    // "]" in a section name, half of a surrogate pair alone), or an empty text when it can. A
    // missing value is a removal.
    static QString refusal(const QString &section, const QString &key,
                           const std::optional<QString> &value);
    // Whether two section or key names name the same one: without the blanks around them
    // (space, tab, vertical tab, form feed, CR) and without regard to case.
    static bool sameName(QStringView a, QStringView b);

private:
    struct Line {
        QString text; // without its line end
        QString end;  // "\r\n", "\n" or empty for a last line without one
    };
    struct Span { // lines [first, last] of a section, from its header to its last key
        qsizetype first = -1;
        qsizetype last = -1;
    };
    Span findSection(const QString &section, qsizetype from = 0) const;
    qsizetype findKey(const Span &span, const QString &key, qsizetype from) const;
    QString newLineEnd() const;
    void insertLine(qsizetype at, const QString &text);

    QList<Line> m_lines;
    TextFile::Encoding m_encoding = TextFile::Encoding::Windows1252;
};

} // namespace ctl
