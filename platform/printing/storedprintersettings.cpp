/*
 * Reads, writes and applies each printer's stored page settings in the run time's settings store,
 * one section per device name. The kFields table binds each key to a member of
 * StoredPrinterSettings, so reading and writing share one list of keys. applyStoredPrinterSettings
 * reads first, then sets values on the printer step by step, and an AutomationError in any step
 * only drops that step.
 */
#include "storedprintersettings.h"

#include <QList>
#include <utility>

#include "core/automationerror.h"
#include "papersize.h"
#include "printer.h"
#include "system/settings.h"

namespace ctl {

namespace {

const QString kApplication = QStringLiteral("ControlRT");

// Each printer's settings are a section of their own.
QString sectionOf(const QString &deviceName)
{
    return QStringLiteral("Imprimante ") + deviceName;
}

struct Field {
    const char *key;
    // A pointer to member: stored.*member reaches the same field in any StoredPrinterSettings.
    std::optional<short> StoredPrinterSettings::*member;
};

constexpr Field kFields[] = {
    {"PaperSize", &StoredPrinterSettings::paperSize},
    {"PaperLength", &StoredPrinterSettings::paperLength},
    {"PaperWidth", &StoredPrinterSettings::paperWidth},
    {"Orientation", &StoredPrinterSettings::orientation},
    {"PaperBin", &StoredPrinterSettings::paperBin},
};

template <class Step> void skipOnFailure(Step step)
{
    try {
        // Only AutomationError is swallowed; any other exception still leaves the step.
        step();
    } catch (const AutomationError &) {
    }
}

} // namespace

StoredPrinterSettings storedPrinterSettings(const QString &deviceName)
{
    StoredPrinterSettings stored;
    for (const Field &f : kFields) {
        bool ok = false;
        const int v =
            Settings::GetSetting(kApplication, sectionOf(deviceName), QLatin1String(f.key))
                .toInt(&ok);
        // A value that is not a number, or outside short's range such as 40000, stays unset rather
        // than wrapping.
        if (ok && v >= -32768 && v <= 32767)
            stored.*f.member = short(v);
    }
    return stored;
}

bool storePrinterSettings(const QString &deviceName, const StoredPrinterSettings &changes,
                          int *errorNumber, QString *error)
{
    QList<std::pair<QString, QString>> values;
    for (const Field &f : kFields)
        if (const auto &v = changes.*f.member)
            values.append({QLatin1String(f.key), QString::number(*v)});
    // With nothing to write the store is not called at all, and the result is success.
    if (values.isEmpty())
        return true;
    try {
        Settings::SaveSettings(kApplication, sectionOf(deviceName), values);
    } catch (const AutomationError &e) {
        // Both outputs are optional; null pointers just drop the error.
        if (errorNumber)
            *errorNumber = e.number();
        if (error)
            *error = e.description();
        return false;
    }
    return true;
}

void applyStoredPrinterSettings(Printer &printer)
{
    // A store that cannot be read gives the printer nothing.
    StoredPrinterSettings s;
    // On a failed read s stays all empty, so nothing below changes the printer.
    skipOnFailure([&] { s = storedPrinterSettings(printer.DeviceName()); });
    // Without a stored code the printer's own code decides, so a stored size still applies to a
    // printer already at 0 or 256.
    const short code = s.paperSize.value_or(printer.PaperSize());
    // Both length and width must be stored; with code 256 and only a length, the else branch sets
    // the code alone. Stored 256, 2970, 2100 gives setUserPaper(2970, 2100).
    if ((code == 0 || code == PaperCodeUser) && s.paperLength && s.paperWidth)
        skipOnFailure([&] { printer.setUserPaper(*s.paperLength, *s.paperWidth); });
    else if (s.paperSize)
        skipOnFailure([&] { printer.setPaperSize(*s.paperSize); });
    // Orientation and bin are set each on its own, so a refused paper does not stop them.
    if (s.orientation)
        skipOnFailure([&] { printer.setOrientation(*s.orientation); });
    if (s.paperBin)
        skipOnFailure([&] { printer.setPaperBin(*s.paperBin); });
}

} // namespace ctl
