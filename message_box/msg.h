#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>
#include <array>

#include "automation/control.h"
#include "msgproperties.h"

namespace ctl {
class FormTimer;
class Picture;
} // namespace ctl
class frmMsgBoxIe;

// Accessors of the table's properties: the get reads the stored value, the let stores it as
// passed and reports the change (msg::letValue).
#define MSG_TEXT(n)                                                                                \
    QString n() const                                                                              \
    {                                                                                              \
        return m_values[msgprops::n].toString();                                                   \
    }                                                                                              \
    void set_##n(const QString &v)                                                                 \
    {                                                                                              \
        letValue(msgprops::n, v);                                                                  \
    }
#define MSG_NUMBER(n)                                                                              \
    qint32 n() const                                                                               \
    {                                                                                              \
        return m_values[msgprops::n].toInt();                                                      \
    }                                                                                              \
    void set_##n(qint32 v)                                                                         \
    {                                                                                              \
        letValue(msgprops::n, v);                                                                  \
    }
#define MSG_BOOL(n)                                                                                \
    bool n() const                                                                                 \
    {                                                                                              \
        return m_values[msgprops::n].toBool();                                                     \
    }                                                                                              \
    void set_##n(bool v)                                                                           \
    {                                                                                              \
        letValue(msgprops::n, v);                                                                  \
    }
#define MSG_PICTURE(n)                                                                             \
    QVariant n() const                                                                             \
    {                                                                                              \
        return pictureOf(msgprops::n);                                                             \
    }                                                                                              \
    void set_##n(const QVariant &v)                                                                \
    {                                                                                              \
        setPicture(msgprops::n, v);                                                                \
    }

