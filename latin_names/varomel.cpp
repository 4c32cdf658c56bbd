// The type library Varomel: the classes of the deliverable Florwen, as hosts create them.
#include "automation/classlibrary.h"
#include "florwen.h"

CTL_DEFINE_LIBRARY("Varomel", CTL_CLASS("Varomel", Florwen))
