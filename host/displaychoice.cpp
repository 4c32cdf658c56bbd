#include "displaychoice.h"

#include <QLatin1String>
#include <QList>
#include <QStringList>
#include <QtGlobal>

namespace {

QtMessageHandler handlerBefore = nullptr;

// The toolkit's words when a platform it tries cannot start: the xcb platform's complaint that it
// finds no X display, the Wayland platform's that it cannot reach its compositor, and the plugin
// loader's for a platform that did not start or is not installed.
bool isDisplayComplaint(const QMessageLogContext &context, const QString &message)
{
    const QLatin1String category(context.category ? context.category : "");
    return (category == QLatin1String("qt.qpa.xcb") &&
            message.startsWith(QLatin1String("could not connect to display"))) ||
           message.startsWith(QLatin1String("Failed to create wl_display")) ||
           (category == QLatin1String("qt.qpa.plugin") &&
            (message.startsWith(QLatin1String("Could not load the Qt platform plugin \"")) ||
             message.startsWith(QLatin1String("Could not find the Qt platform plugin \""))));
}

void dropDisplayComplaints(QtMsgType type, const QMessageLogContext &context,
                           const QString &message)
{
    if (type == QtFatalMsg || !isDisplayComplaint(context, message))
        handlerBefore(type, context, message);
}

const QString kX = QStringLiteral("DISPLAY");
const QString kWayland = QStringLiteral("WAYLAND_DISPLAY");
const QString kPlatform = QStringLiteral("QT_QPA_PLATFORM");

bool isSet(const QString &variable)
{
    return !qEnvironmentVariableIsEmpty(variable.toLatin1().constData());
}

// A platform that shows windows on a display: X's, or a Wayland compositor's.
bool isDisplayPlatform(const QByteArray &entry)
{
    const QByteArray name = entry.split(':').first();
    return name == "xcb" || name.startsWith("wayland");
}

// The platforms the toolkit tries on its own where a display is named: in a Wayland session the
// compositor first, but on GNOME, where it keeps to X; then X.
QList<QByteArray> toolkitChoice()
{
    const bool waylandSession =
        qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
    const QByteArray desktops =
        (qgetenv("XDG_CURRENT_DESKTOP") + ' ' + qgetenv("XDG_SESSION_DESKTOP")).toLower();
    if (waylandSession && !desktops.contains("gnome"))
        return {"wayland", "xcb"};
    return {"xcb"};
}

// The display platforms the windows are to go to, in order; none when the platform chosen is
// another (offscreen, say) or when no display is named and none is chosen.
QList<QByteArray> displayPlatforms()
{
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (chosen.isEmpty())
        return displayNamed() ? toolkitChoice() : QList<QByteArray>();
    QList<QByteArray> entries;
    for (const QByteArray &entry : chosen.split(';'))
        if (!entry.isEmpty())
            entries << entry;
    for (const QByteArray &entry : entries)
        if (!isDisplayPlatform(entry))
            return {};
    return entries;
}

// The variables that name the displays those platforms open, in their order.
QStringList displayVariables()
{
    QStringList variables;
    for (const QByteArray &platform : displayPlatforms()) {
        const QString variable = platform.startsWith("wayland") ? kWayland : kX;
        if (!variables.contains(variable))
            variables << variable;
    }
    return variables;
}

QStringList namedDisplays()
{
    QStringList named;
    for (const QString &variable : displayVariables())
        if (isSet(variable))
            named << variable;
    return named;
}

QString displayPhrase(const QString &variable)
{
    const QString value = qEnvironmentVariable(variable.toLatin1().constData());
    return variable == kWayland
               ? QStringLiteral("l'affichage Wayland « %1 » que nomme WAYLAND_DISPLAY").arg(value)
               : QStringLiteral("l'affichage « %1 » que nomme DISPLAY").arg(value);
}

// "A", "A et B", "A, B et C".
QString inFrench(const QStringList &items, const QString &last)
{
    if (items.size() < 2)
        return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + last + items.last();
}

// Why the windows have nowhere to go: the displays named that cannot be opened or, where the
// platform chosen has none named, that.
QString unopenedReason()
{
    const QStringList named = namedDisplays();
    if (named.size() == 1)
        return displayPhrase(named[0]) + QStringLiteral(" ne peut pas être ouvert");
    if (named.size() > 1)
        return QStringLiteral("ni %1 ni %2 ne peut être ouvert")
            .arg(displayPhrase(named[0]), displayPhrase(named[1]));
    const QStringList unset = displayVariables();
    const QString missing =
        unset.size() == 1
            ? QStringLiteral("%1 n'est pas défini").arg(unset[0])
            : QStringLiteral("ni %1 n'est défini").arg(unset.join(QStringLiteral(" ni ")));
    return QStringLiteral(
               "la plateforme choisie, %1 (QT_QPA_PLATFORM), ne trouve aucun affichage : "
               "%2")
        .arg(qEnvironmentVariable("QT_QPA_PLATFORM"), missing);
}

// What to do about it: open a display named (or name one), or remove what asks for one.
QString unopenedAdvice()
{
    const QStringList named = namedDisplays();
    QStringList remove = named;
    if (isSet(kPlatform))
        remove << kPlatform;
    const QString first = named.size() == 1 ? QStringLiteral("Ouvrez cet affichage")
                          : named.size() > 1
                              ? QStringLiteral("Ouvrez l'un d'eux")
                              : QStringLiteral("Définissez %1")
                                    .arg(inFrench(displayVariables(), QStringLiteral(" ou ")));
    return QStringLiteral("%1, ou retirez %2 (`unset %3`) pour travailler sans affichage :\n")
        .arg(first, inFrench(remove, QStringLiteral(" et ")), remove.join(QLatin1Char(' ')));
}

} // namespace

