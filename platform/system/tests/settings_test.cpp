/*
 * Tests of Settings, which keeps text values under an application, a section and a key in a JSON
 * store file found through CONTROLRT_HOME. Each test points CONTROLRT_HOME at a new temporary
 * folder before its first Settings call and unsets it at the end, so every test starts with no
 * store. Together they cover names that ignore case, how a lookup tells a text from a missing or
 * non-text entry, a write of several keys that lands whole or not at all, and text kept exactly
 * through the file.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/automationerror.h"
#include "system/filelayer.h"
#include "system/settings.h"

using namespace ctl;

TEST(Settings, NamesIgnoreCaseAndMissingKeysGiveTheDefault)
{
    QTemporaryDir home;
    // Set before any Settings call, since the store file's place comes from this variable.
    qputenv("CONTROLRT_HOME", home.path().toUtf8());
    EXPECT_EQ(Settings::GetSetting("Quorvin", "Fenêtre", "Haut", "100"), "100");
    Settings::SaveSetting("Quorvin", "Fenêtre", "Haut", "250");
    Settings::SaveSetting("Quorvin", "Fenêtre", "Gauche", "10");
    EXPECT_EQ(Settings::GetSetting("QUORVIN", "fenêtre", "haut", "100"), "250");
    // The stored spelling stays: keys still lists "Haut", not "HAUT", and only once.
    Settings::SaveSetting("quorvin", "FENÊTRE", "HAUT", "300"); // replaces, keeps one entry
    EXPECT_EQ(Settings::keys("Quorvin", "Fenêtre"), QStringList({"Gauche", "Haut"}));
    Settings::DeleteSetting("Quorvin", "Fenêtre", "Gauche");
    EXPECT_EQ(Settings::GetSetting("Quorvin", "Fenêtre", "Gauche", "d"), "d");
    // With no key given, the whole section goes, so "Haut" falls back to its default too.
    Settings::DeleteSetting("Quorvin", "Fenêtre");
    EXPECT_EQ(Settings::GetSetting("Quorvin", "Fenêtre", "Haut", "d"), "d");
    qunsetenv("CONTROLRT_HOME");
}

// What the store holds, told apart: a text, nothing, or an entry that is not a text where a text
// or a group of keys belongs, named as stored and written as JSON. GetSetting gives the default
// for all but a text.
TEST(Settings, ValuesThatAreNotTextAreToldApartFromMissingOnes)
{
    QTemporaryDir home;
    qputenv("CONTROLRT_HOME", home.path().toUtf8());
    using Kind = Settings::Stored::Kind;
    // Each row is a whole store file, the kind lookup should report for appli/Section/cle, the
    // text it gives (the JSON of a value that is not a text) and the entry as spelled in the file.
    const struct {
        const char *store;
        Kind kind;
        const char *text;
        const char *entry;
    } rows[] = {
        {R"({"Appli": {"Section": {"Cle": "texte"}}})", Kind::Text, "texte", ""},
        {R"({"Appli": {"Section": {"Autre": "x"}}})", Kind::Missing, "", ""},
        {R"({"Appli": {"Autre": {}}})", Kind::Missing, "", ""},
        {R"({})", Kind::Missing, "", ""},
        {R"({"Appli": {"Section": {"CLE": 12.5}}})", Kind::Other, "12.5", "CLE"},
        {R"({"Appli": {"Section": {"Cle": null}}})", Kind::Other, "null", "Cle"},
        {R"({"Appli": {"Section": {"Cle": false}}})", Kind::Other, "false", "Cle"},
        {R"({"Appli": {"Section": {"Cle": {"a": "b"}}}})", Kind::Other, R"({"a":"b"})", "Cle"},
        {R"({"Appli": {"section": ["Cle"]}})", Kind::Other, R"(["Cle"])", "section"},
        {R"({"Appli": 3})", Kind::Other, "3", "Appli"},
    };
    for (const auto &r : rows) {
        QFile store(Settings::storeFile());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(store).path()));
        ASSERT_TRUE(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
        store.write(r.store);
        store.close();
        // The names asked for differ in case from the stored ones, so a row like 12.5 under "CLE"
        // shows that entry keeps the file's spelling.
        const Settings::Stored stored = Settings::lookup("appli", "Section", "cle");
        EXPECT_EQ(stored.kind, r.kind) << r.store;
        EXPECT_EQ(stored.text, QString::fromUtf8(r.text)) << r.store;
        EXPECT_EQ(stored.entry, QString::fromUtf8(r.entry)) << r.store;
        EXPECT_EQ(Settings::GetSetting("appli", "Section", "cle", "d"),
                  r.kind == Kind::Text ? QString::fromUtf8(r.text) : QStringLiteral("d"))
            << r.store;
    }
    qunsetenv("CONTROLRT_HOME");
}

TEST(Settings, SeveralKeysGoInOneWriteOrNotAtAll)
{
    QTemporaryDir home;
    qputenv("CONTROLRT_HOME", home.path().toUtf8());
    Settings::SaveSetting("Quorvin", "PenntSty2", "Alignment", "1");
    // Another spelling of an existing key replaces that entry rather than adding a second one.
    Settings::SaveSettings("QUORVIN", "penntsty2",
                           {{"alignment", "2"}, {"LeftIndent", "165"}, {"FontName", "Arial"}});
    EXPECT_EQ(Settings::keys("Quorvin", "PenntSty2"),
              QStringList({"Alignment", "FontName", "LeftIndent"}))
        << "a key of another spelling replaces its entry";
    EXPECT_EQ(Settings::GetSetting("Quorvin", "PenntSty2", "Alignment"), "2");

    // A store write that fails leaves every key of the section as it was.
    FileLayer::setFaultHook([](FileLayer::Operation op, const QString &path) {
        // The hook fails only writes to the store file; reads still go through, so the checks
        // below can read the store.
        return op == FileLayer::Operation::Write && path.endsWith("settings.json");
    });
    try {
        Settings::SaveSettings("Quorvin", "PenntSty2", {{"Alignment", "0"}, {"RightMargin", "9"}});
        ADD_FAILURE() << "the failed write was reported as done";
    } catch (const AutomationError &e) {
        EXPECT_EQ(e.number(), 75);
    }
    // Cleared before the checks so that no later write is failed.
    FileLayer::setFaultHook({});
    // Alignment is still "2", not "0", and RightMargin never appears: nothing of the failed call
    // landed.
    EXPECT_EQ(Settings::GetSetting("Quorvin", "PenntSty2", "Alignment"), "2");
    EXPECT_EQ(Settings::GetSetting("Quorvin", "PenntSty2", "RightMargin", "none"), "none");
    qunsetenv("CONTROLRT_HOME");
}

// The store holds any text exactly: half of a surrogate pair alone is written as its JSON escape,
// and the file read anew gives it back, no substitute in its place.
TEST(Settings, AnyTextIsKeptExactly)
{
    QTemporaryDir home;
    qputenv("CONTROLRT_HOME", home.path().toUtf8());
    // Each half stands alone: 0xD800 is followed by "b", and 0xDC00 ends the text, so neither
    // forms a pair.
    const QString text = "a" + QString(QChar(0xD800)) + "b" + QString(QChar(0xDC00));
    Settings::SaveSetting("Quorvin", "Fenêtre", "Titre", text);
    QFile file(Settings::storeFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is parsed directly, not through Settings, so the check sees what was written to
    // disk rather than a copy kept in memory.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(root["Quorvin"].toObject()["Fenêtre"].toObject()["Titre"].toString(), text);
    qunsetenv("CONTROLRT_HOME");
}
