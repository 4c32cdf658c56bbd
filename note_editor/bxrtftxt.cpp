/*
 * Registers BxRtfTxt as the class of library Quorvin.
 */
#include "bxrtftxt.h"

#include "automation/classlibrary.h"

CTL_DEFINE_LIBRARY("Quorvin", CTL_CLASS("Quorvin", BxRtfTxt))
