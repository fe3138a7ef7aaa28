#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "resources/CommandIds.h"
#include "tests/support/AllBytes.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/TempDir.h"
#include "text/Format.h"

namespace {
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
    std::sort(names.begin(), names.end());
    return names;
}

bool Modified(CVellDoc& doc)
{
    CommandState state;
    EXPECT_TRUE(doc.OnUpdateCommand(Cmd::FileSave, state));
    EXPECT_EQ(state.enabled, doc.IsModified()) << "Save is enabled exactly when modified";
    return doc.IsModified();
}

// Large texts compared without a character-by-character report of every difference.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const auto differ
        = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    return ::testing::AssertionFailure()
        << actual.size() << " bytes where " << expected.size() << " were expected, first apart at "
        << (differ.first - actual.begin());
}

// Answers yes when the Save As dialog asks whether to replace the file chosen.
void ReplaceWhenAsked(QFileDialog* dialog)
{
    WhenModal<QMessageBox>(
        [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, dialog);
}

// Lowers the file size limit for the length of a test, so writes beyond it fail with EFBIG
// (root too); SIGXFSZ is ignored so the failure comes back as an error.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved {};
    void (*m_handler)(int) = nullptr;
};
} // namespace

TEST(VellDoc, LoadsAndSavesEveryByteAndEveryMixOfLineEnds)
{
    struct Case {
        const char* name;
        std::string file;
        std::string saved; // what the save writes, and the editor then shows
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
        EditorWindow window;
        ASSERT_TRUE(window.doc.OnOpenDocument(dir.file("in.qlt")));
        EXPECT_EQ(window.Text(), c.file);
        EXPECT_FALSE(Modified(window.doc));
        EXPECT_FALSE(window.control().CanUndo()) << "a load cannot be undone";

        ASSERT_TRUE(window.doc.OnSaveDocument(dir.file("out.qlt")));
        EXPECT_EQ(ReadFileBytes(dir.file("out.qlt")), c.saved);
        EXPECT_EQ(window.Text(), c.saved) << "the editor shows what the file holds";
        EXPECT_FALSE(Modified(window.doc));
        EXPECT_EQ(ReadFileBytes(dir.file("in.qlt")), c.file);
    }
}

TEST(VellDoc, EnterTypesTheLineEndTheTextAlreadyUses)
{
    struct Case {
        const char* why;
        std::string file; // empty: a new window
        std::string typed;
    } cases[] = {
        { "a Unix file", "one\ntwo\n", "one\ntwo\n\n" },
        { "a file from a host", "one\r\ntwo\r\n", "one\r\ntwo\r\n\r\n" },
        { "a file with no line end", "one", "one\r\n" },
        { "a new window", "", "\r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        EditorWindow window;
        if (!c.file.empty()) {
            WriteFileBytes(dir.file("in.txt"), c.file);
            ASSERT_TRUE(window.doc.OnOpenDocument(dir.file("in.txt")));
        }
        window.control().SetSel(-1, -1);
        QTest::keyClick(&window.control(), Qt::Key_Return);
        EXPECT_EQ(window.Text(), c.typed);
    }
}

TEST(VellDoc, EmptyDocumentSavesAsCrLf)
{
    TempDir dir;
    CMainFrame frame;
    EditorWindow window { frame };
    StatusRecorder status;
    ASSERT_TRUE(window.doc.OnSaveDocument(dir.file("empty.qlt")));
    EXPECT_EQ(ReadFileBytes(dir.file("empty.qlt")), "\r\n");
    EXPECT_EQ(window.Text(), "\r\n");
    EXPECT_EQ(status.texts, std::vector<std::string> { "Saved" });
    EXPECT_EQ(frame.StatusText(), "Saved");
}

TEST(VellDoc, SavingATextEndingInCrLfLeavesTheEditorAlone)
{
    TempDir dir;
    EditorWindow window;
    window.control().SetWindowText("one\r\ntwo\r\n");
    window.control().SetSel(2, 6);
    ASSERT_TRUE(window.doc.OnSaveDocument(dir.file("out.qlt")));
    long start = 0;
    long end = 0;
    window.control().GetSel(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 6);
    EXPECT_EQ(ReadFileBytes(dir.file("out.qlt")), "one\r\ntwo\r\n");
}

TEST(VellDoc, SaveWritesProgressOnlyAboveTheLargeTextSize)
{
    std::vector<std::string> accessing;
    for (long end = 100000; end <= 1000000; end += 100000)
        accessing.push_back(Format("Accessing Document Text (%ld chars), wait...", end));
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
        EditorWindow window;
        std::string text = LinesOfText(c.length, 'z');
        text.replace(text.size() - 2, 2, c.endsInCrLf ? "\r\n" : "zz");
        window.control().SetWindowText(text);
        StatusRecorder status;
        ASSERT_TRUE(window.doc.OnSaveDocument(dir.file("big.qlt")));
        EXPECT_EQ(status.texts, c.lines);
        EXPECT_EQ(ReadFileBytes(dir.file("big.qlt")).size(), text.size() + (c.endsInCrLf ? 0 : 2));
    }
}

