// The editor's property bag: defaults of an empty bag, the floors of the two offsets, the
// round trip of every entry, and a failing entry that leaves the rest of the load intact.
#include <gtest/gtest.h>

#include <QMap>

#include "automation/propertybag.h"
#include "core/conversions.h"
#include "picturebox.h"
#include "richtext/box/richtextbox.h"
#include "twipsgeometry.h"
#include "zrtb.h"
#include "zrtbbag.h"
#include "zrtbstate.h"

using ctl::PropertyBag;

namespace {

// Each map entry goes through WriteProperty, in the map's key order.
PropertyBag bagOf(const QVariantMap &values)
{
    PropertyBag bag;
    for (auto it = values.begin(); it != values.end(); ++it)
        bag.WriteProperty(it.key(), it.value());
    return bag;
}

// A value unlike the defaults for every key, each of a kind the key stores.
const QVariantMap &samples()
{
    // The first test requires a sample for every entry of zrtbbag::entries. The value types
    // (short, float, QFont) are the kinds each key stores, so a wrong type would break the round
    // trip.
    static const QVariantMap map = {
        {"CancelErreur", true},
        {"DefaultFileName", QStringLiteral("lettre.rtf")},
        {"DialogTitle", QStringLiteral("Ouvrir un document")},
        {"InitialDir", QStringLiteral("/home/anne/Documents")},
        {"Filter", QStringLiteral("Texte riche|*.rtf")},
        {"FilterIndex", QVariant::fromValue<short>(2)},
        {"MultiSelect", true},
        {"RulerHeight", QVariant::fromValue<float>(300)},
        {"AutoVerbMenu", true},
        {"BackColor", 0xDDEEFF},
        {"SelIndent", 300},
        {"SelHangingIndent", 150},
        {"SelRightIndent", 600},
        {"RightMargin", QVariant::fromValue<float>(9000)},
        {"SelAlignment", 2},
        {"BulletIndent", QVariant::fromValue<float>(200)},
        {"Border", 1},
        {"Enabled", false},
        {"FileName", QStringLiteral("/home/anne/lettre.rtf")},
        {"Font", QFont(QStringLiteral("Georgia"), 12)},
        {"HideSelection", false},
        {"Locked", true},
        {"Text", QStringLiteral("Cher ami,\r\nÀ bientôt.")},
        {"ViewMode", 1},
        {"RulerRightOffset", 45},
        {"RulerLeftOffset", 120},
        {"RulerForeColor", 0x0000FF},
        {"RulerAppearance", QVariant::fromValue<short>(1)},
        {"RulerBorderStyle", QVariant::fromValue<short>(0)},
        {"RulerBackColor", 0xC0FFFF},
        {"IndentOffVal", 500},
        {"SelTabOffVal", QVariant::fromValue<float>(150.5f)},
    };
    return map;
}

} // namespace

TEST(zRTBBag, EveryEntryRoundTrips)
{
    for (const zrtbbag::Entry &e : zrtbbag::entries())
        ASSERT_TRUE(samples().contains(e.key)) << "no sample for " << e.key.data();
    PropertyBag stored = bagOf(samples());
    zRTB control;
    control.ReadProperties(stored);
    PropertyBag written;
    control.WriteProperties(written);
    // Since every sample differs from its default, equal key lists show each entry was written and
    // none added.
    EXPECT_EQ(written.entries().keys(), stored.entries().keys());
    // ctl::sameValue compares each pair, and a failure prints the written value for that key.
    for (const QString &key : stored.entries().keys())
        EXPECT_TRUE(ctl::sameValue(written.ReadProperty(key), stored.ReadProperty(key)))
            << key.toStdString() << ": " << written.ReadProperty(key).toString().toStdString();
}

