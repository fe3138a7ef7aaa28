/*
 * Runs the remote browse against a live FTP server and checks its rows, filter, keys, messages and
 * what a picked file becomes. The base fixture starts the server, points the global AppSettings at
 * it and lays out a small folder tree; derived fixtures differ only in the server options they
 * pass. Some tests build RemoteBrowserDialog themselves and call ListPlace. Others run
 * OnFtpBrowse, which shows its dialogs modally, so their WhenModal handlers must be registered
 * before the call. Messages land in the recorder, where the tests count and compare them.
 */
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "app/FtpBrowseCommand.h"
#include "app/WindowFactory.h"
#include "editor/ByteEditor.h"
#include "editor/Document.h"
#include "editor/EditorView.h"
#include "settings/AppSettings.h"
#include "tests/support/BrowseRows.h"
#include "tests/support/FtpServer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "transfer/RemoteBrowserDialog.h"
#include "transfer/RemoteFileDialog.h"
#include "ui/MainWindow.h"

namespace {

// Lets a derived fixture change single options within its initializer list, where only an
// expression fits; the other options keep their defaults.
template <class Change> FtpServer::Options OptionsWith(Change change)
{
    FtpServer::Options options;
    change(options);
    return options;
}

class FtpBrowse : public ::testing::Test {
protected:
    FtpBrowse()
        : FtpBrowse(FtpServer::Options {})
    { }
    // The server takes its options as it is constructed, so a derived fixture has to hand them up
    // through this constructor and cannot set them in its own body.
    explicit FtpBrowse(const FtpServer::Options& options)
        : server(options)
    {
        // Replaces the whole global record, so settings and histories left by an earlier test do
        // not reach this one.
        AppSettings = SettingsReaching(server, cache.path());
        AppSettings.GlobalUserPass = 1;
        AppSettings.ConvertPipe = 1;
        AppSettings.ConvertUnprint = 1;
        // For the tests that build the dialog themselves; OnFtpBrowse is not given this record and
        // works from AppSettings.
        remote.Machine = server.machine();
        remote.User = server.user();
        remote.Password = server.password();
    }

    // The row counts in the tests rest on this layout: the login folder holds "sub" and "top.txt",
    // and "sub" holds "deeper" and "prog.c", two rows each. The 4 bytes of "top.txt" are the size
    // its row must show. The work is done here and not in the constructor because ASSERT needs a
    // function returning void.
    void SetUp() override
    {
        ASSERT_TRUE(server.started()) << server.error();
        std::filesystem::create_directories(server.file("sub/deeper"));
        WriteFileBytes(server.file("top.txt"), "top\n");
        WriteFileBytes(server.file("sub/prog.c"), "int main()\n{\n}\n");
    }

    // The server and the cache are declared before the frame, so they are built before it and
    // outlive it when the test ends.
    FtpServer server;
    TempDir cache;
    MainWindow frame;
    MessageRecorder messages;
    RemoteFileSpec remote;
};

class FtpBrowseRefused : public FtpBrowse {
protected:
    FtpBrowseRefused()
        : FtpBrowse(OptionsWith([](FtpServer::Options& o) { o.fault = "list-refused"; }))
    { }
};

class FtpBrowseWithoutMlsd : public FtpBrowse {
protected:
    FtpBrowseWithoutMlsd()
        : FtpBrowse(OptionsWith([](FtpServer::Options& o) { o.noMlsd = true; }))
    { }
};

} // namespace

