/*
 * The message box window, one per thread, which the caller fills, lays out in twips and shows.
 * `resetToDesign` returns a reused window to its design state, and tags on the elements carry
 * per-call data: a result code on each offered button, alternate captions, a mail address and the
 * count left. Every close goes through `close` and then `closeEvent`, which refuses unless the
 * shared state holds a result or the unload is forced; `finishUnload` then stops the timer, drops
 * the thread's pointer and deletes the window later. Clicks and the count-down write results and
 * requests into `mMain::state()`. Unattended, `showDialog` records the dialog and answers it from
 * a queue, falling back in turn to the count-down, Esc, the default button, any result button and
 * finally a forced unload.
 */
#include "frmmsgboxie.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWindow>

#include "core/conversions.h"
#include "forms/fontsubstitutes.h"
#include "forms/formclock.h"
#include "forms/formtimer.h"
#include "forms/messagebox.h"
#include "forms/modal.h"
#include "forms/unattended.h"
#include "iebutton.h"
#include "mmain.h"
#include "msgboxlayout.h"
#include "system/helpwindow.h"
#include "tessalyabout.h"

namespace {

// Per thread and self-clearing: once the window is deleted the pointer reads null, so the next
// `instance()` loads a fresh window.
thread_local QPointer<frmMsgBoxIe> t_instance;

// The design of the window: where each element stands in a freshly loaded window, its tab
// index, whether it is a tab stop and shown. Twips.
struct DesignEntry {
    QRect twips;
    bool tabStop;
    bool visible;
};
constexpr QSize kDesignClient(5595, 7635);
const DesignEntry kLabel{{2100, 960, 3300, 195}, false, true};
const DesignEntry kIcon{{900, 840, 480, 480}, false, false};
const DesignEntry kCheck{{240, 4080, 1605, 195}, true, false};
const DesignEntry kDetailBox{{60, 4800, 6435, 2175}, true, true};
const DesignEntry kDetailButton{{4860, 4020, 1275, 495}, false, true};
const DesignEntry kCopyButton{{5280, 7020, 1215, 435}, false, true};
// Three result buttons followed by the help button at index 3, as `cmdSysClick` treats them; at
// design only the first is shown and a tab stop.
const DesignEntry kSys[4] = {{{540, 2880, 1155, 435}, true, true},
                             {{1860, 2880, 1155, 435}, false, false},
                             {{3180, 2880, 1155, 435}, false, false},
                             {{4560, 2880, 1155, 435}, false, false}};
// Applied once, in the constructor; `resetToDesign` leaves the counter alone.
const DesignEntry kCounter{{5400, 150, 105, 255}, false, false};

// Every answer word a queued answer may be, besides a result code or a caption.
QString answerWord(const QVariant &answer)
{
    // Strips mnemonic ampersands, surrounding blanks and case: " &Yes " becomes "yes". Captions
    // are normalised the same way before they are compared.
    return answer.toString().remove(QLatin1Char('&')).trimmed().toLower();
}

} // namespace

frmMsgBoxIe *frmMsgBoxIe::instance(bool load)
{
    // With `load` false and no window present, the result is null and nothing is created.
    if (!t_instance && load)
        t_instance = new frmMsgBoxIe;
    return t_instance;
}

