#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

// One header or footer line of a printed document.
struct HdrFtrPara {
    std::int32_t FontSize = 0;   // points; printing shows a size below 7 as 10
    std::int32_t Alignement = 0; // 0 left, 1 right, 2 centre
    QString TextStr; // the line, with its "&p", "&f", "&d", "&t", "&l", "&c", "&r" codes
    QString FontName;
    QString RtfGroup; // published with the record; nothing sets or reads it
};

// The page parameters of one editor's document: page setup, path and name, header and footer.
// Lengths are twips. Each editor owns one; the preview window works on a copy.
struct docParam {
    QVariant LeftMargin; // a whole number, or the digit text read from a file
    QVariant TopMargin;
    QVariant RightMargin;
    QVariant BottomMargin;
    std::int32_t Orientation = 0; // 1 portrait, 2 landscape
    std::int32_t PaperSize = 0;   // the printer driver's paper code (9 is A4)
    std::int32_t PaperLength = 0;
    std::int32_t PaperWidth = 0;
    std::int32_t DefTabWidth = 0;
    std::int32_t PageNumber = 0; // the page counter while printing: the value of "&p"
    QString FontName;            // font of the footer line
    QString docFilePath;
    QString DocFileName; // the value of "&f"
    std::int32_t RtbWidth = 0;
    std::int32_t RtbHwnd = 0; // published with the record; nothing sets or reads it
    HdrFtrPara Header;
    HdrFtrPara Footer;
    QString StrPrintFile; // the document's RTF text when a preview was requested
};
