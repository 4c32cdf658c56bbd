#pragma once

#include "automation/propertypage.h"

class IeButton;
class QCheckBox;
class QLabel;
class QRadioButton;
class Resizer;

// The size page of the message box: the size of the dialog's result buttons (`ButtonsWidth`,
// `ButtonsHeight`) and of its check box (`CheckWidth`, `CheckHeight`) for the first selected
// control, set by three presets or by dragging a grip laid over each preview. Clicking a
// preview shows or hides its grip. Further selected controls are neither read nor written.
class Apparence : public ctl::PropertyPage {
    Q_OBJECT
public:
    explicit Apparence(QWidget *parent = nullptr);
    ~Apparence() override;

    void SelectionChanged() override;
    void ApplyChanges() override;

    IeButton *cmdIe;
    QCheckBox *Check1;
    Resizer *rszCommand;
    Resizer *rszCheck;
    QRadioButton *opStand;
    QRadioButton *opIm16;
    QRadioButton *opim32;
    QLabel *Label1;
    QLabel *Label2;

    // A widget's size in twips, and setting it (the width or the height alone).
    static int widthTwips(const QWidget *w);
    static int heightTwips(const QWidget *w);
    static void setWidthTwips(QWidget *w, int twips);
    static void setHeightTwips(QWidget *w, int twips);

private:
    void preset(int width, int height);
    void commandSizeChange(qint32 Width, qint32 Height);
    void checkSizeChange(qint32 Width, qint32 Height);
    void cmdIeClick();
    void check1Click();
    // A property of the first selected control, by name.
    QVariant firstValue(const char *name) const;
};
