/*
 * Implements the message box control. Each property value sits in m_values under its table id, and
 * each picture property lives in a Picture object the control owns. Setters go through letValue or
 * setPicture, which store the value and report the change to the container. A one-second relay
 * timer, which MsgBox enables for the length of its call, turns send and help requests left in the
 * thread's DialogState into SendClick and HelpClick signals.
 */
#include "msg.h"

#include <QLabel>
#include <QPainter>

#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/variants.h"
#include "forms/formtimer.h"
#include "frmmsgboxie.h"
#include "media/picture.h"
#include "media/soundplayer.h"
#include "mmain.h"
#include "tessalyabout.h"

namespace {

// The result codes and their sound properties.
struct ResultSound {
    qint32 code;
    msgprops::Id sound;
};
// Maps result codes 1 to 7 to their sound properties; GetResultSound scans this table, so an
// unlisted code yields an empty name.
constexpr ResultSound kResultSounds[] = {
    {1, msgprops::wavOk},    {2, msgprops::wavCancel}, {3, msgprops::wavAbort},
    {4, msgprops::wavRetry}, {5, msgprops::wavIgnore}, {6, msgprops::wavYes},
    {7, msgprops::wavNo},
};

} // namespace

msg::msg(QWidget *parent) : QWidget(parent), m_face(nullptr), m_relay(new ctl::FormTimer(this))
{
    const auto &table = msgprops::table();
    // Text starts empty, numbers and the send mode start at 0, and booleans start false. A picture
    // id gets either an empty Picture or its built-in icon, while its m_values slot stays an
    // invalid QVariant.
    for (int id = 0; id < msgprops::Count; ++id) {
        // Before the control is initialised or read, every value is empty.
        switch (table[id].kind) {
        case msgprops::Kind::Text:
            m_values[id] = QString();
            break;
        case msgprops::Kind::Number:
        case msgprops::Kind::SendMode:
            m_values[id] = qint32(0);
            break;
        case msgprops::Kind::Boolean:
            m_values[id] = false;
            break;
        case msgprops::Kind::Picture:
            m_pictures[id] = table[id].builtInPicture.isEmpty()
                                 ? new ctl::Picture(this)
                                 : ctl::Picture::load(table[id].builtInPicture, this);
            break;
        }
    }
    m_face = ctl::Picture::load(QStringLiteral(":/tessaly/face.ico"), this);
    m_relay->setInterval(1000);
    m_relay->setEnabled(false);
    connect(m_relay, &ctl::FormTimer::Timer, this, [this] { relayTick(); });
    // Whatever size the container asks for, the control stays a 480 x 480 twip square.
    setFixedSize(ctl::pixelsFromTwipsX(480), ctl::pixelsFromTwipsY(480));
}

msg::~msg() = default;

void msg::InitProperties()
{
    Initialise();
}

void msg::Initialise()
{
    const auto &table = msgprops::table();
    // Only entries flagged resetByInitialise take their default; the other values and every
    // picture stay as they are.
    for (int id = 0; id < msgprops::Count; ++id)
        if (table[id].resetByInitialise)
            m_values[id] = table[id].defaultValue;
}

void msg::letValue(msgprops::Id id, const QVariant &v)
{
    m_values[id] = v;
    // The title is a public variable of the control, not a property the container keeps.
    if (id != msgprops::AppTitle)
        PropertyChanged(msgprops::property(id).name);
}

QVariant msg::pictureOf(msgprops::Id id) const
{
    // Returns the control's own Picture object rather than a copy.
    return QVariant::fromValue<QObject *>(m_pictures[id]);
}

void msg::setPicture(msgprops::Id id, const QVariant &v)
{
    const ctl::Picture *picture = nullptr;
    // A Picture object is copied in, and a null object pointer or a missing or null value clears
    // the picture. Any other object or value raises error 13.
    if (v.metaType().flags() & QMetaType::PointerToQObject) {
        QObject *object = v.value<QObject *>();
        picture = qobject_cast<const ctl::Picture *>(object);
        if (object && !picture)
            ctl::raiseError(13);
    } else if (!ctl::isMissing(v) && !ctl::isNull(v)) {
        ctl::raiseError(13);
    }
    if (picture)
        m_pictures[id]->assign(*picture);
    else
        m_pictures[id]->clear();
    PropertyChanged(msgprops::property(id).name);
}

void msg::let_NumEnCrs(const QString &value)
{
    frmMsgBoxIe *dialog = frmMsgBoxIe::instance();
    dialog->NumEnCours->setText(value);
    // The counter label is sized to its text's size hint in twips and pinned 100 twips from the
    // top; placeCounter then places it.
    QRect r = frmMsgBoxIe::twips(dialog->NumEnCours);
    const QSize text = dialog->NumEnCours->sizeHint();
    r.setSize(QSize(frmMsgBoxIe::toTwipsX(text.width()), frmMsgBoxIe::toTwipsY(text.height())));
    r.moveTop(100);
    frmMsgBoxIe::setTwips(dialog->NumEnCours, r);
    dialog->placeCounter();
    dialog->NumEnCours->setVisible(true);
    dialog->NumEnCours->repaint();
}

void msg::let_SetOntop(bool IsOn)
{
    // Kept for every later dialog of the thread; a window that is not on screen is not shown.
    mMain::state().OnTop = IsOn;
    // The result of instance(false) is checked for null, and only a visible dialog is changed at
    // once.
    if (frmMsgBoxIe *dialog = frmMsgBoxIe::instance(false); dialog && dialog->isVisible())
        dialog->ShowOn(IsOn);
}

void msg::relayTick()
{
    auto &s = mMain::state();
    // Each flag is cleared and its request copied before the signal is emitted, so a handler that
    // posts a new request does not see this one reported again. A send request is dropped unless
    // SendMethode is 2.
    if (s.SendRequested) {
        s.SendRequested = false;
        const mMain::Request r = s.SendRequest;
        if (SendMethode() == 2)
            emit SendClick(r.Title, r.Prompt, r.Details);
    }
    if (s.HelpRequested) {
        s.HelpRequested = false;
        const mMain::Request r = s.HelpRequest;
        emit HelpClick(r.HelpFile, r.Context);
    }
}

QString msg::GetResultSound(qint32 code) const
{
    for (const ResultSound &r : kResultSounds)
        if (r.code == code)
            return m_values[r.sound].toString();
    return {};
}

void msg::PlaySound(qint32 &wavFile)
{
    // wavFile is only read. For example, code 6 plays the wavYes file joined to AppPath, and an
    // empty sound property plays nothing.
    const QString sound = GetResultSound(wavFile);
    if (!sound.isEmpty())
        mMain::PlayWaveFile(mMain::MakeFullPath(sound, AppPath()));
}

void msg::About()
{
    // remembered starts at 0, so MsgBox shows the box. 68 is icon 64 plus button set 4 (Yes, No),
    // 72 is options 64 plus 8, and 6 is the Yes result.
    QVariant remembered(0);
    const qint32 answer =
        MsgBox(tessaly::aboutText(), 68, QStringLiteral("About Tessaly.ocx"), QString(), 0, 72,
               QString(), remembered, QVariant(), QStringLiteral("Default"));
    if (answer == 6)
        tessaly::openMakerPage();
}

void msg::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Fills the control with the button colour, then stretches the face over it when one is
    // loaded.
    p.fillRect(rect(), palette().button());
    if (m_face && !m_face->isEmpty())
        p.drawImage(rect(), m_face->image());
}