// The extended message box control: `MsgBox` shows a message in the dialog window
// frmMsgBoxIe, shaped by the control's look properties (captions, spacings, sizes, sounds,
// pictures), and returns the answer. The control is a fixed 480 x 480 twip square showing its
// own face; send and help requests of the dialog reach the host as SendClick and HelpClick.
class msg : public QWidget, public ctl::Control {
    Q_OBJECT
    Q_CLASSINFO("PropertyPages", "Apparence;StandardPicture")
    Q_PROPERTY(QString AppTitle READ AppTitle WRITE set_AppTitle)
    Q_PROPERTY(QString strOk READ strOk WRITE set_strOk)
    Q_PROPERTY(QString AppPath READ AppPath WRITE set_AppPath)
    Q_PROPERTY(qint32 spHleft READ spHleft WRITE set_spHleft)
    Q_PROPERTY(QString strRetry READ strRetry WRITE set_strRetry)
    Q_PROPERTY(QString strCancel READ strCancel WRITE set_strCancel)
    Q_PROPERTY(QString strYes READ strYes WRITE set_strYes)
    Q_PROPERTY(QString strNo READ strNo WRITE set_strNo)
    Q_PROPERTY(QString strIgnore READ strIgnore WRITE set_strIgnore)
    Q_PROPERTY(QString strAbord READ strAbord WRITE set_strAbord)
    Q_PROPERTY(QString strHelp READ strHelp WRITE set_strHelp)
    Q_PROPERTY(QString strMoreOpen READ strMoreOpen WRITE set_strMoreOpen)
    Q_PROPERTY(QString strMoreClose READ strMoreClose WRITE set_strMoreClose)
    Q_PROPERTY(QString strSend READ strSend WRITE set_strSend)
    Q_PROPERTY(QString strCopy READ strCopy WRITE set_strCopy)
    Q_PROPERTY(QString strCheck READ strCheck WRITE set_strCheck)
    Q_PROPERTY(qint32 spHicon_Label READ spHicon_Label WRITE set_spHicon_Label)
    Q_PROPERTY(qint32 spHbuttons READ spHbuttons WRITE set_spHbuttons)
    Q_PROPERTY(qint32 spHleftButtons READ spHleftButtons WRITE set_spHleftButtons)
    Q_PROPERTY(qint32 spHrightLabel READ spHrightLabel WRITE set_spHrightLabel)
    Q_PROPERTY(qint32 spVmiddle READ spVmiddle WRITE set_spVmiddle)
    Q_PROPERTY(qint32 spVup READ spVup WRITE set_spVup)
    Q_PROPERTY(qint32 spVdown READ spVdown WRITE set_spVdown)
    Q_PROPERTY(qint32 spHleftCheck READ spHleftCheck WRITE set_spHleftCheck)
    Q_PROPERTY(qint32 spVdownCheck READ spVdownCheck WRITE set_spVdownCheck)
    Q_PROPERTY(qint32 ButtonsWidth READ ButtonsWidth WRITE set_ButtonsWidth)
    Q_PROPERTY(qint32 ButtonsHeight READ ButtonsHeight WRITE set_ButtonsHeight)
    Q_PROPERTY(qint32 CheckWidth READ CheckWidth WRITE set_CheckWidth)
    Q_PROPERTY(qint32 CheckHeight READ CheckHeight WRITE set_CheckHeight)
    Q_PROPERTY(qint32 textMoreHeight READ textMoreHeight WRITE set_textMoreHeight)
    Q_PROPERTY(QVariant imgCritical READ imgCritical WRITE set_imgCritical)
    Q_PROPERTY(QVariant imgQuestion READ imgQuestion WRITE set_imgQuestion)
    Q_PROPERTY(QString wavQuestion READ wavQuestion WRITE set_wavQuestion)
    Q_PROPERTY(QVariant imgExclamation READ imgExclamation WRITE set_imgExclamation)
    Q_PROPERTY(QString wavExclamation READ wavExclamation WRITE set_wavExclamation)
    Q_PROPERTY(QVariant imgInformation READ imgInformation WRITE set_imgInformation)
    Q_PROPERTY(QString wavInformation READ wavInformation WRITE set_wavInformation)
    Q_PROPERTY(QString wavCritical READ wavCritical WRITE set_wavCritical)
    Q_PROPERTY(QString wavDefault READ wavDefault WRITE set_wavDefault)
    Q_PROPERTY(qint32 cmdSendWidth READ cmdSendWidth WRITE set_cmdSendWidth)
    Q_PROPERTY(qint32 cmdSendHeight READ cmdSendHeight WRITE set_cmdSendHeight)
    Q_PROPERTY(qint32 cmdMoreHeight READ cmdMoreHeight WRITE set_cmdMoreHeight)
    Q_PROPERTY(qint32 cmdMoreWidth READ cmdMoreWidth WRITE set_cmdMoreWidth)
    Q_PROPERTY(qint32 formMaxWidth READ formMaxWidth WRITE set_formMaxWidth)
    Q_PROPERTY(qint32 formMinWidth READ formMinWidth WRITE set_formMinWidth)
    Q_PROPERTY(qint32 spHrightMore READ spHrightMore WRITE set_spHrightMore)
    Q_PROPERTY(qint32 spVdownMore READ spVdownMore WRITE set_spVdownMore)
    Q_PROPERTY(QString strMailAdress READ strMailAdress WRITE set_strMailAdress)
    Q_PROPERTY(QString strMailSubject READ strMailSubject WRITE set_strMailSubject)
    Q_PROPERTY(QString strMailBody READ strMailBody WRITE set_strMailBody)
    Q_PROPERTY(qint32 FormTop READ FormTop WRITE set_FormTop)
    Q_PROPERTY(qint32 FormLeft READ FormLeft WRITE set_FormLeft)
    Q_PROPERTY(qint32 DelaySec READ DelaySec WRITE set_DelaySec)
    Q_PROPERTY(QVariant imOk READ imOk WRITE set_imOk)
    Q_PROPERTY(QVariant imYes READ imYes WRITE set_imYes)
    Q_PROPERTY(QVariant imNo READ imNo WRITE set_imNo)
    Q_PROPERTY(QVariant imCancel READ imCancel WRITE set_imCancel)
    Q_PROPERTY(QVariant imRetry READ imRetry WRITE set_imRetry)
    Q_PROPERTY(QVariant imAbort READ imAbort WRITE set_imAbort)
    Q_PROPERTY(QVariant imIgnore READ imIgnore WRITE set_imIgnore)
    Q_PROPERTY(QVariant imCmdSend READ imCmdSend WRITE set_imCmdSend)
    Q_PROPERTY(QVariant imCmdMore READ imCmdMore WRITE set_imCmdMore)
    Q_PROPERTY(QVariant imCmdHelp READ imCmdHelp WRITE set_imCmdHelp)
    Q_PROPERTY(bool GrayScale READ GrayScale WRITE set_GrayScale)
    Q_PROPERTY(bool NoSound READ NoSound WRITE set_NoSound)
    Q_PROPERTY(bool OnEnterWav READ OnEnterWav WRITE set_OnEnterWav)
    Q_PROPERTY(qint32 SendMethode READ SendMethode WRITE set_SendMethode)
    Q_PROPERTY(QString wavOk READ wavOk WRITE set_wavOk)
    Q_PROPERTY(QString wavCancel READ wavCancel WRITE set_wavCancel)
    Q_PROPERTY(QString wavIgnore READ wavIgnore WRITE set_wavIgnore)
    Q_PROPERTY(QString wavAbort READ wavAbort WRITE set_wavAbort)
    Q_PROPERTY(QString wavRetry READ wavRetry WRITE set_wavRetry)
    Q_PROPERTY(QString wavYes READ wavYes WRITE set_wavYes)
    Q_PROPERTY(QString wavNo READ wavNo WRITE set_wavNo)
    Q_PROPERTY(QString wavEnterButton READ wavEnterButton WRITE set_wavEnterButton)
public:
    explicit msg(QWidget *parent = nullptr);
    ~msg() override;

