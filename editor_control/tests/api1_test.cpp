// The editor's formatting services: grid rounding, millimetres, the font and colour dialogs
// (answered in unattended mode) on a selection, and the paragraph selection; and the host's
// colour class.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QVariantMap>
#include <cerrno>

#include "api1.h"
#include "api2.h"
#include "automation/dispatch.h"
#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/variants.h"
#include "forms/unattended.h"
#include "richtext/box/richtextbox.h"

namespace {

// Three words, the middle one bold.
void mixedBold(ctl::RichTextBox &box)
{
    // A selection from 0 of 12 characters spans plain and bold text, so the selection's bold state
    // reads as null.
    box.setTextRTF(
        QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 un {\\b deux} trois\\par}"));
    box.setSelStart(0);
    box.setSelLength(12);
}

// Built at the start of a test, it empties the queue of unattended answers and the log of shown
// dialogs, so queued answers and shown counts belong to that test alone.
struct Fresh {
    Fresh()
    {
        ctl::Unattended::clearAnswers();
        ctl::Unattended::clearShown();
    }
};

} // namespace

TEST(Api1, TheGridIsFourPixelsAndRoundsTowardsZeroUnderThreeQuarters)
{
    Api1 api;
    ASSERT_EQ(api.GridX, 60);
    ASSERT_EQ(api.GridY, 60);
    struct Case {
        float value;
        bool allowNegative;
        float result;
    };
    // With steps of 60 twips, 45 is exactly three quarters of a step and goes to 60 while 44 goes
    // to 0; 105 is 1.75 steps and gives 120 while 104 stays at 60. Without allowNegative, -45
    // gives 0; with it, -45 gives -60 and -44 gives 0.
    const Case cases[] = {{44, false, 0},   {45, false, 60},   {100, false, 60},
                          {104, false, 60}, {105, false, 120}, {-45, false, 0},
                          {-45, true, -60}, {-44, true, 0},    {0, true, 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(api.ArrondXmm(c.value, c.allowNegative), c.result) << c.value;
        EXPECT_EQ(api.ArrondYmm(c.value, c.allowNegative), c.result) << c.value;
    }
}

TEST(Api1, MillimetresAtFiftySevenTwipsWithTheOverflowBound)
{
    Api1 api;
    // t2m divides by 57 and rounds to the nearest: 1440 is 25.26 mm, so 25; 85 is 1.49 and 86 is
    // 1.51, giving 1 and 2. m2t multiplies: 25 mm is 1425 twips.
    EXPECT_EQ(api.t2m(1440), 25);
    EXPECT_EQ(api.t2m(85), 1);
    EXPECT_EQ(api.t2m(86), 2);
    EXPECT_EQ(api.m2t(25), 1425);
    // The largest products that fit 32 bits, and the first ones that do not.
    EXPECT_EQ(api.m2t(37675151), 2147483607);
    // 37675151 × 57 = 2147483607 is still under 2147483647; one millimetre more gives 2147483664,
    // which must raise AutomationError number 6 rather than wrap.
    EXPECT_EQ(api.m2t(-37675151), -2147483607);
    for (std::int32_t mm : {37675152, -37675152}) {
        try {
            api.m2t(mm);
            ADD_FAILURE() << "no overflow for " << mm;
        } catch (const ctl::AutomationError &e) {
            EXPECT_EQ(e.number(), 6);
        }
    }
}

TEST(Api1, TheFontDialogOnARecordTakesTheAnswerAndRoundsItsSize)
{
    Fresh fresh;
    Api1 api;
    struct Case {
        QVariant answer; // invalid: none queued (a cancel)
        TFontInfo expected;
    };
    TFontInfo offered;
    offered.Name = QStringLiteral("Verdana");
    offered.Size = 10;
    offered.Weight = -1;
    TFontInfo half = offered;
    half.Size = 10; // 10.5 points: halves go to the even size
    TFontInfo up = offered;
    up.Size = 12;
    up.Bold = true;
    up.Strikethru = true;
    up.Color = 255;
    up.Name = QStringLiteral("Georgia");
    // A map answer overrides only the keys it names, on top of the offered font; no queued answer
    // and a plain string both count as a cancel and leave the offered font. 11.5 goes up to 12.
    const Case cases[] = {
        {QVariant(), offered},
        {QVariantMap{{"Size", 10.5}}, half},
        {QVariantMap{{"Size", 11.5},
                     {"Bold", true},
                     {"Strikethru", true},
                     {"Color", 255},
                     {"Name", "Georgia"}},
         up},
        {QStringLiteral("OK"), offered}, // not a font: a cancel
    };
    for (const Case &c : cases) {
        if (c.answer.isValid())
            ctl::Unattended::queueAnswer(c.answer);
        TFontInfo f = offered;
        const TFontInfo r = api.ShowFontEx(f, 0);
        // The choice comes back both in the in-out record and as the result, so each case checks
        // both.
        for (const TFontInfo *got : {static_cast<const TFontInfo *>(&f), &r}) {
            EXPECT_EQ(got->Name, c.expected.Name);
            EXPECT_EQ(got->Size, c.expected.Size);
            EXPECT_EQ(got->Bold, c.expected.Bold);
            EXPECT_EQ(got->Strikethru, c.expected.Strikethru);
            EXPECT_EQ(got->Color, c.expected.Color);
            EXPECT_EQ(got->Weight, -1) << "passes through";
        }
    }
    const auto shown = ctl::Unattended::shown();
    // Every call logs the dialog, cancelled or not, so four cases give four entries; the prompt
    // joins the offered name and size.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0].kind, "font");
    EXPECT_EQ(shown[0].prompt, "Verdana 10");
}

TEST(Api1, AFontSizeAboveTheLimitFailsBeforeAnyDialog)
{
    Fresh fresh;
    Api1 api;
    TFontInfo f;
    // 3277 points is refused before anything is logged; 3276 is accepted.
    f.Size = 3277;
    EXPECT_THROW(api.ShowFontEx(f, 0), ctl::AutomationError);
    EXPECT_TRUE(ctl::Unattended::shown().isEmpty());
    f.Name = QString(31, QLatin1Char('n'));
    f.Size = 3276;
    ctl::Unattended::queueAnswer(QVariantMap{{"Size", 12}});
    api.ShowFontEx(f, 0);
    EXPECT_EQ(f.Name.size(), 31) << "a 31-character face comes back whole";
}

TEST(Api1, ACancelledFontDialogLeavesAMixedSelectionAlone)
{
    Fresh fresh;
    Api1 api;
    ctl::RichTextBox box;
    mixedBold(box);
    ASSERT_TRUE(ctl::isNull(box.SelBold()));
    // No answer is queued, so the dialog is cancelled.
    api.ShowFont(&box);
    EXPECT_TRUE(ctl::isNull(box.SelBold())) << "the cancel wrote the dialog back";
    // Only "deux", characters 3 to 6, is still bold after the cancel.
    box.setSelStart(3);
    box.setSelLength(4);
    EXPECT_TRUE(box.SelBold().toBool());

    // Confirmed, the dialog's values go onto the whole selection.
    box.setSelStart(0);
    box.setSelLength(12);
    ctl::Unattended::queueAnswer(QVariantMap{{"Italic", true}, {"Size", 14}});
    api.ShowFont(&box);
    // Bold, not named in the answer, is written as false over the whole selection; the face stays
    // Arial.
    EXPECT_EQ(box.SelBold(), QVariant(false));
    EXPECT_EQ(box.SelItalic(), QVariant(true));
    EXPECT_EQ(box.SelFontSize().toDouble(), 14);
    EXPECT_EQ(box.SelFontName().toString(), "Arial");
    EXPECT_THROW(api.ShowFont(nullptr), ctl::AutomationError);
}

TEST(Api1, BackgroundColoursOfTheSelectionAndACancelledColourDialog)
{
    Fresh fresh;
    Api1 api;
    ctl::RichTextBox box;
    box.setText(QStringLiteral("un deux"));
    box.setSelStart(0);
    box.setSelLength(2);
    // The colour services take the box's window handle, not the box.
    const int h = box.hWnd();
    api.FontBackColorEX(h, 0x00FF00);
    EXPECT_EQ(api.GetFontBackColorEX(h), 0x00FF00);

    // A cancel changes nothing (it used to paint the selection black).
    api.SetFontBackColorEx(h);
    EXPECT_EQ(api.GetFontBackColorEX(h), 0x00FF00);
    ctl::Unattended::queueAnswer(0x0000FF);
    api.SetFontBackColorEx(h);
    EXPECT_EQ(api.GetFontBackColorEX(h), 0x0000FF);

    // A system colour becomes its current RGB value; -1 the automatic background.
    api.FontBackColorEX(h, 0x8000000F);
    // 0x8000000F has the high bit set and names a system colour; it is stored as the RGB it
    // converts to, so the getter returns that RGB and not the index.
    EXPECT_EQ(std::uint32_t(api.GetFontBackColorEX(h)),
              ctl::oleFromColor(ctl::colorFromOle(0x8000000F)));
    // 0xFFFFFFFF sets the automatic-background effect instead of a colour.
    api.FontBackColorEX(h, 0xFFFFFFFF);
    EXPECT_TRUE(box.charFormat().effects & ctl::CharFormat::AutoBackColor);

    EXPECT_FALSE(api.ShowColor(h).isValid()) << "a cancel gives an empty result";
    ctl::Unattended::queueAnswer(QStringLiteral("#102030"));
    // "#102030" is red 0x10, green 0x20, blue 0x30; the result keeps red in the low byte, giving
    // 0x302010.
    EXPECT_EQ(api.ShowColor(h), QVariant(0x302010));
    const auto shown = ctl::Unattended::shown();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last().kind, "color");
}

