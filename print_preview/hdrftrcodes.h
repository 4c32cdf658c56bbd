#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

// The codes of header and footer lines.
namespace hdrftrcodes {

// A page number as the line shows it: a blank stands where a minus sign would ("3" -> " 3").
QString pageNumberText(std::int32_t page);

// Replaces, in this order, the first "&p", "&f", "&d" and "&t" (case ignored) by the page
// number, the file name, the long date and the time (h:mm AM/PM) of `now`, and removes the
// first "&r", "&c" and "&l". Codes are looked for in the line's own text only: a file name
// holding "&d" keeps it.
QString expand(const QString &text, std::int32_t page, const QString &fileName,
               const QDateTime &now);

} // namespace hdrftrcodes
