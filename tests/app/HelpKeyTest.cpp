/*
 * Drives the running application to check its help window: that it opens without blocking the
 * editor, is reused while open, and comes up at the section for the window that had the focus when
 * F1 was pressed. The fixture starts an Application per test, points AppSettings at the program's
 * own help file and records the message boxes; the tests trigger the menu command or press F1,
 * then find the window through ShownHelp. AppSettings, the message box answerer and the working
 * directory belong to the whole process, so SetUp sets up the first two afresh and TearDown
 * restores the last.
 */
#include <QAction>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Application.h"
#include "editor/ByteEditor.h"
#include "editor/ChangesWindow.h"
#include "editor/Document.h"
#include "editor/EditorView.h"
#include "editor/FindReplaceDialog.h"
#include "editor/GoToLineDialog.h"
#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/ShownHelp.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "transfer/RemoteBrowserDialog.h"
#include "transfer/RemoteFileDialog.h"
#include "transfer/TransferSettingsDialog.h"
#include "ui/DocumentWindow.h"
#include "ui/HelpWindow.h"
#include "ui/HtmlView.h"
#include "ui/MainWindow.h"
#include "ui/MessageBox.h"
#include "ui/OptionsDialog.h"
#include "ui/StatusSink.h"
#include "ui/TextStyleDialog.h"
#include "ui/TransferLogWindow.h"

namespace {
std::string CurrentDir()
{
    char buffer[4096];
    // getcwd returns null when the path and its terminator do not fit, so the check keeps an
    // unfilled buffer from being read as a string.
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

int ScrollOf(HelpWindow& help)
{
    // 0 is the top of the page, so a value above 0 means that the view has moved down to a
    // section.
    return help.Browser().verticalScrollBar()->value();
}

// The running application with its one empty editor window and the program's own help file.
class HelpKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are global and outlive each test, so they are reset before InitInstance
        // runs.
        AppSettings = AppSettingsRecord();
        originalDir = CurrentDir();
        SetMessageBoxAnswerer([this](const MessageBoxRequest& request) {
            messages.push_back(request.text);
            return Answer::Ok;
        });
        ASSERT_TRUE(app->InitInstance({}));
        frame = app->GetMainWnd();
        // Assigned after InitInstance, so whatever start-up leaves in these two fields does not
        // decide which file the tests open.
        AppSettings.HelpPath = QUILLET_HELP_FILE;
        AppSettings.HelpPathThisRun.clear();
    }
    void TearDown() override
    {
        // Closes what a test left open, also when a failed assertion cut its body short.
        for (HelpWindow* help : ShownHelpWindows())
            help->reject();
        // The streamed operand is evaluated only on failure, so front() is not called on an empty
        // vector.
        EXPECT_TRUE(messages.empty()) << messages.front();
        // The answerer captured `this`, so it has to go before the fixture is destroyed.
        SetMessageBoxAnswerer({});
        if (chdir(originalDir.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << originalDir;
    }
    QWidget* Editor() const
    {
        DocumentWindow* child = frame->ActiveChild();
        return child ? &child->findChild<EditorView*>()->GetRichEditCtrl() : nullptr;
    }
    // Precondition: a document window is active.
    std::string EditorText() const
    {
        const ByteEditor& editor
            = frame->ActiveChild()->findChild<EditorView*>()->GetRichEditCtrl();
        return editor.GetTextRange(0, editor.GetTextLength());
    }
    // Makes `window` the active one, its focus where it puts it, and presses F1 there.
    static void PressF1In(QWidget* window)
    {
        window->activateWindow();
        // An ASSERT that fails here ends this helper alone; the calling test carries on to its own
        // check that a help window is shown.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ASSERT_EQ(focus->window(), window);
        // The key goes to the focused child rather than to the window, so it takes the same route
        // up through the parents as a user's key press.
        QTest::keyClick(focus, Qt::Key_F1);
    }

    std::string originalDir;
    std::vector<std::string> messages;
    // Constructed with the fixture, before SetUp resets the settings, and destroyed after TearDown
    // but before `messages`.
    std::unique_ptr<Application> app = std::make_unique<Application>();
    MainWindow* frame = nullptr;
};

const RemoteFileSpec& SomeRemote()
{
    // Built once on the first call and kept until the program ends, so the returned reference does
    // not dangle.
    static const RemoteFileSpec remote = [] {
        RemoteFileSpec spec;
        spec.Machine = "localhost";
        spec.User = "joe";
        return spec;
    }();
    return remote;
}
} // namespace

TEST_F(HelpKeyTest, HelpStaysOpenBesideTheEditorWhichStillTakesTyping)
{
    frame->CommandAction(Cmd::HelpWindow)->trigger();
    HelpWindow* help = ShownHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(help->windowTitle().toStdString(), "Quillet - Help");

    // Typed through the window system, which drops keys for a window a modal one blocks.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    // Keys sent to the QWindow are delivered to its focus widget, so the editor needs the focus
    // first.
    Editor()->setFocus();
    for (char c : std::string("abc"))
        QTest::keyClick(frame->windowHandle(), c);
    EXPECT_EQ(EditorText(), "abc");
    EXPECT_EQ(ShownHelp(), help) << "still open";
}

TEST_F(HelpKeyTest, HelpAgainBringsTheOpenWindowToTheFrontWhereTheUserLeftIt)
{
    frame->CommandAction(Cmd::HelpWindow)->trigger();
    QPointer<HelpWindow> first = ShownHelp();
    ASSERT_NE(first, nullptr);
    // Stands for the user having moved to another section; the fragment must still be there after
    // the second Help command.
    first->Browser().setSource(QUrl(first->Browser().source().toString() + "#trouble"));
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));

    frame->CommandAction(Cmd::HelpWindow)->trigger();
    // Comparing the whole list shows both that the same window is used and that no second one was
    // opened.
    EXPECT_EQ(ShownHelpWindows(), std::vector<HelpWindow*> { first.data() });
    ASSERT_TRUE(QTest::qWaitForWindowActive(first));
    EXPECT_EQ(first->Browser().source().fragment().toStdString(), "trouble");

    // Dismissed, the next Help is a new window at the top.
    first->findChild<QPushButton*>(QStringLiteral("dismissButton"))->click();
    // The QPointer turns null when the object is destroyed, not when it is merely hidden, so the
    // help found next cannot be the old window.
    ASSERT_EVENTUALLY(first.isNull());
    frame->CommandAction(Cmd::HelpWindow)->trigger();
    ASSERT_NE(ShownHelp(), nullptr);
    EXPECT_TRUE(ShownHelp()->Browser().source().fragment().isEmpty());
}