    MSG_TEXT(AppTitle)
    MSG_TEXT(strOk)
    MSG_TEXT(AppPath)
    MSG_NUMBER(spHleft)
    MSG_TEXT(strRetry)
    MSG_TEXT(strCancel)
    MSG_TEXT(strYes)
    MSG_TEXT(strNo)
    MSG_TEXT(strIgnore)
    MSG_TEXT(strAbord)
    MSG_TEXT(strHelp)
    MSG_TEXT(strMoreOpen)
    MSG_TEXT(strMoreClose)
    MSG_TEXT(strSend)
    MSG_TEXT(strCopy)
    MSG_TEXT(strCheck)
    MSG_NUMBER(spHicon_Label)
    MSG_NUMBER(spHbuttons)
    MSG_NUMBER(spHleftButtons)
    MSG_NUMBER(spHrightLabel)
    MSG_NUMBER(spVmiddle)
    MSG_NUMBER(spVup)
    MSG_NUMBER(spVdown)
    MSG_NUMBER(spHleftCheck)
    MSG_NUMBER(spVdownCheck)
    MSG_NUMBER(ButtonsWidth)
    MSG_NUMBER(ButtonsHeight)
    MSG_NUMBER(CheckWidth)
    MSG_NUMBER(CheckHeight)
    MSG_NUMBER(textMoreHeight)
    MSG_PICTURE(imgCritical)
    MSG_PICTURE(imgQuestion)
    MSG_TEXT(wavQuestion)
    MSG_PICTURE(imgExclamation)
    MSG_TEXT(wavExclamation)
    MSG_PICTURE(imgInformation)
    MSG_TEXT(wavInformation)
    MSG_TEXT(wavCritical)
    MSG_TEXT(wavDefault)
    MSG_NUMBER(cmdSendWidth)
    MSG_NUMBER(cmdSendHeight)
    MSG_NUMBER(cmdMoreHeight)
    MSG_NUMBER(cmdMoreWidth)
    MSG_NUMBER(formMaxWidth)
    MSG_NUMBER(formMinWidth)
    MSG_NUMBER(spHrightMore)
    MSG_NUMBER(spVdownMore)
    MSG_TEXT(strMailAdress)
    MSG_TEXT(strMailSubject)
    MSG_TEXT(strMailBody)
    MSG_NUMBER(FormTop)
    MSG_NUMBER(FormLeft)
    MSG_NUMBER(DelaySec)
    MSG_PICTURE(imOk)
    MSG_PICTURE(imYes)
    MSG_PICTURE(imNo)
    MSG_PICTURE(imCancel)
    MSG_PICTURE(imRetry)
    MSG_PICTURE(imAbort)
    MSG_PICTURE(imIgnore)
    MSG_PICTURE(imCmdSend)
    MSG_PICTURE(imCmdMore)
    MSG_PICTURE(imCmdHelp)
    MSG_BOOL(GrayScale)
    MSG_BOOL(NoSound)
    MSG_BOOL(OnEnterWav)
    MSG_NUMBER(SendMethode)
    MSG_TEXT(wavOk)
    MSG_TEXT(wavCancel)
    MSG_TEXT(wavIgnore)
    MSG_TEXT(wavAbort)
    MSG_TEXT(wavRetry)
    MSG_TEXT(wavYes)
    MSG_TEXT(wavNo)
    MSG_TEXT(wavEnterButton)

