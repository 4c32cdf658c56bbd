/*
 * Turns an automation error into the line "Erreur N : description" and shows it in a critical
 * message box.
 */
#include "errorbox.h"

#include "core/automationerror.h"
#include "forms/messagebox.h"

QString errorText(const ctl::AutomationError &error)
{
    return QStringLiteral("Erreur %1 : %2").arg(error.number()).arg(error.description());
}

void showError(const ctl::AutomationError &error, const QString &title)
{
    ctl::MsgBox(errorText(error), ctl::MsgBoxStyle::Critical, title);
}
