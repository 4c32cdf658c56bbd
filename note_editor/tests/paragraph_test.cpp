// The paragraph window's arithmetic and number texts, the style store's names, and the first-line
// steps against boxes that keep indents otherwise than asked.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/automationerror.h"
#include "indentsteps.h"
#include "paragraphstyle.h"
#include "paragraphunits.h"
#include "system/settings.h"

namespace {

// Reading the slot of `style` into `before` raises `error` naming `entry` and its `shown` value,
// and changes neither the record nor the right margin.
void expectSlotRefused(const StyleParagraphe &before, const QString &style, int error,
                       const QString &entry, const QString &shown, const std::string &row)
{
    StyleParagraphe read = before;
    MargeDroite() = 10;
    try {
        LireStyleReg(QStringLiteral("Herbier"), style, read);
        ADD_FAILURE() << row << ": no error raised";
    } catch (const ctl::AutomationError &e) {
        EXPECT_EQ(e.number(), error) << row;
        EXPECT_EQ(e.description(), QStringLiteral("Style ") + style +
                                       QStringLiteral(" : valeur incorrecte pour ") + entry +
                                       QStringLiteral(" : ") + shown)
            << row;
    }
    EXPECT_EQ(read, before) << row;
    EXPECT_EQ(MargeDroite(), 10) << row;
}

} // namespace

TEST(ParagraphNumbers, DecimalCommaCheck)
{
    const struct {
        const char *text;
        bool admitMinus;
        bool valid;
    } rows[] = {
        {"2,5", false, true},    {"5,", false, true},   {",5", false, true},  {"12", false, true},
        {"2,5,1", false, false}, {"1a", false, false},  {"", false, false},   {"-1", false, false},
        {"-1", true, true},      {"2.5", false, false}, {" 2", false, false}, {"١", false, false},
    };
    for (const auto &r : rows)
        EXPECT_EQ(EstNombreDecimal(QString::fromUtf8(r.text), r.admitMinus), r.valid) << r.text;
}

TEST(ParagraphNumbers, BoxNormalisation)
{
    const struct {
        const char *typed;
        const char *shown;
    } rows[] = {
        {"2.5", "2,5"}, {" 2,5 ", "2,5"}, {"x", "0"},  {"", ""},   {"   ", ""},
        {"2,5,1", "0"}, {"1.2.3", "0"},   {"-1", "0"}, {"7", "7"},
    };
    for (const auto &r : rows) {
        QLineEdit box;
        box.setText(QString::fromUtf8(r.typed));
        int changes = 0;
        QObject::connect(&box, &QLineEdit::textChanged, [&] { ++changes; });
        NormaliserNombre(box);
        EXPECT_EQ(box.text(), QString::fromUtf8(r.shown)) << r.typed;
        // Written back only when it differs.
        EXPECT_EQ(changes, box.text() == QString::fromUtf8(r.typed) ? 0 : 1) << r.typed;
    }
}

TEST(ParagraphNumbers, MillimetresAndLineSpacingTexts)
{
    const struct {
        int twips;
        const char *shown;
    } millimetres[] = {
        {165, "2,91"}, {56, "0,98"},   {-135, "-2,39"}, {30, "0,52"},
        {0, "0"},      {1440, "25,4"}, {-15, "-0,27"},
    };
    for (const auto &m : millimetres)
        EXPECT_EQ(frenchNumber(CTwTosiMm2d(m.twips)), QString::fromUtf8(m.shown)) << m.twips;

    const struct {
        int twentieths;
        const char *shown;
        int readBack;
    } spacings[] = {
        {20, "1", 20},
        {25, "1,25", 25},
        {30, "1,5", 30},
        {40, "2", 40},
        {24, "1,2", 24},
        // Single precision brings some back one lower.
        {26, "1,3", 25},
        {23, "1,15", 22},
        {21, "1,05", 20},
        // An exact height: shown as lines, more than 99 read back.
        {80, "4", 80},
        {240, "12", 240},
        {2345, "117,", 2340},
    };
    for (const auto &s : spacings) {
        EXPECT_EQ(TexteInterligne(s.twentieths), QString::fromUtf8(s.shown)) << s.twentieths;
        EXPECT_EQ(InterligneDeTexte(QString::fromUtf8(s.shown)), s.readBack) << s.twentieths;
    }
    EXPECT_EQ(InterligneDeTexte(QStringLiteral(",")), std::nullopt);
}

