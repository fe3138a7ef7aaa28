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
#include "tests/support/Mnemonics.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnsafeFolders.h"
#include "tests/support/WaitFor.h"
#include "ui/MainWindow.h"
#include "ui/MessageBox.h"
#include "ui/OptionsDialog.h"

namespace {
// Runs the Global Options dialog through the frame's command and checks its controls, what OK
// stores, what it refuses and what leaving without OK keeps. Options registers a callback, routes
// the command and returns once the dialog has ended, so the callback must close the dialog by
// itself. The fixture sets the global AppSettings to known values before each test and collects
// message box texts in place of showing them. An accepted folder also becomes the process's
// current directory, so the tests check that as well and the fixture puts it back.
struct Switch {
    const char* name;
    const char* text;
    // A pointer to member, so one loop can read each option as AppSettings.*s.field beside the box
    // that edits it.
    bool AppSettingsRecord::*field;
};

// The texts are compared letter for letter with those of the boxes. An option added here is
// covered by each loop over the table, but OnAtStart must agree with its starting value.
const Switch Switches[] = {
    { "convertBadPipeCheck", "Convert MVS 'bad Pipe' (Ascii 0xBA) to Real Pipe.",
        &AppSettingsRecord::ConvertPipe },
    { "convertUnprintableCheck", "Convert Unprintable Characters to @.",
        &AppSettingsRecord::ConvertUnprint },
    { "sameUserForAllCheck", "Default to Same User ID and Password for All Windows.",
        &AppSettingsRecord::GlobalUserPass },
    { "safeSendCheck", "Prompt Before Auto Send (Safe Send).", &AppSettingsRecord::SafeSend },
    { "warnLongLinesCheck", "Issue Warning for Lines Longer than 80 chars.",
        &AppSettingsRecord::WarnLen80 },
    { "convertTabsCheck", "Convert TAB chars to Eight (8) Spaces.",
        &AppSettingsRecord::ConvertTab },
    { "workSilentlyCheck", "Work Silently (switch Warnings off as well).",
        &AppSettingsRecord::NoWarnUnprint },
};

// The fixture starts with these three on and the others off.
bool OnAtStart(const Switch& s)
{
    // Must match the fields that the fixture's constructor sets to 1, since expected values before
    // and after a click are worked out from it.
    return s.field == &AppSettingsRecord::ConvertPipe || s.field == &AppSettingsRecord::SafeSend
        || s.field == &AppSettingsRecord::WarnLen80;
}

std::string CurrentDirectory()
{
    return std::filesystem::current_path().string();
}

// Searches nested children too and gives null when no such object exists, as do the two helpers
// below.
QLineEdit* Folder(QDialog* dialog)
{
    return dialog->findChild<QLineEdit*>("cacheFolderEdit");
}

QCheckBox* Box(QDialog* dialog, const char* name)
{
    return dialog->findChild<QCheckBox*>(QString::fromLatin1(name));
}

QPushButton* Button(QDialog* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

class GlobalOptions : public ::testing::Test {
protected:
    // The members, frame included, are built before this body runs, so the settings below are in
    // place before a dialog opens but not while the frame is constructed.
    GlobalOptions()
        : startDirectory(CurrentDirectory())
    {
        // The record is global to the process, so everything is reset, not just the fields set
        // below.
        AppSettings = AppSettingsRecord {};
        AppSettings.FilePath = cache.path();
        AppSettings.ConvertPipe = 1;
        AppSettings.SafeSend = 1;
        AppSettings.WarnLen80 = 1;
        // Answers each message box at once, so a refusal can't leave the test waiting for a user,
        // and keeps the text for the test to compare.
        SetMessageBoxAnswerer([this](const MessageBoxRequest& request) {
            messages.push_back(request.text);
            return Answer::Ok;
        });
    }
    // The answerer holds a pointer to this fixture and must go before the fixture does. The
    // directory is restored in the body because members are destroyed after it: the process has
    // then left the temporary folders before their objects end.
    ~GlobalOptions() override
    {
        SetMessageBoxAnswerer({});
        std::filesystem::current_path(startDirectory);
    }

    // Opens the dialog through the frame's command; `act` works it and must end it.
    void Options(std::function<void(OptionsDialog*)> act)
    {
        bool shown = false;
        // Registered before the command is routed, because RouteCommand returns only after the
        // dialog has been worked and ended.
        WhenModal<OptionsDialog>([&shown, act](OptionsDialog* dialog) {
            shown = true;
            act(dialog);
        });
        ASSERT_TRUE(frame.RouteCommand(Cmd::Options));
        // Many checks sit inside the callback, so without this a dialog that never opened would
        // let a test pass. A failed ASSERT here leaves only this helper, not the test that called
        // it.
        ASSERT_TRUE(shown);
    }

    static void TypeFolderAndPressOk(OptionsDialog* dialog, const std::string& folder)
    {
        // Reads the bytes as Latin-1, which suits plain ASCII paths. A UTF-8 name with other
        // letters would be garbled, so the test for those sets the text itself.
        Folder(dialog)->setText(QString::fromLatin1(folder.c_str()));
        // click() runs the OK handling before it returns, so callers can look at the dialog's
        // reaction on the next line.
        Button(dialog, "okButton")->click();
    }

    const std::string startDirectory;
    // The cache folder in the settings when a test starts; "other" is the one the tests type in
    // its place.
    TempDir cache;
    TempDir other;
    MainWindow frame;
    std::vector<std::string> messages;
};

TEST_F(GlobalOptions, DialogShowsItsTemplateInTabOrder)
{
    Options([](OptionsDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Global Options");
        EXPECT_EQ(dialog->objectName(), "globalOptionsDialog");
        for (const Switch& s : Switches) {
            SCOPED_TRACE(s.name);
            ASSERT_NE(Box(dialog, s.name), nullptr);
            EXPECT_EQ(ShownText(Box(dialog, s.name)->text()).toStdString(), s.text);
        }
        // Looks at direct children only, which come in the order they were added, so both the
        // titles and their order are checked.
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
                || ShownText(label->text())
                    == "Cache Files in the following Local Directory/Folder.";
        EXPECT_TRUE(labelled);
        EXPECT_NE(dialog->findChild<QLabel*>("documentIcon"), nullptr)
            << "the icon between the buttons";
        for (const char* name : { "okButton", "cancelButton" }) {
            ASSERT_NE(Button(dialog, name), nullptr);
            // With neither property set, Enter pressed in another control can't trigger a button,
            // which the Enter test further down relies on.
            EXPECT_FALSE(Button(dialog, name)->isDefault()) << name;
            EXPECT_FALSE(Button(dialog, name)->autoDefault()) << name;
        }
        EXPECT_EQ(ShownText(Button(dialog, "okButton")->text()), "OK");
        EXPECT_EQ(ShownText(Button(dialog, "cancelButton")->text()), "Cancel");
        EXPECT_EQ(dialog->focusWidget(), Folder(dialog));

        const std::vector<std::string> order = { "cacheFolderEdit", "sameUserForAllCheck",
            "safeSendCheck", "convertUnprintableCheck", "convertBadPipeCheck", "workSilentlyCheck",
            "convertTabsCheck", "warnLongLinesCheck", "okButton", "cancelButton" };
        std::vector<std::string> chain;
        // The focus chain is a ring that also holds widgets without a tab stop, such as labels, so
        // only names from the expected list are kept. The walk ends back at the folder field or
        // once ten names are found. A missing control leaves the chain short and the comparison
        // fails.
        QWidget* widget = Folder(dialog);
        do {
            const std::string name = widget->objectName().toStdString();
            if (std::find(order.begin(), order.end(), name) != order.end())
                chain.push_back(name);
            widget = widget->nextInFocusChain();
        } while (widget != Folder(dialog) && chain.size() < order.size());
        EXPECT_EQ(chain, order);
        Button(dialog, "cancelButton")->click();
    });
}

TEST_F(GlobalOptions, EachBoxShowsItsOptionAndOkCopiesEveryOneBack)
{
    Options([](OptionsDialog* dialog) {
        for (const Switch& s : Switches) {
            SCOPED_TRACE(s.name);
            EXPECT_EQ(Box(dialog, s.name)->isChecked(), AppSettings.*s.field != 0);
            // Flips each box, so the three options that were on must end off and the other four
            // on. An option that OK failed to copy would keep its old value and show up below.
            Box(dialog, s.name)->click();
        }
        EXPECT_EQ(Folder(dialog)->text().toStdString(), AppSettings.FilePath);
        // Nothing reaches the settings before OK.
        EXPECT_EQ(AppSettings.ConvertPipe, 1);
        EXPECT_EQ(AppSettings.ConvertTab, 0);
        Button(dialog, "okButton")->click();
    });
    for (const Switch& s : Switches) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(AppSettings.*s.field, OnAtStart(s) ? 0 : 1);
    }
    // The folder was not edited, so OK must store it unchanged.
    EXPECT_EQ(AppSettings.FilePath, cache.path());
    EXPECT_TRUE(messages.empty());
}

TEST_F(GlobalOptions, AFolderWithOneTrailingSlashIsAcceptedTrimmedAndEntered)
{
    std::string shownAsClosing;
    Options([&](OptionsDialog* dialog) {
        // For a folder "/tmp/x" this types "/tmp/x/", and "/tmp/x" must come back in the field, in
        // the settings and as the current directory.
        TypeFolderAndPressOk(dialog, other.path() + "/");
        shownAsClosing = Folder(dialog)->text().toStdString();
    });
    EXPECT_EQ(shownAsClosing, other.path());
    EXPECT_EQ(AppSettings.FilePath, other.path());
    // Compared in canonical form, since the current directory may be reported with symbolic links
    // resolved.
    EXPECT_EQ(
        std::filesystem::canonical(CurrentDirectory()), std::filesystem::canonical(other.path()));
    EXPECT_TRUE(messages.empty());
}

TEST_F(GlobalOptions, ARelativeFolderIsStoredWholeAsTheFolderItNamedWhenTyped)
{
    std::filesystem::create_directory(other.file("sub"));
    // Makes "sub" name a folder inside "other", as the dialog resolves it against the current
    // directory.
    std::filesystem::current_path(other.path());
    std::string shownAsClosing;
    Options([&](OptionsDialog* dialog) {
        TypeFolderAndPressOk(dialog, "sub");
        shownAsClosing = Folder(dialog)->text().toStdString();
        if (dialog->isVisible()) // refused: the test fails below instead of waiting
            dialog->reject();
    });
    // OK also enters the folder, so a stored "sub" would from then on mean "sub" inside "sub".
    // Only the whole path still names the same place.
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
    // Sets the mode outright, whatever the umask gave, so the folder is not refused for being open
    // to others.
    std::filesystem::permissions(name, std::filesystem::perms::owner_all);
    std::string shownAsClosing;
    Options([&](OptionsDialog* dialog) {
        Folder(dialog)->setText(QString::fromUtf8(name.c_str()));
        Button(dialog, "okButton")->click();
        if (dialog->isVisible()) // refused: the test fails below instead of waiting
            dialog->reject();
    });
    EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
    EXPECT_EQ(AppSettings.FilePath, name);

    // Shown again as it was typed.
    Options([&](OptionsDialog* dialog) {
        shownAsClosing = Folder(dialog)->text().toUtf8().toStdString();
        dialog->reject();
    });
    EXPECT_EQ(shownAsClosing, name);
}

TEST_F(GlobalOptions, OnlyOneTrailingSlashIsTrimmed)
{
    // "/tmp/x//" must be stored as "/tmp/x/": one slash goes and the other stays, and both
    // spellings name the same directory.
    Options([&](OptionsDialog* dialog) { TypeFolderAndPressOk(dialog, other.path() + "//"); });
    EXPECT_EQ(AppSettings.FilePath, other.path() + "/");
    EXPECT_EQ(
        std::filesystem::canonical(CurrentDirectory()), std::filesystem::canonical(other.path()));
}

TEST_F(GlobalOptions, AFolderThatIsNoDirectoryIsRefusedAndCancelChangesNothing)
{
    WriteFileBytes(other.file("plain.txt"), "x");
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
        // The fixture gathers messages over the whole test, so each round starts from none.
        messages.clear();
        const std::string directory = CurrentDirectory();
        Options([&](OptionsDialog* dialog) {
            // An edit besides the folder shows two things: a refusal keeps what the user has set,
            // and neither it nor Cancel lets the option through, so ConvertTab stays 0.
            Box(dialog, "convertTabsCheck")->click();
            TypeFolderAndPressOk(dialog, c.typed);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(Folder(dialog)->text().toStdString(), c.typed) << "kept as typed";
            EXPECT_TRUE(Box(dialog, "convertTabsCheck")->isChecked());
            Button(dialog, "cancelButton")->click();
        });
        // The message quotes the path as typed, with its trailing slash if it had one, and ends in
        // a line break. Exactly one message is expected.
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
        // Noted inside the callback, while the dialog is still there to ask, and checked after it
        // has ended.
        bool stayed = false;
        Options([&](OptionsDialog* dialog) {
            TypeFolderAndPressOk(dialog, folder.path);
            stayed = dialog->isVisible();
            Button(dialog, "cancelButton")->click();
        });
        EXPECT_TRUE(stayed);
        // The folder exists but is open to others, so the text differs from the one for a missing
        // path and carries the reason that belongs to that folder.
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
    Options([&](OptionsDialog* dialog) { TypeFolderAndPressOk(dialog, opened); });
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(AppSettings.FilePath, opened);
}

TEST_F(GlobalOptions, AnEmptyFolderIsNamedWithTwoBlanksBetweenPathAndIs)
{
    Options([](OptionsDialog* dialog) {
        TypeFolderAndPressOk(dialog, "");
        Button(dialog, "cancelButton")->click();
    });
    // An empty path between "The Path " and " is" leaves the blanks of both parts side by side.
    EXPECT_EQ(messages, (std::vector<std::string> { "The Path  is missing or invalid.\n" }));
}

TEST_F(GlobalOptions, EnterInTheFieldOrOnABoxDoesNothingOnOkItIsOk)
{
    Options([&](OptionsDialog* dialog) {
        Folder(dialog)->setText(QString::fromStdString(other.path()));
        Folder(dialog)->setFocus();
        // Key_Return is the main key and Key_Enter the one on the keypad; the test uses one on the
        // field and the other on a box.
        QTest::keyClick(Folder(dialog), Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        Box(dialog, "warnLongLinesCheck")->setFocus();
        QTest::keyClick(Box(dialog, "warnLongLinesCheck"), Qt::Key_Enter);
        EXPECT_TRUE(dialog->isVisible());
        // A dialog that is still open does not prove that nothing was stored, so the setting is
        // checked as well.
        EXPECT_EQ(AppSettings.FilePath, cache.path());
        Button(dialog, "okButton")->setFocus();
        QTest::keyClick(Button(dialog, "okButton"), Qt::Key_Return);
    });
    EXPECT_EQ(AppSettings.FilePath, other.path());
}

TEST_F(GlobalOptions, CancelEscapeAndTheCloseBoxChangeNothing)
{
    struct Case {
        const char* name;
        // Each way of leaving must end the dialog, or the command would not return.
        std::function<void(OptionsDialog*)> leave;
    } cases[] = {
        { "Cancel", [](OptionsDialog* dialog) { Button(dialog, "cancelButton")->click(); } },
        { "Esc", [](OptionsDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); } },
        { "close box", [](OptionsDialog* dialog) { dialog->close(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string directory = CurrentDirectory();
        bool closed = false;
        Options([&](OptionsDialog* dialog) {
            Folder(dialog)->setText(QString::fromStdString(other.path()));
            // Changes every option as well as the folder, so anything written on the way out shows
            // in at least one of the checks below.
            for (const Switch& s : Switches)
                Box(dialog, s.name)->click();
            c.leave(dialog);
            closed = !dialog->isVisible();
        });
        EXPECT_TRUE(closed);
        EXPECT_EQ(AppSettings.FilePath, cache.path());
        // The starting values are expected here, the reverse of what the same clicks followed by
        // OK give.
        for (const Switch& s : Switches)
            EXPECT_EQ(AppSettings.*s.field, OnAtStart(s) ? 1 : 0) << s.name;
        EXPECT_EQ(CurrentDirectory(), directory);
    }
}

TEST_F(GlobalOptions, ChangedOptionsReachTheSettingsStoreAtExit)
{
    Options([&](OptionsDialog* dialog) {
        // Turns one option on and another off, so that both directions must survive the store.
        // SafeSend is left alone and must stay 1.
        Box(dialog, "convertTabsCheck")->click();
        Box(dialog, "convertBadPipeCheck")->click();
        TypeFolderAndPressOk(dialog, other.path());
    });
    SaveSettings();
    // Wipes the values in memory between saving and loading, so that what is checked next can only
    // have come from the store.
    AppSettings = AppSettingsRecord {};
    LoadSettings();
    EXPECT_EQ(AppSettings.FilePath, other.path());
    EXPECT_EQ(AppSettings.ConvertTab, 1);
    EXPECT_EQ(AppSettings.ConvertPipe, 0);
    EXPECT_EQ(AppSettings.SafeSend, 1);
}
} // namespace
