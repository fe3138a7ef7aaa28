// The atomic save over real files in temporary folders: the mode of what it makes, the links it
// refuses or writes through, and the stale new files of killed saves that it removes.
#include "files/AtomicFileWrite.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TempDir.h"

namespace {
mode_t ModeOf(const std::string& path)
{
    struct stat st { };
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

// Every name in a folder; what stands there as "file:<bytes>", "link", "folder".
std::map<std::string, std::string> Entries(const std::string& folder)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_symlink())
            entries[name] = "link";
        else if (entry.is_directory())
            entries[name] = "folder";
        else
            entries[name] = "file:" + ReadFileBytes(entry.path().string());
    }
    return entries;
}

// The whole save, as the document makes it: both halves, the first error ending it.
int SaveAtomically(
    const std::string& path, std::string_view bytes, FilePlace place = FilePlace::OwnFolder)
{
    AtomicFileWrite write(path, place);
    if (const int error = write.Write(bytes))
        return error;
    return write.Commit();
}

// No umask to hide what the write asks for.
struct NoUmask {
    mode_t before = ::umask(0);
    ~NoUmask() { ::umask(before); }
};
} // namespace

TEST(AtomicFileWrite, ANewFileIsTheUsersAloneInTheOwnFolderAndTakesTheUmaskElsewhere)
{
    const NoUmask noUmask;
    TempDir dir;
    ASSERT_EQ(SaveAtomically(dir.file("own"), "x\r\n", FilePlace::OwnFolder), 0);
    EXPECT_EQ(ModeOf(dir.file("own")), 0600u);
    ASSERT_EQ(SaveAtomically(dir.file("users"), "x\r\n", FilePlace::UsersFolder), 0);
    EXPECT_EQ(ModeOf(dir.file("users")), 0666u);
}

TEST(AtomicFileWrite, AReplacedFileKeepsItsModeAndTheNewFileHasItBeforeItIsCommitted)
{
    const NoUmask noUmask;
    TempDir dir;
    for (const mode_t mode : { 0600u, 0640u, 04750u, 0444u }) {
        SCOPED_TRACE(mode);
        const std::string target = dir.file("prog.c.qlt");
        WriteFileBytes(target, "old\r\n");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        AtomicFileWrite write(target);
        ASSERT_EQ(write.Write("new\r\n"), 0);
        for (const auto& [name, what] : Entries(dir.path())) {
            if (name != "prog.c.qlt") {
                EXPECT_EQ(ModeOf(dir.file(name)), mode) << name;
            }
        }
        ASSERT_EQ(write.Commit(), 0);
        EXPECT_EQ(ModeOf(target), mode);
        EXPECT_EQ(ReadFileBytes(target), "new\r\n");
    }
}

// The own folder is the cache folder: a link there was not made by the program, so nothing is
// written through it. Among the user's files a link is the user's own and is written through.
TEST(AtomicFileWrite, TheOwnFolderRefusesEveryLinkAndTheUsersFolderWritesThroughOne)
{
    TempDir dir;
    TempDir outside;
    const std::string bashrc = outside.file(".bashrc");
    struct Case {
        const char* what;
        FilePlace place;
        std::function<std::string(const std::string& folder)> plant; // gives the path written
        int error;
        std::string outsideAfter;
    } cases[] = {
        { "a link to a file outside", FilePlace::OwnFolder,
            [&](const std::string& folder) {
                std::filesystem::create_symlink(bashrc, folder + "/x.qlt");
                return folder + "/x.qlt";
            },
            ELOOP, "export PATH\n" },
        { "a dangling link", FilePlace::OwnFolder,
            [&](const std::string& folder) {
                std::filesystem::create_symlink(outside.file("new file"), folder + "/x.qlt");
                return folder + "/x.qlt";
            },
            ELOOP, "export PATH\n" },
        { "the folder itself a link", FilePlace::OwnFolder,
            [&](const std::string& folder) {
                std::filesystem::create_directory_symlink(outside.path(), folder + "/cache");
                return folder + "/cache/.bashrc";
            },
            ELOOP, "export PATH\n" },
        { "a link of the user's own", FilePlace::UsersFolder,
            [&](const std::string& folder) {
                std::filesystem::create_symlink(bashrc, folder + "/x.qlt");
                return folder + "/x.qlt";
            },
            0, "saved\r\n" },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = dir.file(std::to_string(++n));
        std::filesystem::create_directory(folder);
        WriteFileBytes(bashrc, "export PATH\n");
        const std::string path = c.plant(folder);
        const std::map<std::string, std::string> before = Entries(folder);

        EXPECT_EQ(SaveAtomically(path, "saved\r\n", c.place), c.error);

        EXPECT_EQ(ReadFileBytes(bashrc), c.outsideAfter);
        EXPECT_EQ(Entries(folder), before) << "the link stays, and no new file is left";
        EXPECT_EQ(Entries(outside.path()).size(), 1u) << "nothing made beside the file outside";
    }
}

