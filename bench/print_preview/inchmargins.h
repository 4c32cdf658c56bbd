#pragma once

#include <QString>

#include "docparam.h"

// The preview record the benchmarks print with: one-inch margins, a header with the file name
// and the date, a footer with the page number.
inline docParam inchMargins(const QString &docFileName)
{
    docParam dp;
    dp.LeftMargin = dp.TopMargin = dp.RightMargin = dp.BottomMargin = 1440;
    dp.DocFileName = docFileName;
    dp.FontName = QStringLiteral("Liberation Sans");
    dp.Header = {10, 0, QStringLiteral("&f  &d"), QStringLiteral("Liberation Sans"), {}};
    dp.Footer = {10, 2, QStringLiteral("Page &p"), {}, {}};
    return dp;
}
