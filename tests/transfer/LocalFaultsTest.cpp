// Faults of the local side during receive and send: the cache folder removed or unwritable, a
// disk that fills during a fetch or a save, and each step of the cache rotation failing. Each
// shows its own message, loses nothing, and leaves the files that were there as they were.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/FaultTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/WindowSession.h"
#include "transfer/TransferCommands.h"

namespace {
const std::string kGetFailed = "FTP Get Failed or Rejected.\nCould Not Retrieve File!";
const std::string kCrossCheckGetFailed
    = "FTP Get Failed or Rejected.\nCould Not Retrieve File for Cross Check!";

// A folder whose disk holds only `bytes`: a small tmpfs of its own when the tests run as root,
// otherwise a limit on the size of any file the process writes (SIGXFSZ ignored, so a write
// past it fails with EFBIG). Either way a write that passes the size fails.
class DiskThatFills {
public:
    explicit DiskThatFills(long bytes)
        : m_path(m_dir.file("disk"))
    {
        ::mkdir(m_path.c_str(), 0700);
        const std::string size = "size=" + std::to_string(bytes);
        if (::geteuid() == 0
            && ::mount("tmpfs", m_path.c_str(), "tmpfs", 0, (size + ",mode=0700").c_str()) == 0) {
            m_mounted = true;
            m_how = "tmpfs " + size;
            return;
        }
        m_how = "RLIMIT_FSIZE " + std::to_string(bytes)
            + (::geteuid() == 0 ? std::string(" (no tmpfs: ") + std::strerror(errno) + ")" : "");
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_oldLimit);
        rlimit limit = m_oldLimit;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        m_limited = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~DiskThatFills()
    {
        if (m_mounted)
            ::umount2(m_path.c_str(), MNT_DETACH);
        if (m_limited) {
            ::setrlimit(RLIMIT_FSIZE, &m_oldLimit);
            std::signal(SIGXFSZ, m_oldSignal);
        }
    }
    DiskThatFills(const DiskThatFills&) = delete;
    DiskThatFills& operator=(const DiskThatFills&) = delete;

