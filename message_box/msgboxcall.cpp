// The message box call: one strictly ordered sequence of steps that fills the dialog window,
// lays it out, plays its sound, shows it and reads the answer.
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <exception>
#include <stdexcept>

#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/variants.h"
#include "forms/formtimer.h"
#include "frmmsgboxie.h"
#include "iebutton.h"
#include "media/picture.h"
#include "media/soundplayer.h"
#include "mmain.h"
#include "msg.h"
#include "msgboxlayout.h"

namespace {

using namespace msgprops;

// From its third step on the call skips any step that fails and goes on with the next.
template <class Step> void step(Step &&run)
{
    try {
        run();
    } catch (const std::exception &) {
    }
}

// Option flags of the call, tested and subtracted from the largest.
enum Option : qint32 {
    exAutoClose = 128,
    exMsgBoxCenter = 64,
    exManualPos = 32,
    exCenterOwner = 16,
    exWaitTime = 8,
    exNoModal = 4,
    exShowCheck = 2,
};

// Button sets, tested in this order; a later match overwrites the buttons an earlier one set.
struct ButtonSet {
    qint32 value;
    std::array<Id, 3> captions;
    std::array<const char *, 3> tags;
    qint32 dialogResult; // -1: unchanged
};
const ButtonSet kButtonSets[] = {
    {5, {strRetry, strCancel, Count}, {"4", "2", nullptr}, 2},
    {4, {strYes, strNo, Count}, {"6", "7", nullptr}, -1},
    {3, {strYes, strNo, strCancel}, {"6", "7", "2"}, 2},
    {2, {strAbord, strRetry, strIgnore}, {"3", "4", "5"}, -1},
    {1, {strOk, strCancel, Count}, {"1", "2", nullptr}, 2},
};

struct IconRow {
    qint32 value;
    Id picture;
    const char *title; // the title when the call gives none
    const char *name;  // as the unattended record names it
};
const IconRow kIcons[] = {
    {64, imgInformation, "Information ...", "information"},
    {48, imgExclamation, "Exclamation !!!", "exclamation"},
    {32, imgQuestion, "Quesrion ???", "question"},
    {16, imgCritical, "/!\\ Error /!\\", "critical"},
};

// The button picture of each result code.
const Id kButtonPictures[8] = {Count, imOk, imCancel, imAbort, imRetry, imIgnore, imYes, imNo};

// The opening sound of each icon code.
Id openingSound(qint32 iconCode)
{
    switch (iconCode) {
    case 16:
        return wavCritical;
    case 32:
        return wavQuestion;
    case 48:
        return wavExclamation;
    case 64:
        return wavInformation;
    }
    return wavDefault;
}

qint32 optionalLong(const QVariant &v, qint32 missing)
{
    return ctl::isMissing(v) ? missing : ctl::toInt32(v);
}

QString optionalText(const QVariant &v, const QString &missing)
{
    return ctl::isMissing(v) ? missing : ctl::toText(v);
}

// Marks the thread's modal wait for as long as it lasts.
class ModalWait {
public:
    ModalWait() { mMain::state().ModalWaiting = true; }
    ~ModalWait() { mMain::state().ModalWaiting = false; }
    ModalWait(const ModalWait &) = delete;
    ModalWait &operator=(const ModalWait &) = delete;
};

QRect outerTwips(const QWidget *w)
{
    const QRect g = w->frameGeometry();
    return {frmMsgBoxIe::toTwipsX(g.x()), frmMsgBoxIe::toTwipsY(g.y()),
            frmMsgBoxIe::toTwipsX(g.width()), frmMsgBoxIe::toTwipsY(g.height())};
}

} // namespace