TEST_F(HelpKeyTest, F1OpensTheHelpAtTheSectionOfTheFocusedWindow)
{
    // One row per kind of window: how to open it and which fragment F1 must lead to there. Find
    // and Replace share one section.
    struct Case {
        const char* name;
        std::function<QWidget*()> open; // null: the editor window
        bool modal; // as the program runs it
        const char* anchor;
    } cases[] = {
        { "editor window", nullptr, false, "editing" },
        { "Remote File", [] { return new RemoteFileDialog; }, true, "remotefile" },
        { "Global Options", [] { return new OptionsDialog; }, true, "options" },
        { "Transfer Settings", [] { return new TransferSettingsDialog; }, true,
            "transfersettings" },
        { "Browse",
            [] { return new RemoteBrowserDialog(SomeRemote(), AppSettings, NoStatusSink()); }, true,
            "browse" },
        { "Find", [] { return new FindReplaceDialog(true, nullptr); }, false, "find" },
        { "Replace", [] { return new FindReplaceDialog(false, nullptr); }, false, "find" },
        { "Go To Line", [] { return new GoToLineDialog; }, true, "gotoline" },
        { "Select Text Style", [] { return new TextStyleDialog; }, true, "textstyle" },
        { "Changes", [] { return ChangesWindow::Show("a\r\n", "b\r\n", "Changes", nullptr); },
            false, "changes" },
        { "Transfer Log", [] { return TransferLogWindow::Show(); }, false, "transferlog" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A QPointer, because some of these windows delete themselves on close and the clean-up
        // below must notice that.
        QPointer<QWidget> window = c.open ? c.open() : frame;
        if (c.open) {
            // Modality has to be set before show(). The dialog is shown rather than run with
            // exec(), which would not return to the test.
            if (auto* dialog = qobject_cast<QDialog*>(window.data()))
                dialog->setModal(c.modal);
            window->show();
        } else {
            Editor()->setFocus();
        }
        PressF1In(window);
        HelpWindow* help = ShownHelp();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->Browser().source().fragment().toStdString(), c.anchor);
        // The fragment alone would match even if the page had no such anchor; a scrolled view
        // shows that the section was found below the top.
        EXPECT_EVENTUALLY(ScrollOf(*help) > 0);
        if (c.modal) {
            // It takes clicks while the dialog runs: INDEX, through the window system.
            auto* index = help->findChild<QPushButton*>(QStringLiteral("indexButton"));
            // The click is sent to the QWindow, so the button's centre is first mapped into the
            // help window's coordinates.
            QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {},
                index->mapTo(help, index->rect().center()));
            EXPECT_EVENTUALLY(ScrollOf(*help) == 0);
            static_cast<QDialog*>(window.data())->reject();
            EXPECT_EQ(ShownHelp(), help) << "still open after the dialog";
            // Had the dialog been the parent, the help would be destroyed along with it.
            EXPECT_EQ(help->parentWidget(), frame);
        }
        help->reject();
        // `frame` belongs to the application and stays open for the rest of the cases.
        if (window && window != frame) {
            window->close();
            // `window` is tested again because close() may already have destroyed it. Windows with
            // WA_DeleteOnClose are left to Qt, and the transfer log window is left alone while
            // Instance() still refers to it.
            if (window && !window->testAttribute(Qt::WA_DeleteOnClose)
                && window != TransferLogWindow::Instance())
                delete window.data();
        }
        // Otherwise ShownHelp could find this case's window in the next round.
        ASSERT_EVENTUALLY(ShownHelpWindows().empty());
    }
}

