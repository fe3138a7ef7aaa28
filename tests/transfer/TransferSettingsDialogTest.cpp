// The Transfer Settings dialog over the settings record it edits: the real dialog offscreen,
// real files.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

#include "resources/CommandIds.h"
#include "resources/MenuResources.h"
#include "resources/StringTable.h"
#include "settings/AppSettings.h"
#include "tests/support/CommandPrinting.h"
#include "tests/support/Mnemonics.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/TempDir.h"
#include "transfer/TransferSettingsDialog.h"
#include "ui/MessageBox.h"

namespace {
// Works the real modal dialog through its widgets' object names and checks what it shows and what
// it writes into an AppSettingsRecord. A dialog test fills the fixture's record, hands Open a
// lambda that plays the user and ends with OK or Cancel, and reads the record after Open has
// returned. Message boxes are answered by the fixture, which keeps their texts, so a refusal by
// the dialog can be checked without blocking the run. The menu test opens no dialog: it searches
// both menu trees for the item and looks up its strings.
QRadioButton* Radio(QDialog* dialog, const char* name)
{
    return dialog->findChild<QRadioButton*>(QString::fromLatin1(name));
}

// Null when no push button has this object name. Callers click the result unchecked, so the names
// used here must match the dialog's.
QPushButton* Button(QDialog* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

// The command of the menu item with this text, nested popups included; Cmd::None when there is
// none.
// A menu text without its mnemonic marker.
std::string WithoutMnemonic(std::string_view text)
{
    std::string plain(text);
    // Every ampersand goes, so "&Open" becomes "Open"; an escaped "&&" would vanish as well.
    std::erase(plain, '&');
    return plain;
}

// Searches depth first in menu order, so the first item with this text wins. The text is compared
// without mnemonics, which lets a marker move without breaking the lookup.
Cmd CommandOfItem(const std::vector<MenuItem>& items, std::string_view text)
{
    for (const MenuItem& item : items) {
        // Only commands are compared, so a popup that carries the same title is not taken for the
        // item.
        if (item.kind == MenuItem::Kind::Command && WithoutMnemonic(item.text) == text)
            return item.id;
        // An item without children passes an empty list and gets Cmd::None back, which ends the
        // recursion and lets the loop go on to the next sibling.
        if (const Cmd nested = CommandOfItem(item.items, text); nested != Cmd::None)
            return nested;
    }
    return Cmd::None;
}

QLineEdit* CaFile(QDialog* dialog)
{
    return dialog->findChild<QLineEdit*>(QStringLiteral("caFileEdit"));
}

class TransferSettings : public ::testing::Test {
protected:
    TransferSettings()
    {
        // The answerer replaces the box the user would have to close. Installed in the
        // constructor, it is in place before a test body can open anything.
        SetMessageBoxAnswerer([this](const MessageBoxRequest& request) {
            messages.push_back(request.text);
            return Answer::Ok;
        });
    }
    // The answerer holds `this`, so it must be removed before the fixture goes; the destructor
    // body runs while `messages` still exists.
    ~TransferSettings() override { SetMessageBoxAnswerer({}); }

    // Opens the dialog over `settings`; `act` works it and must end it.
    void Open(std::function<void(TransferSettingsDialog*)> act)
    {
        bool shown = false;
        // Set up before the dialog opens, because the next call does not come back until `act` has
        // ended the dialog.
        WhenModal<TransferSettingsDialog>([&shown, act](TransferSettingsDialog* dialog) {
            shown = true;
            act(dialog);
        });
        EditTransferSettings(&owner, settings);
        // Without this, a dialog that never appeared would skip all the expectations in `act` and
        // the test would still pass. A failed ASSERT leaves only Open, not the test that called
        // it.
        ASSERT_TRUE(shown);
    }

    TempDir files;
    QWidget owner;
    // Edited in place by the dialog. GoogleTest builds a new fixture for each test, so it starts
    // with the record's defaults.
    AppSettingsRecord settings;
    std::vector<std::string> messages;
};
} // namespace

TEST_F(TransferSettings, DefaultsShowActiveAndNoSecurity)
{
    Open([](TransferSettingsDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Transfer Settings");
        struct Case {
            const char* name;
            const char* text;
            bool checked;
        } cases[] = {
            { "activeRadio", "Active", true },
            { "passiveRadio", "Passive", false },
            { "activeThenPassiveRadio", "Active, then passive", false },
            { "noSecurityRadio", "None", true },
            { "requireTlsRadio", "Require TLS", false },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            QRadioButton* radio = Radio(dialog, c.name);
            // The lines below dereference the pointer, so a missing radio button has to stop here.
            ASSERT_NE(radio, nullptr);
            EXPECT_EQ(ShownText(radio->text()).toStdString(), c.text);
            EXPECT_EQ(radio->isChecked(), c.checked);
            EXPECT_FALSE(radio->toolTip().isEmpty());
        }
        EXPECT_TRUE(CaFile(dialog)->text().isEmpty());
        auto* check = dialog->findChild<QCheckBox*>("checkRemoteChangeCheck");
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(ShownText(check->text()).toStdString(), "Check for Remote Changes Before Send");
        EXPECT_TRUE(check->isChecked());
        Button(dialog, "cancelButton")->click();
    });
}

TEST_F(TransferSettings, TabLandsOnEachGroupsChoiceAndTheArrowKeysChangeIt)
{
    // Neither value is its group's first choice, so focus landing on the chosen button can be told
    // from focus landing on the first one.
    settings.DataMode = 1;
    settings.Security = 1;
    Open([](TransferSettingsDialog* dialog) {
        auto focused = [] {
            QWidget* widget = QApplication::focusWidget();
            return widget ? widget->objectName().toStdString() : std::string("none");
        };
        // Without an active window there is no focus widget, and the key clicks below would have
        // no target.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        EXPECT_EQ(focused(), "passiveRadio") << "the dialog opens on the mode chosen";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focused(), "requireTlsRadio") << "Tab goes to the security chosen";
        // An arrow key within a radio group both moves the focus and checks the button it reaches:
        // Up from Require TLS selects None.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_TRUE(Radio(dialog, "noSecurityRadio")->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), "passiveRadio");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_TRUE(Radio(dialog, "activeThenPassiveRadio")->isChecked());
        Button(dialog, "okButton")->click();
    });
    // Down went from passive (1) to active then passive (2), and Up from Require TLS (1) to None
    // (0).
    EXPECT_EQ(settings.DataMode, 2);
    EXPECT_EQ(settings.Security, 0);
}

TEST_F(TransferSettings, OkKeepsTheChoicesAndCancelKeepsNothing)
{
    const std::string ca = files.file("ca.pem");
    // OK refuses a CA file it cannot read, so the file must exist. This one line is enough for it
    // to be accepted.
    WriteFileBytes(ca, "-----BEGIN CERTIFICATE-----\n");
    // `dataMode` is the value expected afterwards: the cancelled case also clicks passive, yet
    // expects the default 0.
    struct Case {
        const char* why;
        const char* mode;
        int dataMode;
        const char* button;
    } cases[] = {
        { "passive", "passiveRadio", 1, "okButton" },
        { "the fallback", "activeThenPassiveRadio", 2, "okButton" },
        { "cancelled", "passiveRadio", 0, "cancelButton" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case needs the defaults again. The check box is toggled, not set, so a 0 left by
        // the first case would be turned back to 1 by the second.
        settings = AppSettingsRecord {};
        Open([&](TransferSettingsDialog* dialog) {
            Radio(dialog, c.mode)->click();
            Radio(dialog, "requireTlsRadio")->click();
            CaFile(dialog)->setText(QString::fromStdString(ca));
            dialog->findChild<QCheckBox*>("checkRemoteChangeCheck")->click();
            Button(dialog, c.button)->click();
        });
        const bool ok = std::string(c.button) == "okButton";
        EXPECT_EQ(settings.DataMode, c.dataMode);
        EXPECT_EQ(settings.Security, ok ? 1 : 0);
        EXPECT_EQ(settings.CaFile, ok ? ca : "");
        EXPECT_EQ(settings.CheckRemoteChange, ok ? 0 : 1);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(TransferSettings, ACaFileThatCannotBeReadKeepsTheDialogOpen)
{
    const std::string missing = files.file("missing.pem");
    bool stayedOpen = false;
    Open([&](TransferSettingsDialog* dialog) {
        CaFile(dialog)->setText(QString::fromStdString(missing));
        Button(dialog, "okButton")->click();
        // Read before the second OK, so it speaks for the missing file alone; the folder's refusal
        // shows in the second message below.
        stayedOpen = dialog->isVisible();
        // A folder is no certificate file either.
        CaFile(dialog)->setText(QString::fromStdString(files.path()));
        Button(dialog, "okButton")->click();
        // Neither OK closed the dialog, so Cancel has to end it for Open to return.
        Button(dialog, "cancelButton")->click();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messages,
        (std::vector<std::string> {
            "The CA certificate file " + missing + " is missing or cannot be read.",
            "The CA certificate file " + files.path() + " is missing or cannot be read." }));
    EXPECT_EQ(settings.CaFile, "");
}

TEST_F(TransferSettings, TheItemOfBothMenusHasAPromptAndATooltip)
{
    for (int menu : { MenuResources::NoDocument, MenuResources::Document }) {
        SCOPED_TRACE(menu);
        const Cmd command = CommandOfItem(MenuResources::Menu(menu), "Transfer Settings...");
        ASSERT_NE(command, Cmd::None);
        EXPECT_EQ(
            StringTable::Prompt(command), "Set the data connection mode and security of transfers");
        EXPECT_EQ(StringTable::Tooltip(command), "Transfer Settings");
    }
}

// A damaged Security value shows no choice: OK after another change must not turn it into None
// (plain FTP) unasked. Choosing one mends it.
TEST_F(TransferSettings, ADamagedSecurityValueShowsNoChoiceAndStaysUntilOneIsMade)
{
    // 42 is neither 0 nor 1, the values the two security buttons stand for.
    for (const int damaged : { AppSettingsRecord::kDamagedSecurity, 42 }) {
        SCOPED_TRACE(damaged);
        settings.Security = damaged;
        Open([](TransferSettingsDialog* dialog) {
            EXPECT_FALSE(Radio(dialog, "noSecurityRadio")->isChecked());
            EXPECT_FALSE(Radio(dialog, "requireTlsRadio")->isChecked());
            // Changes only the data mode, so OK has something to save while the security group
            // stays untouched.
            Radio(dialog, "passiveRadio")->click();
            Button(dialog, "okButton")->click();
        });
        EXPECT_EQ(settings.DataMode, 1);
        EXPECT_EQ(settings.Security, damaged);

        // Opens again over the same record, which still holds the damaged value.
        Open([](TransferSettingsDialog* dialog) {
            Radio(dialog, "requireTlsRadio")->click();
            Button(dialog, "okButton")->click();
        });
        EXPECT_EQ(settings.Security, 1);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(TransferSettings, TheHostCodePageIsChosenFromTheListOrTypedAndOnlyANameIsKept)
{
    settings.HostCodePage = "IBM-1141";
    std::string shown;
    Open([&](TransferSettingsDialog* dialog) {
        auto* combo = dialog->findChild<QComboBox*>("hostCodePageCombo");
        ASSERT_NE(combo, nullptr);
        // Copied out because the expectation below runs after the dialog has closed.
        shown = combo->currentText().toStdString();
        // The list entries go on after the name, hence the match on the start of the text.
        // findText gives -1 when nothing matches.
        const int german = combo->findText("IBM-273", Qt::MatchStartsWith);
        ASSERT_GE(german, 0);
        combo->setCurrentIndex(german);
        Button(dialog, "okButton")->click();
    });
    EXPECT_EQ(shown, "IBM-1141");
    EXPECT_EQ(settings.HostCodePage, "IBM-273") << "the name, without its countries";

    Open([&](TransferSettingsDialog* dialog) {
        // The surrounding blanks are dropped and the lower case is kept: "  ibm-500  " is stored
        // as "ibm-500".
        dialog->findChild<QComboBox*>("hostCodePageCombo")->setEditText("  ibm-500  ");
        Button(dialog, "okButton")->click();
    });
    EXPECT_EQ(settings.HostCodePage, "ibm-500") << "free entry";

    Open([&](TransferSettingsDialog* dialog) {
        dialog->findChild<QComboBox*>("hostCodePageCombo")->setEditText("");
        Button(dialog, "okButton")->click();
    });
    EXPECT_EQ(settings.HostCodePage, "") << "empty: the host's default";
}

TEST_F(TransferSettings, AHostCodePageThatIsNoNameKeepsTheDialogOpen)
{
    settings.HostCodePage = "IBM-273";
    bool stayedOpen = false;
    Open([&](TransferSettingsDialog* dialog) {
        // The comma and the closing parenthesis make this more than a single name.
        dialog->findChild<QComboBox*>("hostCodePageCombo")->setEditText("IBM-273,UTF-8)");
        Button(dialog, "okButton")->click();
        stayedOpen = dialog->isVisible();
        Button(dialog, "cancelButton")->click();
    });
    EXPECT_TRUE(stayedOpen);
    // Guards the index below: messages[0] must not be read when no box was shown.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("\"IBM-273,UTF-8)\" is not a code page name"), std::string::npos)
        << messages[0];
    EXPECT_EQ(settings.HostCodePage, "IBM-273");
}
