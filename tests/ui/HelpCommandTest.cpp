/*
 * Tests the help command from the stored path to the window on screen, then the file name rule and
 * the window's layout. The command takes its path from the global settings, shows a readable file
 * in a modeless window, reports one it cannot read, and offers a file dialog when there is none.
 * Handlers for modal dialogs and the answers to questions must be set up before the command is
 * called, because it runs them before it returns. The fixture saves and restores the settings and
 * the current directory, which all tests in the process share.
 */
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "settings/AppSettings.h"
#include "tests/support/BrowserTestSupport.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ShownHelp.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnexpectedModals.h"
#include "tests/support/WaitFor.h"
#include "ui/DialogUnits.h"
#include "ui/HelpCommand.h"
#include "ui/HelpWindow.h"
#include "ui/HtmlView.h"

namespace {
const std::string kHelp = "<html><body><a name=\"top\"></a><h1>First page</h1>\n";

std::string CurrentDir()
{
    // getcwd gives null when the path does not fit the buffer or the directory is gone; both cases
    // come back as an empty string.
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

QLineEdit* NameBox(QFileDialog* dialog)
{
    // Qt's own file dialog gives its name field this object name. A native platform dialog would
    // have no such child, and the result would be null.
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Picks `path` in the help file dialog, after checking what the dialog offers.
void PickInFileDialog(QFileDialog* dialog, const std::string& path)
{
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile) << "the file must exist";
    EXPECT_EQ(dialog->nameFilters(),
        QStringList { QStringLiteral("The Quillet Help File (QuilletHelp.htm)") });
    EXPECT_EQ(dialog->defaultSuffix().toStdString(), "htm");
    QLineEdit* name = NameBox(dialog);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text().toStdString(), "QuilletHelp.htm") << "the name proposed";
    // Typed into the name box as a full path, as a user may.
    name->setText(QString::fromStdString(path));
    // QFileDialog declares accept() as protected, while it is public in QDialog. The cast makes
    // the call possible, and since the function is virtual, QFileDialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept(); // what OK does
}

class HelpCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = AppSettings;
        startDir = CurrentDir();
        // Every test runs in a directory of its own, so TearDown can tell whether the file dialog
        // moved the process elsewhere.
        ASSERT_EQ(chdir(cwd.path().c_str()), 0);
        WriteFileBytes(files.file("QuilletHelp.htm"), kHelp);
        mkdir(files.file("other").c_str(), 0700);
        WriteFileBytes(files.file("other/QuilletHelp.htm"), kHelp);
        // The two badly named files really exist, so when they are refused it is for their names
        // and not because they are missing. The pair differing only in case needs a file system
        // that tells case apart.
        WriteFileBytes(files.file("other/quillethelp.htm"), kHelp);
        WriteFileBytes(files.file("other/XQuilletHelp.htm.bak"), kHelp);
    }
    void TearDown() override
    {
        // Help windows are modeless and outlive the command that opened them, so any still open
        // are closed here, or the next test would find them.
        for (HelpWindow* help : ShownHelpWindows())
            help->reject();
        // Has to come before the chdir below, which would hide a directory left changed. That
        // chdir in turn takes the process out of `cwd` before the folder object is destroyed.
        EXPECT_EQ(CurrentDir(), cwd.path()) << "the file dialog leaves the current directory";
        ASSERT_EQ(chdir(startDir.c_str()), 0);
        AppSettings = saved;
    }

    TempDir cwd;
    TempDir files;
    AppSettingsRecord saved;
    std::string startDir;
    MessageRecorder messages;
};
} // namespace

TEST_F(HelpCommandTest, PresentFileIsShownAtOnce)
{
    AppSettings.HelpPath = files.file("QuilletHelp.htm");
    HelpCommand::OnHelpWindow(nullptr);
    EXPECT_TRUE(messages.requests.empty());
    // The command has already returned while the window stays up, which is what the modeless
    // checks below confirm.
    HelpWindow* help = ShownHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The address is "file:" followed directly by the absolute path, so "/a/QuilletHelp.htm" is
    // expected as "file:/a/QuilletHelp.htm", with a single slash.
    EXPECT_EQ(help->Url(), "file:" + files.file("QuilletHelp.htm"));
    EXPECT_NE(help->Browser().Document(), nullptr);
    help->findChild<QPushButton*>(QStringLiteral("dismissButton"))->click();
    EXPECT_TRUE(ShownHelpWindows().empty()) << "Dismiss ends it";
}

