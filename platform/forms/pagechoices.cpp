/*
 * Holds the fixed tables of printer-setting values and their French captions that the print and
 * page-setup dialogs offer, and builds combo boxes from them. pageChoiceList looks a table up by
 * setting. addChoices stores each value as the item's data, so reading currentData back gives the
 * value to store.
 */
#include "pagechoices.h"

#include <QComboBox>

namespace ctl {

const QList<PageChoiceList> &pageChoiceLists()
{
    // The tables are built on the first call and kept for the program's life, so the references
    // handed out stay valid; each pair is a setting value and its shown caption, in display order.
    static const QList<PageChoiceList> lists = {
        {PrinterSetting::Orientation,
         QStringLiteral("Orientation"),
         QStringLiteral("Orientation :"),
         {{1, QStringLiteral("Portrait")}, {2, QStringLiteral("Paysage")}}},
        {PrinterSetting::PaperSize,
         QStringLiteral("PaperSize"),
         QStringLiteral("Papier :"),
         {{9, QStringLiteral("A4")},
          {8, QStringLiteral("A3")},
          {11, QStringLiteral("A5")},
          {13, QStringLiteral("B5 (JIS)")},
          {1, QStringLiteral("Lettre")},
          {5, QStringLiteral("Légal")},
          {7, QStringLiteral("Exécutif")},
          {3, QStringLiteral("Tabloïd")},
          {27, QStringLiteral("Enveloppe DL")},
          {28, QStringLiteral("Enveloppe C5")},
          {256, QStringLiteral("Format personnalisé")}}},
        {PrinterSetting::Duplex,
         QStringLiteral("Duplex"),
         QStringLiteral("Recto verso :"),
         {{1, QStringLiteral("Recto seul")},
          {2, QStringLiteral("Reliure sur le bord long")},
          {3, QStringLiteral("Reliure sur le bord court")}}},
        {PrinterSetting::PrintQuality,
         QStringLiteral("PrintQuality"),
         QStringLiteral("Qualité :"),
         {{-1, QStringLiteral("Brouillon")},
          {-2, QStringLiteral("Basse")},
          {-3, QStringLiteral("Moyenne")},
          {-4, QStringLiteral("Haute")}}},
        {PrinterSetting::ColorMode,
         QStringLiteral("ColorMode"),
         QStringLiteral("Couleur :"),
         {{1, QStringLiteral("Noir et blanc")}, {2, QStringLiteral("Couleur")}}},
        {PrinterSetting::PaperBin,
         QStringLiteral("PaperBin"),
         QStringLiteral("Alimentation :"),
         {{7, QStringLiteral("Automatique")},
          {1, QStringLiteral("Bac supérieur")},
          {2, QStringLiteral("Bac inférieur")},
          {3, QStringLiteral("Bac du milieu")},
          {4, QStringLiteral("Manuelle")},
          {5, QStringLiteral("Enveloppes")}}},
    };
    return lists;
}

const PageChoiceList &pageChoiceList(PrinterSetting setting)
{
    for (const PageChoiceList &list : pageChoiceLists())
        if (list.setting == setting)
            return list;
    // A setting that has no list, such as Copies, gets the first list, Orientation, instead of an
    // error.
    return pageChoiceLists().first();
}

QComboBox *addChoices(QWidget *parent, const PageChoiceList &list, short current)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(list.name);
    for (const PageChoice &c : list.choices)
        box->addItem(c.caption, int(c.value));
    // Item data is stored as int, so the short is widened the same way here for findData to match.
    int index = box->findData(int(current));
    // An unknown value, say 42 for paper, is added at the end with the caption "42" and selected,
    // so currentData gives 42 back unchanged.
    if (index < 0) {
        box->addItem(QString::number(current), int(current));
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
    return box;
}

} // namespace ctl