TEST(Api1, SelectParagraphSelectsTheLineBetweenItsBreaks)
{
    Api1 api;
    ctl::RichTextBox box;
    // On an empty box the paragraph is empty, so the selection stays at 0 with length 0.
    api.SelectParagraph(&box);
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), 0);
    box.setText(QStringLiteral("un\r\ndeux trois\r\nquatre"));
    // Breaks are "\r\n", so "deux trois" occupies 4 to 13 and a caret at 7 lies inside it.
    box.setSelStart(7);
    api.SelectParagraph(&box);
    EXPECT_EQ(box.SelText(), "deux trois");
    // Position 16 is the first character after the second break, so "quatre" is selected whatever
    // the caret.
    api.SelectParagraph(&box, 16);
    EXPECT_EQ(box.SelText(), "quatre");
    box.setSelStart(1);
    box.setSelLength(0);
    api.oldSelectParagraph(&box);
    EXPECT_EQ(box.SelText(), "un");
}

TEST(Api2, TheHostsColourClassAnswersThroughDispatch)
{
    Fresh fresh;
    Api2 api2;
    ctl::RichTextBox box;
    box.setText(QStringLiteral("abc"));
    box.setSelStart(0);
    box.setSelLength(3);
    ctl::Unattended::queueAnswer(0x123456);
    // Api2 is reached by name through Dispatch: the queued 0x123456 is the result, and the second
    // call finds no answer and returns an invalid variant.
    EXPECT_EQ(ctl::Dispatch::call(&api2, "xxShowColor", {box.hWnd()}), QVariant(0x123456));
    EXPECT_FALSE(ctl::Dispatch::call(&api2, "xxShowColor", {box.hWnd()}).isValid());
    ctl::Dispatch::call(&api2, "FontBackColorEX", {box.hWnd(), 0x00AA00});
    EXPECT_EQ(box.charFormat().backColor, 0x00AA00u);
    ctl::Dispatch::call(&api2, "FontBackColorEX", {box.hWnd(), -1});
    EXPECT_TRUE(box.charFormat().effects & ctl::CharFormat::AutoBackColor);
}

