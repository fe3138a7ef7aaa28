// The document on its own: its bytes in memory, its prompts answered by a script. No view,
// no window, no frame.
#include <QSignalSpy>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/Document.h"
#include "resources/CommandIds.h"
#include "tests/support/AllBytes.h"
#include "tests/support/DocumentChecks.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/ScriptedDocumentPrompts.h"
#include "tests/support/TempDir.h"
#include "text/Format.h"
#include "ui/StatusSink.h"

namespace {
using Kind = DocumentPrompts::SaveAsProposal::Kind;
using SaveChanges = DocumentPrompts::SaveChanges;

// A document as a window would hold it, without the window.
struct LoneDocument {
    // Starts from a new document, as a window would, which also gives the title "Untitled" that
    // the close prompt shows.
    LoneDocument() { doc.OnNewDocument(); }
    std::string Text() const { return std::string(doc.Text().Bytes()); }
    // Replaces the whole text in one step. Giving the text already held is no edit and leaves the
    // modified flag as it is.
    void Edit(const std::string& text) { doc.Text().ReplaceAll(text); }

    // Must stay above doc: members are built in the order they are declared, and doc is built from
    // these prompts. It is destroyed after doc for the same reason.
    ScriptedDocumentPrompts prompts;
    Document doc { prompts, NoStatusSink() };
};

// Builds the status lines a load is expected to show, one for each count, where a count is the
// total read so far and not the size of a block.
std::vector<std::string> LoadingLines(std::initializer_list<long> counts)
{
    std::vector<std::string> lines;
    for (long count : counts)
        lines.push_back(Format("Loading (%ld chars)...", count));
    return lines;
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted to let two listings be
    // compared. Only the folder's own entries are listed, not what its subfolders hold.
    std::sort(names.begin(), names.end());
    return names;
}

// Lowers the file size limit for the length of a test, so writes beyond it fail with EFBIG
// (root too); SIGXFSZ is ignored so the failure comes back as an error.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // Ignored before the limit drops: by default this signal ends the process at the first
        // write past the limit.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // Undone in the reverse order: the limit goes up while the signal is still ignored, so no
        // write in between can end the process.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    // Not copyable, as each copy would restore the limit and the handler when it ends, perhaps
    // while another still needs them lowered.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved {};
    void (*m_handler)(int) = nullptr;
};

// Shown for a file above 5120000 bytes; one of exactly that size loads without it. Compared as a
// whole, line break included.
const char* const TooLarge = "File Too Large. Load Stopped at 5M for safety.\n"
                             "Do you trust Windows that much? I dont!";
} // namespace

