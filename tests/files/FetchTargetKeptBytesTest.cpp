// The bytes a fetch keeps in memory for its caller are exactly those its file ends up holding.
#include "files/FetchTarget.h"

#include <gtest/gtest.h>
#include <string>

#include "tests/support/TempDir.h"

namespace {
TEST(FetchTargetKeptBytes, TheBytesKeptAreThoseOfTheFileAfterARestartOrNoneAfterAFailure)
{
    TempDir dir;
    const std::string path = dir.file("Temp.qlt");
    {
        FetchTarget target(path, FetchTarget::Durability::Flushed);
        target.KeepBytes();
        ASSERT_TRUE(target.Take("first try, "));
        // A passive retry starts the file again from its first byte.
        ASSERT_TRUE(target.Restart());
        ASSERT_TRUE(target.Take("abc\r\n"));
        ASSERT_TRUE(target.Take(std::string("\0x", 2)));
        ASSERT_TRUE(target.Finish());
        EXPECT_EQ(target.TakeBytes(), std::string("abc\r\n\0x", 7));
        EXPECT_EQ(ReadFileBytes(path), std::string("abc\r\n\0x", 7));
    }
    {
        FetchTarget target(path, FetchTarget::Durability::Flushed);
        target.KeepBytes();
        ASSERT_TRUE(target.Take("partial"));
        target.Abandon();
        EXPECT_EQ(target.TakeBytes(), "");
    }
    {
        // Not asked to keep them: nothing is held beside the file.
        FetchTarget target(path, FetchTarget::Durability::Written);
        ASSERT_TRUE(target.Take("abc"));
        ASSERT_TRUE(target.Finish());
        EXPECT_EQ(target.TakeBytes(), "");
        EXPECT_EQ(ReadFileBytes(path), "abc");
    }
}
} // namespace