frmMsgBoxIe::frmMsgBoxIe()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmMsgBoxIe"));
    // Deletion is left to `finishUnload`, which clears the thread's pointer and the answer takers
    // before calling `deleteLater`.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The design's font, never the desktop's, so that every machine lays it out alike.
    setFont(ctl::designFont(QStringLiteral("MS Sans Serif"), 8));

    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(false);
    ImIco = new QLabel(this);
    ImIco->setObjectName(QStringLiteral("ImIco"));
    chkMsg = new QCheckBox(this);
    chkMsg->setObjectName(QStringLiteral("chkMsg"));
    txtDetail = new QPlainTextEdit(this);
    txtDetail->setObjectName(QStringLiteral("txtDetail"));
    txtDetail->setReadOnly(true);
    txtDetail->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette face = txtDetail->palette();
    // The read-only details box takes the button face colour as its background.
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    txtDetail->setPalette(face);
    cmdDetail = new IeButton(this);
    cmdDetail->setObjectName(QStringLiteral("cmdDetail"));
    cmdDetail->letShowFocus(false);
    cmdCopier = new IeButton(this);
    cmdCopier->setObjectName(QStringLiteral("cmdCopier"));
    cmdCopier->letShowFocus(false);
    for (int i = 0; i < 4; ++i) {
        cmdSys[i] = new IeButton(this);
        cmdSys[i]->setObjectName(QStringLiteral("cmdSys%1").arg(i));
        // The index is captured by value, so each button reports its own slot.
        connect(cmdSys[i], &IeButton::Click, this, [this, i] { cmdSysClick(i); });
        connect(cmdSys[i], &IeButton::RightMouseUP, this, [this] { cmdSysRightMouseUp(); });
    }
    NumEnCours = new QLabel(this);
    NumEnCours->setObjectName(QStringLiteral("NumEnCours"));
    NumEnCours->setAutoFillBackground(true);
    QPalette cyan = NumEnCours->palette();
    cyan.setColor(QPalette::Window, QColor(192, 255, 255));
    NumEnCours->setPalette(cyan);
    Timer1 = new ctl::FormTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    connect(cmdDetail, &IeButton::Click, this, [this] { cmdDetailClick(); });
    connect(cmdCopier, &IeButton::Click, this, [this] { cmdCopierClick(); });
    connect(chkMsg, &QCheckBox::clicked, this, [this] { chkMsgClick(); });
    connect(Timer1, &ctl::FormTimer::Timer, this, [this] { Timer1Timer(); });

    // The window sees every key before the element that has the focus.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    resetToDesign();
    NumEnCours->setVisible(kCounter.visible);
    setTwips(NumEnCours, kCounter.twips);
}

frmMsgBoxIe::~frmMsgBoxIe()
{
    // The thread's pointer is cleared only if it still names this window.
    if (t_instance == this)
        t_instance = nullptr;
}

void frmMsgBoxIe::resetToDesign()
{
    struct Placed {
        QWidget *w;
        const DesignEntry &design;
    };
    const Placed placed[] = {{lblMsg, kLabel},           {ImIco, kIcon},
                             {chkMsg, kCheck},           {txtDetail, kDetailBox},
                             {cmdDetail, kDetailButton}, {cmdCopier, kCopyButton},
                             {cmdSys[0], kSys[0]},       {cmdSys[1], kSys[1]},
                             {cmdSys[2], kSys[2]},       {cmdSys[3], kSys[3]}};
    // The order is rebuilt from scratch in the `placed` order, with the counter last: lblMsg,
    // chkMsg, txtDetail, cmdDetail, cmdCopier, cmdSys0 to cmdSys3, then NumEnCours.
    m_tabOrder.clear();
    for (const Placed &p : placed) {
        setTwips(p.w, p.design.twips);
        p.w->setVisible(p.design.visible);
        p.w->setEnabled(true);
        // An empty tag on a result or help button means it is not offered: `record`, `act` and
        // `answerUntilClosed` skip such buttons.
        setTag(p.w, QString());
        m_tabOrder << p.w;
        setTabStop(p.w, p.design.tabStop);
    }
    m_tabOrder.removeAll(ImIco); // an image has no tab index
    m_tabOrder << NumEnCours;
    applyTabOrder();
    setTag(this, QString());
    setWindowTitle(QString());
    // The count-down is off until a call sets the timer's tag and enables it.
    Timer1->setEnabled(false);
    Timer1->setInterval(1000);
    Timer1->setTag(QString());
    setPromptText(QStringLiteral("Label1"));
    setPromptAlignment(0);
    ImIco->clear();
    chkMsg->setText(QStringLiteral("Ne plus afficher."));
    chkMsg->setChecked(false);
    txtDetail->clear();
    for (IeButton *b : {cmdSys[0], cmdSys[1], cmdSys[2], cmdSys[3], cmdDetail, cmdCopier}) {
        b->letWavEnter(QString());
        b->setPicture(QVariant());
    }
    // Per-call state is cleared, so a reused window carries nothing over from the previous call.
    iconName.clear();
    hasDetails = false;
    request = {};
    m_detailsOpen = false;
    // Done last, so the window ends fixed at the design client size.
    setClientTwips(kDesignClient);
}

