/*
 * Runs the print preview command on a real editor window and checks what it writes, shows and
 * cleans up. The fixture points the global settings at a temporary cache folder and attaches the
 * command to the view. Run() then issues the command and, from inside the modal preview, copies
 * the dialog's state and both temporary files into a Preview before dismissing it. Tests that
 * expect no preview issue the command directly and watch for stray dialogs instead. The recorded
 * messages and the status pane tell how the command ended.
 */
#include <QTextDocument>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "editor/PrintPreviewDialog.h"
#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnexpectedModals.h"
#include "transfer/PrintPreviewCommand.h"
#include "ui/HtmlView.h"

namespace {
// A page is expected to be exactly this start, the escaped title, the end below and the escaped
// text, with no closing tags after it.
const std::string kHeaderStart = "<html><title>";
const std::string kHeaderEnd = "</title><body><pre>\n";

// What the preview showed while it was up.
struct Preview {
    // Stays false when no preview opened; the other fields then hold just their defaults, so tests
    // assert this one first.
    bool shown = false;
    std::string htmlPath;
    bool loaded = false;
    std::string pane;
    bool modified = false;
    // The two temporary files as they stood while the preview showed.
    std::string text;
    // The raw bytes of the page, escapes included, whereas shownText and shownTitle are what is
    // left once the markup has been parsed.
    std::string page;
    // What the page shows: its text and its title, as the browser read them.
    std::string shownText;
    std::string shownTitle;
};

class PrintPreviewCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // AppSettings is global, so the whole record is copied here and put back in TearDown, and
        // tests may change its fields freely.
        saved = AppSettings;
        AppSettings.FilePath = cache.path();
        PrintPreviewCommand::AttachTo(window.view);
        // A known text in the pane lets a test tell a command that left the pane alone from one
        // that emptied it.
        frame.ShowStatusText("before");
    }
    void TearDown() override { AppSettings = saved; }

    void SetText(const std::string& text)
    {
        window.control().SetWindowText(text);
        // Clears the mark whatever setting the text did to it, so a test that wants a modified
        // document must set the flag after this call.
        window.doc.SetModifiedFlag(false);
    }
    // Runs the command, noting the preview and dismissing it.
    Preview Run()
    {
        Preview preview;
        // The handler runs while OnCommand below is still inside the modal preview. Everything
        // must be read here: the temporary files are gone once the window closes, and accept() is
        // what lets the command return.
        WhenModal<PrintPreviewDialog>([&](PrintPreviewDialog* dialog) {
            preview.shown = true;
            preview.htmlPath = dialog->HtmlPath();
            preview.loaded = dialog->Browser().Document() != nullptr;
            if (QTextDocument* page = dialog->Browser().Document()) {
                preview.shownText = page->toPlainText().toStdString();
                preview.shownTitle
                    = page->metaInformation(QTextDocument::DocumentTitle).toStdString();
            }
            preview.pane = frame.StatusText();
            preview.modified = window.doc.IsModified();
            preview.text = ReadFileBytes(cache.file("PrintTemp"));
            preview.page = ReadFileBytes(cache.file("PrintTemp.html"));
            dialog->accept();
        });
        EXPECT_TRUE(window.view.OnCommand(Cmd::FilePrintPreview));
        return preview;
    }

    AppSettingsRecord saved;
    TempDir cache;
    MainWindow frame;
    // Declared after the frame it refers to, so it is destroyed before the frame.
    EditorWindow window { frame };
    MessageRecorder messages;
};
} // namespace

TEST_F(PrintPreviewCommandTest, ViewReportsItEnabledAndTheFrameAloneDisablesIt)
{
    // Each state starts as the opposite of the expected answer, so a handler that leaves it
    // untouched fails the test.
    CommandState state { false, false };
    ASSERT_TRUE(window.view.OnUpdateCommand(Cmd::FilePrintPreview, state));
    EXPECT_TRUE(state.enabled);
    CommandState frameState { true, false };
    ASSERT_TRUE(frame.RouteUpdate(Cmd::FilePrintPreview, frameState));
    EXPECT_FALSE(frameState.enabled) << "no document window in the frame";
}

TEST_F(PrintPreviewCommandTest, EmptyDocumentIsRefusedWithNothingWritten)
{
    // Run() would wait on a preview that must not come, so the command is issued directly and any
    // dialog that does open is recorded.
    UnexpectedModals modals;
    EXPECT_TRUE(window.view.OnCommand(Cmd::FilePrintPreview));
    EXPECT_EQ(messages.Texts(), std::vector<std::string> { "Document is Empty!" });
    EXPECT_TRUE(modals.shown.empty());
    EXPECT_FALSE(FileExists(cache.file("PrintTemp")));
    EXPECT_FALSE(FileExists(cache.file("PrintTemp.html")));
    EXPECT_EQ(frame.StatusText(), "before") << "the pane keeps its text";
}

