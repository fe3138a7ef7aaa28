// Entry point of every Qt test program: offscreen platform, private configuration, cache,
// data and home folders, and no session bus, so each test process uses the real settings
// store without touching the user's, nor the user's keyring.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "resources/ProgramNames.h"
#include "tests/support/TempDir.h"

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static TempDir home;
    for (const char* var : { "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME" }) {
        std::string dir = home.path() + "/" + var;
        mkdir(dir.c_str(), 0700);
        setenv(var, var == std::string("HOME") ? home.path().c_str() : dir.c_str(), 1);
    }
    // No test reaches the user's own session bus, and so never the user's keyring: a test
    // that wants a keyring starts a private one (PrivateKeyring), which points this elsewhere.
    const std::string noBus = "unix:path=" + home.path() + "/no-session-bus";
    setenv("DBUS_SESSION_BUS_ADDRESS", noBus.c_str(), 1);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(ProgramNames::Maker);
    QCoreApplication::setApplicationName(ProgramNames::Title);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