qint32 msg::MsgBox(const QString &Prompt, const QVariant &buttons, const QVariant &TitleArg,
                   const QVariant &HelpFileArg, const QVariant &ContextArg,
                   const QVariant &exOptions, const QVariant &DetailsArg,
                   QVariant &DefaultIfCheckedYet, const QVariant &Icon, const QVariant &strSoundArg)
{
    mMain::DialogState &s = mMain::state();
    // A remembered answer is returned at once: nothing is shown or played.
    const qint32 remembered = optionalLong(DefaultIfCheckedYet, 0);
    if (remembered != 0)
        return remembered;
    // A call while a modal dialog of the thread waits would refill that dialog and take its
    // answer: it is refused and changes nothing.
    if (s.ModalWaiting)
        ctl::raiseError(400, QStringLiteral("Une boîte de message attend déjà sa réponse : "
                                            "impossible d'en afficher une autre"));
    const qint32 buttonsValue = optionalLong(buttons, 0);
    QString Title = optionalText(TitleArg, QStringLiteral("App.title"));
    const QString HelpFile = optionalText(HelpFileArg, QString());
    const qint32 Context = optionalLong(ContextArg, 0);
    const qint32 options = optionalLong(exOptions, 0);
    const QString Details = optionalText(DetailsArg, QString());
    const QString strSound = optionalText(strSoundArg, QStringLiteral("Default"));

    // The relay passes send and help requests to the host while the call runs.
    m_relay->setEnabled(true);

    // From here on, a failing step is skipped.
    QPointer<frmMsgBoxIe> dialog;
    auto D = [&]() -> frmMsgBoxIe & {
        if (!dialog)
            throw std::runtime_error("no dialog");
        return *dialog;
    };
    qint32 iconCode = 0;
    bool centreOwner = false, manualPos = false, modeless = false, showCheck = false;
    bool sendAuto = false, sendHost = false;
    int alignment = 0;
    msgboxlayout::Placement placed;

    step([&] { // the count-downs and the result start afresh
        s.AutoCloseOn = false;
        s.WaitTimeOn = false;
        s.DialogResult = 0;
        s.CheckTicked = false;
        s.DefaultButtonInUse = false;
    });
    step([&] { // the control's title
        if (Title == QLatin1String("App.title"))
            Title = AppTitle();
    });
    step([&] { // the send mode
        sendAuto = SendMethode() == 1;
        sendHost = SendMethode() == 2;
    });
    step([&] { // the dialog
        dialog = frmMsgBoxIe::instance();
        // A modeless dialog still open starts again from its design.
        if (dialog->isVisible())
            dialog->resetToDesign();
    });
    step([&] { // the options
        qint32 rest = options;
        auto take = [&rest](qint32 flag) {
            if (rest < flag)
                return false;
            rest -= flag;
            return true;
        };
        if (take(exAutoClose))
            s.AutoCloseOn = true;
        if (take(exMsgBoxCenter))
            alignment = 2;
        if (take(exManualPos))
            manualPos = true;
        if (take(exCenterOwner))
            centreOwner = true;
        if (take(exWaitTime))
            s.WaitTimeOn = true;
        if (take(exNoModal))
            modeless = true;
        if (take(exShowCheck))
            showCheck = true;
    });
    step([&] { // the OK button
        IeButton *ok = D().cmdSys[0];
        ok->letCaption(strOk());
        ok->setVisible(true);
        frmMsgBoxIe::setTag(ok, QStringLiteral("1"));
        D().setTabIndex(ok, 0);
    });
    step([&] { // flags, default button, icon and button set
        frmMsgBoxIe &d = D();
        qint32 rest = buttonsValue;
        auto take = [&rest](qint32 flag) {
            if (rest < flag)
                return false;
            rest -= flag;
            return true;
        };
        take(1048576);
        if (take(524288))
            alignment = 1;
        s.DialogOnTop = take(65536);
        if (take(16384)) {
            IeButton *help = d.cmdSys[3];
            help->setVisible(true);
            help->letCaption(strHelp());
            frmMsgBoxIe::setTag(help, strHelp());
            d.setTabStop(help, true);
            d.request.HelpFile = HelpFile;
            d.request.Context = Context;
            LastContext = Context;
            LastHelpFile = HelpFile;
        }
        take(4096);
        // Every row of the default-button and icon tables is tested in turn, as the flags
        // are: a value that holds two rows applies both, the later one winning where they
        // meet (the focus, the picture), and no value is refused.
        for (int index : {3, 2, 1})
            if (take(index * 256)) {
                d.setTabStop(d.cmdSys[index], true);
                d.setTabIndex(d.cmdSys[index], 0);
            }
        for (const IconRow &row : kIcons)
            if (take(row.value)) {
                iconCode = row.value;
                d.ImIco->setPixmap(QPixmap::fromImage(m_pictures[row.picture]->image()));
                d.ImIco->setVisible(true);
                d.iconName = QString::fromLatin1(row.name);
                if (Title.isEmpty())
                    Title = QString::fromUtf8(row.title);
            }
        if (rest == 0) {
            s.DialogResult = 1;
            return;
        }
        for (const ButtonSet &set : kButtonSets) {
            if (!take(set.value))
                continue;
            for (int i = 0; i < 3 && set.tags[i]; ++i) {
                IeButton *b = d.cmdSys[i];
                b->letCaption(m_values[set.captions[i]].toString());
                frmMsgBoxIe::setTag(b, QString::fromLatin1(set.tags[i]));
                b->setVisible(true);
                if (i > 0)
                    d.setTabStop(b, true);
            }
            if (set.dialogResult >= 0)
                s.DialogResult = set.dialogResult;
        }
    });
    step([&] { // the caller's picture
        const ctl::Picture *picture =
            Icon.metaType().flags() & QMetaType::PointerToQObject
                ? qobject_cast<const ctl::Picture *>(Icon.value<QObject *>())
                : nullptr;
        if (!picture)
            return;
        iconCode = 1;
        D().ImIco->setVisible(true);
        D().ImIco->setPixmap(QPixmap::fromImage(picture->image()));
        D().iconName = QStringLiteral("picture");
    });
    step([&] { // the layout
        frmMsgBoxIe &d = D();
        d.setPromptAlignment(alignment);
        msgboxlayout::Measured m;
        m.titleWidth = d.labelTwips(Title).width();
        const QString broken = msgboxlayout::breakPrompt(
            Prompt, formMaxWidth(), [&d](QStringView t) { return d.textWidthTwips(t); });
        d.setPromptText(broken);
        m.prompt = d.labelTwips(broken);
        m.hasIcon = iconCode != 0;
        if (m.hasIcon) {
            const QSize px = d.ImIco->pixmap().size();
            m.icon = QSize(frmMsgBoxIe::toTwipsX(px.width()), frmMsgBoxIe::toTwipsY(px.height()));
        }
        for (int i = 0; i < 4; ++i)
            m.inUse[i] = !frmMsgBoxIe::Tag(d.cmdSys[i]).isEmpty();
        m.hasDetails = !Details.isEmpty();
        m.hasCheck = showCheck;
        m.checkWidthBefore = frmMsgBoxIe::twips(d.chkMsg).width();
        m.detailWidthBefore = frmMsgBoxIe::twips(d.cmdDetail).width();
        msgboxlayout::Look look;
        look.formMinWidth = formMinWidth();
        look.formMaxWidth = formMaxWidth();
        look.spHleft = spHleft();
        look.spHrightLabel = spHrightLabel();
        look.spHicon_Label = spHicon_Label();
        look.spHbuttons = spHbuttons();
        look.spHleftButtons = spHleftButtons();
        look.spVup = spVup();
        look.spVmiddle = spVmiddle();
        look.spVdown = spVdown();
        look.ButtonsWidth = ButtonsWidth();
        look.ButtonsHeight = ButtonsHeight();
        look.spHleftCheck = spHleftCheck();
        look.spVdownCheck = spVdownCheck();
        look.CheckWidth = CheckWidth();
        look.CheckHeight = CheckHeight();
        look.cmdMoreWidth = cmdMoreWidth();
        look.cmdMoreHeight = cmdMoreHeight();
        look.spHrightMore = spHrightMore();
        look.spVdownMore = spVdownMore();
        look.textMoreHeight = textMoreHeight();
        look.cmdSendWidth = cmdSendWidth();
        look.cmdSendHeight = cmdSendHeight();
        placed = msgboxlayout::layout(look, m);
        d.setClientTwips(placed.client);
        frmMsgBoxIe::setTwips(d.lblMsg, placed.prompt);
        if (m.hasIcon)
            frmMsgBoxIe::setTwips(d.ImIco, placed.icon);
        for (int i = 0; i < 4; ++i)
            if (m.inUse[i])
                frmMsgBoxIe::setTwips(d.cmdSys[i], placed.buttons[i]);
    });
    step([&] { // the caption
        D().setWindowTitle(Title);
    });
    step([&] { // the details elements
        // Their design places lie below a short prompt only: a long one reaches them.
        D().showDetailElements();
    });
    if (!Details.isEmpty())
        step([&] { // the details pane
            frmMsgBoxIe &d = D();
            frmMsgBoxIe::setTwips(d.cmdDetail, placed.detailButton);
            frmMsgBoxIe::setTwips(d.txtDetail, placed.detailBox);
            frmMsgBoxIe::setTwips(d.cmdCopier, placed.copyButton);
            d.hasDetails = true;
            d.showDetailElements();
            d.cmdDetail->letCaption(strMoreOpen());
            frmMsgBoxIe::setTag(d.cmdDetail, strMoreClose());
            frmMsgBoxIe::setTag(d.txtDetail, strMoreOpen());
            d.txtDetail->setPlainText(Details);
            d.cmdCopier->letCaption(strCopy());
            if (sendHost) {
                d.cmdCopier->letCaption(strSend());
                frmMsgBoxIe::setTag(d.cmdCopier, QString());
            }
            if (sendAuto) {
                d.cmdCopier->letCaption(strSend());
                frmMsgBoxIe::setTag(d.cmdCopier, strMailAdress());
                s.SendSubject = strMailSubject();
                s.SendBody = strMailBody();
            }
            LastTitle = Title;
            LastPrompt = Prompt;
            LastDetails = Details;
            d.request.Title = Title;
            d.request.Prompt = Prompt;
            d.request.Details = Details;
        });
    if (showCheck)
        step([&] { // the check box
            frmMsgBoxIe &d = D();
            frmMsgBoxIe::setTwips(d.chkMsg, placed.check);
            d.chkMsg->setText(strCheck());
            d.chkMsg->setVisible(true);
        });
    if (!NoSound())
        step([&] { playOpeningSound(strSound, iconCode, D()); }); // the opening sound
    step([&] {                                                    // the position
        frmMsgBoxIe &d = D();
        const QSize size = d.clientTwips();
        QPoint topLeft;
        if (centreOwner) {
            // The owner is the window that holds the control; without one the dialog stays
            // where it is.
            const QWidget *owner = parentWidget() ? window() : nullptr;
            if (!owner)
                return;
            const QRect o = outerTwips(owner);
            topLeft = {o.left() + (o.width() - size.width()) / 2,
                       o.top() + (o.height() - size.height()) / 2};
        } else if (manualPos) {
            topLeft = {FormLeft(), FormTop()};
        } else {
            const QScreen *screen = QGuiApplication::primaryScreen();
            const QRect sc = screen->geometry();
            topLeft = {(frmMsgBoxIe::toTwipsX(sc.width()) - size.width()) / 2,
                       (frmMsgBoxIe::toTwipsY(sc.height()) - size.height()) / 2};
        }
        d.move(ctl::pixelsFromTwipsX(topLeft.x()), ctl::pixelsFromTwipsY(topLeft.y()));
    });
    step([&] { ApplyButtonImages(D()); }); // the button pictures
    step([&] {                             // the wait count-down
        if (!s.WaitTimeOn)
            return;
        frmMsgBoxIe &d = D();
        s.DialogResult = 0;
        d.Timer1->setTag(QString::number(DelaySec()));
        d.Timer1->setEnabled(true);
        frmMsgBoxIe::setTag(&d, d.windowTitle());
        for (int i = 0; i < 3; ++i)
            d.cmdSys[i]->letEnabled(false);
    });
    step([&] { // the auto-close count-down
        if (!s.AutoCloseOn)
            return;
        frmMsgBoxIe &d = D();
        for (int i = 0; i < 3; ++i)
            if (d.TabIndex(d.cmdSys[i]) == 0 && !frmMsgBoxIe::Tag(d.cmdSys[i]).isEmpty()) {
                s.DialogResult = frmMsgBoxIe::Tag(d.cmdSys[i]).toInt();
                frmMsgBoxIe::setTag(&d, d.cmdSys[i]->Caption());
                s.DefaultButtonIndex = i;
                s.DefaultButtonInUse = true;
            }
        d.Timer1->setTag(QString::number(DelaySec()));
        d.Timer1->setEnabled(true);
    });
    step([&] { // the show
        if (modeless) {
            D().showDialog(false);
        } else {
            ModalWait wait;
            D().showDialog(true);
        }
    });
    step([&] { // the result sound
        if (!OnEnterWav()) {
            qint32 code = s.DialogResult;
            PlaySound(code);
        }
    });
    step([&] { // the remembered answer
        if (showCheck && s.CheckTicked)
            DefaultIfCheckedYet = s.DialogResult;
    });
    // A request still waiting is relayed with its own dialog's values before the relay
    // stops.
    const qint32 result = s.DialogResult;
    if (s.SendRequested || s.HelpRequested)
        step([&] { relayTick(); });
    m_relay->setEnabled(false);
    return result;
}

