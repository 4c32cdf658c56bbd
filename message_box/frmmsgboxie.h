#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <array>

#include "mmain.h"

class IeButton;
class QCheckBox;
class QLabel;
class QPlainTextEdit;

namespace ctl {
class FormTimer;
}

// The message box's dialog window: one per thread, loaded when first touched and deleted when
// it unloads. `msg::MsgBox` fills its elements, lays it out and shows it; the window closes
// itself by its result buttons, by Esc and its close box where the dialog allows, toggles,
// copies and mails its details, and runs the wait and auto-close count-downs. Positions are
// twips; the window's frame counts as 0.
class frmMsgBoxIe : public QWidget {
    Q_OBJECT
public:
    // This thread's window, loaded when `load` and none is there; null otherwise.
    static frmMsgBoxIe *instance(bool load = true);
    ~frmMsgBoxIe() override;

    // Puts the window above all windows, or back among the others unless the thread keeps its
    // dialogs on top; never activates it.
    void ShowOn(bool Topmost);

    // Puts every element back as a freshly loaded window has it (hidden buttons, empty tags,
    // design sizes); the counter label keeps its text.
    void resetToDesign();

    // Shows the window and returns once it has unloaded (modal), or at once (modeless).
    // Unattended, the shown dialog is recorded and takes its answers from the queue.
    void showDialog(bool modal);
    bool isUnloaded() const { return m_unloaded; }

    // Elements, under the names the message box call uses.
    QLabel *lblMsg;
    QLabel *ImIco;
    QCheckBox *chkMsg;
    QPlainTextEdit *txtDetail;
    IeButton *cmdDetail;
    IeButton *cmdCopier;
    std::array<IeButton *, 4> cmdSys{};
    QLabel *NumEnCours;
    ctl::FormTimer *Timer1;

    // The Tag every element and the window carry.
    static QString Tag(const QObject *o);
    static void setTag(QObject *o, const QString &tag);

    // Geometry in twips (whole pixels times twips per pixel).
    static QRect twips(const QWidget *w);
    static void setTwips(QWidget *w, const QRect &r);
    static qint32 toTwipsX(int px);
    static qint32 toTwipsY(int px);
    // The client area's size in twips; the outer size is the same. Setting it fixes the
    // window at that size.
    QSize clientTwips() const;
    void setClientTwips(const QSize &size);

    // The forms' tab order: an index moves the control there and the others up.
    int TabIndex(const QWidget *w) const;
    void setTabIndex(QWidget *w, int index);
    void setTabStop(QWidget *w, bool on);

    // The prompt label's text as the layout broke it, and its alignment (0 left, 1 right,
    // 2 centre); the label shows CR LF line breaks as single line breaks.
    void setPromptText(const QString &text);
    QString promptText() const { return m_promptText; }
    void setPromptAlignment(int alignment);
    // The label's size for a text, in twips.
    QSize labelTwips(const QString &text) const;
    // A text's width in the label's font, in twips.
    qint32 textWidthTwips(QStringView text) const;

    // Which icon is shown, for the record: "critical", ..., "picture", or empty.
    QString iconName;

    // The counter label at the top right corner.
    void placeCounter();

    // Handlers, as the user's actions reach them.
    void cmdSysClick(int index);
    void cmdSysRightMouseUp();
    void cmdDetailClick();
    void cmdCopierClick();
    void chkMsgClick();
    // Esc: asks the window to unload.
    void escape();
    // An unload request; refused while the dialog can be closed by a result button only.
    bool queryUnload();

    // This call has a details pane.
    bool hasDetails = false;
    // Shows the details button with a details pane only, the details box and its copy button
    // only while the pane is open.
    void showDetailElements();
    // What a send or help request from this dialog passes to the host.
    mMain::Request request;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    frmMsgBoxIe();
    void Activate();
    void DisableCloseBox();
    void ShowAboutBox();
    void Timer1Timer();
    void unload();
    void finishUnload();
    void focusFirst();
    void applyTabOrder();

    // Unattended: the record of the shown dialog, and acting on one queued answer.
    void record();
    void act(const QVariant &answer);
    void takeQueuedAnswers();
    void answerUntilClosed();

    QList<QWidget *> m_tabOrder;
    QString m_promptText;
    bool m_unloaded = false;
    bool m_detailsOpen = false;
    bool m_activated = false;
    bool m_forceUnload = false; // the unload goes on whatever the dialog result
    bool m_takesAnswers = false;
    const QEvent *m_lastKey = nullptr;
};