// ---- geometry in twips ----

qint32 frmMsgBoxIe::toTwipsX(int px)
{
    // Rounds to whole twips; at 15 twips per pixel, 23 px gives 345.
    return qint32(qRound(px * ctl::twipsPerPixelX()));
}

qint32 frmMsgBoxIe::toTwipsY(int px)
{
    return qint32(qRound(px * ctl::twipsPerPixelY()));
}

QRect frmMsgBoxIe::twips(const QWidget *w)
{
    const QRect g = w->geometry();
    return {toTwipsX(g.x()), toTwipsY(g.y()), toTwipsX(g.width()), toTwipsY(g.height())};
}

void frmMsgBoxIe::setTwips(QWidget *w, const QRect &r)
{
    // Negative sizes clamp to zero pixels; the position is not clamped.
    w->setGeometry(ctl::pixelsFromTwipsX(r.x()), ctl::pixelsFromTwipsY(r.y()),
                   std::max(0, ctl::pixelsFromTwipsX(r.width())),
                   std::max(0, ctl::pixelsFromTwipsY(r.height())));
}

QSize frmMsgBoxIe::clientTwips() const
{
    return {toTwipsX(width()), toTwipsY(height())};
}

// Each side is at least one pixel, so a zero or negative size still gives a window.
void frmMsgBoxIe::setClientTwips(const QSize &size)
{
    // A fixed border: the window takes the size its layout (or its details pane) gives it,
    // and neither the user nor a window manager can change it.
    setFixedSize(std::max(1, ctl::pixelsFromTwipsX(size.width())),
                 std::max(1, ctl::pixelsFromTwipsY(size.height())));
}

QString frmMsgBoxIe::Tag(const QObject *o)
{
    // Stored as a dynamic property; an element that never had a tag yields an empty string.
    return o->property("Tag").toString();
}

void frmMsgBoxIe::setTag(QObject *o, const QString &tag)
{
    o->setProperty("Tag", tag);
}

// ---- tab order ----

int frmMsgBoxIe::TabIndex(const QWidget *w) const
{
    // Returns -1 for a widget that is not in the order.
    return int(m_tabOrder.indexOf(const_cast<QWidget *>(w)));
}

void frmMsgBoxIe::setTabIndex(QWidget *w, int index)
{
    m_tabOrder.removeAll(w);
    // The index is clamped after the widget is removed. With ten entries, index 20 puts it last
    // and -3 puts it first.
    m_tabOrder.insert(std::clamp<qsizetype>(index, 0, m_tabOrder.size()), w);
    applyTabOrder();
}

