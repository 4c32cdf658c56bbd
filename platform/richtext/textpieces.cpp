#include "richtext/textpieces.h"

#include <QStringDecoder>
#include <algorithm>

#include "core/cp1252.h"

namespace ctl {

namespace {

const QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

// The length of the UTF-8 sequence a byte starts; 1 for a byte that starts none, which the
// validity check then refuses.
qsizetype sequenceLength(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    return b >= 0xF0 && b < 0xF8 ? 4 : b >= 0xE0 && b < 0xF0 ? 3 : b >= 0xC0 && b < 0xE0 ? 2 : 1;
}

bool isContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Where the last sequence of `bytes` starts when it is cut short by their end; their size when
// it is whole.
qsizetype cutAt(QByteArrayView bytes)
{
    const qsizetype last = std::max<qsizetype>(0, bytes.size() - 3);
    for (qsizetype i = bytes.size() - 1; i >= last; --i) {
        if (isContinuation(bytes[i]))
            continue;
        return bytes.size() - i < sequenceLength(bytes[i]) ? i : bytes.size();
    }
    return bytes.size();
}

} // namespace

template <typename Whole> void TextPieceDecoder::wholeSequences(QByteArrayView piece, Whole &&whole)
{
    if (!m_carry.isEmpty()) {
        const qsizetype missing =
            std::min(sequenceLength(m_carry[0]) - m_carry.size(), piece.size());
        m_carry.append(piece.first(missing));
        piece = piece.sliced(missing);
        if (m_carry.size() < sequenceLength(m_carry[0]) && piece.isEmpty())
            return; // still cut: the piece was shorter than the sequence
        whole(QByteArrayView(m_carry));
        m_carry.clear();
    }
    const qsizetype cut = cutAt(piece);
    whole(piece.first(cut));
    m_carry = piece.sliced(cut).toByteArray();
}

void TextPieceDecoder::scan(QByteArrayView piece)
{
    if (m_head.size() < kByteOrderMark.size())
        m_head.append(piece.first(std::min(kByteOrderMark.size() - m_head.size(), piece.size())));
    if (m_ascii)
        m_ascii = std::all_of(piece.begin(), piece.end(),
                              [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!m_ascii && m_validUtf8)
        wholeSequences(
            piece, [this](QByteArrayView run) { m_validUtf8 = m_validUtf8 && run.isValidUtf8(); });
}

TextFile::Encoding TextPieceDecoder::encoding() const
{
    return m_decoding.value_or(scanned());
}

TextFile::Encoding TextPieceDecoder::scanned() const
{
    // A sequence still cut at the end of the file is no UTF-8.
    const bool marked = m_head == kByteOrderMark;
    if (m_ascii || !m_validUtf8 || !m_carry.isEmpty())
        return marked ? TextFile::Encoding::Windows1252WithMark : TextFile::Encoding::Windows1252;
    return marked ? TextFile::Encoding::Utf8WithMark : TextFile::Encoding::Utf8;
}

QByteArrayView TextPieceDecoder::afterMark(QByteArrayView piece)
{
    const qsizetype skip = std::min(m_markLeft, piece.size());
    m_markLeft -= skip;
    return piece.sliced(skip);
}

void TextPieceDecoder::decode(QByteArrayView piece, QString *out)
{
    if (!m_decoding) {
        m_decoding = scanned();
        // The mark is dropped whatever the encoding, as a whole file's decoding drops it.
        m_markLeft = m_head == kByteOrderMark ? kByteOrderMark.size() : 0;
        m_carry.clear();
    }
    piece = afterMark(piece);
    if (*m_decoding == TextFile::Encoding::Windows1252 ||
        *m_decoding == TextFile::Encoding::Windows1252WithMark) {
        appendCp1252(piece, out);
        return;
    }
    wholeSequences(piece, [out](QByteArrayView run) {
        // A mark after the first is text: it is kept.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                      QStringDecoder::Flag::ConvertInitialBom);
        const qsizetype start = out->size();
        out->resize(start + utf8.requiredSpace(run.size()));
        QChar *end = utf8.appendToBuffer(out->data() + start, run);
        out->truncate(end - out->constData());
    });
}

} // namespace ctl