TEST(ParagraphNumbers, Docking)
{
    EXPECT_EQ(dockedPosition(1000, 500, 9001, 6000), QPoint(7000, 5900));
    // Far out on a second screen, beyond 16 bits.
    EXPECT_EQ(dockedPosition(40000, 500, 9001, 6000), QPoint(46000, 5900));
    EXPECT_EQ(dockedPosition(-3000, 0, 3000, 600), QPoint(-1000, 0));
}

TEST(ParagraphStyles, StoreNames)
{
    const struct {
        const char *given;
        const char *application;
    } rows[] = {
        {"Herbier", "Herbier"},
        {"C:\\Programmes\\Flore\\Herbier.exe", "Herbier"},
        {"D:\\Herbier", "Herbier"},
        {"/opt/flore/herbier.v2.bin", "herbier.v2"},
        {"/opt/flore/Herbier", "Herbier"},
        {"flore/Herbier.exe", "flore/Herbier.exe"}, // not a full path: the name as it is
    };
    for (const auto &r : rows)
        EXPECT_EQ(styleApplication(QString::fromUtf8(r.given)), QString::fromUtf8(r.application))
            << r.given;
    EXPECT_EQ(styleSection(QStringLiteral("Para 2")), QStringLiteral("PenntSty2"));
}

TEST(ParagraphStyles, SavedReadBackAndABadValueReadAsNothing)
{
    QTemporaryDir home;
    qputenv("CONTROLRT_HOME", home.path().toUtf8());
    StyleParagraphe never;
    never.FontName = QStringLiteral("x");
    MargeDroite() = 77;
    LireStyleReg(QStringLiteral("Herbier"), QStringLiteral("Para 1"), never);
    EXPECT_EQ(never, (StyleParagraphe{0, 165, -135, 0, 30, 0, 20, 0,
                                      QStringLiteral("MS Sans Serif"), QStringLiteral("11")}));
    EXPECT_EQ(MargeDroite(), 0);

    StyleParagraphe saved{
        45, 300, -150, 150, 60, 15, 25, 2, QStringLiteral("Arial"), QStringLiteral("10,5")};
    MargeDroite() = 4000;
    SauverStyleReg(QStringLiteral("C:\\Flore\\Herbier.exe"), QStringLiteral("Para 2"), saved);
    EXPECT_EQ(ctl::Settings::keys(QStringLiteral("Herbier"), QStringLiteral("PenntSty2")).size(),
              11);
    EXPECT_EQ(ctl::Settings::GetSetting(QStringLiteral("Herbier"), QStringLiteral("PenntSty2"),
                                        QStringLiteral("FontSize")),
              QStringLiteral("10.5"));
    MargeDroite() = 0;
    StyleParagraphe read;
    LireStyleReg(QStringLiteral("Herbier"), QStringLiteral("Para 2"), read);
    saved.LeftFront = 0; // written, never read
    saved.FontSize = QStringLiteral("10.5");
    EXPECT_EQ(read, saved);
    EXPECT_EQ(MargeDroite(), 4000);

    // A value the box would not take: the read raises, naming it, and changes nothing, not
    // even the values read before it.
    const struct {
        const char *key;
        QString value;
        int error;
        const char *shown;
    } bad[] = {
        {"SpaceBefore", QStringLiteral("beaucoup"), 13, "\"beaucoup\""},
        {"LeftIndent", QStringLiteral("12345678901"), 6, "\"12345678901\""},
        {"RightMargin", QStringLiteral("6") + QChar(0), 13, "\"6<NUL>\""},
        {"FontName", QStringLiteral("Ari") + QChar(0) + QStringLiteral("al"), 13, "\"Ari<NUL>al\""},
        {"FontSize", QStringLiteral("grand"), 13, "\"grand\""},
        {"FontSize", QStringLiteral("1640"), 380, "\"1640\""},
        {"Alignment", QStringLiteral("4"), 380, "\"4\""},
    };
    for (const auto &b : bad) {
        ctl::Settings::SaveSetting(QStringLiteral("Herbier"), QStringLiteral("PenntSty2"),
                                   QString::fromLatin1(b.key), b.value);
        expectSlotRefused({1, 2, 3, 4, 5, 6, 7, 8, QStringLiteral("n"), QStringLiteral("9")},
                          QStringLiteral("Para 2"), b.error, QString::fromLatin1(b.key),
                          QString::fromUtf8(b.shown), b.key);
        // The slot as it was saved again for the next row.
        ctl::Settings::SaveSetting(QStringLiteral("Herbier"), QStringLiteral("PenntSty2"),
                                   QString::fromLatin1(b.key),
                                   b.key == std::string_view("FontName")   ? QStringLiteral("Arial")
                                   : b.key == std::string_view("FontSize") ? QStringLiteral("10.5")
                                                                           : QStringLiteral("0"));
    }
    StyleParagraphe again;
    LireStyleReg(QStringLiteral("Herbier"), QStringLiteral("Para 2"), again);
    EXPECT_EQ(again.FontSize, QStringLiteral("10.5"));
    qunsetenv("CONTROLRT_HOME");
}

