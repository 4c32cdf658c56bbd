/*
 * Runs the printer choice and the print-job choice, each either as a dialog or, unattended, by
 * recording the offer and applying queued map answers. A PrintChoice holds a device name and a
 * settings array indexed by PrinterSetting. applyAnswer copies known keys into it, and
 * applyJobAnswer checks the job fields against the range limits. PrintDialog builds the printer
 * box, copies, every page-choice list and, when given a job, the range and page fields; it reads
 * them back in choice() and stores the job in done().
 */
#include "printdialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVariantMap>

#include "dialogbuttons.h"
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

// These keys are lower case because applyAnswer lower-cases each key before comparing.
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
    // Any map is accepted, whether empty or with unknown keys; a value that is not a number
    // becomes 0 through toInt.
    PrintChoice out = choice;
    for (auto it = m.begin(); it != m.end(); ++it) {
        const QString key = it.key().toLower();
        // The printer name is taken as given and is not checked against the installed devices.
        if (key == QLatin1String("printer"))
            out.deviceName = it.value().toString();
        for (const AnswerField &f : kFields)
            if (key == QLatin1String(f.key))
                out.settings[std::size_t(f.setting)] = short(it.value().toInt());
    }
    choice = out;
    return true;
}

// The job fields of an answer; false when the dialog would not take them.
bool applyJobAnswer(const QVariant &answer, PrintJobChoice &job)
{
    // A non-map answer gives an empty map here and leaves the job as it was; choosePrintJob turns
    // non-maps away before calling.
    const QVariantMap m = answer.toMap();
    PrintJobChoice out = job;
    for (auto it = m.begin(); it != m.end(); ++it) {
        const QString key = it.key().toLower();
        if (key == QLatin1String("printrange"))
            out.range = it.value().toInt();
        else if (key == QLatin1String("frompage"))
            out.fromPage = it.value().toInt();
        else if (key == QLatin1String("topage"))
            out.toPage = it.value().toInt();
        else if (key == QLatin1String("collate"))
            out.collate = it.value().toBool();
        else if (key == QLatin1String("printtofile"))
            out.printToFile = it.value().toBool();
    }
    // A range outside AllPages..Selection is refused, and the job is left unchanged.
    if (out.range < PrintJobChoice::AllPages || out.range > PrintJobChoice::Selection)
        return false;
    if (out.range == PrintJobChoice::Selection && out.disableSelection)
        return false;
    // A page range needs page numbers enabled and minPage <= from <= to <= maxPage; for example,
    // pages 3 to 2 fail.
    if (out.range == PrintJobChoice::PageRange &&
        (out.disablePageNumbers || out.fromPage < out.minPage || out.toPage > out.maxPage ||
         out.fromPage > out.toPage))
        return false;
    job = out;
    return true;
}

QString jobSummary(const PrintJobChoice &job)
{
    // The flags are written as 0 or 1, so the prompt reads, for instance, Collate=1.
    return QStringLiteral("PrintRange=%1 FromPage=%2 ToPage=%3 Collate=%4 PrintToFile=%5")
        .arg(job.range)
        .arg(job.fromPage)
        .arg(job.toPage)
        .arg(int(job.collate))
        .arg(int(job.printToFile));
}

QStringList deviceNames()
{
    QStringList names;
    // Device names, in Printers' order, fill both the dialog's list and the record's buttons.
    for (int i = 0; i < Printers::Count(); ++i)
        names << Printers::Item(i)->DeviceName();
    return names;
}

