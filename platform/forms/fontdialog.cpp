/*
 * Puts up the font dialog for chooseFont, or in unattended mode records it and applies a queued
 * map answer over the offered font. The interactive path builds a FontDialog from the offered
 * FontChoice, runs it modally and on OK reads the widgets back through choice(). The colour has no
 * widget of its own: it is kept in m_color and changed through chooseColor from the colour button.
 * Sizes travel as tenths of a point and are converted to and from the spin box's points with
 * half-even rounding. On either path the caller's font is written only when the dialog is
 * confirmed.
 */
#include "fontdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVariantMap>

#include "colordialog.h"
#include "core/conversions.h"
#include "dialogbuttons.h"
#include "unattended.h"

namespace ctl {

namespace {

// A queued answer applied over the offered font; false when it does not confirm the dialog.
bool applyAnswer(const QVariant &answer, FontChoice &font)
{
    // A bare path, number or string does not answer this dialog; only a map confirms it.
    if (answer.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap m = answer.toMap();
    FontChoice out = font;
    for (auto it = m.begin(); it != m.end(); ++it) {
        // Keys are compared in lower case, so "Size" and "SIZE" both match, and unknown keys are
        // ignored. "Size" is in points: 12.25 gives 122.5 tenths, which rounds half-even to 122.
        const QString key = it.key().toLower();
        if (key == QLatin1String("name"))
            out.name = it.value().toString();
        else if (key == QLatin1String("size"))
            out.pointTenths = int(roundHalfEven(it.value().toDouble() * 10));
        else if (key == QLatin1String("bold"))
            out.bold = it.value().toBool();
        else if (key == QLatin1String("italic"))
            out.italic = it.value().toBool();
        else if (key == QLatin1String("underline"))
            out.underline = it.value().toBool();
        else if (key == QLatin1String("strikethru"))
            out.strikeOut = it.value().toBool();
        else if (key == QLatin1String("color"))
            out.color = std::uint32_t(it.value().toLongLong());
    }
    font = out;
    return true;
}

// The dialog shown to a person: the face, a size within the range, the four effects and a
// colour chosen through the colour dialog.
class FontDialog : public QDialog {
public:
    FontDialog(const FontChoice &font, int sizeMin, int sizeMax, QWidget *owner)
        : QDialog(owner), m_color(font.color)
    {
        auto *form = new QFormLayout(this);
        m_face = new QFontComboBox(this);
        // A selection of mixed fonts offers no face and gets none back unless one is chosen.
        if (font.name.isEmpty()) {
            // With no index and no edit text, currentText() stays empty, so choice() gives the
            // empty name back unless a face is picked.
            m_face->setCurrentIndex(-1);
            m_face->setEditText(QString());
        } else {
            m_face->setCurrentFont(QFont(font.name));
        }
        form->addRow(QStringLiteral("Police :"), m_face);
        m_size = new QDoubleSpinBox(this);
        m_size->setDecimals(1);
        m_size->setRange(sizeMin, sizeMax);
        // Likewise no size for mixed sizes: the blank below the smallest one.
        if (font.pointTenths <= 0) {
            // The special value text stands for the minimum, so after lowering it to 0 a size of 0
            // shows as a blank and comes back as 0 tenths.
            m_size->setMinimum(0);
            m_size->setSpecialValueText(QStringLiteral(" "));
        }
        // 125 tenths shows as 12.5; a size outside the range is clamped by the spin box, so 300
        // tenths with sizeMax 24 shows 24.
        m_size->setValue(font.pointTenths / 10.0);
        form->addRow(QStringLiteral("Taille :"), m_size);
        m_bold = effect(form, QStringLiteral("Gras"), font.bold);
        m_italic = effect(form, QStringLiteral("Italique"), font.italic);
        m_underline = effect(form, QStringLiteral("Souligné"), font.underline);
        m_strikeOut = effect(form, QStringLiteral("Barré"), font.strikeOut);
        m_colorButton = new QPushButton(this);
        showColor();
        connect(m_colorButton, &QPushButton::clicked, this, [this] {
            // The custom colours start all white on each click and are dropped afterwards, so
            // custom slots filled in the colour dialog are not kept.
            CustomColors custom;
            custom.fill(0xFFFFFF);
            // A cancel in the colour dialog leaves m_color and the button as they were.
            if (const auto c = chooseColor(custom, m_color, this)) {
                m_color = *c;
                showColor();
            }
        });
        form->addRow(QStringLiteral("Couleur :"), m_colorButton);
        addOkCancelRow(this, form);
    }

    FontChoice choice() const
    {
        // The face is the current font's family rather than the typed text; a size of 12.5 points
        // comes back as 125 tenths.
        return {m_face->currentText().isEmpty() ? QString() : m_face->currentFont().family(),
                int(roundHalfEven(m_size->value() * 10)),
                m_bold->isChecked(),
                m_italic->isChecked(),
                m_underline->isChecked(),
                m_strikeOut->isChecked(),
                m_color};
    }

private:
    QCheckBox *effect(QFormLayout *form, const QString &caption, bool on)
    {
        auto *box = new QCheckBox(caption, this);
        box->setChecked(on);
        form->addRow(QString(), box);
        return box;
    }
    void showColor()
    {
        // m_color is 0x00BBGGRR, so it goes through colorFromOle before its name is used in the
        // style sheet.
        m_colorButton->setStyleSheet(
            QStringLiteral("background-color: %1").arg(colorFromOle(m_color).name()));
    }

    QFontComboBox *m_face;
    QDoubleSpinBox *m_size;
    QCheckBox *m_bold;
    QCheckBox *m_italic;
    QCheckBox *m_underline;
    QCheckBox *m_strikeOut;
    QPushButton *m_colorButton;
    std::uint32_t m_color;
};

} // namespace

bool chooseFont(FontChoice &font, int sizeMin, int sizeMax, QWidget *owner, const QString &title)
{
    const QString shownTitle = title.isEmpty() ? QStringLiteral("Police") : title;
    if (Unattended::enabled()) {
        // The prompt is the face and the size in points: "Arial" at 120 tenths is recorded as
        // "Arial 12".
        Unattended::record({QStringLiteral("font"),
                            shownTitle,
                            QStringLiteral("%1 %2").arg(font.name).arg(font.pointTenths / 10.0),
                            {},
                            {}});
        const auto answer = Unattended::takeAnswer();
        // No queued answer, or one that is not a map, cancels and leaves font untouched.
        return answer && applyAnswer(*answer, font);
    }

    FontDialog dialog(font, sizeMin, sizeMax, owner ? owner : QApplication::activeWindow());
    dialog.setWindowTitle(shownTitle);
    // A cancel returns before font is written, so the caller keeps the offered values.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font = dialog.choice();
    return true;
}

} // namespace ctl
