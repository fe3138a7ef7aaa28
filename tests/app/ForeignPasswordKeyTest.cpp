// A settings file copied from another user holds a password sealed under that user's key: this
// user's run must not open it, must start with an empty password and say so once.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/Application.h"
#include "settings/AppSettings.h"
#include "settings/SecretBox.h"
#include "settings/SettingsStore.h"
#include "tests/support/TempDir.h"
#include "ui/MessageBox.h"

namespace {
std::string StoredPasswordText()
{
    SettingsStore store;
    return store.GetProfileString("Settings", "n_map", "<none>");
}

// Runs the application once, keeping every message it shows; gives the password it started with.
std::string StartAndExit(std::vector<std::string>& messages)
{
    SetMessageBoxAnswerer([&](const MessageBoxRequest& request) {
        messages.push_back(request.text);
        return Answer::Ok;
    });
    AppSettings = AppSettingsRecord();
    std::string password;
    {
        Application app;
        EXPECT_TRUE(app.InitInstance({}));
        password = AppSettings.Password;
        app.ExitInstance(0);
    }
    SetMessageBoxAnswerer({});
    return password;
}
} // namespace

TEST(ForeignPasswordKey, APasswordSealedUnderAnotherUsersKeyFailsClosedWithOneMessage)
{
    // This user's own key exists and is sound.
    ASSERT_FALSE(SecretBox(SettingsStore::PasswordKeyFile()).Protect("mine").empty());
    // The other user's key and their sealed password, copied over with their settings.
    TempDir other;
    const std::string foreign = SecretBox(other.file("secret.key")).Protect("Their-Pw4");
    ASSERT_FALSE(foreign.empty());
    {
        SettingsStore store;
        store.WriteProfileString("Settings", "n_map", foreign);
        store.Sync();
    }

    std::vector<std::string> messages;
    EXPECT_EQ(StartAndExit(messages), "");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
        "The stored password could not be opened with this user's key:\n"
            + SettingsStore::PasswordKeyFile()
            + "\nIt was protected under another key, or it is damaged. This run starts with an "
              "empty password.");
    // Nothing of the foreign password is taken up or kept.
    EXPECT_EQ(StoredPasswordText(), "");

    // The next run has nothing to say.
    messages.clear();
    EXPECT_EQ(StartAndExit(messages), "");
    EXPECT_TRUE(messages.empty());
}

TEST(ForeignPasswordKey, APasswordOfThisUsersKeyOpensSilentlyAndIsWipedAtExit)
{
    const std::string sealed = SecretBox(SettingsStore::PasswordKeyFile()).Protect("Own-Pw8");
    {
        SettingsStore store;
        store.WriteProfileString("Settings", "n_map", sealed);
        store.Sync();
    }
    std::vector<std::string> messages;
    EXPECT_EQ(StartAndExit(messages), "Own-Pw8");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(AppSettings.Password, "");
    EXPECT_EQ(
        SecretBox(SettingsStore::PasswordKeyFile()).Unprotect(StoredPasswordText()), "Own-Pw8");
}
