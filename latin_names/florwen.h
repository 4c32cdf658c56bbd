#pragma once

#include <QVariant>
#include <QWidget>

#include "automation/control.h"
#include "latinnameanalysis.h"

// The botanical Latin name analyser control: give it a raw name and read the name's parts and
// normalised forms. Every member that takes `NomLatBrut` (an optional raw name, by reference)
// first analyses that name unless it is the last one analysed, letter case aside; without a
// name, or with an empty one, it answers from the last analysis and hands the last raw name
// back. A raw name of more than 32,767 characters raises error 6.
class Florwen : public QWidget, public ctl::Control {
    Q_OBJECT
    Q_CLASSINFO("Published:EstCorrige", "EstCorrigé")
    Q_CLASSINFO("Published:bEstCorrige", "bEstCorrigé")
    Q_CLASSINFO("Published:sEspece", "sEspèce")
    // True when the last analysis gave a name other than the raw one; the host may set it.
    Q_PROPERTY(bool EstCorrige READ EstCorrige WRITE setEstCorrige)
    // Cleared by every analysis; set only by the host.
    Q_PROPERTY(bool EstErreur READ EstErreur WRITE setEstErreur)
    // EstCorrigé and EstErreur, read without analysing anything.
    Q_PROPERTY(bool bEstCorrige READ EstCorrige)
    Q_PROPERTY(bool bEstErreur READ EstErreur)

public:
    explicit Florwen(QWidget *parent = nullptr);
    ~Florwen() override;

    bool EstCorrige() const { return m_analysis.state().EstCorrige; }
    void setEstCorrige(bool value) { m_analysis.setEstCorrige(value); }
    bool EstErreur() const { return m_analysis.state().EstErreur; }
    void setEstErreur(bool value) { m_analysis.setEstErreur(value); }

    // The words of the name, 1 to 32: the words, the end words "fffff-" and "fin-", then
    // empty strings. A name starting with "+ " is read with "+_".
    Q_INVOKABLE QVariant vasMotbrut(QVariant &NomLatBrut);
    // The combination table, (0 To 3, 1 To 3): genus, epithet and authors of the species, then
    // marker, epithet and authors of the subspecies, variety and lowest levels.
    Q_INVOKABLE QVariant vasCombLin(QVariant &NomLatBrut);
    // The six indicators, 1 to 6.
    Q_INVOKABLE QVariant vaiIndic(QVariant &NomLatBrut);
    // The name without authors down to its deepest rank, with a quoted cultivar name.
    Q_INVOKABLE QString sNomLatSsAut(QVariant &NomLatBrut);
    // The name with the last author only.
    Q_INVOKABLE QString sNomLatDerAut(QVariant &NomLatBrut);
    // The name without authors followed by its principal author.
    Q_INVOKABLE QString sNomLatAutPpal(QVariant &NomLatBrut);
    // The last author.
    Q_INVOKABLE QString sDerAuteur(QVariant &NomLatBrut);
    // The principal author.
    Q_INVOKABLE QString sAuteurPpal(QVariant &NomLatBrut);
    // The complete name, normalised.
    Q_INVOKABLE QString sNomLatComplet(QVariant &NomLatBrut);
    // The complete name with the bracket groups cut from its end.
    Q_INVOKABLE QString sNomLatCpltCF(QVariant &NomLatBrut);
    // The genus as analysed (a graft sign reads "+_").
    Q_INVOKABLE QString sGenre(QVariant &NomLatBrut);
    // The species epithet as analysed.
    Q_INVOKABLE QString sEspece(QVariant &NomLatBrut);
    // The rank code: 1 binomial, 11 subspecies, 10 autonym, 101 variety, 1001 cultivar...
    Q_INVOKABLE short iRangTaxo(QVariant &NomLatBrut);
    // The bracket groups cut from the end of the name.
    Q_INVOKABLE QString sCrochetsFin(QVariant &NomLatBrut);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The cache in front of the analysis, for the raw name a member was given.
    void AnalyseSiNouveau(QVariant &NomLatBrut);
    // Every read-only member: the cache for the given name, then one answer of the analysis.
    template <class Read> auto answer(QVariant &NomLatBrut, Read read)
    {
        AnalyseSiNouveau(NomLatBrut);
        return read(m_analysis);
    }

    latin::LatinNameAnalysis m_analysis;
};
