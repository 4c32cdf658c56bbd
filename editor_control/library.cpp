#include "automation/classlibrary.h"
#include "zrtb.h"

CTL_DEFINE_LIBRARY("Velmar", CTL_CLASS("Velmar", zRTB))
