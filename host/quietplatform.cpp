/*
 * Filters three offscreen-plugin warnings out of Qt's message stream and passes every other
 * message on to the handler that was installed before.
 */
#include "quietplatform.h"

#include <QStringList>

namespace {

QtMessageHandler previousHandler = nullptr;

void dropPluginNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (isOffscreenPluginNoise(type, message))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

bool isOffscreenPluginNoise(QtMsgType type, const QString &message)
{
    static const QStringList noise = {
        QStringLiteral("This plugin does not support propagateSizeHints()"),
        QStringLiteral("This plugin does not support raise()"),
        QStringLiteral("This plugin does not support setParent!"),
    };
    // Only exact whole-message matches at warning level count, so the same text sent at debug
    // level passes.
    return type == QtWarningMsg && noise.contains(message);
}

void quietOffscreenPlatform()
{
    previousHandler = qInstallMessageHandler(dropPluginNoise);
}
