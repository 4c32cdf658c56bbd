#include <QTemporaryDir>
#include <gtest/gtest.h>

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
