// Reads any bytes as a form file: nothing may crash or overflow, every error is an automation
// error, and each control's property bag must write and read back the same entries, and
// convert as the controls convert their entries.

#include <cstdint>

#include "automation/formfile.h"
#include "automation/propertybag.h"
#include "core/automationerror.h"
#include "core/conversions.h"
#include "fuzzcheck.h"

using fuzzsupport::fail;

namespace {

// What a control does with an entry: each conversion either gives a value or raises.
void convertAsControlsDo(const QVariant &value)
{
    const auto attempt = [](auto &&convert) {
        try {
            convert();
        } catch (const ctl::AutomationError &) {
        }
    };
    attempt([&] { (void)ctl::toInt16(value); });
    attempt([&] { (void)ctl::toInt32(value); });
    attempt([&] { (void)ctl::toDouble(value); });
    attempt([&] { (void)ctl::toBool(value); });
    (void)ctl::toText(value);
}

bool savedByControls(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<ctl::FormControl> controls;
    try {
        controls = ctl::FormFile::parse(bytes, QStringLiteral("fuzz.form"));
    } catch (const ctl::AutomationError &) {
        return 0;
    }
    for (const ctl::FormControl &c : controls) {
        if (qint64(c.geometryTwips.left()) + c.geometryTwips.width() - 1 != c.geometryTwips.right())
            fail("geometry wrapped round");
        const ctl::PropertyBag again = ctl::PropertyBag::fromJson(c.bag.toJson());
        for (auto it = c.bag.entries().constBegin(); it != c.bag.entries().constEnd(); ++it) {
            convertAsControlsDo(it.value());
            // The kinds of value the controls save come back as they were written.
            if (savedByControls(it.value()) &&
                !ctl::sameValue(again.ReadProperty(it.key()), it.value()))
                fail("a bag entry did not read back the same");
        }
    }
    return 0;
}
