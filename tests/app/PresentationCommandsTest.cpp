/*
 * Runs Print Preview and Help through the main window's menu actions, with and without a document
 * window. The fixture starts an Application per test and answers each message box with OK while
 * recording its text, so the tests can require that no box appeared. Enabled refreshes the command
 * states before reading one, and the tests use it around closing the document to see which
 * commands need a window.
 */
#include <QAction>
#include <QMdiArea>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Application.h"
#include "editor/ByteEditor.h"
#include "editor/Document.h"
#include "editor/EditorView.h"
#include "editor/PrintPreviewDialog.h"
#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ShownHelp.h"
#include "tests/support/TempDir.h"
#include "ui/DocumentWindow.h"
#include "ui/HelpWindow.h"
#include "ui/MainWindow.h"
#include "ui/MessageBox.h"

namespace {
std::string CurrentDir()
{
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

// The running application with its one empty window; boxes answered OK and kept.
class PresentationCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppSettings = AppSettingsRecord();
        originalDir = CurrentDir();
        SetMessageBoxAnswerer([this](const MessageBoxRequest& request) {
            messages.push_back(request.text);
            return Answer::Ok;
        });
        // If start-up fails, the test body is skipped, so the tests can rely on `frame` being set.
        ASSERT_TRUE(app->InitInstance({}));
        frame = app->GetMainWnd();
    }
    void TearDown() override
    {
        // Removed while `messages` still exists, because the answerer writes to it through `this`.
        SetMessageBoxAnswerer({});
        if (chdir(originalDir.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << originalDir;
    }
    Document* ActiveDocument() const
    {
        DocumentWindow* child = frame->ActiveChild();
        return child ? child->findChild<Document*>() : nullptr;
    }
    bool Enabled(Cmd id)
    {
        // The refresh comes first because the action could still hold the state from before a
        // window was opened or closed.
        frame->UpdateCommandUI();
        return frame->CommandAction(id)->isEnabled();
    }

    std::string originalDir;
    std::vector<std::string> messages;
    std::unique_ptr<Application> app = std::make_unique<Application>();
    MainWindow* frame = nullptr;
};
} // namespace

TEST_F(PresentationCommandsTest, PrintPreviewRunsInADocumentWindowAndIsDisabledWithoutOne)
{
    Document* document = ActiveDocument();
    ASSERT_NE(document, nullptr);
    document->GetView()->GetRichEditCtrl().SetWindowText("HELLO <world>\r\n");
    ASSERT_TRUE(Enabled(Cmd::FilePrintPreview));

    std::string shown;
    // Registered before the trigger, because the preview runs modally and trigger() returns only
    // after the dialog has closed. Accepting it here is what lets the test go on.
    WhenModal<PrintPreviewDialog>([&](PrintPreviewDialog* preview) {
        shown = preview->HtmlPath();
        preview->accept();
    });
    frame->CommandAction(Cmd::FilePrintPreview)->trigger();
    // The preview's file lies in the folder set by AppSettings.FilePath: with "/tmp/q" the path
    // would be "/tmp/q/PrintTemp.html".
    EXPECT_EQ(shown, AppSettings.FilePath + "/PrintTemp.html");
    EXPECT_TRUE(messages.empty());

    document->SetModifiedFlag(false); // closes without asking
    ASSERT_TRUE(frame->RouteCommand(Cmd::FileClose));
    ASSERT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(Enabled(Cmd::FilePrintPreview));
}

TEST_F(PresentationCommandsTest, HelpFromTheMenuShowsTheHelpFileWithOrWithoutAWindow)
{
    AppSettings.HelpPath = QUILLET_HELP_FILE;
    // The order matters: the second round closes the start-up window, and nothing opens another
    // one afterwards.
    for (bool withWindow : { true, false }) {
        SCOPED_TRACE(withWindow ? "document window open" : "no document window");
        if (!withWindow) {
            ASSERT_TRUE(frame->RouteCommand(Cmd::FileClose));
        }
        ASSERT_TRUE(Enabled(Cmd::HelpWindow));
        frame->CommandAction(Cmd::HelpWindow)->trigger();
        HelpWindow* help = ShownHelp();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->Url(), std::string("file:") + QUILLET_HELP_FILE);
        EXPECT_EQ(help->parentWidget(), frame) << "it belongs to the main window";
        // Closed in each round, so that the second one has to open the help by itself without a
        // document window.
        help->accept();
    }
    EXPECT_TRUE(messages.empty());
}
