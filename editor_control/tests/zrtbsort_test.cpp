// The sort's order against the plain selection sort it reproduces, text order in a fixed
// locale, painting around a sort, and the commands that count beyond 16 bits.
#include <gtest/gtest.h>

#include <QLocale>
#include <random>

#include "core/automationerror.h"
#include "errornumber.h"
#include "richtext/box/richtextbox.h"
#include "selectionorder.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

// The selection sort as written: a pass takes the first strictly smallest of the rest and swaps.
std::vector<int> plainSelectionSort(const std::vector<int> &keys)
{
    // Keeps positions, not keys: at[i] ends as the index of the entry sorted into place i.
    std::vector<int> at(keys.size());
    for (std::size_t i = 0; i < at.size(); ++i)
        at[i] = int(i);
    for (std::size_t i = 0; i + 1 < at.size(); ++i) {
        // The strict comparison keeps the first of equal keys, and the swap can carry an earlier
        // equal entry past later ones. The order is therefore not stable, and the tested order
        // must match it exactly.
        std::size_t k = i;
        for (std::size_t j = i + 1; j < at.size(); ++j)
            if (keys[std::size_t(at[j])] < keys[std::size_t(at[k])])
                k = j;
        std::swap(at[i], at[k]);
    }
    return at;
}

// The document box's paragraphs, split on the CR LF its text uses.
QStringList paragraphs(const zRTB &c)
{
    return c.state().Rtb->Text().split(QStringLiteral("\r\n"));
}

} // namespace

TEST(SelectionOrder, MatchesThePlainSelectionSortWithEqualEntries)
{
    // A fixed seed makes every run draw the same keys. Sizes 0 and 1 check the cases where no pass
    // runs.
    std::mt19937 random(7);
    for (int n : {0, 1, 2, 3, 5, 8, 13, 64, 100}) {
        for (int round = 0; round < 20; ++round) {
            std::vector<int> keys(static_cast<std::size_t>(n));
            for (int &k : keys)
                k = int(random() % 4); // many equal entries
            // Only a comparison of two indices is given, and the order comes back as indices, like
            // plainSelectionSort's.
            const auto order = selectionSortOrder(
                n, [&](int a, int b) { return keys[std::size_t(a)] < keys[std::size_t(b)]; });
            EXPECT_EQ(order, plainSelectionSort(keys)) << "n=" << n;
        }
    }
}

TEST(zRTBSort, AsTextFollowsTheLocaleIgnoringCase)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    zRTB control;
    control.state().Rtb->setText(QStringLiteral("fin\r\nÉté\r\nete\r\nEtre\r\nabc"));
    control.Sort();
    // Ignoring case, ete and Été come before Etre.
    EXPECT_EQ(paragraphs(control), (QStringList{"abc", "ete", "Été", "Etre", "fin"}));
    control.Sort(zRTB::sAscending, zRTB::sCaseSensitive);
    // By character code, Etre leads and Été, above ASCII, comes last.
    EXPECT_EQ(paragraphs(control), (QStringList{"Etre", "abc", "ete", "fin", "Été"}));
    // Restored so that later tests compare in the C locale.
    QLocale::setDefault(QLocale::c());
}

TEST(zRTBSort, PaintingResumesOnEveryWayOut)
{
    zRTB control;
    ctl::RichTextBox *box = control.state().Rtb;
    box->setText(QStringLiteral("b\r\na"));
    // 1 is the case-insensitive mode; -1 and 2 are neither 0 nor 1 and raise error 5.
    for (const QVariant &mode : {QVariant(1), QVariant(-1), QVariant(2)}) {
        box->setHideSelection(true);
        const int error = errorNumber([&] { control.Sort(0, mode); });
        EXPECT_EQ(error, mode.toInt() == 1 ? 0 : 5) << mode.toInt();
        // Even after the error, painting is back on and the selection shows again.
        EXPECT_TRUE(box->updatesEnabled());
        EXPECT_FALSE(box->HideSelection());
    }
    // Only the first pass sorts; the failing ones leave the text as it was.
    EXPECT_EQ(paragraphs(control), (QStringList{"a", "b"}));
}

TEST(zRTBCommands, CountBeyondSixteenBits)
{
    zRTB control;
    ctl::RichTextBox *box = control.state().Rtb;
    box->setTargetDevice(0, 1); // one line per paragraph
    // 40000 characters, beyond the 32767 that a signed 16-bit count holds.
    const QString longLine = QStringLiteral("aB").repeated(20000);
    box->setText(QStringLiteral("x\r\n") + longLine);
    box->setSelStart(0);
    box->setSelLength(int(box->Text().size()));
    control.InvertCase();
    EXPECT_EQ(box->Text(), QStringLiteral("X\r\n") + QStringLiteral("Ab").repeated(20000));
    // 39000 lies in the long paragraph. The line found starts at 3, after x and its CR LF, and
    // runs all 40000 characters.
    box->setSelStart(39000);
    control.SelectLine();
    EXPECT_EQ(box->SelStart(), 3);
    EXPECT_EQ(box->SelLength(), 40000);
}
