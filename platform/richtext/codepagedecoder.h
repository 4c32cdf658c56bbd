#pragma once

#include <QByteArrayView>
#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace ctl {

struct CodePageInfo;

// Decodes the 8-bit characters of RTF text (the "\'hh" escapes and raw bytes) in the Windows or
// Macintosh code page of the document or of the run's font. Windows-1252 is decoded by our own
// table; other code pages through Qt's converters, with tables of our own for the Mac code pages
// Qt lacks, falling back to Windows-1252 where there is neither.
class CodePageDecoder {
public:
    // The code page of an RTF font character set (\fcharset); the document's own code page for
    // the ANSI and default sets and for sets that name none.
    static int codePageForCharset(int charset, int documentCodePage);

    // Appends the character of one byte to out. A lead byte of a double-byte code page is held
    // until its trail byte comes.
    void decode(unsigned char byte, int codePage, QString &out);
    // The same for bytes that follow one another, the code page's table found once.
    void decode(QByteArrayView bytes, int codePage, QString &out);

    // Whether a lead byte waits for its trail byte, which may be a plain ASCII character.
    bool holdsLeadByte() const { return m_lead != 0; }

    // Forgets a held lead byte (its trail byte did not follow).
    void reset() { m_lead = 0; }

private:
    // The characters of one lead byte's pairs, by trail byte; 0 where the pair is decoded as it
    // comes (a trail byte the code page does not pair, or a pair that is not one character).
    using PairRow = std::array<char16_t, 256>;
    struct Table {
        int codePage = 0;
        const CodePageInfo *info = nullptr; // nullptr: decoded as Windows-1252
        std::array<char16_t, 128> high{};
        std::array<std::unique_ptr<PairRow>, 128> rows; // by lead byte - 0x80
    };
    Table &table(int codePage);
    static const PairRow &row(Table &t, unsigned char lead);
    void decodePair(Table &t, unsigned char trail, QString &out);
    // The character (or characters) of a byte from 0x80 on.
    static void appendHigh(const Table &t, unsigned char byte, QString &out);

    std::vector<std::unique_ptr<Table>> m_tables;
    Table *m_last = nullptr;
    unsigned char m_lead = 0;
};

} // namespace ctl
