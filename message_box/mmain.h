#pragma once

#include <QString>
#include <QtGlobal>

// The state that the message box control and its dialog window share for the dialog in
// progress, and the small routines of the library: mail links, text removal, sound paths and
// sounds.
namespace mMain {

// What a send or help request passes to the host: the values of the dialog it came from.
struct Request {
    QString Title;
    QString Prompt;
    QString Details;
    QString HelpFile;
    qint32 Context = 0;
};

// One dialog in progress per thread; every message box control of the thread shares it.
struct DialogState {
    qint32 DialogResult = 0;         // result code; 0: only a result button may close the dialog
    qint32 DefaultButtonIndex = 0;   // index 0 to 2 of the default result button
    bool SendRequested = false;      // a copy or send click waits to be reported
    bool HelpRequested = false;      // a help click waits to be reported
    bool CheckTicked = false;        // the check box was ticked when a result button closed
    QString SendSubject;             // subject of the automatic mail
    QString SendBody;                // body of the automatic mail; blank: the details text
    bool DialogOnTop = false;        // show the window above all others
    bool WaitTimeOn = false;         // the wait count-down runs
    bool AutoCloseOn = false;        // the auto-close count-down runs
    bool DefaultButtonInUse = false; // this call's auto-close found a default result button
    bool OnTop = false;              // keep every dialog of the thread above other windows
    bool ModalWaiting = false;       // a modal call waits for its dialog to close
    Request SendRequest;             // the dialog values a pending send request carries
    Request HelpRequest;             // the dialog values a pending help request carries
};

// This thread's dialog state.
DialogState &state();

// The mail link SendMail opens: every character of address, subject and body that a mailto
// link cannot carry as it is goes percent-encoded (UTF-8); a Tab in the body becomes a space.
QString MailLink(const QString &address, const QString &subject, const QString &body);
// Opens a new mail to `address` through the desktop's mail program; nothing happens when none
// answers.
void SendMail(const QString &address, const QString &subject, const QString &body);

// `text` with every occurrence of `what` removed (case-sensitive).
QString RemoveText(const QString &text, const QString &what);

// The full path of a sound file: `fileName` in `folder`. An empty name stays empty, an
// absolute name stays as it is, and an empty folder leaves the name alone.
QString MakeFullPath(const QString &fileName, const QString &folder);

// Starts a WAV file without waiting (cutting the sound still playing): 1 when it started, 0
// when the name is empty or the file cannot be played, in silence.
quint8 PlayWaveFile(const QString &fileName);

} // namespace mMain