void frmMsgBoxIe::setTabStop(QWidget *w, bool on)
{
    if (qobject_cast<QLabel *>(w))
        return;
    // Turning the stop off keeps the element clickable but takes it out of the Tab chain.
    w->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

void frmMsgBoxIe::applyTabOrder()
{
    // Chains each neighbouring pair, so Qt's focus chain follows `m_tabOrder` from first to last.
    for (qsizetype i = 1; i < m_tabOrder.size(); ++i)
        QWidget::setTabOrder(m_tabOrder[i - 1], m_tabOrder[i]);
}

void frmMsgBoxIe::focusFirst()
{
    // Picks the first element in tab order that is a tab stop, shown and enabled; if there is
    // none, the focus stays where it is.
    for (QWidget *w : m_tabOrder)
        if (w->focusPolicy() == Qt::StrongFocus && w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

// ---- the prompt label ----

void frmMsgBoxIe::setPromptText(const QString &text)
{
    m_promptText = text;
    QString shown = text;
    // Only CR LF pairs are turned into line breaks; a lone CR is kept.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lblMsg->setText(shown);
}

void frmMsgBoxIe::setPromptAlignment(int alignment)
{
    // Any value other than 1 or 2 aligns left.
    const Qt::Alignment h = alignment == 1   ? Qt::AlignRight
                            : alignment == 2 ? Qt::AlignHCenter
                                             : Qt::AlignLeft;
    lblMsg->setAlignment(h | Qt::AlignTop);
}

QSize frmMsgBoxIe::labelTwips(const QString &text) const
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Measured without word wrap, as the label shows it, with each line break starting a new line.
    const QSize px = lblMsg->fontMetrics().size(0, shown);
    return {toTwipsX(px.width()), toTwipsY(px.height())};
}

qint32 frmMsgBoxIe::textWidthTwips(QStringView text) const
{
    return toTwipsX(lblMsg->fontMetrics().horizontalAdvance(text.toString()));
}

void frmMsgBoxIe::placeCounter()
{
    QRect r = twips(NumEnCours);
    // Keeps 180 twips from the right edge: a client 5595 wide and a counter 105 wide put it at
    // 5310. `resizeEvent` calls this, so the counter follows every change of size.
    r.moveLeft(clientTwips().width() - r.width() - 180);
    setTwips(NumEnCours, r);
}

// ---- window events ----

bool frmMsgBoxIe::event(QEvent *e)
{
    // `m_activated` tells `showDialog` whether an activation arrived while it processed events; if
    // none did, it calls `Activate` itself.
    if (e->type() == QEvent::WindowActivate && !m_unloaded) {
        m_activated = true;
        Activate();
    }
    return QWidget::event(e);
}

bool frmMsgBoxIe::eventFilter(QObject *watched, QEvent *e)
{
    // A key released in an element reaches the window first; the same event then travels up
    // to the window when the element leaves it, and counts once.
    if (e->type() == QEvent::KeyRelease && e != m_lastKey) {
        m_lastKey = e;
        if (static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape)
            escape();
    }
    return QWidget::eventFilter(watched, e);
}

void frmMsgBoxIe::keyReleaseEvent(QKeyEvent *e)
{
    // Skipped if the filter already handled this same event; the marker is then cleared, so only
    // the event just seen is skipped.
    if (e != m_lastKey && e->key() == Qt::Key_Escape)
        escape();
    m_lastKey = nullptr;
    QWidget::keyReleaseEvent(e);
}

void frmMsgBoxIe::closeEvent(QCloseEvent *e)
{
    // Refused once unloaded, and refused when not forced while `queryUnload` says no.
    if (m_unloaded || (!m_forceUnload && !queryUnload())) {
        e->ignore();
        return;
    }
    e->accept();
    finishUnload();
}

bool frmMsgBoxIe::queryUnload()
{
    // Esc and the close box close the window only while the shared state holds a nonzero result; a
    // result button sets it from its tag first, so a button tagged 0 cannot close the window this
    // way.
    return mMain::state().DialogResult != 0;
}

void frmMsgBoxIe::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    placeCounter();
}

void frmMsgBoxIe::escape()
{
    if (!m_unloaded)
        close();
}

void frmMsgBoxIe::unload()
{
    if (m_unloaded)
        return;
    // Goes through `close` so that `closeEvent` applies its checks.
    close();
}

void frmMsgBoxIe::finishUnload()
{
    // Marked first, so the event handlers and the answer loops stop at once; the timer is stopped
    // so no tick arrives after the unload.
    m_unloaded = true;
    Timer1->setEnabled(false);
    if (t_instance == this)
        t_instance = nullptr;
    ctl::Unattended::removeAnswerTakers(this);
    // Gone for whoever looks for the dialog by name, even before it is deleted.
    setObjectName(QString());
    hide();
    // The object survives until control returns to the event loop; the `QPointer` guards in the
    // loops read null after that.
    deleteLater();
}

void frmMsgBoxIe::Activate()
{
    auto &s = mMain::state();
    // With no result set, the close box is removed to match `queryUnload`'s refusal.
    if (s.DialogResult == 0)
        DisableCloseBox();
    // The count is shown after the title only while it runs, and never twice.
    if (s.WaitTimeOn && Timer1->Enabled())
        setWindowTitle(Tag(this) + QLatin1Char(' ') + Timer1->Tag());
    // The bounds keep the help button (index 3) and out-of-range indices out.
    if (s.AutoCloseOn && s.DefaultButtonInUse && s.DefaultButtonIndex >= 0 &&
        s.DefaultButtonIndex <= 2)
        cmdSys[s.DefaultButtonIndex]->letCaption(cmdSys[s.DefaultButtonIndex]->Caption());
    ShowOn(s.DialogOnTop);
    if (windowTitle().isEmpty())
        setWindowTitle(QStringLiteral("Tessaly"));
}

void frmMsgBoxIe::DisableCloseBox()
{
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowCloseButtonHint, false);
    // The hint is changed in place: setting the flags anew would hide the shown window.
    overrideWindowFlags(flags);
    if (QWindow *w = windowHandle())
        w->setFlags(flags);
}

