// The Global Options dialog through the frame's Options command: the real dialog offscreen,
// real folders and files, the real settings store.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnsafeFolders.h"
#include "tests/support/WaitFor.h"
#include "ui/CGlobalOptionsDlg.h"
#include "ui/CMainFrame.h"
#include "ui/MessageBox.h"

namespace {
// One check box of the dialog: `id` is its Qt object name, `text` its label and `field` a pointer
// to the settings member behind it. Because `field` is a member pointer, a loop can read whichever
// option a row stands for as `AppSettings.*s.field`.
struct Switch {
    const char* id;
    const char* text;
    int AppSettingsRecord::*field;
};

// The rows are not in tab order; that order is spelled out separately in the tab order test. A row
// added here is picked up by each loop over the table, so it also needs its starting value in
// OnAtStart.
const Switch Switches[] = {
    { "1011", "Convert MVS 'bad Pipe' (Ascii 0xBA) to Real Pipe.",
        &AppSettingsRecord::ConvertPipe },
    { "1010", "Convert Unprintable Characters to @.", &AppSettingsRecord::ConvertUnprint },
    { "1009", "Default to Same User ID and Password for All Windows.",
        &AppSettingsRecord::GlobalUserPass },
    { "1008", "Prompt Before Auto Send (Safe Send).", &AppSettingsRecord::SafeSend },
    { "1013", "Issue Warning for Lines Longer than 80 chars.", &AppSettingsRecord::WarnLen80 },
    { "1014", "Convert TAB chars to Eight (8) Spaces.", &AppSettingsRecord::ConvertTab },
    { "1046", "Work Silently (switch Warnings off as well).", &AppSettingsRecord::NoWarnUnprint },
};

// The fixture starts with these three on and the others off.
bool OnAtStart(const Switch& s)
{
    // Compares member pointers, not values, so the answer stays the same after a test has changed
    // the settings. It has to agree with the three assignments in the fixture's constructor:
    // ConvertPipe gives true, ConvertTab gives false.
    return s.field == &AppSettingsRecord::ConvertPipe || s.field == &AppSettingsRecord::SafeSend
        || s.field == &AppSettingsRecord::WarnLen80;
}

std::string CurrentDirectory()
{
    return std::filesystem::current_path().string();
}

QLineEdit* Folder(QDialog* dialog)
{
    // The search goes by object name through all descendants and gives null when nothing matches.
    // The callers use the result directly, so a renamed field would stop the tests here.
    return dialog->findChild<QLineEdit*>("1017");
}

QCheckBox* Box(QDialog* dialog, const char* id)
{
    return dialog->findChild<QCheckBox*>(QString::fromLatin1(id));
}

QPushButton* Button(QDialog* dialog, const char* id)
{
    return dialog->findChild<QPushButton*>(QString::fromLatin1(id));
}

class GlobalOptions : public ::testing::Test {
protected:
    // The current directory is noted before any test can move it, because accepting a folder in
    // the dialog enters that folder for the whole process.
    GlobalOptions()
        : startDirectory(CurrentDirectory())
    {
        // The settings are one global record, so each test starts by resetting it. Only the three
        // options set below are on; the tests rely on the other four being 0 after the reset.
        AppSettings = AppSettingsRecord {};
        AppSettings.FilePath = cache.path();
        AppSettings.ConvertPipe = 1;
        AppSettings.SafeSend = 1;
        AppSettings.WarnLen80 = 1;
        // Takes the place of the user at message boxes: it keeps the text for the test to compare
        // and answers OK.
        SetMessageBoxAnswerer([this](const MessageBoxRequest& request) {
            messages.push_back(request.text);
            return int(IDOK);
        });
    }
    ~GlobalOptions() override
    {
        // The answerer holds `this`, so it is taken out before `messages` is destroyed. Going back
        // to the start directory here, ahead of the members' destructors, also means the process
        // has left the two temporary folders by the time those objects go.
        SetMessageBoxAnswerer({});
        std::filesystem::current_path(startDirectory);
    }

