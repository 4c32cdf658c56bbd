/*
 * Holds two fixed orderings of the message box's property ids, each built once as a function-local
 * static and returned by const reference, so callers share one list and never copy it. The look
 * file code indexes lookSections() by a counter from 0 to 4 against its five load or save flags,
 * so the sections' positions decide which flag picks which section.
 */
#include "msgkeptorder.h"

namespace msgprops {

const std::vector<Id> &bagOrder()
{
    // Built on the first call and kept for the program's life; the bag's entries follow this
    // sequence, which mixes look properties with ones no look section holds, such as AppPath and
    // the images.
    static const std::vector<Id> order = {
        AppPath,        strOk,          spHleft,        strRetry,       strCancel,
        strYes,         strNo,          strIgnore,      strAbord,       strHelp,
        strMoreOpen,    strMoreClose,   strSend,        strCopy,        strCheck,
        spHicon_Label,  spHbuttons,     spHleftButtons, spHrightLabel,  spVmiddle,
        spVup,          spVdown,        spHleftCheck,   spVdownCheck,   ButtonsWidth,
        ButtonsHeight,  CheckWidth,     CheckHeight,    textMoreHeight, imgCritical,
        imgQuestion,    imgExclamation, imgInformation, wavQuestion,    wavExclamation,
        wavInformation, wavCritical,    wavDefault,     cmdSendWidth,   cmdSendHeight,
        cmdMoreHeight,  cmdMoreWidth,   formMaxWidth,   formMinWidth,   spHrightMore,
        spVdownMore,    strMailAdress,  strMailSubject, strMailBody,    FormTop,
        FormLeft,       DelaySec,       imOk,           imYes,          imNo,
        imCancel,       imRetry,        imAbort,        imIgnore,       imCmdSend,
        imCmdMore,      imCmdHelp,      GrayScale,      NoSound,        OnEnterWav,
        wavOk,          wavCancel,      wavIgnore,      wavAbort,       wavRetry,
        wavYes,         wavNo,          wavEnterButton,
    };
    return order;
}

const std::vector<LookSectionKeys> &lookSections()
{
    using L = LookSection;
    // Keep STRING, SPACE, SIZE, SOUND, COMMON in this position: LoadProperties and SaveProperties
    // match lookSections()[s] to their s-th flag. Each key list is also the order in which entries
    // are written and read, so it sets the file's key order.
    static const std::vector<LookSectionKeys> sections = {
        {L::STRING,
         QStringLiteral("STRING"),
         {strOk, strRetry, strCancel, strYes, strNo, strIgnore, strAbord, strHelp, strMoreOpen,
          strMoreClose, strSend, strCopy, strCheck, strMailAdress, strMailSubject}},
        {L::SPACE,
         QStringLiteral("SPACE"),
         {spHicon_Label, spHbuttons, spHleftButtons, spHrightLabel, spVmiddle, spVup, spVdown,
          spHleftCheck, spVdownCheck, spHleft, spHrightMore, spVdownMore}},
        {L::SIZE,
         QStringLiteral("SIZE"),
         {cmdSendWidth, cmdSendHeight, cmdMoreHeight, cmdMoreWidth, ButtonsWidth, ButtonsHeight,
          CheckWidth, CheckHeight, textMoreHeight}},
        {L::SOUND,
         QStringLiteral("SOUND"),
         {wavQuestion, wavExclamation, wavInformation, wavCritical, wavDefault, wavEnterButton,
          wavNo, wavYes, wavRetry, wavAbort, wavIgnore, wavCancel, wavOk, OnEnterWav, NoSound}},
        {L::COMMON,
         QStringLiteral("COMMON"),
         {formMaxWidth, formMinWidth, FormTop, FormLeft, DelaySec, SendMethode}},
    };
    return sections;
}

} // namespace msgprops