void frmMsgBoxIe::ShowOn(bool Topmost)
{
    // The thread's keep-on-top switch holds for every dialog, also one loaded after it was set.
    const bool onTop = Topmost || mMain::state().OnTop;
    Qt::WindowFlags flags = windowFlags();
    // The flag is cleared when neither the call nor the thread asks for the top.
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    overrideWindowFlags(flags);
    if (QWindow *w = windowHandle())
        w->setFlags(flags);
}

// ---- elements ----

void frmMsgBoxIe::cmdSysClick(int index)
{
    auto &s = mMain::state();
    if (index < 3) {
        // The result code is the button's tag. The check box counts only while it is shown.
        s.DialogResult = Tag(cmdSys[index]).toInt();
        s.CheckTicked = chkMsg->isVisible() && chkMsg->isChecked();
        // Not forced, so `closeEvent` still asks `queryUnload`.
        m_forceUnload = false;
        unload();
        return;
    }
    // Help: the help file in the run time's help window; the host learns of it at the
    // control's next relay tick.
    if (!request.HelpFile.isEmpty())
        ctl::HelpWindow::showHelp(request.HelpFile);
    // Help leaves the window open; the request is copied into the shared state and flagged.
    s.HelpRequest = request;
    s.HelpRequested = true;
}

void frmMsgBoxIe::cmdSysRightMouseUp()
{
    ShowAboutBox();
}

void frmMsgBoxIe::ShowAboutBox()
{
    if (ctl::MsgBox(tessaly::aboutText(), 68, QStringLiteral("About Tessaly.ocx"), this) == 6)
        tessaly::openMakerPage();
}

void frmMsgBoxIe::cmdDetailClick()
{
    // The height the window gains or loses comes from `msgboxlayout`, from the heights of the
    // details box and the copy button.
    const qint32 delta =
        msgboxlayout::detailsDelta(twips(txtDetail).height(), twips(cmdCopier).height());
    const QSize client = clientTwips();
    // An open or closed flag, not the captions: they may be the same text.
    if (!m_detailsOpen) {
        setClientTwips(QSize(client.width(), client.height() + delta));
        // The tags hold the alternate captions: `cmdDetail`'s tag is shown while the pane is open,
        // `txtDetail`'s while it is closed.
        cmdDetail->letCaption(Tag(cmdDetail));
    } else {
        setClientTwips(QSize(client.width(), client.height() - delta));
        cmdDetail->letCaption(Tag(txtDetail));
    }
    m_detailsOpen = !m_detailsOpen;
    showDetailElements();
}

void frmMsgBoxIe::showDetailElements()
{
    cmdDetail->setVisible(hasDetails);
    txtDetail->setVisible(hasDetails && m_detailsOpen);
    cmdCopier->setVisible(hasDetails && m_detailsOpen);
}