// The help file may be the user's own, without the program's section marks.
TEST_F(HelpKeyTest, F1WithAHelpFileLackingTheSectionOpensItAtTheTop)
{
    TempDir dir;
    std::string page = "<html><body><h1>My notes</h1>\n";
    // 400 paragraphs make the page taller than the view; on a page that cannot scroll, a position
    // of 0 would prove nothing.
    for (int line = 0; line < 400; ++line)
        page += "<p>line " + std::to_string(line) + "</p>\n";
    WriteFileBytes(dir.file("QuilletHelp.htm"), page + "</body></html>\n");
    AppSettings.HelpPath = dir.file("QuilletHelp.htm");

    auto* options = new OptionsDialog(frame);
    options->setModal(true);
    options->show();
    PressF1In(options);
    HelpWindow* help = ShownHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->Url(), "file:" + dir.file("QuilletHelp.htm"));
    EXPECT_TRUE(help->Browser().source().fragment().isEmpty());
    QScrollBar* scroll = help->Browser().verticalScrollBar();
    // The scroll range appears once the page is laid out, so the check for 0 has to wait for it.
    ASSERT_EVENTUALLY(scroll->maximum() > 0);
    EXPECT_EQ(scroll->value(), 0);

    // Already open further down, F1 brings it back to the top.
    scroll->setValue(scroll->maximum());
    // The options dialog is activated again first, so the key is pressed there and not in the help
    // window.
    PressF1In(options);
    EXPECT_EQ(ShownHelp(), help);
    EXPECT_EQ(scroll->value(), 0);
    options->reject();
    delete options;
}

TEST_F(HelpKeyTest, TheHelpMenuItemShowsF1)
{
    EXPECT_EQ(frame->CommandAction(Cmd::HelpWindow)->shortcut(), QKeySequence(Qt::Key_F1));
}
