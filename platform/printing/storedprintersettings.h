#pragma once

#include <QString>
#include <optional>

#include "controlrt_export.h"

namespace ctl {

class Printer;

// The stored settings of a printer: the user's own defaults for each device name, kept in the
// run time's settings store. The system's print service and its defaults are never changed
// (that takes an administrator); the printers collection applies these when it reads the
// system's printers. A field not stored is not changed.
struct StoredPrinterSettings {
    std::optional<short> paperSize;   // a paper code; 256 for the user-defined size
    std::optional<short> paperLength; // of the user-defined size, tenths of a millimetre
    std::optional<short> paperWidth;
    std::optional<short> orientation; // 1 portrait, 2 landscape
    std::optional<short> paperBin;
};

// What is stored for a device; error 75 when the store cannot be read.
CONTROLRT_EXPORT StoredPrinterSettings storedPrinterSettings(const QString &deviceName);

// Stores the fields that `changes` holds over those already stored, in one write. False, with
// the error number and its reason, when the store cannot be written; nothing is changed then.
CONTROLRT_EXPORT bool storePrinterSettings(const QString &deviceName,
                                           const StoredPrinterSettings &changes,
                                           int *errorNumber = nullptr, QString *error = nullptr);

// Gives a printer its stored settings: the paper code, and the stored length and width when
// that code (the stored one, else the printer's own) is 0 or 256, the user-defined size;
// then orientation and bin. A value the printer refuses is left out, and a store that cannot
// be read gives nothing.
CONTROLRT_EXPORT void applyStoredPrinterSettings(Printer &printer);

} // namespace ctl