// The tests' view of the service class's private helpers.
struct Api1Access {
    static std::int32_t DlgErrCode(std::int32_t n) { return Api1::DlgErrCode(n); }
    static void RaiseDlgError(const Api1 &api, std::int32_t n) { api.RaiseDlgError(n); }
    static bool customColorsReady(const Api1 &api) { return api.m_customColorsReady; }
    static bool TuerProcessus(qint64 w, qint64 p, QString &m)
    {
        return Api1::TuerProcessus(w, p, m);
    }
    static QString TexteErreurSys(std::int32_t code) { return Api1::TexteErreurSys(code); }
};

TEST(Api1, DialogErrorCodesCarryTheCommonDialogFacility)
{
    // DlgErrCode ORs in 0x80040000: 5 becomes 0x80040005, 0 becomes 0x80040000, and a code that
    // already carries it is unchanged.
    EXPECT_EQ(Api1Access::DlgErrCode(5), std::int32_t(0x80040005));
    EXPECT_EQ(Api1Access::DlgErrCode(0), std::int32_t(0x80040000));
    EXPECT_EQ(Api1Access::DlgErrCode(0x80040005), std::int32_t(0x80040005));

    // Up to 1000 the number itself, from the host program; above, the dialog's code.
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // A number of 1000 or below is raised as it is, with the program's file name plus ".VBError"
    // as source; 1001 is 0x3E9 and becomes 0x800403E9 with ".CommonDialog".
    const struct {
        std::int32_t raised;
        std::int32_t number;
        const char *suffix;
    } cases[] = {{1000, 1000, ".VBError"},
                 {5, 5, ".VBError"},
                 {1001, std::int32_t(0x800403E9), ".CommonDialog"}};
    Api1 api;
    for (const auto &c : cases) {
        try {
            // RaiseDlgError must always throw; reaching the next line fails the case.
            Api1Access::RaiseDlgError(api, c.raised);
            ADD_FAILURE() << "no error for " << c.raised;
        } catch (const ctl::AutomationError &e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_EQ(e.source(), exe + QString::fromLatin1(c.suffix));
        }
    }
}

