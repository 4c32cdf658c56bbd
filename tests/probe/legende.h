#pragma once

#include "automation/propertypage.h"

class QLineEdit;

// A test property page: the caption of the selected probes. It shows the first one's caption,
// is changed by any edit, and gives the text to every selected control.
class Legende : public ctl::PropertyPage {
    Q_OBJECT
public:
    explicit Legende(QWidget *parent = nullptr);

    void SelectionChanged() override;
    void ApplyChanges() override;

private:
    QLineEdit *m_text;
};