TEST_F(PrintPreviewCommandTest, PreviewShowsTheSavedTextAndKeepsTheModifiedMarkBothWays)
{
    struct Case {
        const char* name;
        bool modified;
        std::string text;
        std::string saved; // what PrintTemp must hold
    } cases[] = {
        { "unmodified, final line end added", false, "//JOB1 JOB\r\nIF A<B & C>D",
            "//JOB1 JOB\r\nIF A<B & C>D\r\n" },
        { "modified, ends in CR LF", true, "&lt;kept\r\n\xBA\xFF\r\n", "&lt;kept\r\n\xBA\xFF\r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(c.text);
        window.doc.SetPathName("/home/ann/job.txt", false);
        window.doc.SetTitle("job.txt");
        // Set last, because SetText has cleared the flag.
        window.doc.SetModifiedFlag(c.modified);
        messages.requests.clear();

        const Preview preview = Run();
        ASSERT_TRUE(preview.shown);
        EXPECT_EQ(preview.htmlPath, cache.file("PrintTemp.html"));
        EXPECT_TRUE(preview.loaded);
        // The conversion is the last step told before the window opens, so its message is still in
        // the pane.
        EXPECT_EQ(preview.pane, "Converting Temporary File to HTML...");
        EXPECT_EQ(preview.modified, c.modified) << "already restored while the preview shows";
        EXPECT_TRUE(messages.requests.empty());

        EXPECT_EQ(window.doc.IsModified(), c.modified);
        EXPECT_EQ(window.doc.GetPathName(), "/home/ann/job.txt");
        EXPECT_EQ(window.doc.GetTitle(), "job.txt");
        EXPECT_EQ(preview.text, c.saved);
        std::string body;
        // Escapes the saved text in one pass, character by character, so the "&" of an escape is
        // not escaped again: "A<B" becomes "A&lt;B", while a typed "&lt;" becomes "&amp;lt;".
        // Other bytes, such as \xBA and \xFF, go through unchanged.
        for (const char ch : c.saved)
            body += ch == '<' ? "&lt;"
                : ch == '>'   ? "&gt;"
                : ch == '&'   ? "&amp;"
                              : std::string(1, ch);
        EXPECT_EQ(preview.page, kHeaderStart + "job.txt" + kHeaderEnd + body);
        EXPECT_EQ(frame.StatusText(), "");
        // Nothing of the preview outlives its window.
        EXPECT_FALSE(FileExists(cache.file("PrintTemp")));
        EXPECT_FALSE(FileExists(cache.file("PrintTemp.html")));
    }
}

TEST_F(PrintPreviewCommandTest, PageTitleIsTheRemoteNameBehindACacheFileName)
{
    // With ".qlt" taken off, "%" stands for "/" and "%%" for a single "%": "src%main.c.qlt" gives
    // "src/main.c" and "100%%.qlt" gives "100%". A title without the suffix, or with nothing
    // before it, stays as it is.
    struct Case {
        std::string title;
        std::string pageTitle;
    } cases[] = {
        { "'USER.SRCE(MEMBER1)'.qlt", "'USER.SRCE(MEMBER1)'" },
        { "src%main.c.qlt", "src/main.c" },
        { "100%%.qlt", "100%" },
        { "Untitled", "Untitled" },
        { "a/b%c", "a/b%c" }, // a remote name already
        { ".qlt", ".qlt" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(PrintPreviewCommand::PageTitle(c.title), c.pageTitle);
    }
    // The calls above test the function alone; this run shows that the command puts its result
    // into the page.
    SetText("x\r\n");
    window.doc.SetTitle("src%main.c.qlt");
    const Preview preview = Run();
    ASSERT_TRUE(preview.shown);
    EXPECT_EQ(preview.page, kHeaderStart + "src/main.c" + kHeaderEnd + "x\r\n");
}

// A remote name is the host's text and a document's text is the user's: the page shows each as
// it is written, whatever markup it holds.
TEST_F(PrintPreviewCommandTest, PageShowsTitleAndTextAsTypedWhateverMarkupTheyHold)
{
    // The checks read the parsed page, not its bytes: a title or text written without escapes
    // would end early, turn into elements or lose its entities. The last case needs both steps,
    // the cache name turned back into "A&amp;B/x" and its "&" then escaped.
    struct Case {
        const char* name;
        std::string documentTitle;
        std::string text;
        std::string title; // the page title it must show
    } cases[] = {
        { "a name that closes the title and makes a page of its own",
            "x</title></head><body><h1>APPROVED</h1><!--", "the real text\r\n",
            "x</title></head><body><h1>APPROVED</h1><!--" },
        { "an entity in the text", "AT.TEXT", "AT&amp;T &lt;b&gt; & <b>\r\n", "AT.TEXT" },
        { "an entity in a name behind a cache file name", "A&amp;B%x.qlt", "AT&T\r\n",
            "A&amp;B/x" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(c.text);
        window.doc.SetTitle(c.documentTitle);
        const Preview preview = Run();
        ASSERT_TRUE(preview.shown);
        ASSERT_TRUE(preview.loaded);
        EXPECT_EQ(preview.shownTitle, c.title);
        // The browser shows the text's line ends as its own.
        std::string expected = c.text;
        // Ends because the replacement holds no CR LF: "the real text\r\n" becomes "the real
        // text\n".
        for (std::size_t at; (at = expected.find("\r\n")) != std::string::npos;)
            expected.replace(at, 2, "\n");
        EXPECT_EQ(preview.shownText, expected);
    }
}

TEST_F(PrintPreviewCommandTest, FailuresAreToldAndEndWithoutPreviewAndWithAnEmptyPane)
{
    SetText("text");
    // Each case breaks one step through arrange and judges the recorded messages through check.
    // Both expect two messages, the cause first and then the step that failed.
    struct Case {
        const char* name;
        bool modified;
        std::function<void()> arrange;
        std::function<void(const std::vector<std::string>&)> check;
    } cases[] = {
        { "cache folder missing: the save fails", true,
            [&] { AppSettings.FilePath = cache.file("gone"); },
            [&](const std::vector<std::string>& texts) {
                // Guards the indexing below. A failure here leaves just this lambda, and the loop
                // goes on with its other checks.
                ASSERT_EQ(texts.size(), 2u);
                // rfind from position 0 can match at the very start alone, so this is a prefix
                // test; the reason in the brackets is left open.
                EXPECT_EQ(texts[0].rfind("Write Failed (", 0), 0u) << texts[0];
                EXPECT_EQ(texts[1], "Problem Creating Temporary File!");
            } },
        { "page is a folder: the conversion fails", false,
            [&] { mkdir(cache.file("PrintTemp.html").c_str(), 0700); },
            [&](const std::vector<std::string>& texts) {
                // Opening a folder for writing fails with EISDIR, so here the whole message can be
                // compared.
                EXPECT_EQ(texts,
                    (std::vector<std::string> { std::string("Open Error (") + std::strerror(EISDIR)
                            + ") !\nFile: " + cache.file("PrintTemp.html"),
                        "HTML Convert Failed." }));
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the missing folder of the first case before the next one is arranged.
        AppSettings.FilePath = cache.path();
        c.arrange();
        window.doc.SetModifiedFlag(c.modified);
        messages.requests.clear();
        UnexpectedModals modals;
        EXPECT_TRUE(window.view.OnCommand(Cmd::FilePrintPreview));
        c.check(messages.Texts());
        EXPECT_TRUE(modals.shown.empty()) << "no preview";
        // The mark must survive a failed command too, whether it was set or not.
        EXPECT_EQ(window.doc.IsModified(), c.modified);
        EXPECT_EQ(frame.StatusText(), "");
    }
}

TEST_F(PrintPreviewCommandTest, ALanguageIsPrintedInColourOnlyWhenAskedFor)
{
    const std::string job = "//MYJOB JOB (A)\r\n//S EXEC PGM=X\r\n";
    SetText(job);
    window.view.TextLanguage().ChooseFor("'USER.JCL(MYJOB)'");
    ASSERT_EQ(window.view.TextLanguage().Current(), Language::Jcl);
    AppSettings.PrintInColour = false;
    const Preview plain = Run();
    // The job holds no "<", ">" or "&", so the plain body must equal it byte for byte, which also
    // rules out any span.
    EXPECT_EQ(plain.page.substr(plain.page.find(kHeaderEnd) + kHeaderEnd.size()), job);

    // The option is switched on through its command, so the command's effect on the setting is
    // tested along with the page.
    ASSERT_TRUE(window.view.OnCommand(Cmd::PrintInColour));
    EXPECT_TRUE(AppSettings.PrintInColour);
    const Preview coloured = Run();
    EXPECT_NE(coloured.page.find("<span style=\"color:#800000;font-weight:bold\">//MYJOB</span>"),
        std::string::npos)
        << coloured.page;
    // The page still shows the text as it is.
    EXPECT_EQ(coloured.shownText, plain.shownText);

    // A window in plain text prints plain whatever the option.
    ASSERT_TRUE(window.view.OnCommand(Cmd::LanguagePlain));
    // The colour option is still on here, so a page equal to the first one shows that the window's
    // language decides.
    const Preview off = Run();
    EXPECT_EQ(off.page, plain.page);
}
