#pragma once

#include <QPageSize>

#include "controlrt_export.h"

namespace ctl {

// The paper code of a user-defined size, which names no size of its own.
constexpr int PaperCodeUser = 256;

// The page size of a printer paper code (1 Letter, 5 Legal, 8 A3, 9 A4, 11 A5, ...); an invalid
// size for a code that names none.
CONTROLRT_EXPORT QPageSize pageSizeFromPaperCode(int code);
// The paper code of a page size; PaperCodeUser for a size no code names.
CONTROLRT_EXPORT int paperCodeFromPageSize(const QPageSize &size);

} // namespace ctl