TEST(Api1, CustomColoursStartAsTheSystemColoursOnFirstUse)
{
    Api1 api;
    // The table is filled lazily, so a fresh object reports it not ready.
    EXPECT_FALSE(Api1Access::customColorsReady(api));
    api.setCustomColor(-1, 0x123456); // ignored, but the table is filled first
    EXPECT_TRUE(Api1Access::customColorsReady(api));
    // Entry i starts as system colour 0x80000000 + i converted to RGB, for i from 0 to 15.
    for (std::int16_t i = 0; i < 16; ++i)
        EXPECT_EQ(api.CustomColor(i), std::int32_t(ctl::oleFromColor(
                                          ctl::colorFromOle(0x80000000u + std::uint32_t(i)))))
            << i;
    api.setCustomColor(15, 0x0000FF);
    EXPECT_EQ(api.CustomColor(15), 0x0000FF);
    // Index 16 is past the sixteen entries and reads as -1.
    EXPECT_EQ(api.CustomColor(16), -1);

    // A colour dialog does not fill the table again.
    Fresh fresh;
    ctl::Unattended::queueAnswer(0x00FF00);
    std::int32_t color = 0x0000FF;
    // The dialog confirms with the queued green, yet entry 15 keeps 0x0000FF, so the table was not
    // filled again.
    EXPECT_TRUE(api.VBChooseColor(color, true, false, false, -1));
    EXPECT_EQ(api.CustomColor(15), 0x0000FF);
}

TEST(Api1, OnlyARunningChildOfTheRunTimeCanBeEnded)
{
    QString message = QStringLiteral("avant");
    // No window, and a handle the run time never gave: false, and the message starts empty.
    EXPECT_FALSE(Api1Access::TuerProcessus(0, 0, message));
    EXPECT_EQ(message, QString());
    message = QStringLiteral("avant");
    // A handle the run time never issued also gives false and clears the message.
    EXPECT_FALSE(Api1Access::TuerProcessus(987654, 987654, message));
    EXPECT_EQ(message, QString());
    // The system's own text for each code, without a line end.
    const QString missing = Api1Access::TexteErreurSys(ENOENT);
    const QString denied = Api1Access::TexteErreurSys(EACCES);
    EXPECT_FALSE(missing.isEmpty());
    EXPECT_NE(missing, denied);
    EXPECT_FALSE(missing.endsWith(u'\n'));
}
