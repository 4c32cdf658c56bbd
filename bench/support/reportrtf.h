#pragma once

#include <QString>

namespace ctlbench {

// The parts of a long report in RTF: each paragraph a bold numbered label ("Paragraph 12.")
// then the same sentence six times.
struct ReportParts {
    QString head;         // opens the document: header, font table, paragraph format
    QString label;        // the bold label's word, before the paragraph's number
    QString sentence;     // written six times a paragraph
    QString paragraphEnd; // closes each paragraph
};

// The report's RTF with that many paragraphs.
QString reportRtf(const ReportParts &parts, int paragraphs);
// Writes that report to the file, in Windows-1252; a benchmark that cannot write it stops there.
void writeReportFile(const QString &path, const ReportParts &parts, int paragraphs);

} // namespace ctlbench
