/*
 * Builds a long RTF report from ReportParts, with paragraphs numbered from 1, and writes its bytes
 * to a file. qFatal stops the program when the file cannot be opened or takes fewer bytes than
 * given.
 */
#include "reportrtf.h"

#include <QFile>

namespace ctlbench {

QString reportRtf(const ReportParts &parts, int paragraphs)
{
    QString rtf = parts.head;
    for (int p = 0; p < paragraphs; ++p) {
        // Paragraph 1 with the label "Paragraph" gives "{\b Paragraph 1.} " before its six
        // sentences.
        rtf += QStringLiteral("{\\b ") + parts.label + QLatin1Char(' ') + QString::number(p + 1) +
               QStringLiteral(".} ");
        for (int s = 0; s < 6; ++s)
            rtf += parts.sentence;
        rtf += parts.paragraphEnd;
    }
    return rtf + QLatin1Char('}');
}

void writeReportFile(const QString &path, const ReportParts &parts, int paragraphs)
{
    const QByteArray rtf = reportRtf(parts, paragraphs).toLatin1();
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(rtf) != rtf.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace ctlbench
