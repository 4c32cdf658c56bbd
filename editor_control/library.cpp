/*
 * Registers `zRTB`, `Api2` and the three tab classes as one library under one name.
 */
#include "api2.h"
#include "automation/classlibrary.h"
#include "tabdown.h"
#include "tabstd.h"
#include "tabup.h"
#include "zrtb.h"

CTL_DEFINE_LIBRARY("Velmar", CTL_CLASS("Velmar", zRTB), CTL_CLASS("Velmar", Api2),
                   CTL_CLASS("Velmar", TabStd), CTL_CLASS("Velmar", TabUp),
                   CTL_CLASS("Velmar", TabDown))
