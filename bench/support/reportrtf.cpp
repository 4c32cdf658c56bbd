#include "reportrtf.h"

namespace ctlbench {

QString reportRtf(const ReportParts &parts, int paragraphs)
{
    QString rtf = parts.head;
    for (int p = 0; p < paragraphs; ++p) {
        rtf += QStringLiteral("{\\b ") + parts.label + QLatin1Char(' ') + QString::number(p + 1) +
               QStringLiteral(".} ");
        for (int s = 0; s < 6; ++s)
            rtf += parts.sentence;
        rtf += parts.paragraphEnd;
    }
    return rtf + QLatin1Char('}');
}

} // namespace ctlbench
