// Reads any bytes as an INI file, then applies edits taken from the rest of the input: the
// file's bytes must come back unchanged when nothing is edited, and after each edit the written
// file must read back what was written while every other key keeps its value.

#include <QString>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzzcheck.h"
#include "system/inidocument.h"

using ctl::IniDocument;
using fuzzsupport::fail;

namespace {

QString text(FuzzedDataProvider &in)
{
    return QString::fromUtf8(in.ConsumeRandomLengthString(24));
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\r';
}

QString trimmedBlanks(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// What a read gives for a written value: blanks around it and one pair of quotes dropped.
QString asRead(const QString &value)
{
    QString v = trimmedBlanks(value);
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

bool sameName(const QString &a, const QString &b)
{
    return trimmedBlanks(a).compare(trimmedBlanks(b), Qt::CaseInsensitive) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const QByteArray file = QByteArray::fromStdString(in.ConsumeRandomLengthString(4096));
    IniDocument doc = IniDocument::fromBytes(file);
    if (doc.toBytes() != file)
        fail("an unedited file changed");

    for (int step = 0; step < 8 && in.remaining_bytes() > 0; ++step) {
        const int op = in.ConsumeIntegralInRange(0, 2);
        const QString section = text(in);
        const QString key = text(in);
        const QString value = text(in);
        const QString otherSection = text(in);
        const QString otherKey = text(in);
        const std::optional<QString> written =
            op == 0 ? std::optional<QString>(value) : std::nullopt;
        if (!IniDocument::refusal(section, key, written).isEmpty())
            continue;
        const std::optional<QString> otherBefore = doc.value(otherSection, otherKey);

        if (op == 0)
            doc.setValue(section, key, value);
        else if (op == 1)
            doc.removeKey(section, key);
        else
            doc.removeSection(section);

        const QByteArray bytes = doc.toBytes();
        doc = IniDocument::fromBytes(bytes);
        if (doc.toBytes() != bytes)
            fail("a written file does not read back byte for byte");
        const std::optional<QString> now = doc.value(section, key);
        if (op == 0 && now != asRead(value))
            fail("a written value does not read back");
        if (op != 0 && now)
            fail("a removed key still reads");
        // A key of another name, or in another section, is untouched.
        const bool sameSection = sameName(section, otherSection);
        const bool touched = sameSection && (op == 2 || sameName(key, otherKey));
        if (!touched && doc.value(otherSection, otherKey) != otherBefore)
            fail("an edit changed another key");
    }
    return 0;
}
