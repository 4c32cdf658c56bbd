#pragma once

#include <QDialog>
#include <QString>

#include "forms/unattended.h"

class QLabel;
class QPushButton;

// The maker's web page and mail address; an empty one shows its link disabled.
struct MakerLinks {
    QString homepage;
    QString mail;
};

// The checksum control's about box: product name and version, a description, links to the
// maker's web page and mail address, and an Exit button.
class frmabout : public QDialog {
    Q_OBJECT
public:
    explicit frmabout(MakerLinks links, QWidget *parent = nullptr);

    // What unattended mode records in place of showing the box.
    ctl::Shown shown() const;

    QLabel *Image2;
    QLabel *Image1;
    QLabel *Title;
    QLabel *Label6;
    QLabel *Label3;
    QLabel *Label2;
    QPushButton *Command1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MakerLinks m_links;
};