TEST(VellDoc, LoadReadsBlocksAndStopsAboveTheLoadLimit)
{
    const std::string tooLarge = "File Too Large. Load Stopped at 5M for safety.\n"
                                 "Do you trust Windows that much? I dont!";
    std::vector<std::string> limitLines;
    for (long count = 100000; count <= 5100000; count += 100000)
        limitLines.push_back(Format("Loading (%ld chars)...", count));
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
        for (std::size_t i = 0; i < file.size(); i += 99991)
            file[i] = static_cast<char>(i % 256); // blocks differ, NUL included
        WriteFileBytes(dir.file("f.qlt"), file);
        EditorWindow window;
        StatusRecorder status;
        MessageRecorder messages;
        ASSERT_TRUE(window.doc.OnOpenDocument(dir.file("f.qlt")));
        EXPECT_EQ(window.Text(), file.substr(0, static_cast<std::size_t>(c.loaded)));
        EXPECT_EQ(messages.Texts(),
            c.message ? std::vector<std::string> { tooLarge } : std::vector<std::string> {});
        if (!c.lines.empty()) {
            std::vector<std::string> expected = c.lines;
            if (c.loaded > 1024000)
                expected.push_back("Setting Document Text, wait...");
            EXPECT_EQ(status.texts, expected);
        }
        const bool setting
            = !status.texts.empty() && status.texts.back() == "Setting Document Text, wait...";
        EXPECT_EQ(setting, c.loaded > 1024000);
        EXPECT_FALSE(window.doc.IsModified());
        EXPECT_EQ(window.doc.IsLoadStopped(), c.message);
    }
}

TEST(VellDoc, EmptyFileGivesEmptyDocument)
{
    TempDir dir;
    WriteFileBytes(dir.file("empty.qlt"), "");
    EditorWindow window;
    window.control().SetWindowText("previous text");
    StatusRecorder status;
    ASSERT_TRUE(window.doc.OnOpenDocument(dir.file("empty.qlt")));
    EXPECT_EQ(window.Text(), "");
    EXPECT_TRUE(status.texts.empty());
    EXPECT_FALSE(window.doc.IsModified());
}

TEST(VellDoc, AFileThatCannotBeOpenedLeavesTheDocumentAsItWas)
{
    TempDir dir;
    EditorWindow window;
    window.control().SetWindowText("kept");
    MessageRecorder messages;
    EXPECT_FALSE(window.doc.OnOpenDocument(dir.file("missing.qlt")));
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(messages.requests[0].text,
        "Failed to open document.\n" + dir.file("missing.qlt") + "\nNo such file or directory");
    EXPECT_EQ(window.Text(), "kept");
}