TEST(AtomicFileWrite, AHardLinkInTheOwnFolderIsReplacedAndTheFileElsewhereKeepsItsText)
{
    TempDir dir;
    TempDir outside;
    WriteFileBytes(outside.file(".bashrc"), "export PATH\n");
    ASSERT_EQ(::link(outside.file(".bashrc").c_str(), dir.file("x.qlt").c_str()), 0);
    EXPECT_EQ(SaveAtomically(dir.file("x.qlt"), "saved\r\n"), 0);
    EXPECT_EQ(ReadFileBytes(outside.file(".bashrc")), "export PATH\n");
    EXPECT_EQ(ReadFileBytes(dir.file("x.qlt")), "saved\r\n");
}

// A killed save leaves its new file: ".", the name, ".", 8 hex digits, ".tmp". The next save of
// that file removes exactly those, when they are plain files of the user's.
TEST(AtomicFileWrite, TheNextSaveRemovesTheNewFilesThatKilledSavesOfTheSameFileLeft)
{
    TempDir dir;
    const std::string stem = ".prog.c.qlt.";
    const std::map<std::string, bool> planted = {
        { stem + "0123abcd.tmp", true },
        { stem + "ffffffff.tmp", true },
        { stem + "0123ABCD.tmp", false }, // not of the program's making
        { stem + "0123abc.tmp", false },
        { stem + "0123abcde.tmp", false },
        { stem + "0123abcd.tmp~", false },
        { ".prog.c.qlt0123abcd.tmp", false },
        { ".old_prog.c.qlt.0123abcd.tmp", false }, // another file's
        { "prog.c.qlt.0123abcd.tmp", false },
    };
    for (const auto& [name, stale] : planted)
        WriteFileBytes(dir.file(name), "left\r\n");
    // Of the program's pattern, but a folder and a link: not files it left.
    std::filesystem::create_directory(dir.file(stem + "00000000.tmp"));
    std::filesystem::create_symlink(dir.file("nowhere"), dir.file(stem + "11111111.tmp"));

    ASSERT_EQ(SaveAtomically(dir.file("prog.c.qlt"), "saved\r\n"), 0);

    const std::map<std::string, std::string> after = Entries(dir.path());
    for (const auto& [name, stale] : planted)
        EXPECT_EQ(after.count(name), stale ? 0u : 1u) << name;
    EXPECT_EQ(after.at(stem + "00000000.tmp"), "folder");
    EXPECT_EQ(after.at(stem + "11111111.tmp"), "link");
    EXPECT_EQ(after.at("prog.c.qlt"), "file:saved\r\n");
}

TEST(AtomicFileWrite, ASaveUnderWayKeepsItsNewFileFromAnotherSaveOfTheSameFile)
{
    TempDir dir;
    const std::string target = dir.file("prog.c.qlt");
    AtomicFileWrite first(target);
    ASSERT_EQ(first.Write("first\r\n"), 0);
    WriteFileBytes(dir.file(".prog.c.qlt.0123abcd.tmp"), "left\r\n");
    // Another save of the file meanwhile (another window, another run of the program): it
    // cannot tell the first one's new file from one a killed save left, so it removes none.
    ASSERT_EQ(SaveAtomically(target, "second\r\n"), 0);
    EXPECT_TRUE(FileExists(dir.file(".prog.c.qlt.0123abcd.tmp")));
    ASSERT_EQ(first.Commit(), 0) << "its new file is still there to be renamed";
    EXPECT_EQ(ReadFileBytes(target), "first\r\n");
    ASSERT_EQ(SaveAtomically(target, "third\r\n"), 0);
    EXPECT_EQ(Entries(dir.path()),
        (std::map<std::string, std::string> { { "prog.c.qlt", "file:third\r\n" } }));
}