TEST_F(FtpBrowse, ListsTheLoginFolderEntersASubfolderAndGoesUp)
{
    RemoteBrowserDialog browse(remote, AppSettings, frame, &frame);
    EXPECT_EQ(browse.windowTitle(), "Quillet - Browse");
    // An empty place asks for the login folder, which the dialog then reports as "/".
    ASSERT_TRUE(browse.ListPlace({}));
    EXPECT_EQ(browse.Place(), "/");
    ASSERT_EQ(ShownRows(browse), 2);
    ASSERT_TRUE(RowNamed(browse, "sub").isValid());
    EXPECT_EQ(RowText(RowNamed(browse, "sub"), 1), "folder");
    ASSERT_TRUE(RowNamed(browse, "top.txt").isValid());
    EXPECT_EQ(RowText(RowNamed(browse, "top.txt"), 1), "file");
    EXPECT_EQ(RowText(RowNamed(browse, "top.txt"), 2), "4");

    browse.Rows()->setCurrentIndex(RowNamed(browse, "sub"));
    // Return goes to the row list itself, so this covers the way from the key to entering the
    // current folder, not just a call of OpenRow.
    QTest::keyClick(browse.Rows(), Qt::Key_Return);
    EXPECT_EQ(browse.Place(), "/sub");
    EXPECT_EQ(browse.result(), 0) << "entering a folder does not close the dialog";
    EXPECT_TRUE(RowNamed(browse, "prog.c").isValid());
    EXPECT_TRUE(RowNamed(browse, "deeper").isValid());
    EXPECT_EQ(browse.PlaceField()->text(), "/sub");

    // Capitals on purpose: "PROG" must still find "prog.c", and "deeper" drops out.
    browse.FilterField()->setText("PROG");
    EXPECT_EQ(ShownRows(browse), 1);
    browse.FilterField()->clear();
    EXPECT_EQ(ShownRows(browse), 2);

    browse.GoUp();
    EXPECT_EQ(browse.Place(), "/");
    EXPECT_TRUE(RowNamed(browse, "top.txt").isValid());
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(FtpBrowse, TheCurrentRowOutlivesAFilterThatHidesItAndEnterOpensTheRowTheFilterShows)
{
    RemoteBrowserDialog browse(remote, AppSettings, frame, &frame);
    ASSERT_TRUE(browse.ListPlace({}));
    browse.Rows()->setCurrentIndex(RowNamed(browse, "top.txt"));
    QTest::keyClicks(browse.FilterField(), "SU");
    ASSERT_EQ(ShownRows(browse), 1);
    EXPECT_EQ(RowText(browse.Rows()->model()->index(0, 0), 0), "sub");
    // Two Backspaces take "SU" back to nothing. "top.txt" was hidden throughout, yet it must be
    // the current row again, so hiding a row may not lose the selection.
    QTest::keyClick(browse.FilterField(), Qt::Key_Backspace);
    QTest::keyClick(browse.FilterField(), Qt::Key_Backspace);
    ASSERT_EQ(ShownRows(browse), 2);
    EXPECT_EQ(RowText(browse.Rows()->currentIndex(), 0), "top.txt");

    // Shown alone, the file is the first row, wherever the host listed it.
    QTest::keyClicks(browse.FilterField(), "tO");
    ASSERT_EQ(ShownRows(browse), 1);
    // Row 0 here is a position among the rows shown, not in the host's listing. If the two were
    // mixed up, Return could open "sub" instead of the file.
    browse.Rows()->setCurrentIndex(browse.Rows()->model()->index(0, 0));
    QTest::keyClick(browse.Rows(), Qt::Key_Return);
    EXPECT_EQ(browse.result(), QDialog::Accepted);
    EXPECT_EQ(browse.PickedName(), "/top.txt");
}

TEST_F(FtpBrowse, TheAltKeysOfTheLabelsReachPlaceAndFilter)
{
    RemoteBrowserDialog browse(remote, AppSettings, frame, &frame);
    browse.show();
    browse.activateWindow();
    // Shortcuts and hasFocus depend on the window being active, so the test cannot go on until it
    // is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&browse));
    // Puts the focus elsewhere first, so that finding it in the filter afterwards proves the key
    // moved it.
    browse.Rows()->setFocus();
    QTest::keyClick(&browse, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(browse.FilterField()->hasFocus()) << "Alt+F";
    QTest::keyClick(&browse, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(browse.PlaceField()->hasFocus()) << "Alt+P";
}

TEST_F(FtpBrowse, RowsShowWholeNamesAndReadableTimes)
{
    const char* longName = "IBMUSER.PROJECT.SOURCE.LIBRARY.TXT";
    WriteFileBytes(server.file(longName), "x\n");
    RemoteBrowserDialog browse(remote, AppSettings, frame, &frame);
    ASSERT_TRUE(browse.ListPlace({}));
    const QModelIndex row = RowNamed(browse, longName);
    ASSERT_TRUE(row.isValid());
    const QFontMetrics metrics(browse.Rows()->font());
    EXPECT_GE(
        browse.Rows()->columnWidth(0), metrics.horizontalAdvance(QString::fromLatin1(longName)))
        << "the name column cuts the name short";
    // Only the form is checked, as in "2024-01-15 10:22 UTC", because the file is written during
    // the test and its time differs from run to run.
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d UTC$")
                    .match(RowText(row, 3))
                    .hasMatch())
        << RowText(row, 3).toStdString();
}

TEST_F(FtpBrowse, AFilePickedIsReceivedIntoANewWindowAsATypedReceiveGivesIt)
{
    WindowFactory docTemplate(frame);
    // Opening the folder lists it and leaves the dialog open; opening the file closes it with that
    // file picked, which lets OnFtpBrowse go on to the receive.
    WhenModal<RemoteBrowserDialog>([](RemoteBrowserDialog* browse) {
        browse->OpenRow(RowNamed(*browse, "sub"));
        browse->OpenRow(RowNamed(*browse, "prog.c"));
    });
    OnFtpBrowse(frame, docTemplate);

    ASSERT_EQ(docTemplate.Documents().size(), 1u);
    Document& document = *docTemplate.Documents().front();
    // pyftpdlib sends text with CR LF line ends.
    const std::string expected = "int main()\r\n{\r\n}\r\n";
    ByteEditor& control = document.GetView()->GetRichEditCtrl();
    EXPECT_EQ(control.GetTextRange(0, control.GetTextLength()), expected);
    EXPECT_EQ(document.GetTitle(), "/sub/prog.c");
    // The cache file is named after the whole remote path, each slash turned into a percent sign
    // and ".qlt" added. It holds the bytes as received: 18, the 15 written on the server plus one
    // CR for each of the three lines.
    EXPECT_EQ(ReadFileBytes(cache.file("%sub%prog.c.qlt")), expected);
    EXPECT_FALSE(document.IsModified());
    ASSERT_FALSE(AppSettings.FileNameHistory.empty());
    EXPECT_EQ(AppSettings.FileNameHistory.front(), "/sub/prog.c");
    EXPECT_EQ(server.arguments("RETR").back(), "/sub/prog.c");
}

TEST_F(FtpBrowseRefused, ARefusedListingSaysTheHostsReplyAndTheDialogStaysUsable)
{
    RemoteBrowserDialog browse(remote, AppSettings, frame, &frame);
    EXPECT_FALSE(browse.ListPlace({}));
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0],
        "Could Not List the Login Folder.\nThe host replied:\n550 Listing not allowed here.");
    EXPECT_TRUE(browse.PlaceField()->isEnabled());
    // A second attempt must fail with a message of its own, which shows that the first refusal did
    // not leave the dialog stuck.
    EXPECT_FALSE(browse.ListPlace("sub"));
    EXPECT_EQ(messages.Texts().size(), 2u);
}