TEST(VellDoc, AReadFailureIsAFailedOpenThatLeavesTheDocumentAsItWas)
{
    // Both open for reading and then fail to read, for root too.
    struct Case {
        const char* name;
        std::string path; // empty: the test's folder
        std::string reason;
    } cases[] = {
        { "a folder", "", "Is a directory" },
        { "memory at address 0 of this process", "/proc/self/mem", "Input/output error" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFileBytes(dir.file("doc.qlt"), "previous\r\n");
        EditorWindow window;
        ASSERT_TRUE(window.doc.OnOpenDocument(dir.file("doc.qlt")));
        window.doc.SetPathName(dir.file("doc.qlt"), false);
        window.control().SetSel(0, 0);
        QTest::keyClicks(&window.control(), "edited ");
        ASSERT_TRUE(window.doc.IsModified());
        QSignalSpy titles(&window.doc, &CVellDoc::titleChanged);
        MessageRecorder messages;
        StatusRecorder status;

        EXPECT_FALSE(window.doc.OnOpenDocument(c.path.empty() ? dir.path() : c.path));

        EXPECT_EQ(
            messages.Texts(), std::vector<std::string> { "Read Failed (" + c.reason + ") !" });
        EXPECT_EQ(window.Text(), "edited previous\r\n");
        EXPECT_EQ(window.doc.GetPathName(), dir.file("doc.qlt"));
        EXPECT_EQ(window.doc.GetTitle(), "doc.qlt");
        EXPECT_EQ(titles.count(), 0);
        EXPECT_TRUE(window.doc.IsModified());
        EXPECT_TRUE(window.control().CanUndo()) << "the edits can still be undone";
        EXPECT_FALSE(window.doc.IsLoadStopped());
        EXPECT_TRUE(status.texts.empty());
    }
}

TEST(VellDoc, ATextCutAtTheLoadLimitIsShownButNeverSavedOverItsFile)
{
    TempDir dir;
    const std::string original = LinesOfText(6000000, 'o'); // 60 blocks, of which 52 load
    WriteFileBytes(dir.file("big.qlt"), original);
    std::filesystem::create_symlink(dir.file("big.qlt"), dir.file("link.qlt"));
    EditorWindow window;
    MessageRecorder messages;
    // As a File Open does.
    ASSERT_TRUE(window.doc.OnOpenDocument(dir.file("big.qlt")));
    window.doc.SetPathName(dir.file("big.qlt"), false);
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_TRUE(SameBytes(window.Text(), original.substr(0, 5200000)));
    EXPECT_TRUE(window.doc.IsLoadStopped());
    // The text is above the text limit: an edit can only take text away.
    window.control().SetSel(0, 100);
    QTest::keyClick(&window.control(), Qt::Key_Delete);
    ASSERT_TRUE(window.doc.IsModified());
    const std::string notSaved = "Not Saved: only the first part of\n" + dir.file("big.qlt")
        + "\nwas loaded. Save it under another name.";

    // Save asks for a name, proposes none, and refuses the file itself under any name, even
    // when the user agrees to replace it.
    for (const std::string& chosen : { dir.file("big.qlt"), dir.file("link.qlt") }) {
        SCOPED_TRACE(chosen);
        messages.requests.clear();
        QString proposed = QStringLiteral("unset");
        WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            proposed = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
            ReplaceWhenAsked(dialog);
            dialog->selectFile(QString::fromStdString(chosen));
            static_cast<QDialog*>(dialog)->accept();
        });
        EXPECT_TRUE(window.doc.OnCommand(Cmd::FileSave));
        EXPECT_EQ(proposed, QString());
        EXPECT_EQ(messages.Texts(), std::vector<std::string> { notSaved });
        EXPECT_TRUE(SameBytes(ReadFileBytes(dir.file("big.qlt")), original));
        EXPECT_TRUE(window.doc.IsModified());
        EXPECT_TRUE(window.doc.IsLoadStopped());
        EXPECT_EQ(window.doc.GetPathName(), dir.file("big.qlt"));
    }
    // Nor does any other caller's save reach it.
    messages.requests.clear();
    EXPECT_FALSE(window.doc.OnSaveDocument(dir.file("big.qlt")));
    EXPECT_EQ(messages.Texts(), std::vector<std::string> { notSaved });
    EXPECT_TRUE(SameBytes(ReadFileBytes(dir.file("big.qlt")), original));

    // Saved whole under a new name, the text belongs to that file.
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->selectFile(QString::fromStdString(dir.file("part.qlt")));
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_TRUE(window.doc.OnCommand(Cmd::FileSave));
    EXPECT_TRUE(
        SameBytes(ReadFileBytes(dir.file("part.qlt")), original.substr(100, 5200000 - 100)));
    EXPECT_EQ(window.doc.GetPathName(), dir.file("part.qlt"));
    EXPECT_FALSE(window.doc.IsLoadStopped());
    EXPECT_FALSE(window.doc.IsModified());
    EXPECT_TRUE(SameBytes(ReadFileBytes(dir.file("big.qlt")), original));
}

