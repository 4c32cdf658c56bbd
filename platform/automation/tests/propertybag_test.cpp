#include <gtest/gtest.h>

#include "automation/propertybag.h"

using namespace ctl;

TEST(PropertyBag, AnEntryEqualToItsDefaultIsNotStored)
{
    PropertyBag bag;
    bag.WriteProperty("Count", short(0), 0);
    bag.WriteProperty("Width", 1.0, 1);
    bag.WriteProperty("Flag", false, 0); // False is 0, True is -1
    bag.WriteProperty("Other", true, -1);
    EXPECT_TRUE(bag.isEmpty());
    bag.WriteProperty("Count", short(3), 0);
    EXPECT_EQ(bag.ReadProperty("Count", 0).toInt(), 3);
    bag.WriteProperty("Count", 0, 0); // back to the default: the stored entry goes
    EXPECT_FALSE(bag.contains("Count"));
    EXPECT_EQ(bag.ReadProperty("Missing", "défaut").toString(), "défaut");
    bag.WriteProperty("Always", 5); // no write default: always stored
    EXPECT_TRUE(bag.contains("Always"));
}

TEST(PropertyBag, FormFileFormKeepsTypes)
{
    PropertyBag bag;
    bag.WriteProperty("Short", short(-3));
    bag.WriteProperty("Long", 70000);
    bag.WriteProperty("Single", 1.5f);
    bag.WriteProperty("Text", QStringLiteral("Été"));
    bag.WriteProperty("Flag", true);
    bag.WriteProperty("Picture", QByteArray("\x00\x01\xff", 3));
    const PropertyBag back = PropertyBag::fromJson(bag.toJson());
    for (const QString &name : bag.entries().keys()) {
        EXPECT_EQ(back.ReadProperty(name).metaType(), bag.ReadProperty(name).metaType())
            << name.toStdString();
        EXPECT_EQ(back.ReadProperty(name), bag.ReadProperty(name)) << name.toStdString();
    }
}