TEST_F(FtpBrowseWithoutMlsd, AHostWithoutMlsdIsListedByList)
{
    RemoteBrowserDialog browse(remote, AppSettings, frame, &frame);
    ASSERT_TRUE(browse.ListPlace({}));
    ASSERT_TRUE(RowNamed(browse, "sub").isValid());
    EXPECT_EQ(RowText(RowNamed(browse, "sub"), 1), "folder");
    EXPECT_TRUE(RowNamed(browse, "top.txt").isValid());
    const std::vector<std::string> verbs = server.commands();
    // Entries are compared whole, so the next check counts a LIST sent without an argument, as it
    // is for the login folder.
    EXPECT_EQ(std::count(verbs.begin(), verbs.end(), "MLSD"), 0);
    EXPECT_EQ(std::count(verbs.begin(), verbs.end(), "LIST"), 1);
}

class FtpBrowseZosLists : public FtpBrowse {
protected:
    FtpBrowseZosLists()
        : FtpBrowse(OptionsWith([](FtpServer::Options& o) {
            o.noMlsd = true;
            o.hostList = true;
        }))
    { }
};

TEST_F(FtpBrowseZosLists, DataSetAndMemberListsShowTheirKindsAndAPartitionedDataSetIsEntered)
{
    // The folder has to exist on the server as well as in the listing text, because the test
    // enters it and reads a second listing from inside it.
    std::filesystem::create_directories(server.file("SRCE"));
    WriteFileBytes(server.file(".host-list"),
        "Volume Unit    Referred Ext Used Recfm Lrecl BlkSz Dsorg Dsname\r\n"
        "WRK001 3390   2024/01/15  1   15  FB      80 27920  PO  SRCE\r\n"
        "WRK002 3390   2023/11/02  2   40  VB     255 27998  PS  JCL.OUTPUT\r\n"
        "Migrated                                                OLD.DATA\r\n");
    WriteFileBytes(server.file("SRCE/.host-list"),
        " Name     VV.MM   Created       Changed      Size  Init   Mod   Id\r\n"
        "HELLO     01.03 2023/05/02 2024/01/15 10:22    12    10     0 IBMUSER\r\n");
    RemoteBrowserDialog browse(remote, AppSettings, frame, &frame);
    ASSERT_TRUE(browse.ListPlace({}));
    // One row for each line after the header. The kind comes from the Dsorg column, where PO marks
    // a partitioned data set; the migrated line has no such column and is shown as sequential.
    ASSERT_EQ(ShownRows(browse), 3);
    ASSERT_TRUE(RowNamed(browse, "SRCE").isValid());
    EXPECT_EQ(RowText(RowNamed(browse, "SRCE"), 1), "partitioned data set");
    EXPECT_EQ(RowText(RowNamed(browse, "SRCE"), 3), "2024/01/15");
    ASSERT_TRUE(RowNamed(browse, "OLD.DATA").isValid());
    EXPECT_EQ(RowText(RowNamed(browse, "OLD.DATA"), 1), "sequential data set");

    browse.OpenRow(RowNamed(browse, "SRCE"));
    EXPECT_EQ(browse.Place(), "/SRCE");
    ASSERT_EQ(ShownRows(browse), 1);
    ASSERT_TRUE(RowNamed(browse, "HELLO").isValid());
    EXPECT_EQ(RowText(RowNamed(browse, "HELLO"), 1), "member");
    // Taken from the member list's Size column, 12, and not from Init, which is 10.
    EXPECT_EQ(RowText(RowNamed(browse, "HELLO"), 2), "12");
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(FtpBrowse, AFileGoneBeforeItsReceiveLeavesNoEmptyWindowBehind)
{
    WindowFactory docTemplate(frame);
    WhenModal<RemoteBrowserDialog>([this](RemoteBrowserDialog* browse) {
        // Removed only after the listing has come, so the row is still there to open while the
        // receive behind it must fail.
        std::filesystem::remove(server.file("top.txt"));
        browse->OpenRow(RowNamed(*browse, "top.txt"));
    });
    OnFtpBrowse(frame, docTemplate);

    EXPECT_EQ(messages.requests.size(), 1u) << "the failed receive is told once";
    // Polls instead of checking once, since the window may go only after the command has returned
    // and events have run.
    EXPECT_EVENTUALLY(docTemplate.Documents().empty());
    EXPECT_FALSE(std::filesystem::exists(cache.file("top.txt.qlt")));
}

TEST_F(FtpBrowse, AFilePickedIsReceivedByItsWholeNameEvenWhenItEndsLikeACacheFile)
{
    WriteFileBytes(server.file("notes.qlt"), "kept\n");
    WindowFactory docTemplate(frame);
    WhenModal<RemoteBrowserDialog>(
        [](RemoteBrowserDialog* browse) { browse->OpenRow(RowNamed(*browse, "notes.qlt")); });
    OnFtpBrowse(frame, docTemplate);

    ASSERT_FALSE(server.arguments("RETR").empty());
    // The ending matches that of the cache files, but here it belongs to the remote name and must
    // reach the server uncut, not as "/notes".
    EXPECT_EQ(server.arguments("RETR").back(), "/notes.qlt");
    ASSERT_EQ(docTemplate.Documents().size(), 1u);
    EXPECT_EQ(docTemplate.Documents().front()->GetTitle(), "/notes.qlt");
}

TEST_F(FtpBrowse, AHostTypedForBrowseThatCannotBeReachedLeavesTheMachineHistory)
{
    const RefusingPort refusing;
    const HistoryList seeds = { "seen.example", "localhost" };
    struct Case {
        const char* what;
        std::string machine;
        HistoryList after;
    } cases[] = {
        { "not reached: taken back out", refusing.machine(), seeds },
        { "reached: kept, newest first", server.machine(),
            { server.machine(), "seen.example", "localhost" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With no machine set, the command asks for one in RemoteFileDialog, which is where the
        // handler below types the host.
        AppSettings.Machine.clear();
        // Set again for each case, so the second does not start from what the first left behind.
        AppSettings.MachineHistory = seeds;
        WindowFactory docTemplate(frame);
        WhenModal<RemoteFileDialog>([&c](RemoteFileDialog* dialog) {
            dialog->findChild<QComboBox*>("machineBox")
                ->setEditText(QString::fromLatin1(c.machine.c_str()));
            dialog->findChild<QPushButton*>("okButton")->click();
        });
        WhenModal<RemoteBrowserDialog>([](RemoteBrowserDialog* browse) { browse->reject(); });
        OnFtpBrowse(frame, docTemplate);
        // The whole list is compared, order included: a host that was reached stands before the
        // two seeds, and one that was not leaves exactly the seeds.
        EXPECT_EQ(AppSettings.MachineHistory, c.after);
        EXPECT_TRUE(docTemplate.Documents().empty());
    }
}
