/*
 * Checks the file moves that keep one older copy of a received file in a cache folder. The
 * rotation test lays out a temporary file, a cache file and an old copy, runs RotateCacheFilesFor,
 * then compares the result, what stands at the three paths and the exact message texts. The other
 * tests drive single removals and renames against missing files, occupied targets and dangling
 * links. Messages pile up in the fixture's recorder, so a test that loops over cases clears it
 * before the call it checks.
 */
#include "transfer/CacheFiles.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "core/CacheNames.h"
#include "files/BackgroundClose.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDir.h"
#include "ui/MessageBox.h"

namespace {
// What stands at a path: nothing, a file with these bytes, or a folder holding one file.
struct Entry {
    enum Kind { None, File, Folder } kind = None;
    // Used only for File; a folder's content is the fixed inner file that Make writes and
    // ExpectEntry reads back.
    std::string bytes;
};
const Entry kNone {};
Entry FileWith(const std::string& bytes)
{
    return { Entry::File, bytes };
}
const Entry kFolder { Entry::Folder, "" };

class CacheFilesTest : public ::testing::Test {
protected:
    static void Make(const std::string& path, const Entry& entry)
    {
        // An entry of kind None matches neither branch, so the path is left free, which the
        // dangling link case relies on.
        if (entry.kind == Entry::File)
            WriteFileBytes(path, entry.bytes);
        if (entry.kind == Entry::Folder) {
            std::filesystem::create_directory(path);
            // The inner file shows afterwards that the folder was neither emptied nor replaced by
            // a new one.
            WriteFileBytes(path + "/inside", "kept");
        }
    }

    static void ExpectEntry(const std::string& path, const Entry& entry)
    {
        SCOPED_TRACE(path);
        // The overloads taking an error code do not throw, so a missing path fails the expectation
        // instead of ending the test with an exception.
        std::error_code ec;
        switch (entry.kind) {
        case Entry::None:
            // symlink_status looks at the link itself, so a dangling link counts as something
            // standing here; a plain exists(path) would follow it and report nothing.
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path, ec)));
            break;
        case Entry::File:
            EXPECT_TRUE(std::filesystem::is_regular_file(path, ec));
            EXPECT_EQ(ReadFileBytes(path), entry.bytes);
            break;
        case Entry::Folder:
            EXPECT_TRUE(std::filesystem::is_directory(path, ec));
            EXPECT_EQ(ReadFileBytes(path + "/inside"), "kept");
            break;
        }
    }

    TempDir dir;
    MessageRecorder messages;
};
} // namespace

TEST_F(CacheFilesTest, RotationMovesEachCopyOnAndStopsAtTheFirstFailure)
{
    // "%s" and "%d" in the names: the messages must show paths as they are.
    const std::string remote = "/u/%s/prog%d.c";
    // One value is enough for a case, because a rotation ends at its first failure and so shows
    // one message at most.
    enum Box { NoBox, RemovalOfOldCopy, RenameOfTempFile };
    struct Case {
        const char* name;
        Entry temp, cache, old; // before
        CacheFileResult result;
        Entry tempAfter, cacheAfter, oldAfter;
        Box box;
        // The system's error text, put between the brackets of the expected message; it plays no
        // part with NoBox.
        const char* reason;
    } cases[] = {
        { "first receive", FileWith("new\r\n"), kNone, kNone, CacheFileResult::Done, kNone,
            FileWith("new\r\n"), kNone, NoBox, "" },
        { "second receive", FileWith("new"), FileWith("prev"), kNone, CacheFileResult::Done, kNone,
            FileWith("new"), FileWith("prev"), NoBox, "" },
        { "later receive", FileWith("new"), FileWith("prev"), FileWith("older"),
            CacheFileResult::Done, kNone, FileWith("new"), FileWith("prev"), NoBox, "" },
        // The last rotation stopped after moving the cache file aside (killed, or its last
        // move failed): the old copy is the user's last copy, and it stays.
        { "a rotation stopped half-way", FileWith("new"), kNone, FileWith("mine"),
            CacheFileResult::Done, kNone, FileWith("new"), FileWith("mine"), NoBox, "" },
        { "old copy cannot be removed", FileWith("new"), FileWith("prev"), kFolder,
            CacheFileResult::Failed, FileWith("new"), FileWith("prev"), kFolder, RemovalOfOldCopy,
            "Is a directory" },
        // Step 3 fails: the previous cache file is already the old copy.
        { "no temporary file", kNone, FileWith("prev"), FileWith("older"), CacheFileResult::Failed,
            kNone, kNone, FileWith("prev"), RenameOfTempFile, "No such file or directory" },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case (case1, case2 and so on) keeps the files of one case out of the
        // next.
        const std::string folder = dir.file("case" + std::to_string(++n));
        std::filesystem::create_directory(folder);
        const std::string temp = TempFilePath(folder);
        // The paths come from the same helpers for setup and check, so this test pins which file
        // ends up where, not how a remote name is turned into a file name.
        const std::string cache = CacheFilePath(folder, remote);
        const std::string old = OldCopyPath(folder, remote);
        messages.requests.clear();
        Make(temp, c.temp);
        Make(cache, c.cache);
        Make(old, c.old);

        // In "later receive", "older" is dropped, "prev" becomes the old copy and "new" the cache
        // file. Without a cache file there is nothing to take the old copy's place, so "mine" must
        // survive.
        EXPECT_EQ(RotateCacheFilesFor(folder, remote), c.result);

        ExpectEntry(temp, c.tempAfter);
        ExpectEntry(cache, c.cacheAfter);
        ExpectEntry(old, c.oldAfter);
        const std::string failed = std::string("\nFailed (") + c.reason + ") !";
        // Stays empty for NoBox, so the comparison below also proves that a successful rotation
        // shows no message.
        std::vector<std::string> expected;
        if (c.box == RemovalOfOldCopy)
            expected.push_back("Removal of " + old + failed);
        if (c.box == RenameOfTempFile)
            expected.push_back("Rename\nof " + temp + "\nto " + cache + failed);
        EXPECT_EQ(messages.Texts(), expected);
    }
}

