/*
 * Tests a Collection driven through Dispatch, with case-insensitive method names, indices counted
 * from one and error 5 for a bad index. Also tests record conversions: Pair is registered with its
 * fromMap and toMap, coerced from maps with differently cased keys, and turned back into a map.
 */
#include <QMetaType>
#include <gtest/gtest.h>

#include "errornumber.h"

#include "automation/collection.h"
#include "automation/dispatch.h"
#include "automation/records.h"

using namespace ctl;

TEST(Collection, CountsFromOneThroughDispatch)
{
    Collection c;
    Dispatch::call(&c, "Add", {"a"});
    Dispatch::call(&c, "add", {"b"});
    Dispatch::call(&c, "Add", {"c"});
    EXPECT_EQ(Dispatch::call(&c, "Count").toInt(), 3);
    EXPECT_EQ(Dispatch::call(&c, "Item", {1}).toString(), "a");
    Dispatch::call(&c, "Remove", {2});
    EXPECT_EQ(c.items(), QVariantList({"a", "c"}));
    // 0 and -1 are below the first item, and 3 is past the two left after the removal.
    for (int bad : {0, 3, -1}) {
        EXPECT_EQ(errorNumber([&] { c.Item(bad); }), 5) << bad;
        EXPECT_EQ(errorNumber([&] { c.Remove(bad); }), 5) << bad;
    }
    EXPECT_EQ(c.Count(), 2) << "a refused removal removes nothing";
}

namespace {

struct Pair {
    QString name;
    short size = 0;
};

} // namespace

// Lets Pair live in a QVariant, which the registered conversions need.
Q_DECLARE_METATYPE(Pair)

TEST(Records, CrossDispatchAsMapsOfTheirFields)
{
    registerRecordType(
        QMetaType::fromType<Pair>(),
        {[](const QVariantMap &m) {
             Pair p;
             if (const QVariant v = recordField(m, "Name"); v.isValid())
                 p.name = v.toString();
             if (const QVariant v = recordField(m, "Size"); v.isValid())
                 p.size = Dispatch::coerce(v, QMetaType::fromType<short>()).value<short>();
             return QVariant::fromValue(p);
         },
         [](const QVariant &v) {
             const Pair p = v.value<Pair>();
             return QVariantMap{{"Name", p.name}, {"Size", p.size}};
         }});
    const QVariant in =
        Dispatch::coerce(QVariantMap{{"name", "x"}, {"SIZE", 7}}, QMetaType::fromType<Pair>());
    EXPECT_EQ(in.value<Pair>().name, "x") << "field names ignore case";
    EXPECT_EQ(in.value<Pair>().size, 7);
    // The keys come out in toMap's spelling, not the input's, and Size as a short, so the expected
    // map uses short(7).
    EXPECT_EQ(recordToMap(in), QVariant(QVariantMap({{"Name", "x"}, {"Size", short(7)}})));
    EXPECT_EQ(recordToMap(QVariant(3)), QVariant(3)) << "not a record";
    EXPECT_EQ(errorNumber([] {
                  Dispatch::coerce(QVariantMap{{"Size", 70000}}, QMetaType::fromType<Pair>());
              }),
              6);
    // A string is not a map of fields, so it cannot become a Pair: error 13.
    EXPECT_EQ(errorNumber([] { Dispatch::coerce("x", QMetaType::fromType<Pair>()); }), 13);
}
