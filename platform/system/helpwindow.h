#pragma once

#include <QString>
#include <QWidget>

#include "controlrt_export.h"

class QTextBrowser;
class QLineEdit;

namespace ctl {

// The help window: shows a help file (HTML or plain text) at its contents or with its search
// field ready. One window per process; showing another file replaces the shown one. In
// unattended mode the request is also recorded (kind "help": title the file, prompt
// "contents" or "search").
class CONTROLRT_EXPORT HelpWindow : public QWidget {
public:
    enum class Start { Contents, Search };

    // False when the file cannot be read.
    static bool showHelp(const QString &helpFile, Start start = Start::Contents);
    static HelpWindow *instance(); // null until first shown

    QString fileName() const { return m_file; }
    QString text() const;
    // Moves to the next place holding `text`; false when there is none.
    bool find(const QString &text);

private:
    HelpWindow();
    bool load(const QString &file);

    QString m_file;
    QTextBrowser *m_browser;
    QLineEdit *m_search;
};

} // namespace ctl
