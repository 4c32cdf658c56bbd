#pragma once

#include <QString>
#include <QVariant>
#include <array>

// The message box control's properties: one table of name, kind, default, property browser
// category, and how each is kept (the host's property bag, the look file's section). The
// control stores its values by these ids and reads names and defaults only from here.
namespace msgprops {

enum Id : int {
    // Captions and mail fields
    strOk,
    strCancel,
    strYes,
    strNo,
    strRetry,
    strIgnore,
    strAbord,
    strHelp,
    strMoreOpen,
    strMoreClose,
    strSend,
    strCopy,
    strCheck,
    strMailAdress,
    strMailSubject,
    strMailBody,
    // Spacings
    spHleft,
    spHicon_Label,
    spHbuttons,
    spHleftButtons,
    spHrightLabel,
    spVup,
    spVmiddle,
    spVdown,
    spHleftCheck,
    spVdownCheck,
    spHrightMore,
    spVdownMore,
    // Sizes
    ButtonsWidth,
    ButtonsHeight,
    CheckWidth,
    CheckHeight,
    textMoreHeight,
    cmdSendWidth,
    cmdSendHeight,
    cmdMoreWidth,
    cmdMoreHeight,
    formMaxWidth,
    formMinWidth,
    // Position and timing
    FormTop,
    FormLeft,
    DelaySec,
    // Sounds
    wavOk,
    wavCancel,
    wavAbort,
    wavRetry,
    wavIgnore,
    wavYes,
    wavNo,
    wavEnterButton,
    wavCritical,
    wavQuestion,
    wavExclamation,
    wavInformation,
    wavDefault,
    // Behaviour
    GrayScale,
    NoSound,
    OnEnterWav,
    SendMethode,
    // Pictures
    imgCritical,
    imgQuestion,
    imgExclamation,
    imgInformation,
    imOk,
    imCancel,
    imAbort,
    imRetry,
    imIgnore,
    imYes,
    imNo,
    imCmdSend,
    imCmdMore,
    imCmdHelp,
    // Paths and titles
    AppPath,
    AppTitle,
    Count
};

enum class Kind { Text, Number, Boolean, SendMode, Picture };

// The look file's sections; None: not in the file.
enum class LookSection { None, STRING, SPACE, SIZE, SOUND, COMMON };

struct Property {
    QString name;
    Kind kind;
    QVariant defaultValue;  // what Initialise sets and a new control gets (pictures: none)
    QString category;       // property browser category; empty: none
    bool resetByInitialise; // Initialise sets the default
    bool inBag;             // kept in the host's property bag
    LookSection look;
    QString builtInPicture; // a picture's built-in image (a Qt resource), or empty
};

// Every property, indexed by its id.
const std::array<Property, Count> &table();

inline const Property &property(Id id)
{
    return table()[size_t(id)];
}

// A value read for a property of `kind` (other than a picture), in the type the control stores
// it in; a value that does not convert raises its conversion error.
QVariant storedValue(Kind kind, const QVariant &value);

} // namespace msgprops
