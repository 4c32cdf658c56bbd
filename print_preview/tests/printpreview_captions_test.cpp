// The preview window at this system's fonts: every caption shows whole at the design's places.
#include <gtest/gtest.h>

#include "captionfit.h"
#include "printpreview.h"

TEST(PreviewCaptions, FitTheirControls)
{
    PrintPreview preview;
    EXPECT_EQ(captionfit::cutCaptions(&preview), "");
}
