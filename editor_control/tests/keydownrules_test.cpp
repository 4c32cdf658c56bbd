// The key rules of the document box: what each key-down of a sequence raises to the host.
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "keydownrules.h"

namespace {

constexpr short F = 70, G = 71, Tab = 9, Alt = 18;

// One line per key-down: "KeyDown 70", "KeyDownAlt 0", "-" (nothing raised), with "+tab" when
// a tab character is typed.
std::vector<QString> run(const std::vector<short> &keys)
{
    KeyDownRules rules;
    std::vector<QString> out;
    for (short key : keys) {
        short code = key;
        const KeyDownRules::Step step = rules.keyDown(code);
        QString line;
        switch (step.route) {
        case KeyDownRules::Route::Held:
            line = QStringLiteral("-");
            break;
        case KeyDownRules::Route::KeyDown:
            line = QStringLiteral("KeyDown %1").arg(code);
            break;
        case KeyDownRules::Route::KeyDownAlt:
            line = QStringLiteral("KeyDownAlt %1").arg(code);
            rules.altDelivered();
            break;
        }
        if (step.typeTab)
            line += QStringLiteral(" +tab");
        out.push_back(line);
    }
    return out;
}

struct Case {
    const char *name;
    std::vector<short> keys;
    std::vector<QString> raised;
};

} // namespace

TEST(KeyDownRules, SequencesRaiseWhatTheHostExpects)
{
    const std::vector<Case> cases = {
        {"plain key", {F}, {"KeyDown 70"}},
        {"tab types a tab and arrives as 0", {Tab}, {"KeyDown 0 +tab"}},
        {"alt then F, then G is plain again", {Alt, F, G}, {"-", "KeyDownAlt 70", "KeyDown 71"}},
        {"alt, alt, F gives one KeyDownAlt", {Alt, Alt, F}, {"-", "-", "KeyDownAlt 70"}},
        {"alt then tab", {Alt, Tab}, {"-", "KeyDownAlt 0 +tab"}},
        {"tab after alt-F is plain", {Alt, F, Tab}, {"-", "KeyDownAlt 70", "KeyDown 0 +tab"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(run(c.keys), c.raised) << c.name;
}

TEST(KeyDownRules, AltStaysPendingUntilTheNextKeyIsDelivered)
{
    KeyDownRules rules;
    short code = Alt;
    rules.keyDown(code);
    EXPECT_TRUE(rules.altPending());
    code = F;
    EXPECT_EQ(rules.keyDown(code).route, KeyDownRules::Route::KeyDownAlt);
    // Until the event has been raised, the Alt is still pending.
    EXPECT_TRUE(rules.altPending());
    rules.altDelivered();
    EXPECT_FALSE(rules.altPending());
}
