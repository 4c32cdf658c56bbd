/*
 * Tests Dispatch against Sample. It covers member listing with a published name taken from class
 * info, argument conversion and overload choice by argument count, and omitted optional arguments.
 * It also covers write-back of by-reference arguments, both for method calls and for event
 * handlers attached through EventSink.
 */
#include <QObject>
#include <gtest/gtest.h>

#include "errornumber.h"

#include "automation/dispatch.h"
#include "core/automationerror.h"
#include "core/variants.h"

using namespace ctl;

// The "Published:sEspece" class info gives property sEspece the name "sEspèce", which members()
// reports and get accepts.
class Sample : public QObject {
    Q_OBJECT
    Q_CLASSINFO("Published:sEspece", "sEspèce")
    Q_PROPERTY(short Small MEMBER small)
    Q_PROPERTY(QString sEspece MEMBER espece)
public:
    short small = 0;
    QString espece;
    int last = 0;
    // Two overloads with the same name, told apart only by argument count.
    Q_INVOKABLE int Pick(int a) { return last = a; }
    Q_INVOKABLE int Pick(int a, int b) { return last = a + b; }
    Q_INVOKABLE QString Opt(const QString &a, const QVariant &b = QVariant(),
                            const QVariant &c = QVariant())
    {
        // The test shows that an empty QVariant passed explicitly counts as missing too: "a" with
        // an empty value and 3 gives "a-3".
        return a + (isMissing(b) ? "-" : b.toString()) + (isMissing(c) ? "-" : c.toString());
    }
    // Adds `step` to `n` and tells in `lr` whether anything changed.
    Q_INVOKABLE int Bump(short &n, int step, QVariant &lr)
    {
        n = short(n + step);
        lr = step != 0;
        // Assigning step only changes the local copy.
        step = 0; // by value: the caller's argument stays
        return n;
    }
    // key is passed by reference, so a handler's change reaches the caller.
    void fire(short &key, short shift) { emit KeyDown(key, shift); }
signals:
    void KeyDown(short &KeyCode, short Shift);
};

TEST(Dispatch, MembersListTheClassOwnInterface)
{
    const QList<Member> members = Dispatch::members(&Sample::staticMetaObject);
    QStringList names;
    for (const Member &m : members)
        names << m.name;
    // Pick appears once despite its two overloads, and the property is listed under its published
    // name.
    EXPECT_EQ(names, QStringList({"Small", "sEspèce", "Pick", "Opt", "Bump", "KeyDown"}));
    // members[3] is Opt: one required parameter and two with defaults.
    EXPECT_EQ(members[3].minArgs, 1);
    EXPECT_EQ(members[3].maxArgs, 3);
    EXPECT_EQ(members[4].parameters, QStringList({"ByRef n", "step", "ByRef lr"}));
    // n is by reference but not a variant, so it stays required; only the trailing QVariant& lr
    // may be left out.
    EXPECT_EQ(members[4].minArgs, 2) << "a by-reference variant is optional";
    EXPECT_EQ(members[5].parameters, QStringList({"ByRef KeyCode", "Shift"}));
}

TEST(Dispatch, ConvertsArgumentsAndPicksOverloads)
{
    Sample s;
    EXPECT_EQ(Dispatch::call(&s, "pick", {4}).toInt(), 4);
    // "5" converts to int, and two arguments choose the two-parameter overload: 4 + 5 = 9.
    EXPECT_EQ(Dispatch::call(&s, "Pick", {4, "5"}).toInt(), 9);
    // Three arguments exceed every overload (450); none is fewer than any needs (449).
    EXPECT_EQ(errorNumber([&] { Dispatch::call(&s, "Pick", {1, 2, 3}); }), 450);
    EXPECT_EQ(errorNumber([&] { Dispatch::call(&s, "Pick", {}); }), 449);
    EXPECT_EQ(Dispatch::call(&s, "Opt", {"a"}).toString(), "a--");
    EXPECT_EQ(Dispatch::call(&s, "Opt", {"a", QVariant(), 3}).toString(), "a-3");
    // The name matches without regard to case; the test expects 2.5 stored in a short to read 2.
    Dispatch::let(&s, "SMALL", 2.5);
    EXPECT_EQ(s.small, 2);
    // 1e6 is outside short's range, so error 6.
    EXPECT_EQ(errorNumber([&] { Dispatch::let(&s, "Small", 1e6); }), 6);
    // The published name matches case-insensitively, accented letter included. The raw name
    // "sEspece" is not found: error 438.
    Dispatch::let(&s, QString::fromUtf8("SESPÈCE"), "canina");
    EXPECT_EQ(Dispatch::get(&s, QString::fromUtf8("sEspèce")).toString(), "canina");
    EXPECT_EQ(errorNumber([&] { Dispatch::get(&s, "sEspece"); }), 438);
}

TEST(Dispatch, ByReferenceMethodArgumentsComeBack)
{
    Sample s;
    const struct {
        const char *label;
        QVariantList args;
        QVariantList after; // the list once the call has returned
        int result;
    } cases[] = {
        // Written back in the parameter's type; the by-value argument is left alone.
        {"written back", {4, "2", QVariant()}, {QVariant::fromValue<short>(6), "2", true}, 6},
        {"converted", {4.5, 0, "avant"}, {QVariant::fromValue<short>(4), 0, false}, 4},
        // A by-reference argument not passed: the call works, what was written is dropped.
        {"not passed", {1, 1}, {QVariant::fromValue<short>(2), 1}, 2},
    };
    for (const auto &c : cases) {
        // A non-const copy, so by-reference results can be written back into it.
        QVariantList args = c.args;
        EXPECT_EQ(Dispatch::call(&s, "bump", args), QVariant(c.result)) << c.label;
        EXPECT_EQ(args, c.after) << c.label;
    }
    // Passed by value (a const list): nothing comes back.
    const QVariantList fixed{7, 1};
    // Bump adds step 1 to 7, giving 8; the const list is not changed.
    EXPECT_EQ(Dispatch::call(&s, "Bump", fixed), QVariant(8));
    EXPECT_EQ(fixed, QVariantList({7, 1}));
    // The argument is converted like any other before the call, and the caller's list kept.
    QVariantList tooBig{40000, 1};
    // 40000 is outside short's range, so conversion fails before the call and the list stays as it
    // was.
    EXPECT_EQ(errorNumber([&] { Dispatch::call(&s, "Bump", tooBig); }), 6);
    EXPECT_EQ(tooBig, QVariantList({40000, 1}));
    QVariantList none;
    EXPECT_EQ(errorNumber([&] { Dispatch::call(&s, "Bump", none); }), 449);
}

TEST(Dispatch, ByReferenceEventArgumentsComeBack)
{
    Sample s;
    QStringList seen;
    // The handler gets the event in its declared spelling and a mutable argument list; only
    // by-reference slots are copied back to the emitter.
    EventSink sink(&s, [&](const QString &event, QVariantList &args) {
        seen << event;
        EXPECT_EQ(args[1].toInt(), 4);
        args[0] = args[0].toInt() + 1;
        args[1] = 99; // by value: ignored
    });
    ASSERT_TRUE(sink.subscribe("keydown"));
    // An unknown event name is refused rather than raised.
    EXPECT_FALSE(sink.subscribe("NoSuchEvent"));
    short key = 64;
    s.fire(key, 4);
    // 64 plus one, written back through the signal's short& parameter.
    EXPECT_EQ(key, 65);
    EXPECT_EQ(seen, QStringList({"KeyDown"}));
}

#include "dispatch_test.moc"
