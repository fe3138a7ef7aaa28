// A desktop keyring that is locked, and whose unlock prompt nobody answers (the private bus
// has no prompter, as when the user declines): the password stays protected in the settings
// file, one note says where it is kept, and a password kept in the keyring is not lost.
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "core/KeptPasswords.h"
#include "settings/SecretBox.h"
#include "tests/support/PasswordRun.h"
#include "tests/support/PrivateKeyring.h"
#include "tests/support/WaitFor.h"

TEST(KeyringLockedTest, DeclinedKeyringKeepsThePasswordProtectedInTheFile)
{
    PrivateKeyring keyring;
    ASSERT_EQ(keyring.Error(), "");
    {
        PasswordRun run;
        run.Accept("kept", "INKEYRING", "before-lock");
        ASSERT_EVENTUALLY(run.passwords->Holds({ "kept", "INKEYRING" }));
    }
    ASSERT_TRUE(keyring.Lock());

    PasswordRun run;
    // The keyring's password cannot be read: the note says so, the mark stays.
    ASSERT_EVENTUALLY(!run.notes.empty());
    EXPECT_NE(run.notes[0].find("gave no password for INKEYRING on kept"), std::string::npos)
        << run.notes[0];
    EXPECT_EQ(AppSettings.Password, "");
    run.Restart();
    EXPECT_EQ(run.StoredText("n_map"), kKeyringMark);
    EXPECT_TRUE(run.passwords->Holds({ "kept", "INKEYRING" }));

    // A new password cannot go in: it is kept protected in the file, and the note says so.
    ASSERT_EVENTUALLY(run.notes.size() == 1);
    run.Accept("other", "TYPED", "typed-pw");
    ASSERT_EVENTUALLY(run.notes.size() == 2);
    EXPECT_NE(run.notes[1].find("kept in the settings file, protected"), std::string::npos)
        << run.notes[1];
    run.Restart();
    EXPECT_TRUE(run.StoredText("n_map").starts_with(SecretBox::kPrefix)) << run.StoredText("n_map");
    EXPECT_EQ(run.SettingsFile().find("typed-pw"), std::string::npos);
    EXPECT_EQ(AppSettings.Password, "typed-pw");
    EXPECT_TRUE(run.passwords->Holds({ "kept", "INKEYRING" }));
}
