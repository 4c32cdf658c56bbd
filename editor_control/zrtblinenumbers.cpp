#include "zrtb.h"

void zRTB::DrawLineNumbers() {}
