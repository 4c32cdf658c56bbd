#pragma once

#include <QMap>
#include <QString>
#include <memory>

#include "automation/propertypage.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace ctl {
class Picture;
}

// The container's own picture page: each picture property of the first selected control,
// its picture shown, with "Charger…" (a picture file through the open-file dialog) and
// "Effacer". Applying gives the chosen pictures, or Nothing, to that control.
class StandardPicture : public ctl::PropertyPage {
    Q_OBJECT
public:
    explicit StandardPicture(QWidget *parent = nullptr);
    ~StandardPicture() override;

    void SelectionChanged() override;
    void ApplyChanges() override;

private:
    // The picture the page shows for a property: the one chosen, or the control's own.
    const ctl::Picture *shownPicture(const QString &property) const;
    void showCurrent();
    void load();
    void clearPicture();

    QListWidget *m_properties;
    QLabel *m_preview;
    QPushButton *m_load;
    QPushButton *m_clear;
    // Changes not applied yet: a picture, or null for Nothing.
    QMap<QString, std::shared_ptr<ctl::Picture>> m_pending;
};