TEST(VellDoc, AWholeLoadOrANewDocumentBelongsToItsFileAgain)
{
    TempDir dir;
    WriteFileBytes(dir.file("big.qlt"), LinesOfText(5120001, 'b'));
    WriteFileBytes(dir.file("small.qlt"), "small\r\n");
    EditorWindow window;
    MessageRecorder messages;
    ASSERT_TRUE(window.doc.OnOpenDocument(dir.file("big.qlt")));
    ASSERT_TRUE(window.doc.IsLoadStopped()) << "a load that showed the limit's message";
    ASSERT_TRUE(window.doc.OnOpenDocument(dir.file("small.qlt")));
    EXPECT_FALSE(window.doc.IsLoadStopped());
    ASSERT_TRUE(window.doc.OnOpenDocument(dir.file("big.qlt")));
    ASSERT_TRUE(window.doc.OnNewDocument());
    EXPECT_FALSE(window.doc.IsLoadStopped());
    EXPECT_TRUE(window.doc.OnSaveDocument(dir.file("big.qlt")));
    EXPECT_EQ(ReadFileBytes(dir.file("big.qlt")), "\r\n");
}

TEST(VellDoc, SaveAsKeepsThePathsBytes)
{
    // A folder and a name beyond ASCII, and a "%": the path goes to the file system and into
    // the document byte for byte as the file system spells it.
    TempDir dir;
    const std::string folder = dir.file("caf\xC3\xA9 100%");
    std::filesystem::create_directory(folder);
    const std::string target = folder + "/\xC3\xBC\xE2\x82\xAC.qlt";
    EditorWindow window;
    QTest::keyClicks(&window.control(), "bytes");
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->selectFile(QString::fromUtf8(target.data(), static_cast<qsizetype>(target.size())));
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_TRUE(window.doc.OnCommand(Cmd::FileSaveAs));
    EXPECT_EQ(ReadFileBytes(target), "bytes\r\n");
    EXPECT_EQ(window.doc.GetPathName(), target);
    EXPECT_EQ(window.doc.GetTitle(), "\xC3\xBC\xE2\x82\xAC.qlt");

    // Offered again as it is, and kept when accepted.
    QStringList proposed;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        proposed = dialog->selectedFiles();
        ReplaceWhenAsked(dialog);
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_TRUE(window.doc.OnCommand(Cmd::FileSaveAs));
    EXPECT_EQ(proposed, QStringList { QString::fromUtf8(target.c_str()) });
    EXPECT_EQ(window.doc.GetPathName(), target);
}

