// The document as a window shows it: its text in the view's control, its prompts answered by
// the window's dialogs and message boxes.
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/AllBytes.h"
#include "tests/support/DocumentChecks.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/TempDir.h"
#include "text/Format.h"

namespace {

// Answers yes when the Save As dialog asks whether to replace the file chosen.
void ReplaceWhenAsked(QFileDialog* dialog)
{
    // Set up before the dialog is accepted: accepting an existing name raises this question inside
    // accept(), which returns only once the box is answered. Passing the dialog ties the wait to
    // that dialog.
    WhenModal<QMessageBox>(
        [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, dialog);
}
} // namespace

TEST(DocumentInWindow, ALoadGoesIntoTheControlWithNothingToUndoAndASaveShowsTheFile)
{
    // A save adds a line end only when the text lacks one, in the kind the text uses first. In the
    // bytes in order that is the lone LF after TAB, hence "\n"; the NUL case has CR LF, so it
    // grows from 6 bytes to 8. The lengths are given because a std::string made from a bare
    // literal would stop at the first NUL.
    struct Case {
        const char* name;
        std::string file;
        std::string saved; // what the save writes, and the editor then shows
    } cases[] = {
        { "every byte, ending in CR LF", AllBytes() + "\r\n", AllBytes() + "\r\n" },
        { "every byte, no final line end", AllBytes(), AllBytes() + "\n" },
        { "NUL inside and last", std::string("a\0b\r\n\0", 6), std::string("a\0b\r\n\0\r\n", 8) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFileBytes(dir.file("in.qlt"), c.file);
        EditorWindow window;
        ASSERT_TRUE(window.doc.OnOpenDocument(dir.file("in.qlt")));
        EXPECT_EQ(window.Text(), c.file);
        EXPECT_EQ(std::string(window.doc.Text().Bytes()), c.file) << "the control is the text";
        EXPECT_FALSE(Modified(window.doc));
        EXPECT_FALSE(window.control().CanUndo()) << "a load cannot be undone";

        // Saved under a second name, so the file loaded is not the one written and a line end
        // added by the save shows in out.qlt and in the control alike.
        ASSERT_TRUE(window.doc.OnSaveDocument(dir.file("out.qlt")));
        EXPECT_EQ(ReadFileBytes(dir.file("out.qlt")), c.saved);
        EXPECT_EQ(window.Text(), c.saved) << "the editor shows what the file holds";
        EXPECT_FALSE(Modified(window.doc));
    }
}

TEST(DocumentInWindow, EnterTypesTheLineEndTheTextAlreadyUses)
{
    // Enter adds one more line end of the kind in the text: "one\ntwo\n" gains a single LF,
    // "one\r\ntwo\r\n" gains CR LF. With no line end to copy, as in "one" or an empty window, it
    // is CR LF.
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
        // Puts the caret at the end of the text, so the line end typed comes last, as the expected
        // strings have it.
        window.control().SetSel(-1, -1);
        QTest::keyClick(&window.control(), Qt::Key_Return);
        EXPECT_EQ(window.Text(), c.typed);
    }
}

TEST(DocumentInWindow, TheSaveIsReportedInTheFramesMessagePane)
{
    TempDir dir;
    // Declared before the window built on it, so it is destroyed after that window.
    MainWindow frame;
    EditorWindow window(frame);
    StatusRecorder status;
    ASSERT_TRUE(window.doc.OnSaveDocument(dir.file("empty.qlt")));
    // An empty text has no final line end, so even this save writes one and shows it in the
    // control.
    EXPECT_EQ(window.Text(), "\r\n");
    EXPECT_EQ(status.texts, std::vector<std::string> { "Saved" });
    // The recorder and the frame both get the message: listening to the status texts does not keep
    // them from the pane.
    EXPECT_EQ(frame.StatusText(), "Saved");
}

// The counterpart of a save that adds a line end: here the text ends in one already, so the
// control's text need not be set again and the user's selection stays where it was.
TEST(DocumentInWindow, SavingATextEndingInCrLfLeavesTheEditorAlone)
{
    TempDir dir;
    EditorWindow window;
    window.control().SetWindowText("one\r\ntwo\r\n");
    // Offsets 2 to 6 span "e", CR, LF and "t": a selection across a line end, away from both ends
    // of the text, where a reset of the control would not leave it.
    window.control().SetSel(2, 6);
    ASSERT_TRUE(window.doc.OnSaveDocument(dir.file("out.qlt")));
    long start = 0;
    long end = 0;
    window.control().GetSel(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 6);
    EXPECT_EQ(ReadFileBytes(dir.file("out.qlt")), "one\r\ntwo\r\n");
}

TEST(DocumentInWindow, SaveAsKeepsThePathsBytes)
{
    // A folder and a name beyond ASCII, and a "%": the path goes to the file system and into
    // the document byte for byte as the file system spells it.
    TempDir dir;
    // C3 A9 is the UTF-8 form of an accented e. The space after it also matters to the compiler,
    // as a hex escape runs on for as long as hex digits follow.
    const std::string folder = dir.file("caf\xC3\xA9 100%");
    std::filesystem::create_directory(folder);
    const std::string target = folder + "/\xC3\xBC\xE2\x82\xAC.qlt";
    EditorWindow window;
    QTest::keyClicks(&window.control(), "bytes");
    // The handler has to be in place before the command is sent, because the command runs the
    // modal dialog and comes back only when that has closed.
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->selectFile(QString::fromUtf8(target.data(), static_cast<qsizetype>(target.size())));
        // QFileDialog makes accept() protected, so it is called through QDialog. The call is
        // virtual and still runs the file dialog's own checks, among them the question about
        // replacing a file.
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_TRUE(window.doc.OnCommand(Cmd::FileSaveAs));
    EXPECT_EQ(ReadFileBytes(target), "bytes\r\n");
    EXPECT_EQ(window.doc.GetPathName(), target);
    // The title is the last part of the path, again byte for byte.
    EXPECT_EQ(window.doc.GetTitle(), "\xC3\xBC\xE2\x82\xAC.qlt");

    // Offered again as it is, and kept when accepted.
    QStringList proposed;
    // The target exists by now, so accepting it unchanged brings up the replace question. The
    // proposal is read first and the answer is set up before accept(), which would otherwise wait
    // on the box.
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        proposed = dialog->selectedFiles();
        ReplaceWhenAsked(dialog);
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_TRUE(window.doc.OnCommand(Cmd::FileSaveAs));
    EXPECT_EQ(proposed, QStringList { QString::fromUtf8(target.c_str()) });
    EXPECT_EQ(window.doc.GetPathName(), target);
}

TEST(DocumentInWindow, ModifiedFlagFollowsTheEditsAndTheirUndo)
{
    TempDir dir;
    WriteFileBytes(dir.file("doc.qlt"), "text\r\n");
    EditorWindow window;
    ASSERT_TRUE(window.doc.OnOpenDocument(dir.file("doc.qlt")));
    // Made after the load, so whatever the load signalled is not part of the count below.
    QSignalSpy changes(&window.doc, &Document::modifiedChanged);
    EXPECT_FALSE(Modified(window.doc));
    QTest::keyClick(&window.control(), Qt::Key_A);
    EXPECT_TRUE(Modified(window.doc));
    window.control().undo();
    EXPECT_FALSE(Modified(window.doc)) << "undo back to the saved text";
    window.control().redo();
    EXPECT_TRUE(Modified(window.doc));
    ASSERT_TRUE(window.doc.OnSaveDocument(dir.file("doc.qlt")));
    EXPECT_FALSE(Modified(window.doc));
    // One signal for each change of the flag: typing sets it, undo clears it, redo sets it and the
    // save clears it. A signal sent without a change would make the count larger.
    EXPECT_EQ(changes.count(), 4);
}

TEST(DocumentInWindow, AModifiedFlagSetBackAfterASaveElsewhereSurvivesUndo)
{
    // Print/Preview saves a modified document into a scratch file and sets the flag back.
    TempDir dir;
    EditorWindow window;
    QTest::keyClicks(&window.control(), "unsaved work");
    ASSERT_TRUE(window.doc.IsModified());
    ASSERT_TRUE(window.doc.OnSaveDocument(dir.file("PrintTemp")));
    // The save made the present text the saved one, so undoing the next edit leads back to a text
    // the control takes for saved. A flag set by the caller has to outlast that undo.
    window.doc.SetModifiedFlag(true);
    QTest::keyClick(&window.control(), Qt::Key_X);
    window.control().undo();
    EXPECT_TRUE(window.doc.IsModified()) << "the work is still unsaved";
}

TEST(DocumentInWindow, ClosePromptAsksInABoxWithYesNoAndCancel)
{
    struct Case {
        Answer answer;
        // What SaveModified returns: true lets the close go on, which is so for No as well, though
        // nothing was written. Only Cancel gives false.
        bool result;
        bool saved;
    } cases[] = {
        { Answer::Yes, true, true },
        { Answer::No, true, false },
        { Answer::Cancel, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        TempDir dir;
        WriteFileBytes(dir.file("doc.qlt"), "before\r\n");
        EditorWindow window;
        ASSERT_TRUE(window.doc.OnOpenDocument(dir.file("doc.qlt")));
        // With a path set, Yes writes straight to that file and no Save As dialog opens. The false
        // keeps the path off the recent files.
        window.doc.SetPathName(dir.file("doc.qlt"), false);
        // The caret is at the start after a load, so the typed text goes in front and gives "more
        // before".
        QTest::keyClicks(&window.control(), "more ");
        MessageRecorder messages;
        // Queued ahead of the call, since SaveModified asks and acts on the answer before it
        // returns.
        messages.answers.push_back(c.answer);
        EXPECT_EQ(window.doc.SaveModified(), c.result);
        ASSERT_EQ(messages.requests.size(), 1u);
        EXPECT_EQ(messages.requests[0].text, "Save changes to doc.qlt?");
        EXPECT_EQ(messages.requests[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(ReadFileBytes(dir.file("doc.qlt")), c.saved ? "more before\r\n" : "before\r\n");
        // No leaves the flag set: the edits are given up by closing, not by marking the text as
        // saved.
        EXPECT_EQ(window.doc.IsModified(), !c.saved);
    }
}

TEST(DocumentInWindow, SaveAsAsksForANameAndAddsTheDocumentExtension)
{
    TempDir dir;
    EditorWindow window;
    window.doc.SetTitle("Untitled");
    QTest::keyClicks(&window.control(), "saved as");
    QString filters;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        // Read while the dialog is open, and joined with ";;", the separator Qt itself uses
        // between filters, so one string checks both the filters and their order.
        filters = dialog->nameFilters().join(QStringLiteral(";;"));
        dialog->selectFile(QString::fromStdString(dir.file("named")));
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides its accept()
    });
    EXPECT_TRUE(window.doc.OnCommand(Cmd::FileSaveAs));
    EXPECT_EQ(filters, QStringLiteral("Quillet Docs(*.qlt);;All Files (*)"));
    // The name chosen was "named"; the file written, the path and the title all carry the added
    // ".qlt".
    EXPECT_EQ(ReadFileBytes(dir.file("named.qlt")), "saved as\r\n");
    EXPECT_EQ(window.doc.GetPathName(), dir.file("named.qlt"));
    EXPECT_EQ(window.doc.GetTitle(), "named.qlt");
    EXPECT_FALSE(window.doc.IsModified());
}

TEST(DocumentInWindow, SaveWithoutAPathNameAsksAndCancelChangesNothing)
{
    EditorWindow window;
    QTest::keyClicks(&window.control(), "work");
    WhenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    // True means that the command was handled, not that anything was saved: it is returned for a
    // cancelled dialog too.
    EXPECT_TRUE(window.doc.OnCommand(Cmd::FileSave));
    EXPECT_TRUE(window.doc.IsModified());
    EXPECT_EQ(window.doc.GetPathName(), "");
    // No CR LF follows "work", as the line end is added only by a save that goes through.
    EXPECT_EQ(window.Text(), "work");
}

TEST(DocumentInWindow, ReplacingTheTextMarksTheDocumentModifiedUnlessItIsTheSame)
{
    TempDir dir;
    WriteFileBytes(dir.file("doc.qlt"), "as received\r\n");
    EditorWindow window;
    ASSERT_TRUE(window.doc.OnOpenDocument(dir.file("doc.qlt")));
    // Setting the same bytes again must not count as an edit, or each conversion without effect
    // would lead to a question at closing.
    window.control().SetWindowText("as received\r\n");
    EXPECT_FALSE(window.doc.IsModified()) << "a conversion that changed nothing";
    window.control().SetWindowText("as converted\r\n");
    EXPECT_TRUE(window.doc.IsModified());
}

TEST(DocumentInWindow, TheTextIsNamedAfterItsDocument)
{
    EditorWindow window;
    // One title has to reach two widgets, the control and the view around it, so that a screen
    // reader names the text by its document whichever of them it reads.
    window.doc.SetTitle("'USER.SRCE(MEMBER1)'");
    EXPECT_EQ(window.control().accessibleName(), QStringLiteral("'USER.SRCE(MEMBER1)'"));
    EXPECT_FALSE(window.control().accessibleDescription().isEmpty());
    EXPECT_EQ(window.view.accessibleName(), QStringLiteral("'USER.SRCE(MEMBER1)'"));
}

TEST(DocumentInWindow, AFailedOpenLeavesTheEditsUndoable)
{
    TempDir dir;
    WriteFileBytes(dir.file("doc.qlt"), "previous\r\n");
    EditorWindow window;
    ASSERT_TRUE(window.doc.OnOpenDocument(dir.file("doc.qlt")));
    window.control().SetSel(0, 0);
    QTest::keyClicks(&window.control(), "edited ");
    MessageRecorder messages;
    // A folder can be opened for reading and fails only at the read. The text must therefore stay
    // untouched until the read has succeeded, or the edits and their undo steps would be lost
    // here.
    EXPECT_FALSE(window.doc.OnOpenDocument(dir.path()));
    EXPECT_EQ(messages.Texts(), std::vector<std::string> { "Read Failed (Is a directory) !" });
    EXPECT_EQ(window.Text(), "edited previous\r\n");
    EXPECT_TRUE(window.doc.IsModified());
    EXPECT_TRUE(window.control().CanUndo()) << "the edits can still be undone";
}

TEST(DocumentInWindow, TheSaveAsDialogProposesNoNameForATextCutAtTheLoadLimit)
{
    TempDir dir;
    const std::string original = LinesOfText(6000000, 'o');
    WriteFileBytes(dir.file("big.qlt"), original);
    // A second name for the same file: comparing path strings would not catch it, so the refusal
    // has to tell which file a name leads to.
    std::filesystem::create_symlink(dir.file("big.qlt"), dir.file("link.qlt"));
    EditorWindow window;
    MessageRecorder messages;
    ASSERT_TRUE(window.doc.OnOpenDocument(dir.file("big.qlt")));
    window.doc.SetPathName(dir.file("big.qlt"), false);
    // The text is above the text limit: an edit can only take text away.
    window.control().SetSel(0, 100);
    QTest::keyClick(&window.control(), Qt::Key_Delete);
    ASSERT_TRUE(window.doc.IsModified());
    const std::string notSaved = "Not Saved: only the first part of\n" + dir.file("big.qlt")
        + "\nwas loaded. Save it under another name.";
    // Refused under any name, even when the user agrees to replace the file.
    for (const std::string& chosen : { dir.file("big.qlt"), dir.file("link.qlt") }) {
        SCOPED_TRACE(chosen);
        messages.requests.clear();
        // Starts as a text the dialog would not show, so a handler that never ran cannot pass for
        // an empty proposal.
        QString proposed = QStringLiteral("unset");
        WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            // "fileNameEdit" is the object name Qt gives the name field in its own file dialog. It
            // is read before selectFile, which fills that field.
            proposed = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
            // Both names lead to an existing file, so the dialog asks about replacing it; the save
            // is then refused although the answer was yes.
            ReplaceWhenAsked(dialog);
            dialog->selectFile(QString::fromStdString(chosen));
            static_cast<QDialog*>(dialog)->accept();
        });
        EXPECT_TRUE(window.doc.OnCommand(Cmd::FileSave));
        EXPECT_EQ(proposed, QString());
        EXPECT_EQ(messages.Texts(), std::vector<std::string> { notSaved });
        EXPECT_TRUE(SameBytes(ReadFileBytes(dir.file("big.qlt")), original));
        EXPECT_TRUE(window.doc.IsModified());
    }
}

