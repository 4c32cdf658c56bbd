#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/automationerror.h"
#include "system/filefaults.h"
#include "system/settings.h"

using namespace ctl;

TEST(Settings, NamesIgnoreCaseAndMissingKeysGiveTheDefault)
{
    QTemporaryDir home;
    qputenv("CONTROLRT_HOME", home.path().toUtf8());
    EXPECT_EQ(Settings::GetSetting("Quorvin", "Fenêtre", "Haut", "100"), "100");
    Settings::SaveSetting("Quorvin", "Fenêtre", "Haut", "250");
    Settings::SaveSetting("Quorvin", "Fenêtre", "Gauche", "10");
    EXPECT_EQ(Settings::GetSetting("QUORVIN", "fenêtre", "haut", "100"), "250");
    Settings::SaveSetting("quorvin", "FENÊTRE", "HAUT", "300"); // replaces, keeps one entry
    EXPECT_EQ(Settings::keys("Quorvin", "Fenêtre"), QStringList({"Gauche", "Haut"}));
    Settings::DeleteSetting("Quorvin", "Fenêtre", "Gauche");
    EXPECT_EQ(Settings::GetSetting("Quorvin", "Fenêtre", "Gauche", "d"), "d");
    Settings::DeleteSetting("Quorvin", "Fenêtre");
    EXPECT_EQ(Settings::GetSetting("Quorvin", "Fenêtre", "Haut", "d"), "d");
    qunsetenv("CONTROLRT_HOME");
}

TEST(Settings, SeveralKeysAreStoredInOneWriteOrNotAtAll)
{
    QTemporaryDir home;
    qputenv("CONTROLRT_HOME", home.path().toUtf8());
    Settings::SaveSetting("Velmar", "Imprimante", "PaperSize", "9");
    Settings::SaveSettings("Velmar", "imprimante", {{"papersize", "8"}, {"Orientation", "2"}});
    EXPECT_EQ(Settings::keys("Velmar", "Imprimante"), QStringList({"Orientation", "PaperSize"}));
    EXPECT_EQ(Settings::GetSetting("Velmar", "Imprimante", "PaperSize"), "8");

    FileLayer::setFaultHook([](FileLayer::Operation, const QString &) { return true; });
    EXPECT_THROW(
        Settings::SaveSettings("Velmar", "Imprimante", {{"PaperSize", "11"}, {"PaperBin", "2"}}),
        AutomationError);
    FileLayer::setFaultHook({});
    EXPECT_EQ(Settings::GetSetting("Velmar", "Imprimante", "PaperSize"), "8");
    EXPECT_EQ(Settings::GetSetting("Velmar", "Imprimante", "PaperBin", "-"), "-");
    qunsetenv("CONTROLRT_HOME");
}
