/*
 * Tests for PropertyBag and FormFile that check four things: writing an entry equal to its default
 * stores nothing, a JSON round trip keeps each value's type, a stored number reaches its declared
 * type only when that type can hold it, and a control geometry that leaves 32 bits is an error.
 * The table-driven tests build the JSON by hand and load it through PropertyBag::fromJson or
 * FormFile::load. Each check streams a description of its case so a failure names the input.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "automation/formfile.h"
#include "automation/propertybag.h"
#include "errornumber.h"
#include "system/filelayer.h"

using namespace ctl;

TEST(PropertyBag, AnEntryEqualToItsDefaultIsNotStored)
{
    PropertyBag bag;
    // Each of these four writes passes a value equal to its write default, so the bag must stay
    // empty.
    bag.WriteProperty("Count", short(0), 0);
    bag.WriteProperty("Width", 1.0, 1);
    bag.WriteProperty("Flag", false, 0); // False is 0, True is -1
    bag.WriteProperty("Other", true, -1);
    EXPECT_TRUE(bag.isEmpty());
    bag.WriteProperty("Count", short(3), 0);
    EXPECT_EQ(bag.ReadProperty("Count", 0).toInt(), 3);
    bag.WriteProperty("Count", 0, 0); // back to the default: the stored entry goes
    EXPECT_FALSE(bag.contains("Count"));
    // A name never written reads as the default passed to ReadProperty.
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
    // The values go out through toJson and back through fromJson.
    const PropertyBag back = PropertyBag::fromJson(bag.toJson());
    for (const QString &name : bag.entries().keys()) {
        // The type is checked on its own, so a short that comes back as an int fails even if the
        // two values compare equal.
        EXPECT_EQ(back.ReadProperty(name).metaType(), bag.ReadProperty(name).metaType())
            << name.toStdString();
        EXPECT_EQ(back.ReadProperty(name), bag.ReadProperty(name)) << name.toStdString();
    }
}

// A stored number reaches its declared type only when the type holds it; otherwise the entry
// is left out and reads as its default.
TEST(PropertyBag, NumbersTheirTypeCannotHoldReadAsTheDefault)
{
    // One stored entry: the type name written into the JSON, the value stored beside it, and what
    // reading it should give.
    struct Case {
        const char *type;
        QJsonValue stored;
        QVariant read; // invalid: left out
    };
    // Worked limits: 2147483648 is one past the int maximum and is left out, 1.5 is not whole and
    // is left out rather than rounded, the text "12" converts, 1e39 is beyond the largest float,
    // and NaN is refused even for double while the text "NaN" stays a string.
    const Case cases[] = {
        {"int", 2147483647.0, QVariant(2147483647)},
        {"int", -2147483648.0, QVariant(int(-2147483647 - 1))},
        {"int", 2147483648.0, {}},
        {"int", -2147483649.0, {}},
        {"int", 1.5, {}},
        {"int", "12", QVariant(12)},
        {"int", "douze", {}},
        {"int", QJsonValue(true), {}},
        {"short", 32767.0, QVariant::fromValue<short>(32767)},
        {"short", 32768.0, {}},
        {"uint", -1.0, {}},
        {"qlonglong", 9223372036854775808.0, {}},
        {"float", 1.5, QVariant::fromValue(1.5f)},
        {"float", "NaN", {}},
        {"float", "inf", {}},
        {"float", 1e39, {}},
        {"double", "NaN", {}},
        {"double", 1e300, QVariant(1e300)},
        {"QString", "NaN", QVariant(QStringLiteral("NaN"))},
    };
    for (const Case &c : cases) {
        QJsonObject json;
        // Each entry is stored as a two-element array of type name and value.
        json.insert("Entry", QJsonArray{QString::fromLatin1(c.type), c.stored});
        const PropertyBag bag = PropertyBag::fromJson(json);
        const QString what = QStringLiteral("%1 %2").arg(
            c.type, QString::fromUtf8(QJsonDocument(QJsonArray{c.stored}).toJson()));
        EXPECT_EQ(bag.contains("Entry"), c.read.isValid()) << what.toStdString();
        if (c.read.isValid()) {
            EXPECT_EQ(bag.ReadProperty("Entry").metaType(), c.read.metaType())
                << what.toStdString();
            EXPECT_EQ(bag.ReadProperty("Entry"), c.read) << what.toStdString();
        }
        // The fallback 7 appears only for the cases that were left out.
        EXPECT_EQ(bag.ReadProperty("Entry", 7), c.read.isValid() ? c.read : QVariant(7));
    }
}

// A control's geometry in a form file is four whole numbers whose far edges stay within 32
// bits; anything else is an error, not a wrapped-round rectangle.
TEST(FormFile, GeometryOutOfRangeIsAnError)
{
    // The temporary folder and the form file written into it are removed when the directory object
    // goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath("form.json");
    struct Case {
        QJsonArray geometry;
        int error;
    };
    // Far-edge examples: 2147483646 + 1 fits and loads, 2147483647 + 1 does not, and 2147483000 +
    // 1000 overflows the bottom edge. An empty geometry loads with width 0, a fraction gives 6,
    // and a text gives 13.
    const Case cases[] = {
        {{120, 120, 8175, 3000}, 0},
        {{}, 0},
        {{2147483647, 2147483647, 2147483647, 2147483647}, 6},
        {{1e30, -1e30, 1e30, 1e30}, 6},
        {{-2147483647, 0, -5, 10}, 6},
        {{0, 2147483000, 10, 1000}, 6},
        {{2147483647, 0, 1, 1}, 6},
        {{-2147483647, 0, -1, 1}, 6},
        {{2147483646, 0, 1, 1}, 0},
        {{0.5, 0, 10, 10}, 6},
        {{"a", 0, 10, 10}, 13},
    };
    for (const Case &c : cases) {
        QJsonObject control{{"class", "Some.Thing"},
                            {"name", "One"},
                            {"geometry", c.geometry},
                            {"properties", QJsonObject()}};
        QJsonObject root{{"form", 1}, {"controls", QJsonArray{control}}};
        // ASSERT ends the test when the file cannot be written, since every later load would then
        // fail for the wrong reason.
        ASSERT_TRUE(FileLayer::writeFile(path, QJsonDocument(root).toJson()));
        const QString what = QString::fromUtf8(QJsonDocument(c.geometry).toJson());
        // An error number of 0 is expected for the cases that load.
        EXPECT_EQ(errorNumber([&] { (void)FormFile::load(path); }), c.error) << what.toStdString();
        if (c.error == 0) {
            // The loaded width must be the one written, or 0 when no geometry was given.
            EXPECT_EQ(FormFile::load(path).first().geometryTwips.width(),
                      c.geometry.isEmpty() ? 0 : c.geometry.at(2).toInt());
        }
    }
}
