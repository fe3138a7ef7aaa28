// The program's own start-up and exit with a private desktop keyring: a password kept the old
// way moves into the keyring once the first window is up, and the settings file keeps only the
// mark; the next start reads it back without the window waiting.
#include <gtest/gtest.h>
#include <string>

#include "app/Application.h"
#include "core/KeptPasswords.h"
#include "settings/AppSettings.h"
#include "settings/SecretBox.h"
#include "settings/SettingsStore.h"
#include "settings/StoredPasswords.h"
#include "tests/support/PrivateKeyring.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

TEST(KeyringStart, OldPasswordMovesIntoTheKeyringAndComesBackNextRun)
{
    PrivateKeyring keyring;
    ASSERT_EQ(keyring.Error(), "");
    {
        SettingsStore store;
        store.WriteProfileString("Settings", "Machine", "mvs1");
        store.WriteProfileString("Settings", "User", "IBMUSER");
        store.WriteProfileString(
            "Settings", "n_map", SecretBox(SettingsStore::PasswordKeyFile()).Protect("Old-Pw7"));
        store.Sync();
    }
    AppSettings = AppSettingsRecord();
    {
        Application app;
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(AppSettings.Password, "Old-Pw7");
        ASSERT_NE(AppSettings.Passwords, nullptr);
        ASSERT_EVENTUALLY(AppSettings.Passwords->Holds({ "mvs1", "IBMUSER" }));
        app.ExitInstance(0);
    }
    EXPECT_EQ(keyring.Lookup("Quillet: IBMUSER on mvs1", "IBMUSER"), "Old-Pw7");
    EXPECT_EQ(SettingsStore().GetProfileString("Settings", "n_map", ""), kKeyringMark);
    EXPECT_EQ(
        ReadFileBytes(SettingsStore().FileName()).find(SecretBox::kPrefix), std::string::npos);

    AppSettings = AppSettingsRecord();
    Application app;
    ASSERT_TRUE(app.InitInstance({}));
    // The window is up before the keyring has answered; the password follows.
    ASSERT_EVENTUALLY(AppSettings.Password == "Old-Pw7");
    app.ExitInstance(0);
}
