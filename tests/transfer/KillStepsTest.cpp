// A save and a receive killed at each of their steps: a child process (KillChild) does the real
// command under strace, which kills it as it enters one system call. After every kill the
// user's last saved text is on disk, no new file is more open than the one it replaces, and
// the next command (a fresh save, the next receive) works and leaves nothing behind.
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FaultTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowSession.h"
#include "transfer/TransferCommands.h"

namespace {
// Where the child is killed: as it enters the `when`-th call of `syscall` that names one of
// `paths` (by name, relative to the cache folder, or in full), or any, when there are none.
struct KillPoint {
    const char* what;
    const char* syscall;
    std::vector<std::string> paths;
    int when;
};

mode_t ModeOf(const std::string& path)
{
    struct stat st { };
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

class KillSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        QProcess probe;
        probe.start("strace", { "-V" });
        ASSERT_TRUE(probe.waitForFinished(10000) && probe.exitCode() == 0)
            << "the kill tests need strace (scripts/install-deps installs it)";
    }

    // Runs the child, under strace when `at` is given, in the cache folder; gives how it ended.
    static ::testing::AssertionResult RunChild(const std::string& folder,
        const QStringList& arguments, const KillPoint* at, const std::string& password = {})
    {
        QProcess child;
        child.setWorkingDirectory(QString::fromStdString(folder));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUILLET_TEST_PASSWORD", QString::fromStdString(password));
        child.setProcessEnvironment(environment);
        QStringList command;
        if (at) {
            command << "-f"
                    << "-qq"
                    << "-o"
                    << "/dev/null";
            for (const std::string& path : at->paths)
                command << "-P" << QString::fromStdString(path) << "-P"
                        << QString::fromStdString(folder + "/" + path);
            command << "-e"
                    << QString("inject=%1:signal=KILL:when=%2").arg(at->syscall).arg(at->when)
                    << "--";
        }
        command << QString::fromLatin1(QUILLET_KILL_CHILD) << arguments;
        child.start(at ? "strace" : command.takeFirst(), command);
        if (!child.waitForFinished(60000))
            return ::testing::AssertionFailure() << "the child did not end";
        const std::string errors = child.readAllStandardError().toStdString();
        const bool killed = child.exitStatus() == QProcess::CrashExit || child.exitCode() == 137;
        if (at && !killed)
            return ::testing::AssertionFailure()
                << "never killed (exit " << child.exitCode() << "): " << errors;
        if (!at && child.exitCode() != 0)
            return ::testing::AssertionFailure()
                << "failed (exit " << child.exitCode() << "): " << errors;
        return ::testing::AssertionSuccess();
    }
};
} // namespace

TEST_F(KillSteps, ASaveKilledAtAnyStepLeavesTheLastSavedTextWholeAndNoNewFileMoreOpen)
{
    const std::string first = "first save\r\n";
    const std::string second = "second save\r\n";
    struct Case {
        KillPoint at;
        std::string inPlace; // what the file holds after the kill
    } cases[] = {
        { { "the new file made, nothing written yet", "fchmod", {}, 1 }, first },
        { { "written, not yet flushed", "fsync", {}, 1 }, first },
        { { "flushed, not yet in place", "renameat", { "prog.c.qlt" }, 1 }, first },
        { { "in place, the folder not yet flushed", "fsync", {}, 2 }, second },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.what);
        TempDir folder;
        const std::string file = folder.file("prog.c.qlt");
        WriteFileBytes(file, first);
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);

        ASSERT_TRUE(RunChild(folder.path(),
            { "save", QString::fromStdString(file), QString::fromStdString(second) }, &c.at));

        EXPECT_EQ(ReadFileBytes(file), c.inPlace);
        for (const auto& [name, bytes] : FolderFiles(folder.path())) {
            if (name == "prog.c.qlt")
                continue;
            SCOPED_TRACE(name);
            EXPECT_EQ(second.compare(0, bytes.size(), bytes), 0) << "a part of the new text";
            EXPECT_EQ(ModeOf(folder.file(name)) & ~0600u, 0u) << "never more open than the file";
        }

        // Started again, the program saves the same file: its text is in place, and what the
        // killed save left is gone.
        ASSERT_TRUE(RunChild(folder.path(),
            { "save", QString::fromStdString(file), QString::fromStdString("third save\r\n") },
            nullptr));
        EXPECT_EQ(FolderFiles(folder.path()),
            (std::map<std::string, std::string> { { "prog.c.qlt", "third save\r\n" } }));
        EXPECT_EQ(ModeOf(file), 0600u);
    }
}

// The window's text was saved into the cache file (a send saves there); a receive of the same
// file is killed at each step of its fetch and its rotation.
TEST_F(KillSteps, AReceiveKilledAtAnyStepOfItsRotationKeepsTheSavedTextAndTheNextReceiveEndsIt)
{
    const std::string saved = "my saved edits\r\n";
    const std::string remote = "the host's text\r\n";
    const std::vector<std::string> temp = { "Temp.qlt" };
    const KillPoint points[] = {
        { "before the fetched file is opened", "openat", temp, 1 },
        { "fetched, not yet flushed", "fsync", temp, 1 },
        { "before the old copy is removed", "unlinkat", { "old_prog.c.qlt" }, 1 },
        { "before the cache file becomes the old copy", "renameat2", { "prog.c.qlt" }, 1 },
        { "before the fetched file becomes the cache file", "renameat2", temp, 1 },
    };
    FtpServer server;
    ASSERT_TRUE(server.started()) << server.error();
    WriteFileBytes(server.file("prog.c"), remote);
    MessageRecorder messages;
    MainWindow frame;
    for (const KillPoint& at : points) {
        SCOPED_TRACE(at.what);
        TempDir cache;
        WriteFileBytes(cache.file("prog.c.qlt"), saved);
        WriteFileBytes(cache.file("old_prog.c.qlt"), "older\r\n");

        ASSERT_TRUE(RunChild(cache.path(),
            { "receive", QString::fromStdString(cache.path()),
                QString::fromStdString(server.machine()), QString::fromStdString(server.user()),
                "prog.c" },
            &at, server.password()));

        std::map<std::string, std::string> files = FolderFiles(cache.path());
        EXPECT_TRUE(files["prog.c.qlt"] == saved || files["old_prog.c.qlt"] == saved)
            << ::testing::PrintToString(files);
        if (files.count("Temp.qlt")) {
            EXPECT_EQ(ModeOf(cache.file("Temp.qlt")), 0600u);
        }

        // The next receive, in a new run of the program.
        AppSettings = SettingsReaching(server, cache.path());
        AppSettings.Template = "#";
        EditorWindow window { frame };
        TransferCommands::AttachTo(window.view, AppSettings, frame);
        SessionOf(window.view).priorRemote = true;
        SessionOf(window.view).connectNoted = true;
        window.doc.SetTitle("prog.c");
        StatusRecorder pane;
        ASSERT_TRUE(window.view.OnCommand(Cmd::FtpAutoReceive));
        ASSERT_FALSE(pane.texts.empty());
        EXPECT_EQ(pane.texts.back(), "Received OK.") << ::testing::PrintToString(messages.Texts());
        EXPECT_EQ(window.Text(), remote);
        EXPECT_EQ(FolderFiles(cache.path()),
            (std::map<std::string, std::string> {
                { "old_prog.c.qlt", saved }, { "prog.c.qlt", remote } }));
    }
}
