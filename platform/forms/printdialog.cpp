#include "printdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVariantMap>

#include "pagechoices.h"
#include "printing/printer.h"
#include "printing/printers.h"
#include "unattended.h"

namespace ctl {

namespace {

// The fields an answer may carry, each a setting of the record.
struct AnswerField {
    const char *key;
    PrinterSetting setting;
};

constexpr AnswerField kFields[] = {
    {"copies", PrinterSetting::Copies},
    {"orientation", PrinterSetting::Orientation},
    {"papersize", PrinterSetting::PaperSize},
    {"duplex", PrinterSetting::Duplex},
    {"printquality", PrinterSetting::PrintQuality},
    {"colormode", PrinterSetting::ColorMode},
    {"paperbin", PrinterSetting::PaperBin},
};

bool applyAnswer(const QVariant &answer, PrintChoice &choice)
{
    if (answer.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap m = answer.toMap();
    PrintChoice out = choice;
    for (auto it = m.begin(); it != m.end(); ++it) {
        const QString key = it.key().toLower();
        if (key == QLatin1String("printer"))
            out.deviceName = it.value().toString();
        for (const AnswerField &f : kFields)
            if (key == QLatin1String(f.key))
                out.settings[std::size_t(f.setting)] = short(it.value().toInt());
    }
    choice = out;
    return true;
}

QStringList deviceNames()
{
    QStringList names;
    for (int i = 0; i < Printers::Count(); ++i)
        names << Printers::Item(i)->DeviceName();
    return names;
}

// The dialog shown to a person: the printer, then its settings.
class PrintDialog : public QDialog {
public:
    PrintDialog(const PrintChoice &choice, bool setupOnly, QWidget *owner)
        : QDialog(owner), m_choice(choice)
    {
        auto *form = new QFormLayout(this);
        m_printer = new QComboBox(this);
        m_printer->setObjectName(QStringLiteral("Printer"));
        m_printer->addItems(deviceNames());
        m_printer->setCurrentText(choice.deviceName);
        form->addRow(QStringLiteral("Imprimante :"), m_printer);
        if (!setupOnly) {
            m_copies = new QSpinBox(this);
            m_copies->setObjectName(QStringLiteral("Copies"));
            m_copies->setRange(1, 999);
            m_copies->setValue(setting(PrinterSetting::Copies));
            form->addRow(QStringLiteral("Copies :"), m_copies);
        }
        for (const PageChoiceList &list : pageChoiceLists()) {
            QComboBox *box = addChoices(this, list, setting(list.setting));
            form->addRow(list.caption, box);
            m_lists.append({list.setting, box});
        }
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        form->addRow(buttons);
    }

    PrintChoice choice() const
    {
        PrintChoice out = m_choice;
        out.deviceName = m_printer->currentText();
        if (m_copies)
            out.settings[std::size_t(PrinterSetting::Copies)] = short(m_copies->value());
        for (const auto &[setting, box] : m_lists)
            out.settings[std::size_t(setting)] = short(box->currentData().toInt());
        return out;
    }

private:
    short setting(PrinterSetting s) const { return settingOf(m_choice.settings, s); }

    PrintChoice m_choice;
    QComboBox *m_printer;
    QSpinBox *m_copies = nullptr;
    QList<std::pair<PrinterSetting, QComboBox *>> m_lists;
};

} // namespace

PrintChoice printChoiceOf(const Printer &printer)
{
    return {printer.DeviceName(), printer.settings()};
}

bool choosePrint(PrintChoice &choice, bool setupOnly, QWidget *owner)
{
    const QString title =
        setupOnly ? QStringLiteral("Configuration de l'impression") : QStringLiteral("Imprimer");
    if (Unattended::enabled()) {
        Unattended::record({setupOnly ? QStringLiteral("printsetup") : QStringLiteral("print"),
                            title,
                            choice.deviceName,
                            deviceNames(),
                            {}});
        const auto answer = Unattended::takeAnswer();
        return answer && applyAnswer(*answer, choice);
    }
    PrintDialog dialog(choice, setupOnly, owner ? owner : QApplication::activeWindow());
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.choice();
    return true;
}

} // namespace ctl
