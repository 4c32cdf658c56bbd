#pragma once

#include <QString>
#include <array>
#include <vector>

namespace ctl {

// Decodes the 8-bit characters of RTF text (the "\'hh" escapes and raw bytes) in the Windows
// code page of the document or of the run's font. Windows-1252 is decoded by our own table;
// other code pages through Qt's converters, falling back to Windows-1252 where Qt has none.
class CodePageDecoder {
public:
    // The code page of an RTF font character set (\fcharset); the document's own code page for
    // the ANSI and default sets and for sets that name none.
    static int codePageForCharset(int charset, int documentCodePage);

    // Appends the character of one byte to out. A lead byte of a double-byte code page is held
    // until its trail byte comes.
    void decode(unsigned char byte, int codePage, QString &out);

    // Forgets a held lead byte (its trail byte did not follow).
    void reset() { m_lead = 0; }

private:
    struct Table {
        int codePage = 0;
        bool doubleByte = false;
        std::array<char16_t, 128> high{};
    };
    const Table &table(int codePage);
    static bool isLeadByte(int codePage, unsigned char byte);

    std::vector<Table> m_tables;
    const Table *m_last = nullptr;
    unsigned char m_lead = 0;
};

} // namespace ctl
