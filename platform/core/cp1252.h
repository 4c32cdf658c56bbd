#pragma once

#include <QByteArray>
#include <QString>

#include "controlrt_export.h"

// "ANSI" text of files and of the old interfaces: Windows-1252, through one table of ours.
namespace ctl {

// The Unicode character of a Windows-1252 byte (the five unassigned bytes map to themselves).
CONTROLRT_EXPORT char16_t cp1252ToUnicode(unsigned char byte);

// The Windows-1252 byte of a character, or -1 when the code page has none.
CONTROLRT_EXPORT int unicodeToCp1252(char16_t ch);

// Decodes Windows-1252 bytes.
CONTROLRT_EXPORT QString fromCp1252(QByteArrayView bytes);
// Decodes Windows-1252 bytes onto the end of `out`.
CONTROLRT_EXPORT void appendCp1252(QByteArrayView bytes, QString *out);

// Encodes to Windows-1252; a character the code page lacks becomes "?".
CONTROLRT_EXPORT QByteArray toCp1252(QStringView text);

} // namespace ctl
