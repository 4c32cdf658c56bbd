#include "zrtb.h"
#include "zrtbstate.h"

void zRTB::runPendingCommand()
{
    d->TimerCmd.stop();
    if (d->PendingCommand.compare(QLatin1String("DrawRuler"), Qt::CaseInsensitive) == 0)
        DrawRuler();
}

void zRTB::DrawRuler()
{
    ++d->rulerDrawCount;
}

void zRTB::SetRulerHeight(std::int32_t h)
{
    (void)h;
}
