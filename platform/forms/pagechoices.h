#pragma once

#include <QList>
#include <QString>

#include "printing/printerdevice.h"

class QComboBox;
class QWidget;

namespace ctl {

// The lists the print and page-setup dialogs choose page settings from.
struct PageChoice {
    short value;
    QString caption;
};
struct PageChoiceList {
    PrinterSetting setting;
    QString name; // the list's object name
    QString caption;
    QList<PageChoice> choices;
};

// Orientation, paper, duplex, quality, colour and bin, in the order the print dialog shows them.
const QList<PageChoiceList> &pageChoiceLists();
const PageChoiceList &pageChoiceList(PrinterSetting setting);

// A list box of the choices with `current` chosen; a value the list lacks is added as its
// number, so that what was offered is given back.
QComboBox *addChoices(QWidget *parent, const PageChoiceList &list, short current);

} // namespace ctl
