/*
 * Checks that a host reaching the box only by published names, through Dispatch's let, get and
 * call, gets working text, selection, formatting, search, line, tab and font members, and an
 * AutomationError for a value out of range.
 */
#include "automation/dispatch.h"
#include "boxtest.h"
#include "core/automationerror.h"
#include "richtext/fontobject.h"

namespace ctl::test {
namespace {

using DispatchTest = BoxTest;

// A host reaches the box's members by their published names.
TEST_F(DispatchTest, PublishedMembersWorkByName)
{
    Dispatch::let(box.get(), "Text", QStringLiteral("alpha beta"));
    Dispatch::let(box.get(), "SelStart", 6);
    Dispatch::let(box.get(), "SelLength", 4);
    EXPECT_EQ(Dispatch::get(box.get(), "SelText"), QVariant("beta"));
    Dispatch::let(box.get(), "SelBold", true);
    Dispatch::let(box.get(), "SelStart", 0);
    Dispatch::let(box.get(), "SelLength", 10);
    // The selection now spans plain "alpha " and bold "beta", so SelBold is mixed and reads as
    // Null.
    EXPECT_TRUE(isNullValue(Dispatch::get(box.get(), "SelBold")));
    EXPECT_EQ(Dispatch::call(box.get(), "Find", {QStringLiteral("beta"), 0}), QVariant(6));
    EXPECT_EQ(Dispatch::call(box.get(), "GetLineFromChar", {3}), QVariant(0));

    Dispatch::let(box.get(), "SelTabCount", 1);
    // SelTabs takes an index argument; SelTabCount is set first to give the selection one tab at
    // index 0.
    Dispatch::let(box.get(), "SelTabs", {0}, 1440);
    EXPECT_EQ(Dispatch::get(box.get(), "SelTabs", {0}), QVariant(1440));

    QObject *font = Dispatch::get(box.get(), "Font").value<QObject *>();
    ASSERT_TRUE(font);
    Dispatch::let(font, "Size", 15);
    EXPECT_EQ(box->Font()->Size(), 15.0);
    EXPECT_THROW(Dispatch::let(box.get(), "SelAlignment", 7), AutomationError);
}

} // namespace
} // namespace ctl::test
