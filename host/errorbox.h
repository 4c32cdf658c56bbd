#pragma once

#include <QString>

namespace ctl {
class AutomationError;
}

// How the host tells the user of an error a control or page raised: "Erreur N : description".
QString errorText(const ctl::AutomationError &error);
// The error in a critical message box with that title.
void showError(const ctl::AutomationError &error, const QString &title);
