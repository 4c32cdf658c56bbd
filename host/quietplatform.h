#pragma once

#include <QString>
#include <QtGlobal>

// Qt's offscreen platform warns of every window operation it cannot do (raising a window,
// giving it a parent, passing on size hints), on every headless run: noise that hides what a
// run has to say. These are the messages dropped; everything else goes on as it would.
bool isOffscreenPluginNoise(QtMsgType type, const QString &message);

// Installs a message handler that drops that noise and passes every other message to the
// handler installed before it.
void quietOffscreenPlatform();
