// The Options dialog's Passwords group over a private keyring: it says where passwords are
// kept, lists the logins the keyring holds, and Forget removes the chosen one from the keyring
// and from the run's settings without the window waiting.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "settings/AppSettings.h"
#include "settings/StoredPasswords.h"
#include "tests/support/PrivateKeyring.h"
#include "tests/support/WaitFor.h"
#include "ui/OptionsDialog.h"

TEST(StoredPasswordsGroup, ShowsWherePasswordsAreKeptAndForgetsTheChosenLogin)
{
    PrivateKeyring keyring;
    ASSERT_EQ(keyring.Error(), "");
    StoredPasswords passwords;
    AppSettings = AppSettingsRecord();
    AppSettings.Machine = "host";
    AppSettings.User = "IBMUSER";
    AppSettings.Password = "pw";
    AppSettings.Passwords = &passwords;
    passwords.Keep({ "other", "SOMEONE" }, "theirs");
    passwords.KeepRecordPassword(AppSettings);
    ASSERT_EVENTUALLY(passwords.Logins().size() == 2);

    OptionsDialog dialog;
    auto* where = dialog.findChild<QLabel*>("passwordsKeptLabel");
    auto* logins = dialog.findChild<QComboBox*>("keptLoginsCombo");
    auto* forget = dialog.findChild<QPushButton*>("forgetPasswordButton");
    ASSERT_TRUE(where && logins && forget);
    EXPECT_TRUE(where->text().contains("desktop's keyring")) << where->text().toStdString();
    ASSERT_EQ(logins->count(), 2);
    const int mine = logins->findText("IBMUSER on host");
    ASSERT_GE(mine, 0);
    logins->setCurrentIndex(mine);
    forget->click();

    ASSERT_EVENTUALLY(logins->count() == 1);
    EXPECT_EQ(logins->itemText(0), "SOMEONE on other");
    EXPECT_EQ(keyring.Lookup("Quillet: IBMUSER on host", "IBMUSER"), "");
    EXPECT_EQ(keyring.Lookup("Quillet: SOMEONE on other", "SOMEONE"), "theirs");
    // The current login's password goes from the run too, so it is not saved in the file.
    EXPECT_EQ(AppSettings.Password, "");
    AppSettings.Passwords = nullptr;
}
