// The settings behind the paragraph styles: numbers in the files, the thread's own settings and
// the printing margins read into the document's page parameters.
#include <QVariant>
#include <gtest/gtest.h>
#include <thread>

#include "scratchfolder.h"
#include "stylenumbers.h"
#include "stylesettings.h"
#include "zrtb.h"
#include "zrtbstate.h"

// read accepts either a point or a comma, surrounding spaces, a sign and an exponent. It returns
// nothing for empty text, trailing letters, mixed or repeated separators, inner spaces and
// infinity.
TEST(StyleNumbers, ReadAPointOrACommaWriteAPoint)
{
    const struct {
        const char *text;
        std::optional<double> value;
    } cases[] = {
        {"22.5", 22.5}, {"22,5", 22.5}, {" 7 ", 7},    {"-3", -3},    {"1e3", 1000},
        {"", {}},       {"abc", {}},    {"1,2.3", {}}, {"1.2.3", {}}, {"inf", {}},
        {"12abc", {}},  {"0,25", 0.25}, {"+4", 4},     {"1 234", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(stylenumbers::read(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_EQ(stylenumbers::fileText(22.5), "22.5");
    EXPECT_EQ(stylenumbers::fileText(20), "20");
    // double(1.1f) is 1.10000002384…, but with seven significant digits it is written as "1.1".
    EXPECT_EQ(stylenumbers::fileText(double(1.1f)), "1.1") << "seven significant digits";
}

TEST(StyleSettings, AreOnePerThread)
{
    styleSettings().gIniFilePath = QStringLiteral("/ici.ini");
    QString seen = QStringLiteral("unset");
    // The other thread sees an empty path, so each thread gets its own settings from
    // styleSettings().
    std::thread([&] { seen = styleSettings().gIniFilePath; }).join();
    EXPECT_EQ(seen, QString()) << "another thread starts with nothing named";
    EXPECT_EQ(styleSettings().gIniFilePath, "/ici.ini");
    // The reset keeps this thread's path from carrying into later tests.
    styleSettings() = StyleSettings{};
}

class ReadMargins : public ScratchFolderTest {};

// "abc" and the missing BottomMargin give 1440 twips as int16. 22,5 gives 22 and 23.5 gives 24,
// both as int32, so halves round to even.
TEST_F(ReadMargins, TakeWholeTwipsAndOneInchForWhatIsNoNumber)
{
    write(QStringLiteral("app.ini"), "[Imprimante]\r\nLeftMargin=abc\r\nTopMargin=22,5\r\n"
                                     "RightMargin=23.5\r\nFoo=1\r\n");
    zRTB z;
    QString app = QStringLiteral("app");
    QVariant ini;
    z.IniAppAndSty(m_dir.path(), app, ini);
    z.ReadMargins();
    const docParam &p = z.state().docParam;
    EXPECT_EQ(p.LeftMargin, QVariant(std::int16_t(1440)));
    EXPECT_EQ(p.TopMargin, QVariant(std::int32_t(22))) << "halves to even";
    EXPECT_EQ(p.RightMargin, QVariant(std::int32_t(24)));
    EXPECT_EQ(p.BottomMargin, QVariant(std::int16_t(1440))) << "missing key";
    // This resets the style settings, which stay with the test thread after IniAppAndSty.
    styleSettings() = StyleSettings{};
}
