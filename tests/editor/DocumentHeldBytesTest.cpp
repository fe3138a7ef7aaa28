// Opening a file whose bytes the caller holds already (a receive, which wrote them): the held
// bytes are taken only while the file opened is still the one they were written to.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "editor/Document.h"
#include "tests/support/ScriptedDocumentPrompts.h"
#include "tests/support/TempDir.h"
#include "ui/StatusSink.h"

namespace {
struct Held {
    const char* name;
    // What the caller holds, and whether it names the file by its own device and inode.
    std::string held;
    bool sameFile;
    std::string shown;
};

TEST(DocumentHeldBytes, TheHeldBytesServeOnlyTheFileTheyWereWrittenTo)
{
    // The file holds "on disk"; held bytes that differ from it show which of the two was loaded.
    const Held cases[] = {
        { "the same file, of the same size", "held by", true, "held by" },
        { "the same file, another size (it changed since)", "held", true, "on disk" },
        { "another file in its place", "held by", false, "on disk" },
    };
    for (const Held& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("prog.c.qlt");
        WriteFileBytes(path, "on disk");
        struct stat file { };
        ASSERT_EQ(::stat(path.c_str(), &file), 0);
        ScriptedDocumentPrompts prompts;
        Document doc { prompts, NoStatusSink() };
        doc.OnNewDocument();
        std::string seen;
        const bool opened = doc.OnOpenDocumentHeld(path, c.held, file.st_dev,
            c.sameFile ? file.st_ino : file.st_ino + 1, [&](std::string& text) { seen = text; });

        EXPECT_TRUE(opened);
        EXPECT_EQ(std::string(doc.Text().Bytes()), c.shown);
        EXPECT_EQ(seen, c.shown) << "the step before showing sees the text shown";
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST(DocumentHeldBytes, AFileThatCannotBeReadFailsAsAnyOpenDoes)
{
    TempDir dir;
    const std::string path = dir.file("prog.c.qlt");
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    struct stat folder { };
    ASSERT_EQ(::stat(path.c_str(), &folder), 0);
    ScriptedDocumentPrompts prompts;
    Document doc { prompts, NoStatusSink() };
    doc.OnNewDocument();
    doc.Text().ReplaceAll("mine");

    EXPECT_FALSE(doc.OnOpenDocumentHeld(path, "held", folder.st_dev, folder.st_ino));
    EXPECT_EQ(std::string(doc.Text().Bytes()), "mine");
}
} // namespace
