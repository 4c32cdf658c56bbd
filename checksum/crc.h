#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

#include "supportfunctions.h"

// The checksum routines of the control: CRC-32 and Adler-32 of a text's ANSI bytes and of a
// file's bytes, computed by the support library's functions.
namespace CRC {

// Gives the loaded support library; raises when it cannot be loaded. Asked only when there are
// bytes to checksum.
using LibrarySource = std::function<const SupportFunctions &()>;

// The checksum of a text's Windows-1252 bytes ("?" for a character the code page lacks),
// carried on from `start`; an empty text gives `start` without asking for the library. A
// library that cannot be loaded raises.
quint32 CRC32FromString(const QString &text, quint32 start, const LibrarySource &library);
quint32 Adler32FromString(const QString &text, quint32 start, const LibrarySource &library);

// The checksum of a file's bytes carried on from `start`. 0 for an empty path, an empty file,
// a missing or unreadable file and anything that is not a regular file. A library that cannot
// be loaded raises, as for a text: no checksum can be given.
quint32 CRC32FromFile(const QString &path, quint32 start, const LibrarySource &library);
quint32 Adler32FromFile(const QString &path, quint32 start, const LibrarySource &library);

} // namespace CRC
