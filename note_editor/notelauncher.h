#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

#include "automation/control.h"

// The launcher control: the host hands a note over through its string properties and opens the
// editor window with ShowPennot; the edited note comes back in pStrOrchm. Each library
// publishes it under its own class name (a thin subclass), with these members.
class NoteLauncher : public QWidget, public ctl::Control {
    Q_OBJECT
    Q_CLASSINFO("Published:pTitreFenetre", "pTitreFenêtre")
    Q_CLASSINFO("Published:pSScleReg", "pSScléReg")
    // Reading it closes the editor window: no property browser reads it.
    Q_PROPERTY(QString pStrOrchm READ pStrOrchm WRITE setPStrOrchm DESIGNABLE false)
public:
    explicit NoteLauncher(QWidget *parent = nullptr);
    ~NoteLauncher() override;

    Q_INVOKABLE void let_pNomAppli(const QString &value);
    Q_INVOKABLE void let_pChmAppli(const QString &value);
    Q_INVOKABLE void let_pTitreFenetre(const QString &value);
    Q_INVOKABLE void let_pTitreCadre(const QString &value);
    Q_INVOKABLE void let_pCouleurFen(const QString &value);
    Q_INVOKABLE void let_pSScleReg(const QString &value);
    Q_INVOKABLE void let_pAttribut(const QString &value);
    Q_INVOKABLE void let_pModelWord(const QString &value);

    // Reading closes an open editor window first, so the value is the result of that close.
    QString pStrOrchm() const;
    // Error 5 while the editor window shows a note: the note is changed only between showings.
    void setPStrOrchm(const QString &value);

    // Opens the editor window; with zModal = 1, returns only once the window has closed.
    Q_INVOKABLE void ShowPennot(const QVariant &zModal = QVariant());

    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