TEST(ParagraphStyles, AStoreThatCannotBeReadRaisesAndChangesNothing)
{
    QTemporaryDir home;
    qputenv("CONTROLRT_HOME", home.path().toUtf8());
    QFile store(ctl::Settings::storeFile());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(store).path()));
    ASSERT_TRUE(store.open(QIODevice::WriteOnly));
    store.write("{\"Herbier\": {\"PenntSty1\": ");
    store.close();

    const StyleParagraphe before{1, 2, 3, 4, 5, 6, 7, 8, QStringLiteral("n"), QStringLiteral("9")};
    StyleParagraphe style = before;
    MargeDroite() = 10;
    try {
        LireStyleReg(QStringLiteral("Herbier"), QStringLiteral("Para 1"), style);
        ADD_FAILURE() << "no error raised";
    } catch (const ctl::AutomationError &error) {
        EXPECT_EQ(error.number(), 75);
        EXPECT_TRUE(error.description().startsWith(ctl::Settings::storeFile()))
            << error.description().toStdString();
    }
    EXPECT_EQ(style, before);
    EXPECT_EQ(MargeDroite(), 10);
    qunsetenv("CONTROLRT_HOME");
}

// An entry of the slot that is not a text (a JSON number, null, true, an object or a list; a
// section or an application that is not a group of keys) is a bad value, not a missing one: the
// read raises 13 naming the entry as it is stored, and changes nothing.
TEST(ParagraphStyles, AnEntryThatIsNotTextRaisesAndChangesNothing)
{
    QTemporaryDir home;
    qputenv("CONTROLRT_HOME", home.path().toUtf8());
    const char *const slot = R"("Alignment": "2", "RightIndent": "300")";
    const struct {
        std::string store;
        const char *entry;
        const char *shown;
    } rows[] = {
        {std::string(R"({"Herbier": {"PenntSty1": {"LeftIndent": 1200}}})"), "LeftIndent", "1200"},
        {R"({"Herbier": {"PenntSty1": {)" + std::string(slot) + R"(, "LeftIndent": null}}})",
         "LeftIndent", "null"},
        {R"({"Herbier": {"PenntSty1": {"FontName": true}}})", "FontName", "true"},
        {R"({"Herbier": {"PenntSty1": {"leftindent": {"twips": "1200"}}}})", "leftindent",
         R"({"twips":"1200"})"},
        {R"({"Herbier": {"PenntSty1": {"FontSize": ["11"]}}})", "FontSize", R"(["11"])"},
        {R"({"Herbier": {"PenntSty1": "1200"}})", "PenntSty1", R"("1200")"},
        {R"({"herbier": [{"PenntSty1": {"LeftIndent": "1200"}}]})", "herbier",
         R"([{"PenntSty1":{"LeftIndent":"1200"}}])"},
    };
    for (const auto &r : rows) {
        QFile store(ctl::Settings::storeFile());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(store).path()));
        ASSERT_TRUE(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
        store.write(r.store.c_str());
        store.close();
        expectSlotRefused({300, 600, 0, 600, 5, 6, 20, 2, QStringLiteral("n"), QStringLiteral("9")},
                          QStringLiteral("Para 1"), 13, QString::fromUtf8(r.entry),
                          QString::fromUtf8(r.shown), r.store);
    }
    qunsetenv("CONTROLRT_HOME");
}

TEST(IndentSteps, Snapping)
{
    const struct {
        int value, snapped;
    } rows[] = {
        {0, 0},     {74, 0},      {75, 150},      {224, 150},     {225, 300},   {-75, 0},
        {-76, -76}, {-135, -135}, {37724, 37650}, {37725, 37725}, {-150, -150},
    };
    for (const auto &r : rows)
        EXPECT_EQ(CorrValIndent(r.value, 150), r.snapped) << r.value;
    // Half a step of 15 is 8 (7.5 to the even neighbour): 7 stays below it, 8 reaches 15.
    EXPECT_EQ(CorrValIndent(7, 15), 0);
    EXPECT_EQ(CorrValIndent(8, 15), 15);
}

