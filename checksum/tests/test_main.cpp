// The checksum unit tests run with a widget application, in unattended mode, and with every
// run-time folder moved under one temporary home, so that they never touch the real ones.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "forms/unattended.h"

int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("CONTROLRT_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    ctl::Unattended::setEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
