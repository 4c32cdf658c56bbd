#include "displaychoice.h"

#include <QLatin1String>
#include <QtGlobal>

namespace {

QtMessageHandler handlerBefore = nullptr;

// The toolkit's words when the xcb platform finds no X display: its own category's complaint,
// then the plugin loader's.
bool isDisplayComplaint(const QMessageLogContext &context, const QString &message)
{
    const QLatin1String category(context.category ? context.category : "");
    return (category == QLatin1String("qt.qpa.xcb") &&
            message.startsWith(QLatin1String("could not connect to display"))) ||
           (category == QLatin1String("qt.qpa.plugin") &&
            message.startsWith(QLatin1String("Could not load the Qt platform plugin \"xcb\"")));
}

void dropDisplayComplaints(QtMsgType type, const QMessageLogContext &context,
                           const QString &message)
{
    if (type == QtFatalMsg || !isDisplayComplaint(context, message))
        handlerBefore(type, context, message);
}

QString namedDisplay()
{
    return qEnvironmentVariable("DISPLAY");
}

} // namespace

bool displayNamed()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QByteArray platformWithFallback()
{
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !(chosen.isEmpty() || chosen == "xcb"))
        return {};
    return "xcb;offscreen";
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
        why = QStringLiteral("l'affichage « %1 » que nomme DISPLAY ne peut pas être ouvert")
                  .arg(namedDisplay());
        break;
    }
    const QString headless =
        lack == DisplayLack::CannotOpen
            ? QStringLiteral("Ouvrez cet affichage, ou retirez DISPLAY (`unset "
                             "DISPLAY`) pour travailler sans affichage :\n")
            : QStringLiteral("Sans affichage :\n");
    return QStringLiteral("controlhost : %1 a besoin d'un affichage, et %2.\n").arg(what, why) +
           headless +
           QStringLiteral("`controlhost demo` exécute la démonstration et enregistre une capture "
                          "de chaque contrôle,\net `controlhost run SCRIPT.js` exécute un script.");
}

QString scriptHeadlessText()
{
    return QStringLiteral("controlhost : l'affichage « %1 » que nomme DISPLAY ne peut pas être "
                          "ouvert ; le script s'exécute sans affichage.")
        .arg(namedDisplay());
}