TEST_F(CacheFilesTest, MissingFilesAreNoFailureExceptForRenameFile)
{
    const std::string missing = dir.file("missing%s.qlt");
    const std::string target = dir.file("target.qlt");
    EXPECT_EQ(RemoveIfPresent(missing), CacheFileResult::Done);
    EXPECT_EQ(RenameIfPresent(missing, target), CacheFileResult::Done);
    // Covers both calls above, since nothing clears the recorder between them.
    EXPECT_TRUE(messages.requests.empty());

    EXPECT_EQ(RenameFile(missing, target), CacheFileResult::Failed);
    EXPECT_EQ(messages.Texts(),
        std::vector<std::string> { "Rename\nof " + missing + "\nto " + target
            + "\nFailed (No such file or directory) !" });
    // A failed rename must not leave an empty file behind at the target.
    EXPECT_FALSE(FileExists(target));
}

// POSIX rename replaces an existing file without asking, so the refusal has to be checked for each
// kind of thing that can stand at the target.
TEST_F(CacheFilesTest, ARenameNeverReplacesWhatStandsAtItsTarget)
{
    struct Case {
        const char* name;
        Entry target;
        // Goes with a target of kNone: Make then creates nothing and the link can be put at the
        // path.
        bool danglingLink;
    } cases[] = {
        { "a file another program made", FileWith("someone else's"), false },
        { "a folder", kFolder, false },
        { "a dangling link", kNone, true },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string from = dir.file("cache" + std::to_string(++n) + ".qlt");
        const std::string to = dir.file("old_cache" + std::to_string(n) + ".qlt");
        Make(from, FileWith("text"));
        Make(to, c.target);
        if (c.danglingLink)
            std::filesystem::create_symlink(dir.file("nowhere"), to);
        const std::string box = "Rename\nof " + from + "\nto " + to + "\nFailed (File exists) !";
        // The two functions differ only when the source is missing; here it exists, so both must
        // fail alike. The second pass can use the same files because the first must leave them
        // unchanged.
        for (const bool ifPresent : { true, false }) {
            messages.requests.clear();
            EXPECT_EQ(ifPresent ? RenameIfPresent(from, to) : RenameFile(from, to),
                CacheFileResult::Failed);
            EXPECT_EQ(messages.Texts(), std::vector<std::string> { box });
            ExpectEntry(from, FileWith("text"));
            if (c.danglingLink)
                EXPECT_TRUE(std::filesystem::is_symlink(to));
            else
                ExpectEntry(to, c.target);
        }
        // Nothing may have been created through the link either.
        EXPECT_FALSE(FileExists(dir.file("nowhere")));
    }
}

TEST_F(CacheFilesTest, RemoveIfPresentDeletesTheFileOnly)
{
    const std::string path = dir.file("old_x.qlt");
    Make(path, FileWith("x"));
    EXPECT_EQ(RemoveIfPresent(path), CacheFileResult::Done);
    // The path must be free again here, as create_symlink throws if something already stands
    // there.
    ExpectEntry(path, kNone);
    // A dangling link counts as present and goes too; its target is never touched.
    std::filesystem::create_symlink(dir.file("nowhere"), path);
    EXPECT_EQ(RemoveIfPresent(path), CacheFileResult::Done);
    ExpectEntry(path, kNone);
    EXPECT_TRUE(messages.requests.empty());
}

// A removal can hand out an open descriptor: the name disappears at once, while the file itself
// lives until that descriptor is closed.
TEST_F(CacheFilesTest, AFileRemovedForItsHolderIsGoneByNameAndLetGoWithItsHold)
{
    const std::string path = dir.file("old_x.qlt");
    Make(path, FileWith("x"));
    UniqueFd held;
    EXPECT_EQ(RemoveIfPresent(path, &held), CacheFileResult::Done);
    ExpectEntry(path, kNone);
    ASSERT_TRUE(held.IsOpen());
    // Noted before the move below, which takes the descriptor out of held.
    const int fd = held.Get();
    {
        // The inner scope makes the closer's destructor run before the check that follows.
        BackgroundClose letGo;
        letGo.Start(std::move(held));
    }
    // F_GETFD fails on a closed descriptor. The check needs the number not to be opened again in
    // between.
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "closed once the closer's scope ends";
    // Nothing there, nothing held; a failed removal holds nothing either.
    EXPECT_EQ(RemoveIfPresent(path, &held), CacheFileResult::Done);
    EXPECT_FALSE(held.IsOpen());
    std::filesystem::create_directory(path);
    EXPECT_EQ(RemoveIfPresent(path, &held), CacheFileResult::Failed);
    EXPECT_FALSE(held.IsOpen());
    // The one message belongs to the folder; neither the successful removal nor the missing file
    // added any.
    EXPECT_EQ(messages.requests.size(), 1u);
}