    // Resets the look to its defaults (captions, spacings, sizes, mail fields, position,
    // delay, sound switches and sounds); the send mode, paths, title and pictures stay.
    Q_INVOKABLE void Initialise();
    // Shows a counter text at the top right corner of the dialog window.
    Q_INVOKABLE void let_NumEnCrs(const QString &value);
    // Keeps the thread's dialogs above other windows, or no longer.
    Q_INVOKABLE void let_SetOntop(bool IsOn);

    // Shows a message and returns the code of the button that closed it (1 OK, 2 Cancel,
    // 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No), or the remembered answer.
    // Every argument but the prompt is optional (QVariant() when left out); the remembered
    // answer is passed by reference.
    Q_INVOKABLE qint32 MsgBox(const QString &Prompt, const QVariant &buttons, const QVariant &Title,
                              const QVariant &HelpFile, const QVariant &Context,
                              const QVariant &exOptions, const QVariant &Details,
                              QVariant &DefaultIfCheckedYet, const QVariant &Icon,
                              const QVariant &strSound);
    // Plays the sound of a result code (nothing for any other code). The code is required:
    // without it the call raises 449; one that is no number raises 13.
    Q_INVOKABLE void PlaySound(qint32 &wavFile);
    // Shows the library's about text; on Yes opens the maker's web page.
    Q_INVOKABLE void About();
    // The look file: the captions, mail fields, spacings, sizes, sounds and common settings in
    // an INI file, section by section (each flag True when left out). A load reads and
    // converts every chosen entry before it stores any; a save writes them in one replacement
    // of the file. Errors: 53 no such file, 13 or 6 an entry that does not convert, 5 a value
    // with a line break, 75 a file that cannot be written; the control and the file are then
    // as they were.
    Q_INVOKABLE void LoadProperties(QString &FileIniName, const QVariant &LoadString,
                                    const QVariant &LoadSpace, const QVariant &LoadSize,
                                    const QVariant &LoadSound, const QVariant &LoadCommon);
    Q_INVOKABLE void SaveProperties(QString &FileIniName, const QVariant &SaveString,
                                    const QVariant &SaveSpace, const QVariant &SaveSize,
                                    const QVariant &SaveSound, const QVariant &SaveCommon);

    void InitProperties() override;
    // The host's property bag: 73 entries under the properties' names. An entry that does not
    // convert takes its default, the others load, and its error is raised at the end.
    void ReadProperties(ctl::PropertyBag &bag) override;
    void WriteProperties(ctl::PropertyBag &bag) override;

    // The sound property of a result code, or empty.
    QString GetResultSound(qint32 code) const;

signals:
    void SendClick(QString Title, QString Message, QString Details);
    void HelpClick(QString HelpFile, qint32 Context);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void letValue(msgprops::Id id, const QVariant &v);
    QVariant pictureOf(msgprops::Id id) const;
    void setPicture(msgprops::Id id, const QVariant &v);
    void relayTick();
    void ApplyButtonImages(frmMsgBoxIe &dialog);
    void playOpeningSound(QString strSound, qint32 iconCode, frmMsgBoxIe &dialog);
    void layoutDialog(frmMsgBoxIe &dialog, const QString &title, const QString &prompt,
                      bool details, bool check);

    std::array<QVariant, msgprops::Count> m_values;
    std::array<ctl::Picture *, msgprops::Count> m_pictures{};
    ctl::Picture *m_face;
    ctl::FormTimer *m_relay;

    QString LastTitle;
    QString LastPrompt;
    QString LastDetails;
    QString LastHelpFile;
    qint32 LastContext = 0;
};
