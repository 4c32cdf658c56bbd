// The message box library: its classes, as hosts create them by name, and its property page.
#include "apparence.h"
#include "automation/classlibrary.h"
#include "iebutton.h"
#include "msg.h"

CTL_DEFINE_LIBRARY("Tessaly", CTL_CLASS("Tessaly", IeButton), CTL_CLASS("Tessaly", msg),
                   CTL_PAGE("Tessaly", Apparence))