// A help file found beside the start-up directory is this run's: shown in place of the stored
// one, while the stored one stays; locating another file makes that one the help.
TEST_F(HelpCommandTest, ThisRunsHelpFileIsShownInPlaceOfTheStoredOne)
{
    AppSettings.HelpPath = files.file("QuilletHelp.htm");
    AppSettings.HelpPathThisRun = files.file("other/QuilletHelp.htm");
    HelpCommand::OnHelpWindow(nullptr);
    ASSERT_NE(ShownHelp(), nullptr);
    EXPECT_EQ(ShownHelp()->Url(), "file:" + files.file("other/QuilletHelp.htm"));
    EXPECT_EQ(AppSettings.HelpPath, files.file("QuilletHelp.htm"));
    // Closes the first window so that the checks further down can only be looking at the one
    // opened by the second command.
    ShownHelp()->reject();

    // Gone meanwhile: the question names it, and the file the user finds is the help from now.
    AppSettings.HelpPathThisRun = files.file("gone/QuilletHelp.htm");
    messages.answers = { Answer::Yes };
    WhenModal<QFileDialog>(
        [&](QFileDialog* dialog) { PickInFileDialog(dialog, files.file("QuilletHelp.htm")); });
    HelpCommand::OnHelpWindow(nullptr);
    EXPECT_EQ(messages.Texts(),
        std::vector<std::string> { "Can't find Help File\n" + files.file("gone/QuilletHelp.htm")
            + "\nWould you like to try and find it?" });
    ASSERT_NE(ShownHelp(), nullptr);
    EXPECT_EQ(ShownHelp()->Url(), "file:" + files.file("QuilletHelp.htm"));
    EXPECT_EQ(AppSettings.HelpPath, files.file("QuilletHelp.htm"));
    // The path for this run goes ahead of the stored one, so it has to be emptied once the user
    // has picked a file; otherwise the missing file would be looked for again next time.
    EXPECT_EQ(AppSettings.HelpPathThisRun, "");
}

// A help file that is there but cannot be read would show a blank window (a FIFO would hold it
// for ever): one message says why, and no window comes up.
TEST_F(HelpCommandTest, AHelpFileThatCannotBeReadIsToldOnceWithNoWindow)
{
    mkdir(files.file("fifo").c_str(), 0700);
    // Opening a FIFO for reading waits until a writer appears, so the command has to find out the
    // file's type without a plain blocking open.
    ASSERT_EQ(mkfifo(files.file("fifo/QuilletHelp.htm").c_str(), 0600), 0);
    mkdir(files.file("closed").c_str(), 0700);
    WriteFileBytes(files.file("closed/QuilletHelp.htm"), kHelp);
    chmod(files.file("closed/QuilletHelp.htm").c_str(), 0);
    struct Case {
        const char* name;
        std::string path;
        std::string reason;
        // False where the case depends on permissions: root can open a file of mode 0, so the
        // refusal would not happen and the case is skipped.
        bool asRootToo;
    } cases[] = {
        { "a FIFO", files.file("fifo/QuilletHelp.htm"), "Not a regular file", true },
        { "a device", "/dev/null", "Not a regular file", true },
        { "no permission to read", files.file("closed/QuilletHelp.htm"), std::strerror(EACCES),
            false },
    };
    for (const Case& c : cases) {
        if (!c.asRootToo && geteuid() == 0)
            continue; // root reads any file
        SCOPED_TRACE(c.name);
        AppSettings.HelpPath = c.path;
        messages.requests.clear();
        // Created anew in each round, so `shown` holds only the dialogs of the current case.
        UnexpectedModals modals;
        HelpCommand::OnHelpWindow(nullptr);
        EXPECT_EQ(messages.Texts(),
            std::vector<std::string> { "Can't read Help File\n" + c.path + "\n" + c.reason });
        EXPECT_TRUE(modals.shown.empty()) << "no other dialog";
        EXPECT_TRUE(ShownHelpWindows().empty()) << "no help window";
        EXPECT_EQ(AppSettings.HelpPath, c.path);
    }
}

