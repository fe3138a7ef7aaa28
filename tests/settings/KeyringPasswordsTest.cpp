// Passwords in a real desktop keyring (a private D-Bus session with gnome-keyring-daemon),
// stored and read through the program's own load and save: the keyring holds one item per
// machine and user ID that its own tool shows, the settings file only a mark; a password kept
// the old way moves in; a forgotten one goes from both.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/KeptPasswords.h"
#include "settings/AppSettings.h"
#include "settings/SecretBox.h"
#include "settings/SettingsStore.h"
#include "settings/StoredPasswords.h"
#include "tests/support/PrivateKeyring.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

namespace {
class KeyringPasswordsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { keyring = std::make_unique<PrivateKeyring>(); }
    static void TearDownTestSuite() { keyring.reset(); }

    void SetUp() override
    {
        ASSERT_EQ(keyring->Error(), "");
        StartRun();
    }
    void TearDown() override { EndRun(); }

    // A run of the program as far as its passwords go: the settings loaded, then the stored
    // passwords made and begun as at start-up.
    void StartRun()
    {
        AppSettings = AppSettingsRecord();
        LoadSettings();
        passwords = std::make_unique<StoredPasswords>();
        SettingsStore store;
        passwords->Load(store);
        passwords->SetTeller([this](const std::string& text) { notes.push_back(text); });
        AppSettings.Passwords = passwords.get();
        passwords->BeginRun(AppSettings);
    }
    void EndRun()
    {
        SaveSettings();
        AppSettings.Passwords = nullptr;
        passwords.reset();
    }
    void Restart()
    {
        EndRun();
        StartRun();
    }

    static std::string SettingsFile() { return ReadFileBytes(SettingsStore().FileName()); }
    static std::string StoredText(const std::string& key)
    {
        return SettingsStore().GetProfileString("Settings", key, "");
    }

    static std::unique_ptr<PrivateKeyring> keyring;
    std::unique_ptr<StoredPasswords> passwords;
    std::vector<std::string> notes;
};
std::unique_ptr<PrivateKeyring> KeyringPasswordsTest::keyring;

// A prompt accepted with these values under one login for all windows.
void Accept(AppSettingsRecord& settings, const std::string& machine, const std::string& user,
    const std::string& password)
{
    settings.Machine = machine;
    settings.User = user;
    settings.Password = password;
    settings.Passwords->KeepRecordPassword(settings);
}
} // namespace

TEST_F(KeyringPasswordsTest, PasswordGoesToTheKeyringAndTheFileKeepsOnlyAMark)
{
    Accept(AppSettings, "host", "IBMUSER", "s3cret\xE9");
    ASSERT_EVENTUALLY(passwords->Holds({ "host", "IBMUSER" }));
    Restart();

    EXPECT_EQ(keyring->Lookup("Quillet: IBMUSER on host", "IBMUSER"), "s3cret\xC3\xA9");
    EXPECT_NE(keyring->Describe("Quillet: IBMUSER on host").find("label = Quillet: IBMUSER on host"),
        std::string::npos);
    EXPECT_EQ(StoredText("n_map"), kKeyringMark);
    EXPECT_EQ(SettingsFile().find("s3cret"), std::string::npos);
    EXPECT_EQ(SettingsFile().find(SecretBox::kPrefix), std::string::npos);
    // The next run reads it back without anything typed.
    ASSERT_EVENTUALLY(AppSettings.Password == "s3cret\xE9");
    EXPECT_TRUE(notes.empty());
}

TEST_F(KeyringPasswordsTest, EachMachineAndUserHasAnItemOfItsOwn)
{
    Accept(AppSettings, "alpha", "ONE", "first");
    ASSERT_EVENTUALLY(passwords->Holds({ "alpha", "ONE" }));
    Accept(AppSettings, "beta", "TWO", "second");
    ASSERT_EVENTUALLY(passwords->Holds({ "beta", "TWO" }));

    EXPECT_EQ(keyring->Lookup("Quillet: ONE on alpha", "ONE"), "first");
    EXPECT_EQ(keyring->Lookup("Quillet: TWO on beta", "TWO"), "second");
    Restart();
    EXPECT_TRUE(passwords->Holds({ "alpha", "ONE" }));
    EXPECT_TRUE(passwords->Holds({ "beta", "TWO" }));
}

TEST_F(KeyringPasswordsTest, PasswordKeptTheOldWayMovesIntoTheKeyring)
{
    EndRun();
    {
        SettingsStore store;
        SecretBox secrets(SettingsStore::PasswordKeyFile());
        store.WriteProfileString("Settings", "Machine", "oldhost");
        store.WriteProfileString("Settings", "User", "OLDUSER");
        store.WriteProfileString("Settings", "n_map", secrets.Protect("moved-pw"));
    }
    StartRun();
    EXPECT_EQ(AppSettings.Password, "moved-pw");
    ASSERT_EVENTUALLY(passwords->Holds({ "oldhost", "OLDUSER" }));
    Restart();

    EXPECT_EQ(keyring->Lookup("Quillet: OLDUSER on oldhost", "OLDUSER"), "moved-pw");
    EXPECT_EQ(StoredText("n_map"), kKeyringMark);
    EXPECT_EQ(SettingsFile().find(SecretBox::kPrefix), std::string::npos);
}

TEST_F(KeyringPasswordsTest, ForgottenPasswordLeavesTheKeyringAndTheFile)
{
    Accept(AppSettings, "gone", "USER", "forget-me");
    ASSERT_EVENTUALLY(passwords->Holds({ "gone", "USER" }));
    bool done = false;
    std::string failure = "unanswered";
    passwords->Forget({ "gone", "USER" }, AppSettings, [&](const std::string& why) {
        failure = why;
        done = true;
    });
    ASSERT_EVENTUALLY(done);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(AppSettings.Password, "");
    Restart();

    EXPECT_EQ(keyring->Lookup("Quillet: USER on gone", "USER"), "");
    EXPECT_EQ(StoredText("n_map"), "");
    EXPECT_FALSE(passwords->Holds({ "gone", "USER" }));
}

TEST_F(KeyringPasswordsTest, ItemRemovedWithTheKeyringsToolLosesItsMark)
{
    Accept(AppSettings, "tool", "USER", "pw");
    ASSERT_EVENTUALLY(passwords->Holds({ "tool", "USER" }));
    ASSERT_TRUE(keyring->Clear("Quillet: USER on tool", "USER"));
    Restart();

    // The run asks for it, the keyring holds none: an empty password, and no note.
    ASSERT_EVENTUALLY(!passwords->Holds({ "tool", "USER" }));
    EXPECT_EQ(AppSettings.Password, "");
    EXPECT_TRUE(notes.empty());
    Restart();
    EXPECT_EQ(StoredText("n_map"), "");
}
