#pragma once

#include <QString>
#include <QWidget>

#include "automation/control.h"
#include "crc.h"
#include "system/helpwindow.h"

// The checksum control: CRC-32 and Adler-32 of strings and files as hexadecimal text, its help
// file and its about box. It computes with a support library that it carries inside itself and
// installs into the system folder. It raises no events and persists no properties.
class JxCRC : public QWidget, public ctl::Control {
    Q_OBJECT
public:
    explicit JxCRC(QWidget *parent = nullptr);

    // The checksum of the text's ANSI bytes; "0" and "1" for an empty text. Error 70 when the
    // support library can neither be found nor installed.
    Q_INVOKABLE QString CRC32StringCheck(const QString &MyString);
    Q_INVOKABLE QString Adler32StringCheck(const QString &MyString);
    // The checksum of the file's bytes; "0" for an empty path, an empty, missing or unreadable
    // file. Error 70 when the support library cannot be loaded.
    Q_INVOKABLE QString CRC32FileCheck(const QString &Myfile);
    Q_INVOKABLE QString Adler32FileCheck(const QString &Myfile);

    // Shows the about box.
    Q_INVOKABLE void About();
    // Writes the help file when missing and opens it at its contents, or at its search.
    Q_INVOKABLE void Help();
    Q_INVOKABLE void SearchHelp();
    // Deletes the help file and says how that went.
    Q_INVOKABLE void DeleteHelpFile();

    // A new control installs the support library quietly; a loaded one raises error 70 when it
    // cannot.
    void InitProperties() override;
    void ReadProperties(ctl::PropertyBag &bag) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void GetSystemFolders();
    bool installSupportLibrary();
    CRC::LibrarySource supportLibrary();
    void showHelpFile(ctl::HelpWindow::Start start);

    QString m_systemFolder;
};
