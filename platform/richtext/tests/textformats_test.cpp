#include <QTextBlockFormat>
#include <gtest/gtest.h>

#include "documentdump.h"
#include "richtext/textformats.h"

using namespace ctl;

TEST(TextFormats, smoke)
{
    test::ensureApplication();
    QTextBlockFormat f;
    setBlockTwips(f, TextProperty::LeftIndentTwips, 720);
    EXPECT_EQ(blockTwips(f, TextProperty::LeftIndentTwips), 720);
}
