#include "richtext/textfileencoder.h"

#include <algorithm>
#include <utility>

#include "core/cp1252.h"

namespace ctl {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr qsizetype kMarkSize = 3;
constexpr char16_t kMarkCharacter = 0xFEFF;
// The most UTF-8 bytes one UTF-16 unit gives (a pair gives 4 for its two).
constexpr qsizetype kUtf8BytesPerUnit = 3;

} // namespace

TextFileEncoder::TextFileEncoder(Form form, bool mark, qsizetype length)
    : m_form(form),
      m_bytes(kMarkSize + length * (form == Form::Utf8 ? kUtf8BytesPerUnit : 1), Qt::Uninitialized)
{
    if (mark) {
        std::copy_n(kByteOrderMark, kMarkSize, m_bytes.data());
        m_at = m_textStart = kMarkSize;
    }
}

char *TextFileEncoder::room(qsizetype bytes)
{
    if (m_at + bytes > m_bytes.size())
        m_bytes.resize(std::max(m_at + bytes, 2 * m_bytes.size()));
    return m_bytes.data() + m_at;
}

bool TextFileEncoder::take(QStringView run)
{
    return m_form == Form::CodePage ? takeCodePage(run) : takeUtf8(run);
}

bool TextFileEncoder::takeCodePage(QStringView run)
{
    // Plain indexing of the units: the loop runs once a character of a whole document.
    char *const out = room(run.size());
    const char16_t *const in = run.utf16();
    for (qsizetype i = 0; i < run.size(); ++i) {
        const char16_t unit = in[i];
        if (unit < 0x80) {
            out[i] = char(unit);
            continue;
        }
        const int byte = unicodeToCp1252(unit);
        if (byte < 0) {
            m_unmapped = true;
            return false;
        }
        if (byte >= 0x80 && m_firstHigh < 0)
            m_firstHigh = m_at + i;
        out[i] = char(byte);
    }
    m_at += run.size();
    m_taken += run.size();
    return true;
}

bool TextFileEncoder::takeUtf8(QStringView run)
{
    if (m_at == 0 && !run.isEmpty() && run.front() == kMarkCharacter) {
        std::copy_n(kByteOrderMark, kMarkSize, room(kMarkSize));
        m_at = m_textStart = kMarkSize;
    }
    // A pair whose first half ended the last run gives four bytes for this run's first unit.
    room(run.size() * kUtf8BytesPerUnit + (m_high ? 1 : 0));
    char *const base = m_bytes.data();
    const char16_t *const in = run.utf16();
    for (qsizetype i = 0; i < run.size(); ++i) {
        const char16_t unit = in[i];
        if (unit < 0x80 && !m_high) {
            base[m_at++] = char(unit);
            continue;
        }
        const qsizetype index = m_taken + i;
        if (m_high) {
            if (QChar::isLowSurrogate(unit)) {
                putUtf8(QChar::surrogateToUcs4(m_high, unit));
                m_high = 0;
                continue;
            }
            return refuseHalf(index - 1, QChar(m_high));
        }
        if (QChar::isHighSurrogate(unit))
            m_high = unit;
        else if (QChar::isLowSurrogate(unit))
            return refuseHalf(index, QChar(unit));
        else
            putUtf8(unit);
    }
    m_taken += run.size();
    return true;
}

void TextFileEncoder::putUtf8(char32_t code)
{
    // Room for the run was made before: at most three bytes a unit.
    char *out = m_bytes.data() + m_at;
    if (code < 0x80) {
        *out++ = char(code);
    } else if (code < 0x800) {
        *out++ = char(0xC0 | (code >> 6));
        *out++ = char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = char(0xE0 | (code >> 12));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
    } else {
        *out++ = char(0xF0 | (code >> 18));
        *out++ = char(0x80 | ((code >> 12) & 0x3F));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
    }
    m_at = out - m_bytes.data();
}

bool TextFileEncoder::refuseHalf(qsizetype index, QChar half)
{
    m_loneHalf = index;
    m_loneHalfCharacter = half;
    return false;
}

bool TextFileEncoder::complete()
{
    if (m_high && m_loneHalf < 0)
        refuseHalf(m_taken - 1, QChar(m_high));
    return !m_unmapped && m_loneHalf < 0;
}

bool TextFileEncoder::readsBack() const
{
    if (m_firstHigh < 0)
        return true; // ASCII reads back in any encoding
    const QByteArrayView text(m_bytes.constData() + m_textStart, m_at - m_textStart);
    // An unmarked text that starts as a mark would lose its first characters to it.
    if (m_textStart == 0 && text.startsWith(QByteArrayView(kByteOrderMark, kMarkSize)))
        return false;
    // The bytes before the first one beyond ASCII are valid UTF-8 and end a character.
    return !QByteArrayView(m_bytes.constData() + m_firstHigh, m_at - m_firstHigh).isValidUtf8();
}

QByteArray TextFileEncoder::bytes() &&
{
    m_bytes.truncate(m_at);
    return std::move(m_bytes);
}

} // namespace ctl