// The dialog shown to a person: the printer, then its settings.
class PrintDialog : public QDialog {
public:
    PrintDialog(const PrintChoice &choice, bool setupOnly, QWidget *owner,
                PrintJobChoice *job = nullptr)
        : QDialog(owner), m_choice(choice), m_job(job)
    {
        auto *form = new QFormLayout(this);
        m_printer = new QComboBox(this);
        m_printer->setObjectName(QStringLiteral("Printer"));
        m_printer->addItems(deviceNames());
        // A name that is not in the list leaves the box on its first entry, so choice() then
        // returns that printer.
        m_printer->setCurrentText(choice.deviceName);
        form->addRow(QStringLiteral("Imprimante :"), m_printer);
        // Print setup leaves out copies, so choice() keeps the Copies setting it was given.
        if (!setupOnly) {
            m_copies = new QSpinBox(this);
            m_copies->setObjectName(QStringLiteral("Copies"));
            m_copies->setRange(1, 999);
            m_copies->setValue(setting(PrinterSetting::Copies));
            form->addRow(QStringLiteral("Copies :"), m_copies);
        }
        // Every page-choice list appears here, so all of these settings can be edited, not only
        // paper and orientation.
        for (const PageChoiceList &list : pageChoiceLists()) {
            QComboBox *box = addChoices(this, list, setting(list.setting));
            form->addRow(list.caption, box);
            m_lists.append({list.setting, box});
        }
        if (job)
            addJobFields(form, *job);
        addOkCancelRow(this, form);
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

    // Whether the job shown can be taken; into the record when it can.
    bool takeJob()
    {
        if (!m_job)
            return true;
        PrintJobChoice out = *m_job;
        out.range = m_range->checkedId();
        out.fromPage = m_from->value();
        out.toPage = m_to->value();
        out.collate = m_collate->isChecked();
        out.printToFile = m_toFile->isChecked();
        // Only an inverted page range is refused here; the spin boxes already keep both numbers
        // within minPage..maxPage.
        if (out.range == PrintJobChoice::PageRange && out.fromPage > out.toPage)
            return false;
        *m_job = out;
        return true;
    }

    // Overriding done keeps the dialog open when OK is pressed with an inverted range, because
    // exec returns only once QDialog::done runs.
    void done(int result) override
    {
        if (result == QDialog::Accepted && !takeJob())
            return;
        QDialog::done(result);
    }

private:
    short setting(PrinterSetting s) const { return settingOf(m_choice.settings, s); }

    void addJobFields(QFormLayout *form, const PrintJobChoice &job)
    {
        m_range = new QButtonGroup(this);
        const struct {
            const char *name;
            const char *caption;
            int id;
            bool enabled;
        } ranges[] = {
            {"AllPages", "Tout", PrintJobChoice::AllPages, true},
            {"PageRange", "Pages", PrintJobChoice::PageRange, !job.disablePageNumbers},
            {"Selection", "Sélection", PrintJobChoice::Selection, !job.disableSelection},
        };
        for (const auto &r : ranges) {
            auto *button = new QRadioButton(QString::fromUtf8(r.caption), this);
            button->setObjectName(QLatin1String(r.name));
            button->setEnabled(r.enabled);
            // If job.range matches no id, no button starts checked.
            button->setChecked(job.range == r.id);
            m_range->addButton(button, r.id);
            // Only the button with id 0 gets the row label; the others sit under it with empty
            // labels.
            form->addRow(r.id == 0 ? QStringLiteral("Pages à imprimer :") : QString(), button);
        }
        // Both page boxes share the limits and the page-number flag; the spin box clamps a start
        // value outside minPage..maxPage.
        const auto pageBox = [&](const char *name, int value) {
            auto *box = new QSpinBox(this);
            box->setObjectName(QLatin1String(name));
            box->setRange(job.minPage, job.maxPage);
            box->setValue(value);
            box->setEnabled(!job.disablePageNumbers);
            return box;
        };
        m_from = pageBox("FromPage", job.fromPage);
        m_to = pageBox("ToPage", job.toPage);
        form->addRow(QStringLiteral("De :"), m_from);
        form->addRow(QStringLiteral("À :"), m_to);
        m_collate = new QCheckBox(QStringLiteral("Copies assemblées"), this);
        m_collate->setObjectName(QStringLiteral("Collate"));
        m_collate->setChecked(job.collate);
        form->addRow(QString(), m_collate);
        m_toFile = new QCheckBox(QStringLiteral("Imprimer dans un fichier"), this);
        m_toFile->setObjectName(QStringLiteral("PrintToFile"));
        m_toFile->setChecked(job.printToFile);
        form->addRow(QString(), m_toFile);
    }

    PrintChoice m_choice;
    QComboBox *m_printer;
    QSpinBox *m_copies = nullptr;
    QList<std::pair<PrinterSetting, QComboBox *>> m_lists;
    PrintJobChoice *m_job;
    QButtonGroup *m_range = nullptr;
    QSpinBox *m_from = nullptr;
    QSpinBox *m_to = nullptr;
    QCheckBox *m_collate = nullptr;
    QCheckBox *m_toFile = nullptr;
};

} // namespace

PrintChoice printChoiceOf(const Printer &printer)
{
    // Takes the device name and the whole settings array from the printer.
    return {printer.DeviceName(), printer.settings()};
}

bool choosePrint(PrintChoice &choice, bool setupOnly, QWidget *owner)
{
    const QString title =
        setupOnly ? QStringLiteral("Configuration de l'impression") : QStringLiteral("Imprimer");
    if (Unattended::enabled()) {
        // The record shows the current device name as the prompt and every installed printer as a
        // button.
        Unattended::record({setupOnly ? QStringLiteral("printsetup") : QStringLiteral("print"),
                            title,
                            choice.deviceName,
                            deviceNames(),
                            {}});
        const auto answer = Unattended::takeAnswer();
        // Setup takes only the first queued answer; a missing answer or a non-map cancels.
        return answer && applyAnswer(*answer, choice);
    }
    PrintDialog dialog(choice, setupOnly, owner ? owner : QApplication::activeWindow());
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.choice();
    return true;
}

bool choosePrintJob(PrintChoice &choice, PrintJobChoice &job, QWidget *owner)
{
    const QString title = QStringLiteral("Imprimer");
    if (Unattended::enabled()) {
        // The prompt puts the device name and the job summary on separate lines.
        Unattended::record({QStringLiteral("print"),
                            title,
                            choice.deviceName + u'\n' + jobSummary(job),
                            deviceNames(),
                            {}});
        // Answers are taken in turn until one gives a valid job; a map with bad job fields is
        // skipped, while a non-map or an empty queue cancels.
        while (const auto answer = Unattended::takeAnswer()) {
            if (answer->typeId() != QMetaType::QVariantMap)
                return false;
            PrintJobChoice taken = job;
            if (!applyJobAnswer(*answer, taken))
                continue;
            // Printer fields are applied only after the job is accepted; the result is ignored
            // because the answer is already known to be a map.
            applyAnswer(*answer, choice);
            job = taken;
            return true;
        }
        return false;
    }
    // The job goes in by pointer so the dialog writes it on OK; choice is written here after exec
    // returns.
    PrintDialog dialog(choice, false, owner ? owner : QApplication::activeWindow(), &job);
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.choice();
    return true;
}

} // namespace ctl