TEST(zRTBBag, AnEmptyBagGivesTheDefaults)
{
    zRTB control;
    PropertyBag empty;
    control.ReadProperties(empty);
    const zRTBState &s = control.state();
    // The defaults include a ruler of 225 twips, the two ruler colours, border style 1, and
    // offsets of 284.
    EXPECT_EQ(twips::height(s.Ruler), 225);
    EXPECT_EQ(s.Ruler->foreColor(), 0x80000012u);
    EXPECT_EQ(s.Ruler->backColor(), 0x80000013u);
    EXPECT_EQ(s.Ruler->borderStyle(), 1);
    EXPECT_EQ(s.Ruler->appearance(), 0);
    EXPECT_EQ(s.IndentOffVal, 284);
    EXPECT_EQ(s.SelTabOffVal, 284.0f);
    EXPECT_EQ(s.dialog.FilterIndex, 1);
    EXPECT_FALSE(s.dialog.CancelErreur);
    EXPECT_FALSE(s.dialog.MultiSelect);
    EXPECT_EQ(s.RulerLeftOffset, 0);
    EXPECT_EQ(s.RulerRightOffset, 0);

    // Written back, the defaults store nothing but the entries whose two defaults differ.
    PropertyBag written;
    control.WriteProperties(written);
    PropertyBag again;
    zRTB other;
    // Loading the written defaults into a second control and writing them again gives the same
    // entries, so the defaults hold steady over a round trip.
    other.ReadProperties(written);
    other.WriteProperties(again);
    EXPECT_EQ(again.entries(), written.entries());
}

TEST(zRTBBag, OffsetsBelowOneHundredLoadAs284)
{
    struct Case {
        QVariant stored;
        std::int32_t indent;
        float tab;
    };
    // Stored values of 99, 0 and -5 are below 100, so both offsets become 284, while 100 and 1000
    // are kept. 99.5f becomes 100 for the integer IndentOffVal and is kept, but stays 99.5 as the
    // float SelTabOffVal and falls to 284.
    const Case cases[] = {{99, 284, 284},
                          {100, 100, 100},
                          {0, 284, 284},
                          {-5, 284, 284},
                          {QVariant::fromValue<float>(99.5f), 100, 284},
                          {1000, 1000, 1000}};
    for (const Case &c : cases) {
        PropertyBag bag = bagOf({{"IndentOffVal", c.stored}, {"SelTabOffVal", c.stored}});
        zRTB control;
        control.ReadProperties(bag);
        EXPECT_EQ(control.state().IndentOffVal, c.indent) << c.stored.toString().toStdString();
        EXPECT_EQ(control.state().SelTabOffVal, c.tab) << c.stored.toString().toStdString();
    }
}

TEST(zRTBBag, TheDefaultFileNameSurvivesSaveAndLoad)
{
    // InitProperties comes before the change, so the written bag holds the initialised state plus
    // the file name.
    zRTB first;
    first.InitProperties();
    first.state().dialog.DefaultFileName = QStringLiteral("rapport.rtf");
    PropertyBag bag;
    first.WriteProperties(bag);

    zRTB loaded;
    loaded.ReadProperties(bag);
    // A stored DefaultFileName loads into both the dialog and docParam.DocFileName, and the loaded
    // control writes it back unchanged.
    EXPECT_EQ(loaded.state().docParam.DocFileName, "rapport.rtf");
    EXPECT_EQ(loaded.state().dialog.DefaultFileName, "rapport.rtf");

    PropertyBag again;
    loaded.WriteProperties(again);
    EXPECT_EQ(again.ReadProperty("DefaultFileName").toString(), "rapport.rtf");
}

TEST(zRTBBag, AValueTheControlRejectsLeavesThatPropertyAndLoadsTheRest)
{
    zRTB control;
    control.InitProperties();
    // The height is taken after InitProperties, so the rejected -300 is compared with the
    // initialised height.
    const double heightBefore = twips::height(control.state().Ruler);
    PropertyBag bag = bagOf({{"FilterIndex", QStringLiteral("deux")},
                             {"RulerHeight", -300},
                             {"RulerBackColor", int(0x80000099)},
                             {"RulerAppearance", QVariant::fromValue<short>(7)},
                             {"DialogTitle", QStringLiteral("Enregistrer")},
                             {"IndentOffVal", 700}});
    control.ReadProperties(bag);
    const zRTBState &s = control.state();
    // "deux" is no number, so FilterIndex keeps 1. The negative height, the back colour 0x80000099
    // and appearance 7 are each refused and keep their values, yet DialogTitle and IndentOffVal
    // still load.
    EXPECT_EQ(s.dialog.FilterIndex, 1);
    EXPECT_EQ(twips::height(s.Ruler), heightBefore);
    EXPECT_EQ(s.Ruler->backColor(), 0x80000013u);
    EXPECT_EQ(s.Ruler->appearance(), 0);
    EXPECT_EQ(s.dialog.DialogTitle, "Enregistrer");
    EXPECT_EQ(s.IndentOffVal, 700);
}
