#include "papersize.h"

namespace ctl {

QPageSize pageSizeFromPaperCode(int code)
{
    // Qt carries the printers' paper code table; codes it does not know map to Custom.
    const QPageSize::PageSizeId id = QPageSize::id(code);
    if (id == QPageSize::Custom)
        return {};
    return QPageSize(id);
}

int paperCodeFromPageSize(const QPageSize &size)
{
    if (!size.isValid())
        return PaperCodeUser;
    const int code = size.windowsId();
    return code > 0 && QPageSize::id(code) != QPageSize::Custom ? code : PaperCodeUser;
}

} // namespace ctl
