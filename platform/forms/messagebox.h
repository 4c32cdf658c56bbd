#pragma once

#include <QString>

#include "controlrt_export.h"

class QWidget;

namespace ctl {

// The platform message box, with the style values and results of the system the controls were
// written for.
namespace MsgBoxStyle {
enum : int {
    OKOnly = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
    DefaultButton4 = 768,
    SystemModal = 4096,
};
}

namespace MsgBoxResult {
enum : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
}

// Shows a modal message box and returns the answer. An empty title shows the application's
// title (QCoreApplication::applicationName). In unattended mode the answer comes from the queue
// (a result code or a button caption) or is the default button, and the box is recorded.
CONTROLRT_EXPORT int MsgBox(const QString &prompt, int buttons = MsgBoxStyle::OKOnly,
                            const QString &title = {}, QWidget *parent = nullptr);

} // namespace ctl