TEST_F(HelpCommandTest, MissingFileOrAFolderIsAskedForAndNoEndsTheCommand)
{
    // A folder is treated like a missing file and leads to the question, whereas the FIFO and the
    // device in the test above are reported as unreadable. An empty path leaves an empty line in
    // the middle of the question.
    struct Case {
        const char* name;
        std::string helpPath;
    } cases[] = {
        { "nothing there", files.file("gone/QuilletHelp.htm") },
        { "a folder", files.file("other") },
        { "empty", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings.HelpPath = c.helpPath;
        messages.requests.clear();
        messages.answers = { Answer::No };
        UnexpectedModals modals;
        HelpCommand::OnHelpWindow(nullptr);
        // Stops the test when the count is wrong, because the next lines read the first request.
        ASSERT_EQ(messages.requests.size(), 1u);
        EXPECT_EQ(messages.requests[0].text,
            "Can't find Help File\n" + c.helpPath + "\nWould you like to try and find it?");
        EXPECT_EQ(messages.requests[0].buttons, MsgButtons::YesNo);
        EXPECT_TRUE(modals.shown.empty()) << "no file dialog";
        EXPECT_TRUE(ShownHelpWindows().empty()) << "no help window";
        EXPECT_EQ(AppSettings.HelpPath, c.helpPath);
    }
}

TEST_F(HelpCommandTest, WronglyNamedFileIsRefusedAndTheDialogComesBackUntilCancelled)
{
    const std::string missing = files.file("gone/QuilletHelp.htm");
    AppSettings.HelpPath = missing;
    messages.answers = { Answer::Yes };
    int fileDialogs = 0;
    // Each file dialog is a new one (possibly at the old one's address); the next is awaited
    // once this one has closed, which its pick does before the wait first looks.
    WhenModal<QFileDialog>([&](QFileDialog* first) {
        ++fileDialogs;
        // The wait for the next dialog is set up before the pick, since accepting the current one
        // lets the command go on and open the next. The first pick is wrong only in its case; the
        // second contains the right name but does not end with it. Each brings one "Invalid Name!"
        // message, and the third dialog is cancelled.
        WhenModal<QFileDialog>([&](QFileDialog* second) {
            ++fileDialogs;
            WhenModal<QFileDialog>([&](QFileDialog* third) {
                ++fileDialogs;
                EXPECT_EQ(NameBox(third)->text().toStdString(), "QuilletHelp.htm")
                    << "the name is proposed again";
                third->reject();
            });
            PickInFileDialog(second, files.file("other/XQuilletHelp.htm.bak"));
        });
        PickInFileDialog(first, files.file("other/quillethelp.htm"));
    });
    HelpCommand::OnHelpWindow(nullptr);
    EXPECT_TRUE(ShownHelpWindows().empty());
    EXPECT_EQ(fileDialogs, 3);
    EXPECT_EQ(messages.Texts(),
        (std::vector<std::string> {
            "Can't find Help File\n" + missing + "\nWould you like to try and find it?",
            "Invalid Name! Please Try Again.", "Invalid Name! Please Try Again." }));
    EXPECT_EQ(messages.requests.back().buttons, MsgButtons::Ok);
    EXPECT_EQ(AppSettings.HelpPath, missing) << "cancel keeps the help path";
}

TEST_F(HelpCommandTest, CancelAtTheFirstFileDialogShowsNothing)
{
    AppSettings.HelpPath = files.file("gone/QuilletHelp.htm");
    messages.answers = { Answer::Yes };
    UnexpectedModals modals; // cancels the file dialog
    HelpCommand::OnHelpWindow(nullptr);
    // Exactly one dialog was opened, so cancelling ends the command and does not lead back to the
    // question.
    EXPECT_EQ(modals.shown, std::vector<std::string> { "QFileDialog" });
    EXPECT_TRUE(ShownHelpWindows().empty());
    EXPECT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(AppSettings.HelpPath, files.file("gone/QuilletHelp.htm"));
}

TEST_F(HelpCommandTest, FileFoundInAnotherFolderIsShownAndRememberedAfterARestart)
{
    const std::string found = files.file("other/QuilletHelp.htm");
    AppSettings.HelpPath = files.file("gone/QuilletHelp.htm");
    messages.answers = { Answer::Yes };
    WhenModal<QFileDialog>([&](QFileDialog* dialog) { PickInFileDialog(dialog, found); });
    HelpCommand::OnHelpWindow(nullptr);
    EXPECT_EQ(messages.requests.size(), 1u) << "only the first question";
    EXPECT_EQ(AppSettings.HelpPath, found);
    ASSERT_NE(ShownHelp(), nullptr);
    EXPECT_EQ(ShownHelp()->Url(), "file:" + found);

    SaveSettings();
    // Stands in for a restart: with the record emptied, the path can only come back from what was
    // saved.
    AppSettings = AppSettingsRecord();
    LoadSettings();
    EXPECT_EQ(AppSettings.HelpPath, found);
}

TEST(HelpFileName, OnlyTheExactNameAtTheEndCounts)
{
    // "QuilletHelp.htm" is 15 characters long. From "/x/QuilletHelp.html" the last 15 are
    // "uilletHelp.html", which differs, and "uilletHelp.htm" has only 14, so a path shorter than
    // the name must be turned down without reading before its start.
    struct Case {
        std::string path;
        bool valid;
    } cases[] = {
        { "/usr/share/quillet/QuilletHelp.htm", true },
        { "QuilletHelp.htm", true },
        { "/x/MyQuilletHelp.htm", true }, // only the last 15 characters are compared
        { "/x/quillethelp.htm", false },
        { "/x/QuilletHelp.HTM", false },
        { "/x/QuilletHelp.html", false },
        { "uilletHelp.htm", false },
        { "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(HelpCommand::HasHelpFileName(c.path), c.valid);
    }
}

TEST(HelpWindow, IsTemplate134WithIndexPrintAndNoCloseBox)
{
    // The file does not exist, yet the window must still be built whole, since only its frame and
    // controls are checked here.
    HelpWindow dialog("/nowhere/QuilletHelp.htm");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Quillet - Help");
    EXPECT_EQ(dialog.objectName().toStdString(), "helpDialog");
    // Sizes are given in dialog units, so the expected pixels are worked out from this same dialog
    // and no fixed pixel count is assumed.
    EXPECT_EQ(dialog.size(), DialogUnits::ToPixels(&dialog, 406, 286));
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
    // A child widget counts as visible only once its window is shown, so the visibility column
    // means nothing before this call.
    dialog.show();
    struct Case {
        const char* name;
        const char* text;
        bool visible;
    } cases[] = {
        { "indexButton", "INDEX", true },
        { "printButton", "Print", true },
        { "printSetupButton", "Print Setup . . .", true },
        { "dismissButton", "Dismiss", true },
        { "cancelButton", "Cancel", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(c.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text().toStdString(), c.text);
        EXPECT_EQ(button->isVisible(), c.visible);
    }
    auto x = [&](const char* name) { return dialog.findChild<QPushButton*>(name)->x(); };
    EXPECT_LT(x("indexButton"), x("printButton")) << "INDEX at the left";
    EXPECT_LT(x("printButton"), x("printSetupButton")) << "Print beside Print Setup at the right";
    EXPECT_GT(x("printButton"), dialog.width() / 2);
    auto* browser = dialog.findChild<HtmlView*>(QStringLiteral("pageBrowser"));
    ASSERT_NE(browser, nullptr);
    // In dialog units the page starts at 5, 30 and measures 394 by 230, so it ends at 399 of the
    // 406 across and at 260 of the 286 down.
    EXPECT_EQ(browser->geometry(),
        QRect(QPoint(DialogUnits::ToPixelsX(&dialog, 5), DialogUnits::ToPixelsY(&dialog, 30)),
            DialogUnits::ToPixels(&dialog, 394, 230)));
}