void frmMsgBoxIe::cmdCopierClick()
{
    auto &s = mMain::state();
    const QString details = txtDetail->toPlainText();
    // The details always go to the clipboard; mail goes out only when the copy button's tag holds
    // an address.
    QApplication::clipboard()->setText(details);
    const QString address = Tag(cmdCopier);
    if (!address.isEmpty())
        mMain::SendMail(address, s.SendSubject,
                        s.SendBody.trimmed().isEmpty() ? details : s.SendBody);
    s.SendRequest = request;
    s.SendRequested = true;
}

void frmMsgBoxIe::chkMsgClick() {}

void frmMsgBoxIe::Timer1Timer()
{
    auto &s = mMain::state();
    // The timer's tag holds the count left as text; a non-numeric tag reads as 0, gives -1 here
    // and ends the count at the first tick.
    const qint32 left = Timer1->Tag().toInt() - 1;
    Timer1->setTag(QString::number(left));
    // A count of 0 or less given as the delay ends at the first tick.
    const bool ends = left <= 0;
    if (s.WaitTimeOn) {
        setWindowTitle(Tag(this) + QLatin1Char(' ') + Timer1->Tag());
        if (ends) {
            Timer1->setEnabled(false);
            for (int i = 0; i < 3; ++i)
                cmdSys[i]->letEnabled(true);
            setWindowTitle(Tag(this));
        }
    }
    if (s.AutoCloseOn) {
        // Only a default button this call found keeps its caption through the count.
        if (s.DefaultButtonInUse && s.DefaultButtonIndex >= 0 && s.DefaultButtonIndex <= 2)
            cmdSys[s.DefaultButtonIndex]->letCaption(Tag(this));
        if (ends) {
            Timer1->setEnabled(false);
            // Not forced, so the close still depends on `queryUnload`.
            unload();
        }
    }
}

// ---- showing ----

void frmMsgBoxIe::showDialog(bool modal)
{
    // Cleared here so that `event` can show whether activation happened during this showing.
    m_activated = false;
    if (!ctl::Unattended::enabled()) {
        if (modal) {
            // A modeless dialog still on screen turns modal only when shown again.
            if (isVisible())
                hide();
            QMetaObject::invokeMethod(
                this, [this] { focusFirst(); }, Qt::QueuedConnection);
            ctl::showModal(this);
        } else {
            setWindowModality(Qt::NonModal);
            show();
            focusFirst();
        }
        return;
    }
    // `DoEvents` may close the window and run its `deleteLater`; the guard notices either.
    QPointer<frmMsgBoxIe> guard(this);
    show();
    focusFirst();
    ctl::DoEvents();
    if (!guard || m_unloaded)
        return;
    if (!m_activated)
        Activate();
    // Recorded after `Activate`, so the title includes any default title or count.
    record();
    if (modal) {
        answerUntilClosed();
    } else if (!m_takesAnswers) {
        m_takesAnswers = true;
        // A modeless dialog registers as an answer taker only once; `finishUnload` removes it.
        ctl::Unattended::addAnswerTaker(this, [this] { takeQueuedAnswers(); });
    }
}

// ---- unattended ----

void frmMsgBoxIe::record()
{
    // Lists only the offered buttons, in index order.
    ctl::Shown shown{QStringLiteral("msgbox"), windowTitle(), m_promptText, {}, iconName};
    for (IeButton *b : cmdSys)
        if (!Tag(b).isEmpty())
            shown.buttons << b->Caption();
    ctl::Unattended::record(shown);
}