bool displayNamed()
{
    return isSet(kX) || isSet(kWayland);
}

QByteArray platformWithFallback()
{
    const QList<QByteArray> platforms = displayPlatforms();
    if (platforms.isEmpty())
        return {};
    QByteArray list;
    for (const QByteArray &platform : platforms)
        list += platform + ';';
    return list + "offscreen";
}

QuietDisplayProbe::QuietDisplayProbe()
{
    handlerBefore = qInstallMessageHandler(dropDisplayComplaints);
}

QuietDisplayProbe::~QuietDisplayProbe()
{
    qInstallMessageHandler(handlerBefore);
    handlerBefore = nullptr;
}

QString displayMissingText(DisplayNeed need, DisplayLack lack)
{
    const QString what = need == DisplayNeed::Demo ? QStringLiteral("la démonstration")
                                                   : QStringLiteral("la fenêtre conteneur");
    QString why;
    switch (lack) {
    case DisplayLack::NoneNamed:
        why = QStringLiteral("ni DISPLAY ni WAYLAND_DISPLAY n'est défini");
        break;
    case DisplayLack::Offscreen:
        why =
            QStringLiteral("la plateforme choisie, offscreen (QT_QPA_PLATFORM), n'en montre aucun");
        break;
    case DisplayLack::CannotOpen:
        why = unopenedReason();
        break;
    }
    const QString headless =
        lack == DisplayLack::CannotOpen ? unopenedAdvice() : QStringLiteral("Sans affichage :\n");
    return QStringLiteral("controlhost : %1 a besoin d'un affichage, et %2.\n").arg(what, why) +
           headless +
           QStringLiteral("`controlhost demo` exécute la démonstration et enregistre une capture "
                          "de chaque contrôle,\net `controlhost run SCRIPT.js` exécute un script.");
}

QString scriptHeadlessText()
{
    return QStringLiteral("controlhost : %1 ; le script s'exécute sans affichage.")
        .arg(unopenedReason());
}
