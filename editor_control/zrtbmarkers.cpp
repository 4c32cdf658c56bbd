#include "zrtb.h"

void zRTB::RtbTabsToRuler() {}

void zRTB::RtbIndentsToRuler() {}