void frmMsgBoxIe::act(const QVariant &answer)
{
    // A map acts only through its "wait" key, which advances the form clock; any other key is
    // ignored.
    if (answer.metaType().id() == QMetaType::QVariantMap) {
        const QVariantMap map = answer.toMap();
        if (map.contains(QStringLiteral("wait")))
            ctl::FormClock::advance(map.value(QStringLiteral("wait")).toLongLong());
        return;
    }
    auto usable = [](const QWidget *w) { return w->isVisible() && w->isEnabled(); };
    const QString word = answerWord(answer);
    if (word == QLatin1String("esc")) {
        escape();
    } else if (word == QLatin1String("help")) {
        if (!Tag(cmdSys[3]).isEmpty() && usable(cmdSys[3]))
            cmdSysClick(3);
    } else if (word == QLatin1String("details")) {
        if (hasDetails && usable(cmdDetail))
            cmdDetailClick();
    } else if (word == QLatin1String("copy")) {
        if (hasDetails && usable(cmdCopier))
            cmdCopierClick();
    } else if (word == QLatin1String("check")) {
        if (usable(chkMsg)) {
            chkMsg->setChecked(!chkMsg->isChecked());
            chkMsgClick();
        }
    } else if (word == QLatin1String("about")) {
        ShowAboutBox();
    } else {
        // A result code or a caption clicks its button; a disabled one ignores it.
        bool isCode = false;
        // Numeric text also counts as a code, since "2" converts. A code can match only result
        // buttons 0 to 2; a caption can match any offered button, help included.
        const int code = answer.toInt(&isCode);
        for (int i = 0; i < 4; ++i) {
            IeButton *b = cmdSys[i];
            if (Tag(b).isEmpty())
                continue;
            const bool match =
                (isCode && i < 3 && Tag(b).toInt() == code) ||
                (!isCode &&
                 QString(b->Caption()).remove(QLatin1Char('&')).trimmed().toLower() == word);
            if (match) {
                if (usable(b))
                    cmdSysClick(i);
                // The first matching button ends the search, so a disabled match is ignored
                // without a report.
                return;
            }
        }
        // Fitting no button, it would let the box end some other way unnoticed.
        QStringList offered;
        for (int i = 0; i < 4; ++i)
            if (!Tag(cmdSys[i]).isEmpty())
                offered << (i < 3 ? QStringLiteral("%1 (%2)").arg(cmdSys[i]->Caption(),
                                                                  Tag(cmdSys[i]))
                                  : cmdSys[i]->Caption());
        // Result buttons are listed as "caption (code)" and help by its caption alone.
        ctl::Unattended::reportUnfitAnswer(answer, offered);
    }
}

void frmMsgBoxIe::takeQueuedAnswers()
{
    QPointer<frmMsgBoxIe> guard(this);
    // Stops when the queue is empty, or when the window unloads or is deleted.
    while (guard && !m_unloaded) {
        const auto answer = ctl::Unattended::takeAnswer();
        if (!answer)
            return;
        act(*answer);
        ctl::DoEvents();
    }
}

void frmMsgBoxIe::answerUntilClosed()
{
    QPointer<frmMsgBoxIe> guard(this);
    auto open = [&] { return guard && !m_unloaded; };
    while (open()) {
        const auto answer = ctl::Unattended::takeAnswer();
        if (!answer)
            break;
        act(*answer);
        ctl::DoEvents();
    }
    // No more answers: the count-down runs out, then Esc, then the default button.
    while (open() && Timer1->isTicking()) {
        // The clock is stepped only while the timer runs; a step that returns false ends the wait.
        if (!ctl::FormClock::step())
            break;
        ctl::DoEvents();
    }
    // Esc closes only if `queryUnload` allows it.
    if (open())
        escape();
    if (open()) {
        // The default is the offered button with the lowest tab index. If it is disabled, nothing
        // is clicked at this stage.
        int chosen = -1;
        for (int i = 0; i < 4; ++i)
            if (!Tag(cmdSys[i]).isEmpty() &&
                (chosen < 0 || TabIndex(cmdSys[i]) < TabIndex(cmdSys[chosen])))
                chosen = i;
        if (chosen >= 0 && cmdSys[chosen]->isEnabled())
            cmdSysClick(chosen);
    }
    // A help button as the default closes nothing: the first usable result button answers.
    for (int i = 0; i < 3 && open(); ++i)
        if (!Tag(cmdSys[i]).isEmpty() && cmdSys[i]->isEnabled())
            cmdSysClick(i);
    // Forced, so `closeEvent` skips `queryUnload` and the modal wait always ends.
    if (open()) {
        m_forceUnload = true;
        unload();
    }
}
