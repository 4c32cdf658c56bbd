#pragma once

#include <QString>

class QWidget;

// The editor window's size and place, kept in twips in the per-user settings store under the
// application "ZFenBxRtf" and the host's section.

// The window's size and place as it is designed: those a first run also gets.
void setDesignGeometry(QWidget *window);

// Sets height, width, top and left from the store, each with its default when the store has no
// number for it; the window is then held within the desktop.
void restoreWindowGeometry(QWidget *window, const QString &section);

// Writes the window's height, width, top and left.
void saveWindowGeometry(const QWidget *window, const QString &section);
