/*
 * Checks the order and size limit of a list of recent paths, then its round trip through the
 * settings file. Each test starts with that file deleted. In the round trip, every SettingsStore
 * sits in its own block, so it is destroyed before the file's bytes are read or the next store is
 * opened.
 */
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "settings/SettingsStore.h"
#include "tests/support/TempDir.h"
#include "ui/RecentFileList.h"

namespace {
// XDG_CONFIG_HOME has to be set before these tests run, since the result of getenv goes straight
// into std::string, which cannot take null.
std::string ConfFile()
{
    return std::string(std::getenv("XDG_CONFIG_HOME")) + "/Harnwell/Quillet v1.7.conf";
}

class RecentFileListTest : public ::testing::Test {
protected:
    // The result is ignored because the file may not exist yet.
    void SetUp() override { std::remove(ConfFile().c_str()); }
};
} // namespace

TEST_F(RecentFileListTest, NewestFirstFourAtMostAndAnEqualPathMovesUp)
{
    struct Case {
        const char* name;
        std::vector<std::string> added;
        std::vector<std::string> entries;
    } cases[] = {
        { "newest first", { "/a", "/b" }, { "/b", "/a" } },
        { "equal path moves up", { "/a", "/b", "/c", "/a" }, { "/a", "/c", "/b" } },
        { "the oldest falls off", { "/1", "/2", "/3", "/4", "/5" }, { "/5", "/4", "/3", "/2" } },
        { "equal byte for byte only", { "/A", "/a" }, { "/a", "/A" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecentFileList list;
        for (const std::string& path : c.added)
            list.Add(path);
        EXPECT_EQ(list.Entries(), c.entries);
    }
    RecentFileList list;
    list.Add("/kept");
    list.Add("/gone");
    list.Remove("/gone");
    EXPECT_EQ(list.Entries(), std::vector<std::string> { "/kept" });
}

TEST_F(RecentFileListTest, TheSettingsStoreKeepsTheListBesideTheSettings)
{
    // The space, the ampersand and the bytes above 0x7F must all survive being written and read.
    const std::vector<std::string> paths
        = { "/home/u/R&D notes.qlt", "/home/u/caf\xE9 \xBA.qlt", "/tmp/three", "/tmp/four" };
    {
        SettingsStore store;
        store.WriteProfileString("Settings", "Machine", "mvs1");
        RecentFileList list;
        // Added from last to first: Add puts the newest in front, so the entries end up in the
        // order of paths.
        for (auto it = paths.rbegin(); it != paths.rend(); ++it)
            list.Add(*it);
        list.Save(store);
    }
    RecentFileList read;
    {
        SettingsStore store;
        read.Load(store);
        EXPECT_EQ(store.GetProfileString("Settings", "Machine", "<none>"), "mvs1");
    }
    EXPECT_EQ(read.Entries(), paths);
    const std::string conf = ReadFileBytes(ConfFile());
    EXPECT_NE(conf.find("[Recent%20File%20List]"), std::string::npos) << conf;

    // A shorter list leaves nothing of the longer one behind.
    read.Remove("/tmp/three");
    read.Remove("/tmp/four");
    {
        SettingsStore store;
        read.Save(store);
    }
    RecentFileList again;
    {
        SettingsStore store;
        again.Load(store);
        // Four entries were saved before and two now. Had Save written just the two new slots,
        // File3 would still name "/tmp/three".
        EXPECT_EQ(store.GetProfileString(RecentFileList::Section, "File3", "<none>"), "<none>");
    }
    EXPECT_EQ(again.Entries(), (std::vector<std::string> { paths[0], paths[1] }));
}

TEST_F(RecentFileListTest, AListWrittenAsByteArraysStillReads)
{
    // The form an earlier version wrote: each path as a byte array, an empty slot skipped.
    mkdir((std::string(std::getenv("XDG_CONFIG_HOME")) + "/Harnwell").c_str(), 0700);
    // The doubled backslash puts the four characters \xba into the file, and Load turns them into
    // the one byte 0xBA. With File2 empty, File3 becomes the second entry, leaving no gap.
    WriteFileBytes(ConfFile(),
        "[Recent%20File%20List]\nFile1=@ByteArray(/tmp/b\\xba.qlt)\nFile2=\n"
        "File3=@ByteArray(/tmp/a.qlt)\n");
    SettingsStore store;
    RecentFileList list;
    list.Load(store);
    EXPECT_EQ(list.Entries(), (std::vector<std::string> { "/tmp/b\xBA.qlt", "/tmp/a.qlt" }));
}
