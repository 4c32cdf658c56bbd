// The host's message handler drops the offscreen platform's noise and passes on the rest.
#include <QStringList>
#include <gtest/gtest.h>

#include "quietplatform.h"

namespace {

QStringList passed;

void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    passed << message;
}

} // namespace

TEST(QuietPlatform, DropsTheOffscreenNoiseAndPassesTheRestToTheHandlerBefore)
{
    const QtMessageHandler before = qInstallMessageHandler(recordMessage);
    quietOffscreenPlatform();
    qWarning("This plugin does not support propagateSizeHints()");
    qWarning("This plugin does not support raise()");
    qWarning("This plugin does not support setParent!");
    // Other messages, other kinds of message, and the same words in a longer line go on.
    qWarning("This plugin does not support lower()");
    qWarning("QFont::setPointSize: Point size <= 0 (0), must be greater than 0");
    qCritical("This plugin does not support raise()");
    qWarning("Note: This plugin does not support raise()");
    qInstallMessageHandler(before);
    EXPECT_EQ(passed,
              QStringList({"This plugin does not support lower()",
                           "QFont::setPointSize: Point size <= 0 (0), must be greater than 0",
                           "This plugin does not support raise()",
                           "Note: This plugin does not support raise()"}));
}
