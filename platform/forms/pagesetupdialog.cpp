/*
 * Runs the page-setup choice, either as a dialog with paper, orientation and four margin boxes, or
 * unattended by recording the offer and applying a queued map answer. Margins are stored as whole
 * units and shown divided by factorOf; current() and applyAnswer both multiply back and pass the
 * result through roundHalfEven. kMargins binds each margin's key and caption to its value and
 * minimum fields through member pointers, so one table drives the record, the answer and the form.
 */
#include "pagesetupdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVariantMap>
#include <algorithm>
#include <array>

#include "core/conversions.h"
#include "dialogbuttons.h"
#include "pagechoices.h"
#include "unattended.h"

namespace ctl {

namespace {

// The four margins with their minimums, by name.
struct MarginField {
    const char *key;
    const char *caption;
    std::int32_t PageSetupChoice::*value;
    std::int32_t PageSetupChoice::*minimum;
};

// This order fixes the form's row order and the index pairing with m_margins that current() relies
// on.
constexpr std::array<MarginField, 4> kMargins = {{
    {"LeftMargin", "Gauche :", &PageSetupChoice::leftMargin, &PageSetupChoice::minLeftMargin},
    {"TopMargin", "Haut :", &PageSetupChoice::topMargin, &PageSetupChoice::minTopMargin},
    {"RightMargin", "Droite :", &PageSetupChoice::rightMargin, &PageSetupChoice::minRightMargin},
    {"BottomMargin", "Bas :", &PageSetupChoice::bottomMargin, &PageSetupChoice::minBottomMargin},
}};

// Hundredths of a millimetre or thousandths of an inch per shown unit.
int factorOf(const PageSetupChoice &c)
{
    // For example, a 25.4 mm margin is stored as 2540, and 1 inch as 1000.
    return c.units == PageSetupChoice::Units::Millimetres ? 100 : 1000;
}

QString unitName(const PageSetupChoice &c)
{
    return c.units == PageSetupChoice::Units::Millimetres ? QStringLiteral("mm")
                                                          : QStringLiteral("po");
}

short &settingRef(PageSetupChoice &c, PrinterSetting s)
{
    // Indexes the settings array by the enum's numeric value.
    return c.printer.settings[std::size_t(s)];
}

// The answer keys that an unattended reply may set, leaving out those the disable flags lock.
QStringList enabledFields(const PageSetupChoice &c)
{
    QStringList fields;
    if (!c.disableMargins)
        for (const MarginField &m : kMargins)
            fields << QLatin1String(m.key);
    if (!c.disablePaper)
        fields << QStringLiteral("PaperSize");
    if (!c.disableOrientation)
        fields << QStringLiteral("Orientation");
    return fields;
}

QString offered(const PageSetupChoice &c)
{
    // The margins are divided as doubles, so 1250 hundredths shows as 12.5, not 12.
    const double factor = factorOf(c);
    return QStringLiteral("%1 %2 %3 %4 %5, papier %6, orientation %7")
        .arg(c.leftMargin / factor)
        .arg(c.topMargin / factor)
        .arg(c.rightMargin / factor)
        .arg(c.bottomMargin / factor)
        .arg(unitName(c))
        .arg(settingOf(c.printer.settings, PrinterSetting::PaperSize))
        .arg(settingOf(c.printer.settings, PrinterSetting::Orientation));
}

bool applyAnswer(const QVariant &answer, PageSetupChoice &choice)
{
    if (answer.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap m = answer.toMap();
    // A non-map answer returns before anything is copied; any map succeeds, and an empty one
    // changes nothing.
    PageSetupChoice out = choice;
    for (auto it = m.begin(); it != m.end(); ++it) {
        // Keys are lower-cased once so that paper and orientation match in any case; margins are
        // compared case-insensitively as well.
        const QString key = it.key().toLower();
        for (const MarginField &f : kMargins)
            if (!out.disableMargins &&
                key.compare(QLatin1String(f.key), Qt::CaseInsensitive) == 0) {
                // A 12.345 mm answer becomes 1234.5 before roundHalfEven makes it whole; a result
                // below the minimum is raised to the minimum.
                const double v = roundHalfEven(it.value().toDouble() * factorOf(out));
                out.*f.value = std::max(out.*f.minimum, std::int32_t(v));
            }
        if (!out.disablePaper && key == QLatin1String("papersize"))
            settingRef(out, PrinterSetting::PaperSize) = short(it.value().toInt());
        if (!out.disableOrientation && key == QLatin1String("orientation"))
            settingRef(out, PrinterSetting::Orientation) = short(it.value().toInt());
    }
    choice = out;
    return true;
}

// The dialog shown to a person: paper and orientation, the margins, the printer button.
class PageSetupDialog : public QDialog {
public:
    PageSetupDialog(const PageSetupChoice &choice, QWidget *owner)
        : QDialog(owner), m_choice(choice)
    {
        auto *form = new QFormLayout(this);
        // Only paper and orientation appear on this form; the other printer settings change
        // through the printer button.
        for (PrinterSetting s : {PrinterSetting::PaperSize, PrinterSetting::Orientation}) {
            const PageChoiceList &list = pageChoiceList(s);
            QComboBox *box = addChoices(this, list, settingOf(choice.printer.settings, s));
            box->setEnabled(s == PrinterSetting::PaperSize ? !choice.disablePaper
                                                           : !choice.disableOrientation);
            form->addRow(list.caption, box);
            m_lists.append({s, box});
        }
        const double factor = factorOf(choice);
        for (const MarginField &f : kMargins) {
            auto *spin = new QDoubleSpinBox(this);
            spin->setObjectName(QLatin1String(f.key));
            spin->setDecimals(choice.units == PageSetupChoice::Units::Millimetres ? 2 : 3);
            spin->setSuffix(QLatin1Char(' ') + unitName(choice));
            // The minimum, in shown units, is the spin box's lower bound, so a person cannot go
            // below it.
            spin->setRange(choice.*f.minimum / factor, 100000);
            spin->setValue(choice.*f.value / factor);
            spin->setEnabled(!choice.disableMargins);
            form->addRow(QString::fromUtf8(f.caption), spin);
            m_margins.append(spin);
        }
        auto *printerButton = new QPushButton(QStringLiteral("Imprimante..."), this);
        printerButton->setObjectName(QStringLiteral("PrinterButton"));
        printerButton->setEnabled(!choice.disablePrinter);
        // The print-setup dialog starts from what the form shows now, so paper and orientation
        // edits not yet confirmed carry into it.
        connect(printerButton, &QPushButton::clicked, this, [this] {
            PrintChoice p = current().printer;
            if (choosePrint(p, true, this))
                m_choice.printer = p;
            // Paper and orientation are copied back into the lists; a value a list lacks leaves
            // that box unchanged.
            for (const auto &[setting, box] : m_lists) {
                const int i = box->findData(int(settingOf(m_choice.printer.settings, setting)));
                if (i >= 0)
                    box->setCurrentIndex(i);
            }
        });
        form->addRow(printerButton);
        addOkCancelRow(this, form);
    }

    PageSetupChoice current() const
    {
        // Rebuilds the choice from the widgets on each call; m_choice supplies the units,
        // minimums, flags and the printer chosen through the button.
        PageSetupChoice out = m_choice;
        for (const auto &[setting, box] : m_lists)
            settingRef(out, setting) = short(box->currentData().toInt());
        for (std::size_t i = 0; i < kMargins.size(); ++i)
            out.*kMargins[i].value =
                std::int32_t(roundHalfEven(m_margins[qsizetype(i)]->value() * factorOf(out)));
        return out;
    }

private:
    PageSetupChoice m_choice;
    QList<std::pair<PrinterSetting, QComboBox *>> m_lists;
    QList<QDoubleSpinBox *> m_margins;
};

} // namespace

bool choosePageSetup(PageSetupChoice &choice, QWidget *owner)
{
    const QString title = QStringLiteral("Mise en page");
    // Unattended, nothing is shown, and only the enabled fields are recorded as buttons.
    if (Unattended::enabled()) {
        Unattended::record(
            {QStringLiteral("pagesetup"), title, offered(choice), enabledFields(choice), {}});
        const auto answer = Unattended::takeAnswer();
        return answer && applyAnswer(*answer, choice);
    }
    // With no owner, the active window becomes the dialog's parent.
    PageSetupDialog dialog(choice, owner ? owner : QApplication::activeWindow());
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.current();
    return true;
}

} // namespace ctl
