#pragma once

#include <QByteArray>

#include "controlrt_export.h"

class QTextDocument;

namespace ctl {

// Writes a QTextDocument as plain RTF that Word, LibreOffice and WordPad read, laid out so that
// the document's RTF text can be searched as text:
//
//   {\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil\fcharset0 Arial;}...}<CR LF>
//   {\colortbl ;\red255\green0\blue0;...}<CR LF>
//   \pard<paragraph properties><runs><CR LF>
//   \par \pard<paragraph properties><runs><CR LF>
//   \par }
//
// The body starts with "\pard"; every paragraph mark is a line that begins with "\par "; "\",
// "{" and "}" in the text are escaped; a run of text is never broken across lines; characters
// outside ASCII are "\'hh" in Windows-1252 or "\uN?". Lengths come from the twips properties of
// textformats.h, so what was read is written with the same numbers. No generator group.
class CONTROLRT_EXPORT RtfWriter {
public:
    // The whole document, every paragraph ended by its mark (the last paragraph's mark is the
    // document's final one): the same as write(document, 0, document->characterCount()).
    static QByteArray write(const QTextDocument *document);

    // The characters from position `from` up to, not including, `to`, in QTextDocument
    // positions (one position per paragraph break; characterCount() - 1 is the final paragraph
    // mark). The paragraphs the range touches are written with their formats; a paragraph mark
    // is written for each paragraph break inside the range. Positions are clamped to the
    // document.
    static QByteArray write(const QTextDocument *document, int from, int to);

    // The whole document for a file: the bytes of write(document), unless the document's text
    // holds half of a surrogate pair alone, which no reader takes back as it (its "\uN?" reads
    // as U+FFFD). Then no bytes, and the document position of the first such half in
    // `*loneHalf` (-1 otherwise). The halves are looked for as the text is written.
    static QByteArray writeFile(const QTextDocument *document, int *loneHalf);
};

} // namespace ctl