// Each case loads a file, checks that the text is its bytes unchanged, saves under another name
// and checks that file and text agree. In the last case the literal is split after BA because the
// B that follows is itself a hex digit and would be read as part of the escape.
TEST(DocumentAlone, LoadsAndSavesEveryByteAndEveryMixOfLineEnds)
{
    // The first line end in the text decides what a save may add: "a\nb" gets LF, "a\r\nb" gets CR
    // LF, and a text with none, such as "x", gets CR LF. A lone CR does not count as a line end,
    // so "line\r" becomes "line\r\r\n". Line ends inside the text are never evened out.
    struct Case {
        const char* name;
        std::string file;
        std::string saved; // what the save writes, and the document then holds
    } cases[] = {
        { "every byte, ending in CR LF", AllBytes() + "\r\n", AllBytes() + "\r\n" },
        // Its first line end is the LF after TAB: the line end it uses.
        { "every byte, no final line end", AllBytes(), AllBytes() + "\n" },
        { "mixed line ends", "a\rb\nc\r\nd\n\re\r\n", "a\rb\nc\r\nd\n\re\r\n" },
        { "ends in lone LF: a Unix text already ends its line", "line\n", "line\n" },
        { "a Unix text without its final LF gets one", "a\nb", "a\nb\n" },
        { "a CR LF text without its final line end", "a\r\nb", "a\r\nb\r\n" },
        { "ends in lone CR", "line\r", "line\r\r\n" },
        { "one character", "x", "x\r\n" },
        { "only CR LF", "\r\n", "\r\n" },
        { "NUL inside and last", std::string("a\0b\r\n\0", 6), std::string("a\0b\r\n\0\r\n", 8) },
        { "MVS bad pipe",
            "A\xBA"
            "B\r\n",
            "A\xBA"
            "B\r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFileBytes(dir.file("in.qlt"), c.file);
        LoneDocument lone;
        ASSERT_TRUE(lone.doc.OnOpenDocument(dir.file("in.qlt")));
        EXPECT_EQ(lone.Text(), c.file);
        EXPECT_FALSE(Modified(lone.doc));

        ASSERT_TRUE(lone.doc.OnSaveDocument(dir.file("out.qlt")));
        EXPECT_EQ(ReadFileBytes(dir.file("out.qlt")), c.saved);
        EXPECT_EQ(lone.Text(), c.saved) << "the document holds what the file holds";
        EXPECT_FALSE(Modified(lone.doc));
        // Saving elsewhere leaves the file that was loaded as it was.
        EXPECT_EQ(ReadFileBytes(dir.file("in.qlt")), c.file);
        EXPECT_TRUE(lone.prompts.told.empty());
        EXPECT_EQ(lone.prompts.busyDepth, 0) << "every busy step ended";
    }
}

TEST(DocumentAlone, EmptyDocumentSavesAsCrLf)
{
    TempDir dir;
    LoneDocument lone;
    StatusRecorder status;
    // With nothing in the text there is no line end to copy, so the default CR LF is written, and
    // the document then holds it too.
    ASSERT_TRUE(lone.doc.OnSaveDocument(dir.file("empty.qlt")));
    EXPECT_EQ(ReadFileBytes(dir.file("empty.qlt")), "\r\n");
    EXPECT_EQ(lone.Text(), "\r\n");
    EXPECT_EQ(status.texts, std::vector<std::string> { "Saved" });
}

TEST(DocumentAlone, SaveWritesProgressOnlyAboveTheLargeTextSize)
{
    std::vector<std::string> accessing;
    // Ten lines, 100000 to 1000000: the text is taken in steps of 100000 characters. The rest, up
    // to the full length, is reported by a line of its own added below.
    for (long end = 100000; end <= 1000000; end += 100000)
        accessing.push_back(Format("Accessing Document Text (%ld chars), wait...", end));
    // The full set of lines for a large text, in order: the accessing steps, "Done.", the saving
    // line, the note on an added line end if there is one, and "Saved". The saving line gives the
    // length before the line end is added, so it says 1024001 even when the file gets 1024003
    // bytes.
    auto large = [&](long length, bool lineEndAdded) {
        std::vector<std::string> lines = accessing;
        lines.push_back(Format("Accessing Document Text (%ld chars), wait...", length));
        lines.push_back("Done.");
        lines.push_back(Format("Saving (%ld chars), wait...", length));
        if (lineEndAdded)
            lines.push_back("Trailing Line Feed added. Resetting Document, wait...");
        lines.push_back("Saved");
        return lines;
    };
    // The two lengths lie on either side of the border: 1024000 still saves with a bare "Saved",
    // one character more brings the progress lines.
    struct Case {
        long length;
        bool endsInCrLf;
        std::vector<std::string> lines;
    } cases[] = {
        { 1024000, true, { "Saved" } },
        { 1024000, false, { "Saved" } },
        { 1024001, true, large(1024001, false) },
        { 1024001, false, large(1024001, true) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Format("%ld %d", c.length, c.endsInCrLf));
        TempDir dir;
        LoneDocument lone;
        std::string text = LinesOfText(c.length, 'z');
        // Overwrites the last two bytes instead of appending, so the length stays exactly at the
        // border under test whichever ending the case wants.
        text.replace(text.size() - 2, 2, c.endsInCrLf ? "\r\n" : "zz");
        lone.Edit(text);
        StatusRecorder status;
        ASSERT_TRUE(lone.doc.OnSaveDocument(dir.file("big.qlt")));
        EXPECT_EQ(status.texts, c.lines);
        // The line end added is CR LF, after the line ends further up in the text, hence two bytes
        // more.
        EXPECT_EQ(ReadFileBytes(dir.file("big.qlt")).size(), text.size() + (c.endsInCrLf ? 0 : 2));
    }
}

TEST(DocumentAlone, LoadReadsBlocksAndStopsAboveTheLoadLimit)
{
    // 51 lines, up to 5100000. The 52nd block takes the total past 5120000, and there the load
    // stops with the message in place of another line. That holds for 5120001 bytes, where the
    // block is a short one, and for 6000000, where it is full.
    std::vector<std::string> limitLines;
    for (long count = 100000; count <= 5100000; count += 100000)
        limitLines.push_back(Format("Loading (%ld chars)...", count));
    // A full block is followed by another read, so a file of exactly 100000 shows its total twice,
    // the second time after a read that found nothing. A short block ends the load, so 10 bytes
    // give one line. The limit is checked after a block is added, which is why 5200000 characters,
    // 52 whole blocks, are kept from the largest file.
    struct Case {
        const char* name;
        long fileSize;
        long loaded;
        bool message;
        std::vector<std::string> lines; // empty: not checked
    } cases[] = {
        { "exactly one block", 100000, 100000, false, LoadingLines({ 100000, 100000 }) },
        { "one block and a bit", 100001, 100001, false, LoadingLines({ 100000, 100001 }) },
        { "small", 10, 10, false, LoadingLines({ 10 }) },
        { "the large text size", 1024000, 1024000, false, {} },
        { "at the limit", 5120000, 5120000, false, {} },
        { "one byte over", 5120001, 5120001, true, limitLines },
        { "60 blocks", 6000000, 5200000, true, limitLines },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string file = LinesOfText(c.fileSize, 'q');
        // The step is a little shorter than a block, so every full block gets a mark, each at
        // another place. The values differ as well: offset 0 gets NUL, 99991 gets 151 and 199982
        // gets 46. A block lost, repeated or swapped then shows in the comparison.
        for (std::size_t i = 0; i < file.size(); i += 99991)
            file[i] = static_cast<char>(i % 256); // blocks differ, NUL included
        WriteFileBytes(dir.file("f.qlt"), file);
        LoneDocument lone;
        StatusRecorder status;
        ASSERT_TRUE(lone.doc.OnOpenDocument(dir.file("f.qlt")));
        EXPECT_TRUE(SameBytes(lone.Text(), file.substr(0, static_cast<std::size_t>(c.loaded))));
        EXPECT_EQ(lone.prompts.told,
            c.message ? std::vector<std::string> { TooLarge } : std::vector<std::string> {});
        if (!c.lines.empty()) {
            std::vector<std::string> expected = c.lines;
            // Above the large text size one more line follows the loading lines, when the text is
            // put into the document.
            if (c.loaded > 1024000)
                expected.push_back("Setting Document Text, wait...");
            EXPECT_EQ(status.texts, expected);
        }
        // Checked for every case, also for those whose lines are not listed: at 1024000 the line
        // is absent, above it it comes last.
        const bool setting
            = !status.texts.empty() && status.texts.back() == "Setting Document Text, wait...";
        EXPECT_EQ(setting, c.loaded > 1024000);
        EXPECT_FALSE(lone.doc.IsModified());
        EXPECT_EQ(lone.doc.IsLoadStopped(), c.message);
        // Asked about the path alone, this must agree with what the load just did, on both sides
        // of the limit.
        EXPECT_EQ(lone.doc.LoadWouldStop(dir.file("f.qlt")), c.message);
    }
}

TEST(DocumentAlone, EmptyFileGivesEmptyDocument)
{
    TempDir dir;
    WriteFileBytes(dir.file("empty.qlt"), "");
    LoneDocument lone;
    // Text left from before, to show that opening an empty file clears it and the modified flag
    // instead of being passed over as nothing to load.
    lone.Edit("previous text");
    StatusRecorder status;
    ASSERT_TRUE(lone.doc.OnOpenDocument(dir.file("empty.qlt")));
    EXPECT_EQ(lone.Text(), "");
    // With no bytes read there is not even a loading line.
    EXPECT_TRUE(status.texts.empty());
    EXPECT_FALSE(lone.doc.IsModified());
}

TEST(DocumentAlone, AFileThatCannotBeOpenedOrReadLeavesTheDocumentAsItWas)
{
    // The folder and the process's memory open for reading and then fail to read, for root too.
    struct Case {
        const char* name;
        std::string path; // empty: the test's folder
        std::string message;
    } cases[] = {
        { "missing", "missing.qlt", "Failed to open document.\n%s\nNo such file or directory" },
        { "a FIFO", "fifo", "Failed to open document.\n%s\nNot a regular file" },
        { "a folder", "", "Read Failed (Is a directory) !" },
        { "memory at address 0 of this process", "/proc/self/mem",
            "Read Failed (Input/output error) !" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Opening a FIFO to read normally waits for a writer, and none comes here. A load that did
        // not turn it away would hang the test instead of failing it.
        ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
        WriteFileBytes(dir.file("doc.qlt"), "previous\r\n");
        LoneDocument lone;
        ASSERT_TRUE(lone.doc.OnOpenDocument(dir.file("doc.qlt")));
        lone.doc.SetPathName(dir.file("doc.qlt"), false);
        lone.Edit("edited previous\r\n");
        ASSERT_TRUE(lone.doc.IsModified());
        // The spy and the recorder start after the setup, so what they hold comes from the failed
        // open alone.
        QSignalSpy titles(&lone.doc, &Document::titleChanged);
        StatusRecorder status;
        // An empty path stands for the folder itself, one that starts with "/" is taken as it is,
        // and any other is a name in the folder.
        const std::string path = c.path.empty() ? dir.path()
            : c.path[0] == '/'                  ? c.path
                                                : dir.file(c.path);

        EXPECT_FALSE(lone.doc.OnOpenDocument(path));

        // The path is passed for every message; those without "%s" leave it unused, which
        // printf-style formatting allows.
        EXPECT_EQ(lone.prompts.told,
            std::vector<std::string> { Format(c.message.c_str(), path.c_str()) });
        EXPECT_EQ(lone.Text(), "edited previous\r\n");
        EXPECT_EQ(lone.doc.GetPathName(), dir.file("doc.qlt"));
        EXPECT_EQ(lone.doc.GetTitle(), "doc.qlt");
        EXPECT_EQ(titles.count(), 0);
        EXPECT_TRUE(lone.doc.IsModified());
        // The failed load must not leave the mark of a cut text either, or the next save of this
        // whole text would be refused.
        EXPECT_FALSE(lone.doc.IsLoadStopped());
        EXPECT_TRUE(status.texts.empty());
        EXPECT_EQ(lone.prompts.busyDepth, 0);
    }
}

TEST(DocumentAlone, ATextCutAtTheLoadLimitIsKeptButNeverSavedOverItsFile)
{
    TempDir dir;
    const std::string original = LinesOfText(6000000, 'o'); // 60 blocks, of which 52 load
    WriteFileBytes(dir.file("big.qlt"), original);
    std::filesystem::create_symlink(dir.file("big.qlt"), dir.file("link.qlt"));
    LoneDocument lone;
    // As a File Open does.
    ASSERT_TRUE(lone.doc.OnOpenDocument(dir.file("big.qlt")));
    // The path is set by a separate call after the open, here without an entry in the recent
    // files. It is the path the refusal below names.
    lone.doc.SetPathName(dir.file("big.qlt"), false);
    ASSERT_EQ(lone.prompts.told, std::vector<std::string> { TooLarge });
    EXPECT_TRUE(SameBytes(lone.Text(), original.substr(0, 5200000)));
    EXPECT_TRUE(lone.doc.IsLoadStopped());
    // The text is above the text limit: an edit can only take text away.
    lone.Edit(original.substr(100, 5200000 - 100));
    ASSERT_TRUE(lone.doc.IsModified());
    const std::string notSaved = "Not Saved: only the first part of\n" + dir.file("big.qlt")
        + "\nwas loaded. Save it under another name.";

    // Save asks for a name, proposes none, and refuses the file itself under any name.
    for (const std::string& chosen : { dir.file("big.qlt"), dir.file("link.qlt") }) {
        SCOPED_TRACE(chosen);
        lone.prompts.told.clear();
        lone.prompts.proposals.clear();
        // The script's answer to Save As. The second name is a link to the same file, so the
        // refusal cannot rest on comparing paths.
        lone.prompts.saveAsNames = { chosen };
        EXPECT_TRUE(lone.doc.OnCommand(Cmd::FileSave));
        ASSERT_EQ(lone.prompts.proposals.size(), 1u);
        // Normally Save As proposes the document's path. Here that would offer the one file the
        // text must not replace, so nothing is proposed.
        EXPECT_EQ(lone.prompts.proposals[0].kind, Kind::None);
        EXPECT_EQ(lone.prompts.proposals[0].name, "");
        EXPECT_EQ(lone.prompts.told, std::vector<std::string> { notSaved });
        EXPECT_TRUE(SameBytes(ReadFileBytes(dir.file("big.qlt")), original));
        EXPECT_TRUE(lone.doc.IsModified());
        // The mark outlasts the refusal, so the second round and the direct saves further down
        // meet the same guard.
        EXPECT_TRUE(lone.doc.IsLoadStopped());
        EXPECT_EQ(lone.doc.GetPathName(), dir.file("big.qlt"));
    }
    // Nor does any other caller's save reach it, in one step or in two.
    lone.prompts.told.clear();
    EXPECT_FALSE(lone.doc.OnSaveDocument(dir.file("big.qlt")));
    // The two-step save is refused at its first step, so there is nothing to finish. Both calls
    // show the message, which names the file loaded even when the link was given.
    EXPECT_FALSE(lone.doc.StartSave(dir.file("link.qlt")));
    EXPECT_EQ(lone.prompts.told, (std::vector<std::string> { notSaved, notSaved }));
    EXPECT_TRUE(SameBytes(ReadFileBytes(dir.file("big.qlt")), original));

    // Saved whole under a new name, the text belongs to that file.
    lone.prompts.saveAsNames = { dir.file("part.qlt") };
    EXPECT_TRUE(lone.doc.OnCommand(Cmd::FileSave));
    // 5199900 bytes, with no line end expected on top: the cut text has to end in one already.
    // Other sizes here could move the cut into the middle of a line.
    EXPECT_TRUE(
        SameBytes(ReadFileBytes(dir.file("part.qlt")), original.substr(100, 5200000 - 100)));
    EXPECT_EQ(lone.doc.GetPathName(), dir.file("part.qlt"));
    // The document now matches a file of its own in full, so the mark is gone and later saves to
    // part.qlt are ordinary ones.
    EXPECT_FALSE(lone.doc.IsLoadStopped());
    EXPECT_FALSE(lone.doc.IsModified());
    EXPECT_TRUE(SameBytes(ReadFileBytes(dir.file("big.qlt")), original));
}

TEST(DocumentAlone, AWholeLoadOrANewDocumentBelongsToItsFileAgain)
{
    TempDir dir;
    WriteFileBytes(dir.file("big.qlt"), LinesOfText(5120001, 'b'));
    WriteFileBytes(dir.file("small.qlt"), "small\r\n");
    LoneDocument lone;
    // One byte above the limit is enough to set the mark, and each way of clearing it is then
    // tried from that state.
    ASSERT_TRUE(lone.doc.OnOpenDocument(dir.file("big.qlt")));
    ASSERT_TRUE(lone.doc.IsLoadStopped()) << "a load that showed the limit's message";
    ASSERT_TRUE(lone.doc.OnOpenDocument(dir.file("small.qlt")));
    EXPECT_FALSE(lone.doc.IsLoadStopped());
    ASSERT_TRUE(lone.doc.OnOpenDocument(dir.file("big.qlt")));
    ASSERT_TRUE(lone.doc.OnNewDocument());
    EXPECT_FALSE(lone.doc.IsLoadStopped());
    EXPECT_EQ(lone.Text(), "");
    // The same path that a cut text may not be saved to takes the new document's text: the refusal
    // hangs on the text held, not on the file's size.
    EXPECT_TRUE(lone.doc.OnSaveDocument(dir.file("big.qlt")));
    EXPECT_EQ(ReadFileBytes(dir.file("big.qlt")), "\r\n");
}

TEST(DocumentAlone, SaveAsProposesThePathOrATitleMadeIntoAFileName)
{
    TempDir dir;
    WriteFileBytes(dir.file("ro.qlt"), "read only\r\n");
    std::filesystem::permissions(dir.file("ro.qlt"), std::filesystem::perms(0444));
    // Root may write to a file whatever its mode bits say. Save would then write to ro.qlt without
    // asking, so that case is left out below.
    const bool rootWritesAnyway = ::access(dir.file("ro.qlt").c_str(), W_OK) == 0;
    struct Case {
        const char* why;
        // A path wins over a title. The title is used only without a path, with "/" made into "_"
        // and other bytes such as BA kept, and with neither there is no proposal.
        std::string path; // set with SetPathName, when not empty
        std::string title; // set after the path
        Cmd command;
        Kind kind;
        std::string proposed;
    } cases[] = {
        { "a path is proposed as its bytes", dir.file("caf\xC3\xA9.qlt"), "", Cmd::FileSaveAs,
            Kind::Path, dir.file("caf\xC3\xA9.qlt") },
        { "a remote name's slash cannot be in a file name", "", "'A/B(\xBA)'", Cmd::FileSaveAs,
            Kind::Title, "'A_B(\xBA)'" },
        { "a new window's title", "", "Untitled", Cmd::FileSave, Kind::Title, "Untitled" },
        { "no name at all", "", "", Cmd::FileSaveAs, Kind::None, "" },
        { "Save of a read-only file asks for a new name", dir.file("ro.qlt"), "", Cmd::FileSave,
            Kind::Path, dir.file("ro.qlt") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        if (rootWritesAnyway && c.path == dir.file("ro.qlt"))
            continue;
        LoneDocument lone;
        lone.Edit("text");
        if (!c.path.empty())
            lone.doc.SetPathName(c.path, false);
        // An empty title is set only when there is no path: a new document is called "Untitled",
        // which has to go for the case without a name. With a path the title is left to
        // SetPathName.
        if (!c.title.empty() || c.path.empty())
            lone.doc.SetTitle(c.title);
        // No name is queued in the script, which counts as cancelling. The command still reports
        // itself as handled.
        EXPECT_TRUE(lone.doc.OnCommand(c.command));
        ASSERT_EQ(lone.prompts.proposals.size(), 1u) << "cancelled: nothing more is asked";
        EXPECT_EQ(lone.prompts.proposals[0].kind, c.kind);
        EXPECT_EQ(lone.prompts.proposals[0].name, c.proposed);
        EXPECT_TRUE(lone.doc.IsModified()) << "cancelled";
        EXPECT_EQ(lone.doc.GetPathName(), c.path);
    }
}

TEST(DocumentAlone, SaveAsTakesTheNameChosenAndNotesItForTheRecentFiles)
{
    TempDir dir;
    const std::string target = dir.file("\xC3\xBC\xE2\x82\xAC 100%.qlt");
    LoneDocument lone;
    lone.Edit("bytes");
    // One name for one Save As. The Save further down must not ask again, as there would be no
    // name left to give.
    lone.prompts.saveAsNames = { target };
    EXPECT_TRUE(lone.doc.OnCommand(Cmd::FileSaveAs));
    EXPECT_EQ(ReadFileBytes(target), "bytes\r\n");
    EXPECT_EQ(lone.doc.GetPathName(), target);
    EXPECT_EQ(lone.doc.GetTitle(), "\xC3\xBC\xE2\x82\xAC 100%.qlt");
    EXPECT_FALSE(lone.doc.IsModified());
    EXPECT_EQ(lone.prompts.recentFiles, std::vector<std::string> { target });

    // Save then keeps to that file without asking.
    lone.Edit("more bytes\n");
    EXPECT_TRUE(lone.doc.OnCommand(Cmd::FileSave));
    EXPECT_EQ(ReadFileBytes(target), "more bytes\n");
    EXPECT_EQ(lone.prompts.proposals.size(), 1u);

    // A path set without the recent-file list stays off it.
    lone.doc.SetPathName(dir.file("quiet.qlt"), false);
    lone.doc.SetPathName(dir.file("noted.qlt"));
    // The target stands there twice, once from Save As and once from the Save after it.
    // "quiet.qlt" was set with false and is missing; the plain call notes its path by default.
    EXPECT_EQ(lone.prompts.recentFiles,
        (std::vector<std::string> { target, target, dir.file("noted.qlt") }));
}

TEST(DocumentAlone, AFailedWriteKeepsTheOldFileAndTheDocumentModified)
{
    struct Case {
        const char* name;
        std::string target; // relative to the folder
        // The old file, 13 bytes, fits under the limit of 64. The edited text is 100 + 13 + 20 =
        // 133 bytes before any line end is added, so its write breaks off partway.
        rlim_t sizeLimit; // 0: none
        std::string reason;
    } cases[] = {
        { "file grows past the size limit", "doc.qlt", 64, "File too large" },
        { "parent is a plain file", "plain/doc.qlt", 0, "Not a directory" },
        { "target is a folder with files", "folder", 0, "Is a directory" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string oldContent = "old content\r\n";
        WriteFileBytes(dir.file("doc.qlt"), oldContent);
        WriteFileBytes(dir.file("plain"), "a plain file");
        std::filesystem::create_directory(dir.file("folder"));
        WriteFileBytes(dir.file("folder/inside"), "x");
        // Taken before the document does anything, so an extra file left by a failed save shows up
        // as a difference.
        const std::vector<std::string> before = FilesIn(dir.path());

        LoneDocument lone;
        ASSERT_TRUE(lone.doc.OnOpenDocument(dir.file("doc.qlt")));
        const std::string edited = std::string(100, 'n') + oldContent + "end without line end";
        lone.Edit(edited);
        ASSERT_TRUE(lone.doc.IsModified());

        StatusRecorder status;
        bool saved = true;
        {
            // The limit holds only for the save. It applies to the whole process, so it has to end
            // with this block, before the test or its framework writes to files again.
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace(c.sizeLimit);
            saved = lone.doc.OnSaveDocument(dir.file(c.target));
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(
            lone.prompts.told, std::vector<std::string> { "Write Failed (" + c.reason + ") !" });
        // Even the write that broke off partway left the old bytes whole, so the new text cannot
        // have been written over them in place.
        EXPECT_EQ(ReadFileBytes(dir.file("doc.qlt")), oldContent);
        EXPECT_EQ(ReadFileBytes(dir.file("folder/inside")), "x");
        EXPECT_EQ(FilesIn(dir.path()), before) << "no temporary file is left behind";
        EXPECT_TRUE(lone.doc.IsModified());
        EXPECT_EQ(lone.Text(), edited) << "no line end added to the text";
        // Only "Saved" is ruled out; other status lines may come before a failure.
        EXPECT_TRUE(
            std::find(status.texts.begin(), status.texts.end(), "Saved") == status.texts.end());
        EXPECT_EQ(lone.prompts.busyDepth, 0);
    }
}

TEST(DocumentAlone, SaveKeepsTheFilesPermissionsAndWritesThroughALinkOutsideTheCacheFolder)
{
    struct Case {
        const char* why;
        bool inCacheFolder;
        std::string told;
    } cases[] = {
        { "a link of the user's own is written through", false, "" },
        { "nothing of the cache folder is written through a link", true,
            "Write Failed (Too many levels of symbolic links) !" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        TempDir elsewhere;
        WriteFileBytes(elsewhere.file("real.qlt"), "old\r\n");
        std::filesystem::permissions(elsewhere.file("real.qlt"), std::filesystem::perms(0640));
        std::filesystem::create_symlink(elsewhere.file("real.qlt"), dir.file("link.qlt"));
        LoneDocument lone;
        if (c.inCacheFolder)
            lone.prompts.cacheFolder = dir.path();
        lone.Edit("new\r\n");
        EXPECT_EQ(lone.doc.OnSaveDocument(dir.file("link.qlt")), c.told.empty());
        EXPECT_EQ(lone.prompts.told,
            c.told.empty() ? std::vector<std::string> {} : std::vector<std::string> { c.told });
        // The link is still a link after the save, so the new text went into its target and did
        // not take the link's place.
        EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.qlt")));
        EXPECT_EQ(
            ReadFileBytes(elsewhere.file("real.qlt")), c.told.empty() ? "new\r\n" : "old\r\n");
        // The mode 0640 must survive both outcomes, also where the target's content was replaced.
        EXPECT_EQ(std::filesystem::status(elsewhere.file("real.qlt")).permissions(),
            std::filesystem::perms(0640));
    }
}

TEST(DocumentAlone, ModifiedFlagFollowsTheTextAndTheSaves)
{
    TempDir dir;
    WriteFileBytes(dir.file("doc.qlt"), "text\r\n");
    LoneDocument lone;
    ASSERT_TRUE(lone.doc.OnOpenDocument(dir.file("doc.qlt")));
    // Created after the load, so only the changes made below are counted.
    QSignalSpy changes(&lone.doc, &Document::modifiedChanged);
    EXPECT_FALSE(Modified(lone.doc));
    lone.Edit("text\r\n");
    EXPECT_FALSE(Modified(lone.doc)) << "a replacement that changed nothing";
    lone.Edit("text changed\r\n");
    EXPECT_TRUE(Modified(lone.doc));
    ASSERT_TRUE(lone.doc.OnSaveDocument(dir.file("doc.qlt")));
    EXPECT_FALSE(Modified(lone.doc));
    lone.doc.SetModifiedFlag(true);
    EXPECT_TRUE(Modified(lone.doc)) << "set by a caller whose text differs from the file's";
    // The same text again, this time with the flag set by the caller: being equal to the text last
    // saved must not clear it.
    lone.Edit("text changed\r\n");
    EXPECT_TRUE(Modified(lone.doc));
    lone.doc.SetModifiedFlag(false);
    EXPECT_FALSE(Modified(lone.doc));
    // The changed text, the save and the two calls of SetModifiedFlag make four. The two
    // replacements by an equal text send nothing.
    EXPECT_EQ(changes.count(), 4);
}

TEST(DocumentAlone, ClosePromptSavesDiscardsOrCancels)
{
    struct Case {
        const char* name;
        SaveChanges answer;
        // Whether the close may go on, which is not the same as saved: Discard returns true and
        // leaves the file and the modified flag alone.
        bool result;
        bool saved;
    } cases[] = {
        { "Yes", SaveChanges::Save, true, true },
        { "No", SaveChanges::Discard, true, false },
        { "Cancel", SaveChanges::Cancel, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFileBytes(dir.file("doc.qlt"), "before\r\n");
        LoneDocument lone;
        ASSERT_TRUE(lone.doc.OnOpenDocument(dir.file("doc.qlt")));
        // With a path set, the answer Save writes to that file at once; without one it would lead
        // to Save As.
        lone.doc.SetPathName(dir.file("doc.qlt"), false);
        lone.Edit("more before\r\n");
        lone.prompts.answers.push_back(c.answer);
        EXPECT_EQ(lone.doc.SaveModified(), c.result);
        EXPECT_EQ(lone.prompts.questions, std::vector<std::string> { "Save changes to doc.qlt?" });
        EXPECT_EQ(ReadFileBytes(dir.file("doc.qlt")), c.saved ? "more before\r\n" : "before\r\n");
        EXPECT_EQ(lone.doc.IsModified(), !c.saved);
    }
}

TEST(DocumentAlone, ClosePromptOfAnUnnamedDocumentAsksForANameAndStaysOpenWhenCancelled)
{
    LoneDocument lone;
    lone.Edit("work");
    // Nothing is queued in the script: it then answers the question with Save and the Save As with
    // a cancel. A save that did not take place has to keep the document open, or the work would be
    // lost.
    EXPECT_FALSE(lone.doc.SaveModified()) << "Save As cancelled";
    EXPECT_EQ(lone.prompts.questions, std::vector<std::string> { "Save changes to Untitled?" });
    EXPECT_EQ(lone.prompts.proposals.size(), 1u);
    EXPECT_TRUE(lone.doc.IsModified());
    EXPECT_EQ(lone.Text(), "work");
}

TEST(DocumentAlone, AnUnmodifiedDocumentClosesWithoutAQuestion)
{
    LoneDocument lone;
    // A new document without edits counts as unmodified, so the close may go on at once.
    EXPECT_TRUE(lone.doc.SaveModified());
    EXPECT_TRUE(lone.prompts.questions.empty());
}

TEST(DocumentAlone, ASaveInTwoHalvesMarksTheDocumentSavedAtTheSecond)
{
    TempDir dir;
    WriteFileBytes(dir.file("doc.qlt"), "old\r\n");
    LoneDocument lone;
    lone.Edit("new");
    // The first half can succeed and still leave the document modified, so a caller that stops
    // here has not lost the sign that work is unsaved.
    ASSERT_TRUE(lone.doc.StartSave(dir.file("doc.qlt")));
    EXPECT_TRUE(lone.doc.IsModified());
    ASSERT_TRUE(lone.doc.FinishSave());
    // Called once FinishSave has succeeded, as the last step of the sequence.
    lone.doc.ReleaseReplacedFile();
    EXPECT_EQ(ReadFileBytes(dir.file("doc.qlt")), "new\r\n");
    EXPECT_EQ(lone.Text(), "new\r\n");
    EXPECT_FALSE(lone.doc.IsModified());
    // A finish uses up the save that was started, so a second one without another StartSave fails
    // and leaves the document as it is.
    EXPECT_FALSE(lone.doc.FinishSave()) << "no save under way";
    // The busy steps begun across the calls are all ended, also after the finish that was turned
    // down.
    EXPECT_EQ(lone.prompts.busyDepth, 0);
}
