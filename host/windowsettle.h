#pragma once

class QWidget;

// Lets a window just shown be mapped, so that its frame (the window manager's) is known: the
// events are run until it is exposed (a bounded number of times), then once more. Without a
// window manager the frame stays empty.
void settleShownWindow(QWidget *window);
