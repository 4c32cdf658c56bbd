/*
 * Tests the variant conventions. An invalid QVariant is Missing but not Null, and nullVariant is
 * Null but not Missing. SafeArray keeps each dimension's lower bound and stores the first
 * dimension fastest. It raises error 9 for a subscript out of range or the wrong number of
 * subscripts.
 */
#include <gtest/gtest.h>

#include "core/automationerror.h"
#include "core/variants.h"

using namespace ctl;

TEST(Variants, MissingAndNullAreDistinct)
{
    EXPECT_TRUE(isMissing(QVariant()));
    EXPECT_FALSE(isNull(QVariant()));
    EXPECT_TRUE(isNull(nullVariant()));
    EXPECT_FALSE(isMissing(nullVariant()));
    EXPECT_FALSE(isNull(QVariant(0)));
}

TEST(Variants, ArraysKeepTheirBounds)
{
    // Dimension 1 runs 0..3 and dimension 2 runs 1..3, which makes 12 elements.
    SafeArray a({ArrayBound{0, 4}, ArrayBound{1, 3}});
    EXPECT_EQ(a.lbound(1), 0);
    EXPECT_EQ(a.ubound(1), 3);
    EXPECT_EQ(a.lbound(2), 1);
    EXPECT_EQ(a.ubound(2), 3);
    a.set({3, 3}, 42);
    a.set({0, 1}, 7);
    EXPECT_EQ(a.at({3, 3}).toInt(), 42);
    EXPECT_EQ(a.at({0, 1}).toInt(), 7);
    // Subscripts {0, 1} are the lowest in both dimensions, so they land at offset 0.
    EXPECT_EQ(a.values().first().toInt(), 7); // first dimension varies fastest
    // {4, 1} is past ubound 3, {0, 0} is below lbound 1, and {1} gives too few subscripts.
    for (const QList<int> &bad : {QList<int>{4, 1}, QList<int>{0, 0}, QList<int>{1}}) {
        try {
            a.at(bad);
            ADD_FAILURE() << "no error";
        } catch (const AutomationError &e) {
            EXPECT_EQ(e.number(), 9);
        }
    }
    const SafeArray one = SafeArray::fromList({1, 2, 3}, 1);
    EXPECT_EQ(one.lbound(), 1);
    EXPECT_EQ(one.ubound(), 3);
    EXPECT_EQ(one.at({3}).toInt(), 3);
}
