#include "zrtb.h"

bool zRTB::SetAdvancedTypography()
{
    return false;
}