TEST(VellDoc, AFailedWriteKeepsTheOldFileAndTheDocumentModified)
{
    struct Case {
        const char* name;
        std::string target; // relative to the folder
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
        const std::vector<std::string> before = FilesIn(dir.path());

        EditorWindow window;
        ASSERT_TRUE(window.doc.OnOpenDocument(dir.file("doc.qlt")));
        window.control().SetSel(0, 0);
        QTest::keyClicks(&window.control(), std::string(100, 'n').c_str());
        window.control().SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        QTest::keyClicks(&window.control(), "end without line end");
        ASSERT_TRUE(window.doc.IsModified());
        const std::string edited = window.Text();

        StatusRecorder status;
        MessageRecorder messages;
        bool saved = true;
        {
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace(c.sizeLimit);
            saved = window.doc.OnSaveDocument(dir.file(c.target));
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(
            messages.Texts(), std::vector<std::string> { "Write Failed (" + c.reason + ") !" });
        EXPECT_EQ(ReadFileBytes(dir.file("doc.qlt")), oldContent);
        EXPECT_EQ(ReadFileBytes(dir.file("folder/inside")), "x");
        EXPECT_EQ(FilesIn(dir.path()), before) << "no temporary file is left behind";
        EXPECT_TRUE(window.doc.IsModified());
        EXPECT_EQ(window.Text(), edited) << "no line end added to the editor";
        EXPECT_TRUE(
            std::find(status.texts.begin(), status.texts.end(), "Saved") == status.texts.end());
    }
}

TEST(VellDoc, SaveKeepsTheFilesPermissionsAndWritesThroughALink)
{
    TempDir dir;
    WriteFileBytes(dir.file("real.qlt"), "old\r\n");
    std::filesystem::permissions(dir.file("real.qlt"), std::filesystem::perms(0640));
    std::filesystem::create_symlink(dir.file("real.qlt"), dir.file("link.qlt"));
    EditorWindow window;
    window.control().SetWindowText("new\r\n");
    ASSERT_TRUE(window.doc.OnSaveDocument(dir.file("link.qlt")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.qlt")));
    EXPECT_EQ(ReadFileBytes(dir.file("real.qlt")), "new\r\n");
    EXPECT_EQ(
        std::filesystem::status(dir.file("real.qlt")).permissions(), std::filesystem::perms(0640));
}

TEST(VellDoc, ModifiedFlagFollowsTheEdits)
{
    TempDir dir;
    WriteFileBytes(dir.file("doc.qlt"), "text\r\n");
    EditorWindow window;
    ASSERT_TRUE(window.doc.OnOpenDocument(dir.file("doc.qlt")));
    QSignalSpy changes(&window.doc, &CVellDoc::modifiedChanged);
    EXPECT_FALSE(Modified(window.doc));
    QTest::keyClick(&window.control(), Qt::Key_A);
    EXPECT_TRUE(Modified(window.doc));
    window.control().undo();
    EXPECT_FALSE(Modified(window.doc)) << "undo back to the saved text";
    window.control().redo();
    EXPECT_TRUE(Modified(window.doc));
    ASSERT_TRUE(window.doc.OnSaveDocument(dir.file("doc.qlt")));
    EXPECT_FALSE(Modified(window.doc));
    EXPECT_EQ(changes.count(), 4);
}

TEST(VellDoc, AModifiedFlagSetBackAfterASaveElsewhereSurvivesUndo)
{
    // Print/Preview saves a modified document into a scratch file and sets the flag back.
    TempDir dir;
    EditorWindow window;
    QTest::keyClicks(&window.control(), "unsaved work");
    ASSERT_TRUE(window.doc.IsModified());
    ASSERT_TRUE(window.doc.OnSaveDocument(dir.file("PrintTemp")));
    window.doc.SetModifiedFlag(true);
    QTest::keyClick(&window.control(), Qt::Key_X);
    window.control().undo();
    EXPECT_TRUE(window.doc.IsModified()) << "the work is still unsaved";
}

TEST(VellDoc, ClosePromptSavesDiscardsOrCancels)
{
    struct Case {
        int answer;
        bool result;
        bool saved;
    } cases[] = {
        { IDYES, true, true },
        { IDNO, true, false },
        { IDCANCEL, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TempDir dir;
        WriteFileBytes(dir.file("doc.qlt"), "before\r\n");
        EditorWindow window;
        ASSERT_TRUE(window.doc.OnOpenDocument(dir.file("doc.qlt")));
        window.doc.SetPathName(dir.file("doc.qlt"), false);
        QTest::keyClicks(&window.control(), "more ");
        MessageRecorder messages;
        messages.answers.push_back(c.answer);
        EXPECT_EQ(window.doc.SaveModified(), c.result);
        ASSERT_EQ(messages.requests.size(), 1u);
        EXPECT_EQ(messages.requests[0].text, "Save changes to doc.qlt?");
        EXPECT_EQ(messages.requests[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(ReadFileBytes(dir.file("doc.qlt")), c.saved ? "more before\r\n" : "before\r\n");
        EXPECT_EQ(window.doc.IsModified(), !c.saved);
    }
}

TEST(VellDoc, AnUnmodifiedDocumentClosesWithoutAQuestion)
{
    EditorWindow window;
    MessageRecorder messages;
    EXPECT_TRUE(window.doc.SaveModified());
    EXPECT_TRUE(messages.requests.empty());
}

TEST(VellDoc, SaveAsAsksForANameAndAddsTheDocumentExtension)
{
    TempDir dir;
    EditorWindow window;
    window.doc.SetTitle("Untitled");
    QTest::keyClicks(&window.control(), "saved as");
    QString filters;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters().join(QStringLiteral(";;"));
        dialog->selectFile(QString::fromStdString(dir.file("named")));
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides its accept()
    });
    EXPECT_TRUE(window.doc.OnCommand(Cmd::FileSaveAs));
    EXPECT_EQ(filters, QStringLiteral("Quillet Docs(*.qlt);;All Files (*)"));
    EXPECT_EQ(ReadFileBytes(dir.file("named.qlt")), "saved as\r\n");
    EXPECT_EQ(window.doc.GetPathName(), dir.file("named.qlt"));
    EXPECT_EQ(window.doc.GetTitle(), "named.qlt");
    EXPECT_FALSE(window.doc.IsModified());
}

TEST(VellDoc, SaveWithoutAPathNameAsksAndCancelChangesNothing)
{
    EditorWindow window;
    QTest::keyClicks(&window.control(), "work");
    WhenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_TRUE(window.doc.OnCommand(Cmd::FileSave));
    EXPECT_TRUE(window.doc.IsModified());
    EXPECT_EQ(window.doc.GetPathName(), "");
    EXPECT_EQ(window.Text(), "work");
}

TEST(VellDoc, ReplacingTheTextMarksTheDocumentModifiedUnlessItIsTheSame)
{
    TempDir dir;
    WriteFileBytes(dir.file("doc.qlt"), "as received\r\n");
    EditorWindow window;
    ASSERT_TRUE(window.doc.OnOpenDocument(dir.file("doc.qlt")));
    window.control().SetWindowText("as received\r\n");
    EXPECT_FALSE(window.doc.IsModified()) << "a conversion that changed nothing";
    window.control().SetWindowText("as converted\r\n");
    EXPECT_TRUE(window.doc.IsModified());
}

TEST(VellDoc, TheTextIsNamedAfterItsDocument)
{
    EditorWindow window;
    window.doc.SetTitle("'USER.SRCE(MEMBER1)'");
    EXPECT_EQ(window.control().accessibleName(), QStringLiteral("'USER.SRCE(MEMBER1)'"));
    EXPECT_FALSE(window.control().accessibleDescription().isEmpty());
    EXPECT_EQ(window.view.accessibleName(), QStringLiteral("'USER.SRCE(MEMBER1)'"));
}
