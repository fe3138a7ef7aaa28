// No session bus at all: passwords stay protected in the settings file as before, one note
// says so, and a password kept the old way stays there until a keyring confirms it holds it.
#include <gtest/gtest.h>
#include <string>

#include "core/KeptPasswords.h"
#include "settings/SecretBox.h"
#include "tests/support/PasswordRun.h"
#include "tests/support/PrivateKeyring.h"
#include "tests/support/WaitFor.h"

TEST(KeyringAbsentTest, WithNoBusThePasswordStaysProtectedInTheFile)
{
    PrivateKeyring::NoBus noBus;
    PasswordRun run;
    run.Accept("host", "USER", "file-pw");
    ASSERT_EVENTUALLY(!run.notes.empty());
    EXPECT_NE(run.notes[0].find("kept in the settings file, protected"), std::string::npos)
        << run.notes[0];
    EXPECT_NE(run.passwords->WhereKept().find("settings file"), std::string::npos);
    run.Restart();
    const std::string stored = run.StoredText("n_map");
    EXPECT_TRUE(stored.starts_with(SecretBox::kPrefix)) << stored;
    EXPECT_EQ(run.SettingsFile().find("file-pw"), std::string::npos);
    EXPECT_FALSE(run.passwords->Holds({ "host", "USER" }));

    // The next run opens it from the file, tries the keyring again, and keeps the old entry.
    EXPECT_EQ(AppSettings.Password, "file-pw");
    ASSERT_EVENTUALLY(!run.notes.empty());
    run.Restart();
    EXPECT_TRUE(run.StoredText("n_map").starts_with(SecretBox::kPrefix));
    EXPECT_EQ(AppSettings.Password, "file-pw");
}
