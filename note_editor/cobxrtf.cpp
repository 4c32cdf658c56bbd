/*
 * Registers CoBxRtf as the class of library Dronfel.
 */
#include "cobxrtf.h"

#include "automation/classlibrary.h"

CTL_DEFINE_LIBRARY("Dronfel", CTL_CLASS("Dronfel", CoBxRtf))