    // Opens the dialog through the frame's command; `act` works it and must end it.
    void Options(std::function<void(CGlobalOptionsDlg*)> act)
    {
        // Catches the case where the command returns without a dialog: `act` would then not run,
        // and its expectations would pass unnoticed. The flag is captured by reference, which
        // works because it lives until the command has returned.
        bool shown = false;
        // The handler is registered before the command is sent, since the command does not return
        // until the dialog has ended.
        WhenModal<CGlobalOptionsDlg>([&shown, act](CGlobalOptionsDlg* dialog) {
            shown = true;
            act(dialog);
        });
        ASSERT_TRUE(frame.RouteCommand(Cmd::Options));
        ASSERT_TRUE(shown);
    }

    static void TypeFolderAndPressOk(CGlobalOptionsDlg* dialog, const std::string& folder)
    {
        // Turns each byte into one character, so it suits ASCII paths only. The test for letters
        // beyond Latin-1 fills the field itself for that reason.
        Folder(dialog)->setText(QString::fromLatin1(folder.c_str()));
        Button(dialog, "1039")->click();
    }

    // Declared ahead of the temporary folders and the frame, so it is set first and destroyed
    // last.
    const std::string startDirectory;
    TempDir cache;
    TempDir other;
    CMainFrame frame;
    std::vector<std::string> messages;
};

TEST_F(GlobalOptions, DialogShowsItsTemplateInTabOrder)
{
    Options([](CGlobalOptionsDlg* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Global Options");
        EXPECT_EQ(dialog->objectName(), "131");
        for (const Switch& s : Switches) {
            SCOPED_TRACE(s.id);
            ASSERT_NE(Box(dialog, s.id), nullptr);
            EXPECT_EQ(Box(dialog, s.id)->text().toStdString(), s.text);
        }
        // Looks at direct children only, so the expected titles also say that the four groups sit
        // immediately in the dialog, in this order.
        std::vector<std::string> groups;
        for (const QObject* child : dialog->children())
            if (const auto* group = qobject_cast<const QGroupBox*>(child))
                groups.push_back(group->title().toStdString());
        EXPECT_EQ(groups,
            (std::vector<std::string> {
                "File Options", "Transfer Options", "Character Conversion", "Lines" }));
        bool labelled = false;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            labelled = labelled
                || label->text() == "Cache Files in the following Local Directory/Folder.";
        EXPECT_TRUE(labelled);
        EXPECT_NE(dialog->findChild<QLabel*>("129"), nullptr) << "the icon between the buttons";
        // A dialog passes Enter on to its default button, and a button with autoDefault can become
        // that button by taking the focus. With both off for OK and Cancel, Enter in the folder
        // field cannot close the dialog.
        for (const char* id : { "1039", "2" }) {
            ASSERT_NE(Button(dialog, id), nullptr);
            EXPECT_FALSE(Button(dialog, id)->isDefault()) << id;
            EXPECT_FALSE(Button(dialog, id)->autoDefault()) << id;
        }
        EXPECT_EQ(Button(dialog, "1039")->text(), "OK");
        EXPECT_EQ(Button(dialog, "2")->text(), "Cancel");
        EXPECT_EQ(dialog->focusWidget(), Folder(dialog));

        const std::vector<std::string> order
            = { "1017", "1009", "1008", "1010", "1011", "1046", "1014", "1013", "1039", "2" };
        std::vector<std::string> chain;
        // The focus chain is a ring that also holds widgets the user cannot tab to, such as labels
        // and group boxes, so only names found in `order` are kept. The walk ends when it is back
        // at the folder field or has collected all ten names, whichever comes first.
        QWidget* widget = Folder(dialog);
        do {
            const std::string name = widget->objectName().toStdString();
            if (std::find(order.begin(), order.end(), name) != order.end())
                chain.push_back(name);
            widget = widget->nextInFocusChain();
        } while (widget != Folder(dialog) && chain.size() < order.size());
        EXPECT_EQ(chain, order);
        Button(dialog, "2")->click();
    });
}

TEST_F(GlobalOptions, EachBoxShowsItsOptionAndOkCopiesEveryOneBack)
{
    Options([](CGlobalOptionsDlg* dialog) {
        // Clicking inverts every box, so the three options that start on must end at 0 and the
        // four others at 1. An option that OK forgot to copy, or copied from the wrong box, would
        // keep its old value and fail below.
        for (const Switch& s : Switches) {
            SCOPED_TRACE(s.id);
            EXPECT_EQ(Box(dialog, s.id)->isChecked(), AppSettings.*s.field != 0);
            Box(dialog, s.id)->click();
        }
        EXPECT_EQ(Folder(dialog)->text().toStdString(), AppSettings.FilePath);
        // Nothing reaches the settings before OK.
        EXPECT_EQ(AppSettings.ConvertPipe, 1);
        EXPECT_EQ(AppSettings.ConvertTab, 0);
        Button(dialog, "1039")->click();
    });
    for (const Switch& s : Switches) {
        SCOPED_TRACE(s.id);
        EXPECT_EQ(AppSettings.*s.field, OnAtStart(s) ? 0 : 1);
    }
    // The folder field was left alone, so OK accepted the folder already in use and the path comes
    // back unchanged.
    EXPECT_EQ(AppSettings.FilePath, cache.path());
    EXPECT_TRUE(messages.empty());
}

TEST_F(GlobalOptions, AFolderWithOneTrailingSlashIsAcceptedTrimmedAndEntered)
{
    std::string shownAsClosing;
    Options([&](CGlobalOptionsDlg* dialog) {
        TypeFolderAndPressOk(dialog, other.path() + "/");
        // Read straight after the click, while the dialog object still exists; once `Options`
        // returns it may be gone.
        shownAsClosing = Folder(dialog)->text().toStdString();
    });
    EXPECT_EQ(shownAsClosing, other.path());
    EXPECT_EQ(AppSettings.FilePath, other.path());
    // Both sides are made canonical because the system reports the current directory with symbolic
    // links resolved, while the temporary folder's path may run through one.
    EXPECT_EQ(
        std::filesystem::canonical(CurrentDirectory()), std::filesystem::canonical(other.path()));
    EXPECT_TRUE(messages.empty());
}

TEST_F(GlobalOptions, ARelativeFolderIsStoredWholeAsTheFolderItNamedWhenTyped)
{
    std::filesystem::create_directory(other.file("sub"));
    // The typed "sub" is resolved against the current directory, so the test moves there first. If
    // only "sub" were stored, it would name a different place as soon as the dialog entered the
    // folder.
    std::filesystem::current_path(other.path());
    std::string shownAsClosing;
    Options([&](CGlobalOptionsDlg* dialog) {
        TypeFolderAndPressOk(dialog, "sub");
        shownAsClosing = Folder(dialog)->text().toStdString();
        if (dialog->isVisible()) // refused: the test fails below instead of waiting
            dialog->reject();
    });
    // By now the current directory is the folder that was entered, so one comparison shows both
    // that the path was stored in full and that the process moved there.
    EXPECT_EQ(AppSettings.FilePath, CurrentDirectory()) << "whole, and entered";
    EXPECT_EQ(std::filesystem::canonical(AppSettings.FilePath),
        std::filesystem::canonical(other.file("sub")));
    EXPECT_EQ(AppSettings.FilePath.front(), '/');
    EXPECT_EQ(shownAsClosing, AppSettings.FilePath);
    EXPECT_TRUE(messages.empty());
}

TEST_F(GlobalOptions, AFolderNamedWithLettersBeyondLatin1IsTakenAsItsFileName)
{
    // The file system's name is the UTF-8 bytes of what was typed.
    const std::string name = other.file("Dokumente-\xC3\xA9t\xC3\xA9");
    std::filesystem::create_directory(name);
    // Sets the mode to 0700 whatever the umask is, so the outcome depends on the name alone and
    // not on who else may write to the folder.
    std::filesystem::permissions(name, std::filesystem::perms::owner_all);
    std::string shownAsClosing;
    Options([&](CGlobalOptionsDlg* dialog) {
        // Decodes the name as UTF-8, so the bytes C3 A9 go into the field as one letter. The
        // Latin-1 helper would have typed two characters for them and so named another folder.
        Folder(dialog)->setText(QString::fromUtf8(name.c_str()));
        Button(dialog, "1039")->click();
        if (dialog->isVisible()) // refused: the test fails below instead of waiting
            dialog->reject();
    });
    EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
    EXPECT_EQ(AppSettings.FilePath, name);

    // Shown again as it was typed.
    Options([&](CGlobalOptionsDlg* dialog) {
        // Encoded back to UTF-8 to compare with the bytes on disk. This second dialog is filled
        // from the stored path, so it checks the way from settings to field, where the first
        // checked field to settings.
        shownAsClosing = Folder(dialog)->text().toUtf8().toStdString();
        dialog->reject();
    });
    EXPECT_EQ(shownAsClosing, name);
}

TEST_F(GlobalOptions, OnlyOneTrailingSlashIsTrimmed)
{
    Options([&](CGlobalOptionsDlg* dialog) { TypeFolderAndPressOk(dialog, other.path() + "//"); });
    // A path typed as "/a/b//" is stored as "/a/b/". It still names the same folder, which is why
    // the current directory check below holds.
    EXPECT_EQ(AppSettings.FilePath, other.path() + "/");
    EXPECT_EQ(
        std::filesystem::canonical(CurrentDirectory()), std::filesystem::canonical(other.path()));
}

TEST_F(GlobalOptions, AFolderThatIsNoDirectoryIsRefusedAndCancelChangesNothing)
{
    WriteFileBytes(other.file("plain.txt"), "x");
    // Each row is refused for a different cause but gets the same message, built from the text as
    // typed. For the file with a slash the message keeps that slash, so it is made from the
    // untrimmed text.
    struct Case {
        const char* name;
        std::string typed;
    } cases[] = {
        { "empty", "" },
        { "a plain file", other.file("plain.txt") },
        { "a plain file with a slash", other.file("plain.txt") + "/" },
        { "missing", other.file("missing") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const std::string directory = CurrentDirectory();
        Options([&](CGlobalOptionsDlg* dialog) {
            // Changed before the refused OK, so the test can see two things: the refusal leaves
            // the box as the user set it, and the later Cancel keeps the change out of the
            // settings.
            Box(dialog, "1014")->click();
            TypeFolderAndPressOk(dialog, c.typed);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(Folder(dialog)->text().toStdString(), c.typed) << "kept as typed";
            EXPECT_TRUE(Box(dialog, "1014")->isChecked());
            Button(dialog, "2")->click();
        });
        EXPECT_EQ(messages,
            (std::vector<std::string> { "The Path " + c.typed + " is missing or invalid.\n" }));
        EXPECT_EQ(AppSettings.FilePath, cache.path());
        EXPECT_EQ(AppSettings.ConvertTab, 0);
        EXPECT_EQ(CurrentDirectory(), directory);
    }
}

TEST_F(GlobalOptions, AFolderOthersCouldPlantFilesInIsRefusedWithItsReason)
{
    const UnsafeFolders unsafe;
    for (const UnsafeFolder& folder : unsafe.all()) {
        SCOPED_TRACE(folder.what);
        messages.clear();
        const std::string directory = CurrentDirectory();
        bool stayed = false;
        Options([&](CGlobalOptionsDlg* dialog) {
            TypeFolderAndPressOk(dialog, folder.path);
            // Noted before Cancel is clicked, since afterwards the dialog is closed either way.
            stayed = dialog->isVisible();
            Button(dialog, "2")->click();
        });
        EXPECT_TRUE(stayed);
        EXPECT_EQ(messages,
            (std::vector<std::string> { "The Path " + folder.path
                + " is not safe for caching files: " + folder.reason + "." }));
        EXPECT_EQ(AppSettings.FilePath, cache.path());
        EXPECT_EQ(CurrentDirectory(), directory);
    }
    // Once it is the user's alone, the same folder is taken.
    const std::string opened = unsafe.all().front().path;
    ASSERT_EQ(::chmod(opened.c_str(), 0700), 0);
    messages.clear();
    Options([&](CGlobalOptionsDlg* dialog) { TypeFolderAndPressOk(dialog, opened); });
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(AppSettings.FilePath, opened);
}

TEST_F(GlobalOptions, AnEmptyFolderIsNamedWithTwoBlanksBetweenPathAndIs)
{
    Options([](CGlobalOptionsDlg* dialog) {
        TypeFolderAndPressOk(dialog, "");
        Button(dialog, "2")->click();
    });
    EXPECT_EQ(messages, (std::vector<std::string> { "The Path  is missing or invalid.\n" }));
}

TEST_F(GlobalOptions, EnterInTheFieldOrOnABoxDoesNothingOnOkItIsOk)
{
    // The other folder is typed first so that an Enter wrongly taken as OK would show as a changed
    // path. Only the last key, sent to the OK button, may end the dialog and store it.
    Options([&](CGlobalOptionsDlg* dialog) {
        Folder(dialog)->setText(QString::fromStdString(other.path()));
        Folder(dialog)->setFocus();
        QTest::keyClick(Folder(dialog), Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        Box(dialog, "1013")->setFocus();
        QTest::keyClick(Box(dialog, "1013"), Qt::Key_Enter);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(AppSettings.FilePath, cache.path());
        Button(dialog, "1039")->setFocus();
        QTest::keyClick(Button(dialog, "1039"), Qt::Key_Return);
    });
    EXPECT_EQ(AppSettings.FilePath, other.path());
}

TEST_F(GlobalOptions, CancelEscapeAndTheCloseBoxChangeNothing)
{
    // Three ways out that must behave alike. Each round changes the folder and all seven boxes
    // first, so any single value that slipped through would be seen.
    struct Case {
        const char* name;
        std::function<void(CGlobalOptionsDlg*)> leave;
    } cases[] = {
        { "Cancel", [](CGlobalOptionsDlg* dialog) { Button(dialog, "2")->click(); } },
        { "Esc", [](CGlobalOptionsDlg* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); } },
        { "close box", [](CGlobalOptionsDlg* dialog) { dialog->close(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string directory = CurrentDirectory();
        bool closed = false;
        Options([&](CGlobalOptionsDlg* dialog) {
            Folder(dialog)->setText(QString::fromStdString(other.path()));
            for (const Switch& s : Switches)
                Box(dialog, s.id)->click();
            c.leave(dialog);
            // Read inside the handler, directly after leaving, so it shows that this way out
            // closed the dialog by itself.
            closed = !dialog->isVisible();
        });
        EXPECT_TRUE(closed);
        EXPECT_EQ(AppSettings.FilePath, cache.path());
        for (const Switch& s : Switches)
            EXPECT_EQ(AppSettings.*s.field, OnAtStart(s) ? 1 : 0) << s.id;
        EXPECT_EQ(CurrentDirectory(), directory);
    }
}

TEST_F(GlobalOptions, ChangedOptionsReachTheSettingsStoreAtExit)
{
    Options([&](CGlobalOptionsDlg* dialog) {
        Box(dialog, "1014")->click();
        Box(dialog, "1011")->click();
        TypeFolderAndPressOk(dialog, other.path());
    });
    SaveSettings();
    // The record is emptied between saving and loading, so the values checked below can only have
    // come from the store. ConvertTab went from 0 to 1 and ConvertPipe from 1 to 0, while SafeSend
    // was never touched and must return as 1.
    AppSettings = AppSettingsRecord {};
    LoadSettings();
    EXPECT_EQ(AppSettings.FilePath, other.path());
    EXPECT_EQ(AppSettings.ConvertTab, 1);
    EXPECT_EQ(AppSettings.ConvertPipe, 0);
    EXPECT_EQ(AppSettings.SafeSend, 1);
}
} // namespace