void msg::playOpeningSound(QString strSound, qint32 iconCode, frmMsgBoxIe &dialog)
{
    if (strSound == QLatin1String("Default")) {
        strSound = m_values[openingSound(iconCode)].toString();
        // Without a sound file the desktop's message sound of the icon plays.
        if (strSound.isEmpty())
            ctl::SoundPlayer::playMessageSound(iconCode);
        else
            mMain::PlayWaveFile(mMain::MakeFullPath(strSound, AppPath()));
    } else if (!strSound.isEmpty()) {
        mMain::PlayWaveFile(mMain::MakeFullPath(strSound, AppPath()));
    }
    if (OnEnterWav()) {
        const QString enter = mMain::MakeFullPath(wavEnterButton(), AppPath());
        for (IeButton *b : {dialog.cmdSys[0], dialog.cmdSys[1], dialog.cmdSys[2], dialog.cmdSys[3],
                            dialog.cmdCopier, dialog.cmdDetail})
            b->letWavEnter(enter);
    }
}

void msg::ApplyButtonImages(frmMsgBoxIe &dialog)
{
    for (int i = 0; i < 3; ++i)
        step([&] {
            IeButton *b = dialog.cmdSys[i];
            const QString tag = frmMsgBoxIe::Tag(b);
            if (tag.isEmpty())
                return;
            const int code = tag.toInt();
            if (code < 1 || code > 7)
                return;
            b->letGrayScale(GrayScale());
            b->setPicture(pictureOf(kButtonPictures[code]));
        });
    step([&] { dialog.cmdSys[3]->setPicture(pictureOf(msgprops::imCmdHelp)); });
    step([&] { dialog.cmdDetail->setPicture(pictureOf(msgprops::imCmdMore)); });
    step([&] { dialog.cmdCopier->setPicture(pictureOf(msgprops::imCmdSend)); });
}
