#include <QObject>
#include <gtest/gtest.h>

#include "errornumber.h"

#include "automation/dispatch.h"
#include "core/automationerror.h"
#include "core/variants.h"

using namespace ctl;

class Sample : public QObject {
    Q_OBJECT
    Q_CLASSINFO("Published:sEspece", "sEspèce")
    Q_PROPERTY(short Small MEMBER small)
    Q_PROPERTY(QString sEspece MEMBER espece)
public:
    short small = 0;
    QString espece;
    int last = 0;
    Q_INVOKABLE int Pick(int a) { return last = a; }
    Q_INVOKABLE int Pick(int a, int b) { return last = a + b; }
    Q_INVOKABLE QString Opt(const QString &a, const QVariant &b = QVariant(),
                            const QVariant &c = QVariant())
    {
        return a + (isMissing(b) ? "-" : b.toString()) + (isMissing(c) ? "-" : c.toString());
    }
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
    EXPECT_EQ(names, QStringList({"Small", "sEspèce", "Pick", "Opt", "KeyDown"}));
    EXPECT_EQ(members[3].minArgs, 1);
    EXPECT_EQ(members[3].maxArgs, 3);
    EXPECT_EQ(members[4].parameters, QStringList({"ByRef KeyCode", "Shift"}));
}

TEST(Dispatch, ConvertsArgumentsAndPicksOverloads)
{
    Sample s;
    EXPECT_EQ(Dispatch::call(&s, "pick", {4}).toInt(), 4);
    EXPECT_EQ(Dispatch::call(&s, "Pick", {4, "5"}).toInt(), 9);
    EXPECT_EQ(errorNumber([&] { Dispatch::call(&s, "Pick", {1, 2, 3}); }), 450);
    EXPECT_EQ(errorNumber([&] { Dispatch::call(&s, "Pick", {}); }), 449);
    EXPECT_EQ(Dispatch::call(&s, "Opt", {"a"}).toString(), "a--");
    EXPECT_EQ(Dispatch::call(&s, "Opt", {"a", QVariant(), 3}).toString(), "a-3");
    Dispatch::let(&s, "SMALL", 2.5);
    EXPECT_EQ(s.small, 2);
    EXPECT_EQ(errorNumber([&] { Dispatch::let(&s, "Small", 1e6); }), 6);
    Dispatch::let(&s, QString::fromUtf8("SESPÈCE"), "canina");
    EXPECT_EQ(Dispatch::get(&s, QString::fromUtf8("sEspèce")).toString(), "canina");
    EXPECT_EQ(errorNumber([&] { Dispatch::get(&s, "sEspece"); }), 438);
}

TEST(Dispatch, ByReferenceEventArgumentsComeBack)
{
    Sample s;
    QStringList seen;
    EventSink sink(&s, [&](const QString &event, QVariantList &args) {
        seen << event;
        EXPECT_EQ(args[1].toInt(), 4);
        args[0] = args[0].toInt() + 1;
        args[1] = 99; // by value: ignored
    });
    ASSERT_TRUE(sink.subscribe("keydown"));
    EXPECT_FALSE(sink.subscribe("NoSuchEvent"));
    short key = 64;
    s.fire(key, 4);
    EXPECT_EQ(key, 65);
    EXPECT_EQ(seen, QStringList({"KeyDown"}));
}

#include "dispatch_test.moc"
