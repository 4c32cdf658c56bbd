#pragma once

class QDialog;
class QFormLayout;

namespace ctl {

// Ends a dialog's form with its OK and "Annuler" buttons, which accept and reject it.
void addOkCancelRow(QDialog *dialog, QFormLayout *form);

} // namespace ctl
