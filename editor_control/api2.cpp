#include "api2.h"

#include "api1.h"
#include "core/automationerror.h"
#include "core/conversions.h"

namespace {

// An OLE colour from a host's number: negative numbers stand for the same 32 bits.
std::uint32_t oleColor(const QVariant &v)
{
    const double n = ctl::toDouble(v);
    if (n < INT32_MIN || n > UINT32_MAX)
        ctl::raiseError(6);
    return n < 0 ? std::uint32_t(ctl::toInt32(n)) : std::uint32_t(ctl::roundHalfEven(n));
}

} // namespace

Api2::Api2(QObject *parent) : QObject(parent), m_api(std::make_unique<Api1>()) {}

Api2::~Api2() = default;

QVariant Api2::xxShowColor(qint32 &OwnerHwnd)
{
    return m_api->ShowColor(OwnerHwnd);
}

void Api2::FontBackColorEX(qint32 &OwnerHwnd, QVariant &NewSelFontBackColor)
{
    m_api->FontBackColorEX(OwnerHwnd, oleColor(NewSelFontBackColor));
}