    bool ready() const { return m_mounted || m_limited; }
    const std::string& how() const { return m_how; }
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    TempDir m_dir;
    std::string m_path;
    std::string m_how;
    bool m_mounted = false;
    bool m_limited = false;
    rlimit m_oldLimit {};
    void (*m_oldSignal)(int) = SIG_DFL;
};

// A folder that cannot be written: a tmpfs remounted read-only when root (root writes through
// any permission), otherwise a folder without write permission.
class UnwritableFolder {
public:
    // `fill` writes the folder's files while it can still be written.
    explicit UnwritableFolder(const std::function<void(const std::string&)>& fill)
        : m_path(m_dir.file("cache"))
    {
        ::mkdir(m_path.c_str(), 0700);
        if (::geteuid() == 0) {
            if (::mount("tmpfs", m_path.c_str(), "tmpfs", 0, "size=1m,mode=0700") != 0) {
                m_how = std::string("no tmpfs: ") + std::strerror(errno);
                return;
            }
            m_mounted = true;
            fill(m_path);
            m_ready
                = ::mount(nullptr, m_path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
            m_how
                = m_ready ? "read-only tmpfs" : std::string("no remount: ") + std::strerror(errno);
            return;
        }
        fill(m_path);
        m_ready = ::chmod(m_path.c_str(), 0500) == 0;
        m_how = "mode 0500";
    }
    ~UnwritableFolder()
    {
        if (m_mounted)
            ::umount2(m_path.c_str(), MNT_DETACH);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool ready() const { return m_ready; }
    const std::string& how() const { return m_how; }
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    TempDir m_dir;
    std::string m_path;
    std::string m_how;
    bool m_mounted = false;
    bool m_ready = false;
};

class LocalFaults : public ::testing::Test {
protected:
    LocalFaults()
    {
        AppSettings = SettingsReaching(server, cache.path());
        AppSettings.Template = "#";
        AppSettings.SafeSend = 0;
        AppSettings.ConvertTab = 0;
        AppSettings.WarnLen80 = 0;
    }

    void SetUp() override { ASSERT_TRUE(server.started()) << server.error(); }

    // A window that has received `remoteName` before (Auto commands ask nothing), with edits.
    void PriorWindow(const std::string& remoteName, const std::string& text)
    {
        window = std::make_unique<EditorWindow>(frame);
        TransferCommands::AttachTo(window->view, AppSettings, frame);
        SessionOf(window->view).priorRemote = true;
        SessionOf(window->view).connectNoted = true;
        window->control().SetWindowText(text);
        window->doc.SetModifiedFlag(true);
        window->doc.SetTitle(remoteName);
    }

    void Command(Cmd id)
    {
        watch.Clear();
        ASSERT_TRUE(window->view.OnCommand(id));
    }

    std::vector<std::string> Shown() const { return watch.Shown(); }

    FtpServer server;
    TempDir cache;
    MainWindow frame;
    CommandWatch watch { frame };
    std::unique_ptr<EditorWindow> window;
};
} // namespace

TEST_F(LocalFaults, ACacheFolderRemovedWhileRunningFailsTheFetchAndTheSaveAndComesBack)
{
    WriteFileBytes(server.file("prog.c"), "remote\r\n");
    std::filesystem::remove_all(cache.path());

    PriorWindow("prog.c", "mine\r\n");
    Command(Cmd::FtpAutoReceive);
    EXPECT_EQ(Shown(), std::vector<std::string> { kGetFailed });
    EXPECT_EQ(window->Text(), "mine\r\n");
    EXPECT_TRUE(window->doc.IsModified());
    ExpectCommandCleanedUp();

    // A document without a file of its own is saved into the cache folder, which is gone.
    Command(Cmd::FtpAutoSend);
    ASSERT_EQ(Shown().size(), 2u) << ::testing::PrintToString(Shown());
    EXPECT_EQ(Shown()[0], "Write Failed (No such file or directory) !");
    EXPECT_EQ(Shown()[1], "Problem Saving File!");
    EXPECT_TRUE(window->doc.IsModified());
    EXPECT_EQ(ReadFileBytes(server.file("prog.c")), "remote\r\n");
    EXPECT_EQ(server.arguments("STOR").size(), 0u);

    // A document with a file of its own is sent, but its cross-check cannot be fetched.
    TempDir documents;
    window->doc.SetPathName(documents.file("prog.c"));
    window->doc.SetTitle("prog.c");
    Command(Cmd::FtpAutoSend);
    EXPECT_EQ(Shown(), std::vector<std::string> { kCrossCheckGetFailed });
    EXPECT_NE(watch.recorded.texts.back(), "Sent and Compared OK.");
    ExpectCommandCleanedUp();

    // Once the folder is back, the same window receives.
    std::filesystem::create_directory(cache.path());
    window->doc.SetModifiedFlag(false);
    Command(Cmd::FtpAutoReceive);
    EXPECT_EQ(watch.recorded.texts.back(), "Received OK.");
    EXPECT_EQ(window->Text(), "mine\r\n"); // what the send above stored
}

TEST_F(LocalFaults, ACacheFolderThatCannotBeWrittenFailsTheFetchAndKeepsItsFiles)
{
    WriteFileBytes(server.file("prog.c"), "remote\r\n");
    UnwritableFolder folder([](const std::string& path) {
        WriteFileBytes(path + "/prog.c.qlt", "cached\r\n");
        WriteFileBytes(path + "/old_prog.c.qlt", "older\r\n");
    });
    ASSERT_TRUE(folder.ready()) << folder.how();
    AppSettings.FilePath = folder.path();
    SCOPED_TRACE(folder.how());

    PriorWindow("prog.c", "mine\r\n");
    Command(Cmd::FtpAutoReceive);
    EXPECT_EQ(Shown(), std::vector<std::string> { kGetFailed });
    EXPECT_EQ(window->Text(), "mine\r\n");
    EXPECT_EQ(FolderFiles(folder.path()),
        (std::map<std::string, std::string> {
            { "old_prog.c.qlt", "older\r\n" }, { "prog.c.qlt", "cached\r\n" } }));

    Command(Cmd::FtpAutoSend);
    ASSERT_EQ(Shown().size(), 2u) << ::testing::PrintToString(Shown());
    EXPECT_EQ(Shown()[0].rfind("Write Failed (", 0), 0u) << Shown()[0];
    EXPECT_EQ(Shown()[1], "Problem Saving File!");
    EXPECT_EQ(ReadFileBytes(folder.file("prog.c.qlt")), "cached\r\n");
    EXPECT_EQ(ReadFileBytes(server.file("prog.c")), "remote\r\n");
    ExpectCommandCleanedUp();
}

TEST_F(LocalFaults, ADiskThatFillsDuringTheFetchKeepsTheCacheFilesAndTheWindow)
{
    // Written before the disk is limited: a file-size limit holds for every file written.
    WriteFileBytes(server.file("prog.c"), LinesOfText(300 * 1024));
    DiskThatFills disk(64 * 1024);
    ASSERT_TRUE(disk.ready()) << disk.how();
    SCOPED_TRACE(disk.how());
    AppSettings.FilePath = disk.path();
    WriteFileBytes(disk.file("prog.c.qlt"), "cached\r\n");
    WriteFileBytes(disk.file("old_prog.c.qlt"), "older\r\n");

    PriorWindow("prog.c", "mine\r\n");
    Command(Cmd::FtpAutoReceive);
    EXPECT_EQ(Shown(), std::vector<std::string> { kGetFailed });
    EXPECT_EQ(window->Text(), "mine\r\n");
    EXPECT_TRUE(window->doc.IsModified());
    EXPECT_EQ(ReadFileBytes(disk.file("prog.c.qlt")), "cached\r\n");
    EXPECT_EQ(ReadFileBytes(disk.file("old_prog.c.qlt")), "older\r\n");
    ExpectCommandCleanedUp();

    // A file that fits is received at once.
    WriteFileBytes(server.file("prog.c"), "small\r\n");
    window->doc.SetModifiedFlag(false);
    Command(Cmd::FtpAutoReceive);
    EXPECT_EQ(watch.recorded.texts.back(), "Received OK.");
    EXPECT_EQ(window->Text(), "small\r\n");
    EXPECT_EQ(ReadFileBytes(disk.file("old_prog.c.qlt")), "cached\r\n");
}

TEST_F(LocalFaults, ADiskThatFillsDuringTheCrossCheckFetchLeavesTheSendUnverified)
{
    DiskThatFills disk(64 * 1024);
    ASSERT_TRUE(disk.ready()) << disk.how();
    // A file-size limit would hold for the document's own file too, and stop the save first.
    if (disk.how().rfind("tmpfs", 0) != 0)
        GTEST_SKIP() << "needs a small disk of its own for the cache folder: " << disk.how();
    AppSettings.FilePath = disk.path();
    TempDir documents;
    const std::string text = LinesOfText(300 * 1024, 'y');

    PriorWindow("prog.c", text);
    window->doc.SetPathName(documents.file("prog.c"));
    window->doc.SetTitle("prog.c");
    Command(Cmd::FtpAutoSend);

    EXPECT_EQ(Shown(), std::vector<std::string> { kCrossCheckGetFailed });
    for (const std::string& shown : watch.recorded.texts)
        EXPECT_NE(shown, "Sent and Compared OK.");
    EXPECT_EQ(window->doc.GetTitle(), "prog.c");
    EXPECT_TRUE(ReadFileBytes(documents.file("prog.c")) == text);
    ExpectCommandCleanedUp();
}

TEST_F(LocalFaults, ADiskThatFillsDuringTheSaveKeepsThePreviousFileWhole)
{
    DiskThatFills disk(64 * 1024);
    ASSERT_TRUE(disk.ready()) << disk.how();
    SCOPED_TRACE(disk.how());
    const std::string localFile = disk.file("prog.c");
    WriteFileBytes(localFile, "the previous content\r\n");
    WriteFileBytes(server.file("prog.c"), "remote\r\n");
    const std::string text = LinesOfText(200 * 1024);

    PriorWindow("prog.c", text);
    window->doc.SetPathName(localFile);
    window->doc.SetTitle("prog.c");
    Command(Cmd::FtpAutoSend);

    ASSERT_EQ(Shown().size(), 2u) << ::testing::PrintToString(Shown());
    const std::string full
        = disk.how().rfind("tmpfs", 0) == 0 ? std::strerror(ENOSPC) : std::strerror(EFBIG);
    EXPECT_EQ(Shown()[0], "Write Failed (" + full + ") !");
    EXPECT_EQ(Shown()[1], "Problem Saving File!");
    EXPECT_TRUE(window->doc.IsModified());
    EXPECT_TRUE(window->Text() == text);
    // The previous file is whole, and no part of the new one is left beside it.
    EXPECT_EQ(FolderFiles(disk.path()),
        (std::map<std::string, std::string> { { "prog.c", "the previous content\r\n" } }));
    EXPECT_EQ(ReadFileBytes(server.file("prog.c")), "remote\r\n");
    EXPECT_EQ(server.arguments("STOR").size(), 0u);
    ExpectCommandCleanedUp();
}

// Each step of the rotation fails once: the removal of the old copy (a folder with a file in it
// stands in its place), the move of the cache file to the old copy's name and the move of the
// fetched file into the cache file's name (names one past the longest a file may have).
TEST_F(LocalFaults, EachFailingStepOfTheRotationIsToldAndLosesNoText)
{
    const std::string folderA(120, 'a');
    struct Case {
        const char* what;
        std::string remoteName;
        std::string cacheName; // the encoded stem of the name
        std::function<void(const std::string& cacheFile, const std::string& oldCopy)> arrange;
        std::string messageStart;
        // What the cache file and the old copy hold afterwards (none: no such file).
        std::optional<std::string> cacheFile;
        std::optional<std::string> oldCopy;
    } cases[] = {
        { "the old copy cannot be removed", "/d/" + folderA + "/" + std::string(100, 'b'),
            "%d%" + folderA + "%" + std::string(100, 'b'),
            [](const std::string& cacheFile, const std::string& oldCopy) {
                WriteFileBytes(cacheFile, "cached\r\n");
                std::filesystem::create_directory(oldCopy);
                WriteFileBytes(oldCopy + "/keep", "k");
            },
            "Removal of ", "cached\r\n", std::nullopt },
        // The cache file's name has 252 bytes, the old copy's 256.
        { "the cache file cannot become the old copy",
            "/d/" + folderA + "/" + std::string(124, 'b'),
            "%d%" + folderA + "%" + std::string(124, 'b'),
            [](const std::string& cacheFile, const std::string&) {
                WriteFileBytes(cacheFile, "cached\r\n");
            },
            "Rename\nof ", "cached\r\n", std::nullopt },
        // The cache file's name has 256 bytes.
        { "the fetched file cannot become the cache file",
            "/d/" + folderA + "/" + std::string(128, 'b'),
            "%d%" + folderA + "%" + std::string(128, 'b'),
            [](const std::string&, const std::string&) {}, "Rename\nof " + std::string(),
            std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        AppSettings.FilePath = folder.path();
        const std::string cacheFile = folder.file(c.cacheName + ".qlt");
        const std::string oldCopy = folder.file("old_" + c.cacheName + ".qlt");
        std::filesystem::create_directories(server.file("d/" + folderA));
        WriteFileBytes(server.file(c.remoteName.substr(1)), "new\r\n");
        c.arrange(cacheFile, oldCopy);

        PriorWindow(c.remoteName, "mine\r\n");
        Command(Cmd::FtpAutoReceive);

        ASSERT_EQ(Shown().size(), 1u) << ::testing::PrintToString(Shown());
        EXPECT_EQ(Shown()[0].rfind(c.messageStart, 0), 0u) << Shown()[0];
        EXPECT_NE(Shown()[0].find("\nFailed ("), std::string::npos) << Shown()[0];
        EXPECT_EQ(watch.status.lines.back(), "Renaming Local Files...");
        // The window keeps its text; the fetched text waits in the temporary file.
        EXPECT_EQ(window->Text(), "mine\r\n");
        EXPECT_TRUE(window->doc.IsModified());
        EXPECT_EQ(ReadFileBytes(folder.file("Temp.qlt")), "new\r\n");
        if (c.cacheFile) {
            EXPECT_EQ(ReadFileBytes(cacheFile), *c.cacheFile);
        } else {
            EXPECT_FALSE(FileExists(cacheFile));
        }
        if (c.oldCopy) {
            EXPECT_EQ(ReadFileBytes(oldCopy), *c.oldCopy);
        }
        ExpectCommandCleanedUp();
    }
}

// A FIFO in the place of the temporary file or of the file to send, with no one at its other
// end, would hold the command (and the window) for ever: each fails at once instead.
TEST_F(LocalFaults, AFifoInPlaceOfAFileFailsTheCommandInsteadOfHangingIt)
{
    WriteFileBytes(server.file("prog.c"), "remote\r\n");
    WriteFileBytes(cache.file("prog.c.qlt"), "cached\r\n");
    ASSERT_EQ(::mkfifo(cache.file("Temp.qlt").c_str(), 0600), 0) << std::strerror(errno);

    PriorWindow("prog.c", "mine\r\n");
    Command(Cmd::FtpAutoReceive);
    EXPECT_EQ(Shown(), std::vector<std::string> { kGetFailed });
    EXPECT_EQ(window->Text(), "mine\r\n");
    EXPECT_EQ(ReadFileBytes(cache.file("prog.c.qlt")), "cached\r\n");
    ExpectCommandCleanedUp();

    // The document is not modified and has no file of its own: its cache file is sent as it is.
    ASSERT_EQ(::unlink(cache.file("prog.c.qlt").c_str()), 0);
    ASSERT_EQ(::mkfifo(cache.file("prog.c.qlt").c_str(), 0600), 0) << std::strerror(errno);
    window->doc.SetModifiedFlag(false);
    Command(Cmd::FtpAutoSend);
    EXPECT_EQ(
        Shown(), std::vector<std::string> { "FTP Put Failed or Rejected.\nCould Not Send File!" });
    EXPECT_EQ(ReadFileBytes(server.file("prog.c")), "remote\r\n");
    ExpectCommandCleanedUp();
}
