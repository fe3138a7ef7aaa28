// Start-up and exit when the key that protects the stored password cannot be read.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/CVellApp.h"
#include "settings/AppSettings.h"
#include "settings/SecretBox.h"
#include "settings/SettingsStore.h"
#include "ui/MessageBox.h"

namespace {
std::string StoredPasswordText()
{
    SettingsStore store;
    return store.GetProfileString("Settings", "n_map", "<none>");
}
} // namespace

TEST(PasswordKeyStart, UnreadableKeyIsToldOnceAndTheStoredPasswordSurvivesTheRun)
{
    const std::string keyFile = SettingsStore::PasswordKeyFile();
    const std::string sealed = SecretBox(keyFile).Protect("s3cret");
    ASSERT_FALSE(sealed.empty());
    {
        SettingsStore store;
        store.WriteProfileString("Settings", "n_map", sealed);
        store.Sync();
    }
    const std::string aside = keyFile + ".aside";
    ASSERT_EQ(std::rename(keyFile.c_str(), aside.c_str()), 0);
    ASSERT_EQ(mkdir(keyFile.c_str(), 0700), 0);

    std::vector<std::string> messages;
    SetMessageBoxAnswerer([&](const MessageBoxRequest& request) {
        messages.push_back(request.text);
        return int(IDOK);
    });
    AppSettings = AppSettingsRecord();
    {
        CVellApp app;
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(AppSettings.Password, "");
        app.ExitInstance(0);
    }
    SetMessageBoxAnswerer({});

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("The key that protects the stored password could not be read"),
        std::string::npos)
        << messages[0];
    EXPECT_NE(messages[0].find(keyFile), std::string::npos) << messages[0];
    EXPECT_EQ(StoredPasswordText(), sealed);

    ASSERT_EQ(rmdir(keyFile.c_str()), 0);
    ASSERT_EQ(std::rename(aside.c_str(), keyFile.c_str()), 0);
    EXPECT_EQ(SecretBox(keyFile).Unprotect(StoredPasswordText()), "s3cret");
}