TEST(IndentSteps, IndentsAndMargins)
{
    EXPECT_EQ(leftIndentStep(165, false), 0);
    EXPECT_EQ(leftIndentStep(0, false), 0);
    EXPECT_EQ(leftIndentStep(100, true), 300);
    EXPECT_EQ(rightIndentStep(0, true, 3000), 0);
    EXPECT_EQ(rightIndentStep(400, false, 3000), 600);
    EXPECT_EQ(rightIndentStep(2950, false, 3000), 3000);
    EXPECT_EQ(rightMarginStep(0, false, 6000), 5850);
    EXPECT_EQ(rightMarginStep(0, true, 6000), 6150);
    EXPECT_EQ(rightMarginStep(200, false, 6000), 150);
    EXPECT_EQ(rightMarginStep(4010, true, 6000), 4160);
}

namespace {

// A box that keeps each indent as it is asked moved onto its own grid: rounded down to
// `grid` twips, then shifted by `bias`. It counts what it is asked.
class GridBox : public IndentBox {
public:
    GridBox(int grid, int bias, int indent, int hanging)
        : m_grid(grid), m_bias(bias), m_indent(indent), m_hanging(hanging)
    {}
    std::int32_t indent() override { return m_indent; }
    void setIndent(std::int32_t twips) override
    {
        ++indentSets;
        m_indent = keep(twips);
    }
    std::int32_t hangingIndent() override { return m_hanging; }
    void setHangingIndent(std::int32_t twips) override
    {
        ++hangingSets;
        m_hanging = keep(twips);
    }
    int indentSets = 0;
    int hangingSets = 0;

private:
    std::int32_t keep(std::int32_t twips) const
    {
        const int q = twips >= 0 ? twips / m_grid : -((-twips + m_grid - 1) / m_grid);
        return q * m_grid + m_bias;
    }
    int m_grid, m_bias;
    std::int32_t m_indent, m_hanging;
};

} // namespace

TEST(IndentSteps, FirstLineAgainstBoxesThatRound)
{
    const struct {
        const char *name;
        int grid, bias, indent, hanging;
        bool plus;
        int indentAfter, hangingAfter, indentSets, hangingSets;
    } rows[] = {
        // Kept as asked: one try each; the following lines stay at 150.
        {"exact, left", 1, 0, 300, -150, false, 150, 0, 1, 1},
        {"exact, right", 1, 0, 300, -150, true, 450, -300, 1, 1},
        // Rounded down to 15: -100 is not snapped, the offset 50 comes back 45, within 8.
        {"15-grid", 15, 0, 300, -100, false, 150, 45, 1, 1},
        // Rounded down to 20: the offset comes back 10 off, then 10 off the other way; within
        // 8 never, within 16 at the 4th try.
        {"20-grid", 20, 0, 300, -150, false, 140, 20, 1, 4},
        // Rounded down to 40 and 12 up: the indent 18 off, then 22 off, for all of its 5 tries.
        {"40-grid, 12 up", 40, 12, 300, -150, false, 132, 12, 5, 1},
        // Rounded down to 40 and 12 down: the indent never within 16 (5 tries), the offset
        // always 24 off (9 tries).
        {"40-grid, 12 down", 40, -12, 300, -100, true, 428, -252, 5, 9},
    };
    for (const auto &r : rows) {
        GridBox box(r.grid, r.bias, r.indent, r.hanging);
        if (r.plus)
            DecalLigne1Plus(box);
        else
            DecalLigne1Moins(box);
        EXPECT_EQ(box.indent(), r.indentAfter) << r.name;
        EXPECT_EQ(box.hangingIndent(), r.hangingAfter) << r.name;
        EXPECT_EQ(box.indentSets, r.indentSets) << r.name;
        EXPECT_EQ(box.hangingSets, r.hangingSets) << r.name;
    }
}

TEST(IndentSteps, FirstLineOutOf16BitsChangesNothing)
{
    const struct {
        int indent;
        bool plus;
    } rows[] = {{-32650, false}, {32650, true}, {40000, false}};
    for (const auto &r : rows) {
        GridBox box(1, 0, r.indent, 0);
        try {
            r.plus ? DecalLigne1Plus(box) : DecalLigne1Moins(box);
            ADD_FAILURE() << r.indent << ": no overflow";
        } catch (const ctl::AutomationError &e) {
            EXPECT_EQ(e.number(), 6);
        }
        EXPECT_EQ(box.indentSets + box.hangingSets, 0) << r.indent;
    }
}