TEST(DocumentInWindow, TheTextMovesIntoAViewAndBackWithItsModifiedMark)
{
    struct Case {
        const char* why;
        bool modified;
    } cases[] = {
        { "as loaded", false },
        { "edited before it was shown", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        // Nine bytes: the eight written out and the NUL that closes the literal. The text thus has
        // a NUL inside, another at its end, and the byte BA, which is not valid UTF-8 by itself.
        const std::string text = std::string("lo\0ne\r\n\xBA", 9);
        WriteFileBytes(dir.file("doc.qlt"), text);
        WindowDocumentPrompts prompts;
        Document doc(prompts, NoStatusSink());
        ASSERT_TRUE(doc.OnOpenDocument(dir.file("doc.qlt")));
        if (c.modified)
            doc.Text().ReplaceAll(text + "!");
        const std::string held = std::string(doc.Text().Bytes());
        {
            // Building the view moves the document's text and its modified mark into the control;
            // the end of this block destroys the view, and the text has to be back in the document
            // by then.
            EditorView view(&doc, AppSettings);
            ByteEditor& control = view.GetRichEditCtrl();
            EXPECT_EQ(control.GetTextRange(0, control.GetTextLength()), held);
            EXPECT_EQ(doc.GetView(), &view);
            EXPECT_EQ(doc.IsModified(), c.modified);
            EXPECT_FALSE(control.CanUndo()) << "nothing of the move to undo";
            // One edit and its undo return to the text as moved. For the case edited beforehand
            // that text was never saved, so the flag must stay set.
            QTest::keyClick(&control, Qt::Key_A);
            control.undo();
            EXPECT_EQ(doc.IsModified(), c.modified) << "undo leads back only to the text saved";
            control.SetSel(-1, -1);
            QTest::keyClicks(&control, "typed");
        }
        EXPECT_EQ(doc.GetView(), nullptr);
        EXPECT_EQ(std::string(doc.Text().Bytes()), held + "typed") << "the document kept its text";
        EXPECT_TRUE(doc.IsModified());
        ASSERT_TRUE(doc.OnSaveDocument(dir.file("doc.qlt")));
        // The text's first line end is CR LF, so that is what the save adds after "typed".
        EXPECT_EQ(ReadFileBytes(dir.file("doc.qlt")), held + "typed\r\n");
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST(DocumentInWindow, AViewThatOutlivesItsDocumentTellsItNothing)
{
    WindowDocumentPrompts prompts;
    // Held by pointer so that the test can end the document before the view. As plain local
    // variables they would go in the reverse order, the view first.
    auto document = std::make_unique<Document>(prompts, NoStatusSink());
    EditorView view(document.get(), AppSettings);
    document.reset();
    // Typing and undo both change the text, which a view would normally pass on to its document;
    // after the reset there is none to tell, and the view must know it.
    QTest::keyClicks(&view.GetRichEditCtrl(), "after");
    view.GetRichEditCtrl().undo();
    EXPECT_EQ(view.GetDocument(), nullptr);
}

TEST(DocumentInWindow, TheWindowsDocumentWritesThroughNoLinkOfTheSettingsCacheFolder)
{
    TempDir cache;
    TempDir elsewhere;
    WriteFileBytes(elsewhere.file("real.qlt"), "old\r\n");
    std::filesystem::create_symlink(elsewhere.file("real.qlt"), cache.file("link.qlt"));
    // The setting is shared by the whole process, so it is put back right after the save;
    // otherwise later tests would take a deleted folder for the cache folder.
    const std::string savedFolder = AppSettings.FilePath;
    AppSettings.FilePath = cache.path();
    EditorWindow window;
    window.control().SetWindowText("new\r\n");
    MessageRecorder messages;
    EXPECT_FALSE(window.doc.OnSaveDocument(cache.file("link.qlt")));
    AppSettings.FilePath = savedFolder;
    EXPECT_EQ(messages.Texts(),
        std::vector<std::string> { "Write Failed (Too many levels of symbolic links) !" });
    // The link's target lies outside the cache folder and keeps its old bytes: the save failed
    // before it wrote anything through the link.
    EXPECT_EQ(ReadFileBytes(elsewhere.file("real.qlt")), "old\r\n");
}
