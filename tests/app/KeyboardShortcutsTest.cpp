// The desktop's close and quit keys through the running program, with the focus in the text.
#include <QApplication>
#include <QMdiArea>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Application.h"
#include "editor/ByteEditor.h"
#include "editor/Document.h"
#include "editor/EditorView.h"
#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "ui/DocumentWindow.h"
#include "ui/MainWindow.h"
#include "ui/MessageBox.h"
#include "ui/RecentFileList.h"

namespace {
std::string CurrentDir()
{
    char buffer[4096];
    // Null from getcwd means that the path did not fit, and then the buffer holds no usable
    // string.
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

// `name` serves only to label failures through SCOPED_TRACE; the other two fields make up the key
// press.
struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// A fresh start (no stored settings, no recent files) with message boxes answered and recorded.
class KeyboardShortcutsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppSettings = AppSettingsRecord();
        // RecentFiles() gives access to a shared list, so entries from an earlier test are dropped
        // by assigning a fresh one.
        RecentFiles() = RecentFileList();
        // Has to happen before InitInstance, so that start-up finds no stored settings.
        // XDG_CONFIG_HOME must be set, since a std::string cannot be built from null. A missing
        // file is fine: the result of remove is ignored.
        std::remove(
            (std::string(getenv("XDG_CONFIG_HOME")) + "/Harnwell/Quillet v1.7.conf").c_str());
        originalDir = CurrentDir();
        // The program runs in a temporary folder; TearDown leaves it again before `startFolder` is
        // destroyed.
        ASSERT_EQ(chdir(startFolder.path().c_str()), 0);
        SetMessageBoxAnswerer([this](const MessageBoxRequest& request) {
            messages.push_back(request.text);
            // `answer` is read when a box appears, not when the answerer is installed, so a test
            // can change its reply between two key presses.
            return answer;
        });
        ASSERT_TRUE(theApp->InitInstance({}));
        frame = theApp->GetMainWnd();
        QApplication::setActiveWindow(frame);
        // Qt fires a window's shortcuts only while that window is active, so the tests must not
        // start sending keys earlier.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }
    void TearDown() override
    {
        SetMessageBoxAnswerer({});
        if (chdir(originalDir.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << originalDir;
    }

    int OpenWindows() const { return static_cast<int>(frame->mdiArea()->subWindowList().size()); }

    // The active window's text, with the focus, as the user types into it.
    ByteEditor* FocusedText()
    {
        // The result is null both when no window is active and when the active one holds no
        // document.
        DocumentWindow* child = frame->ActiveChild();
        auto* document = child ? child->findChild<Document*>() : nullptr;
        if (!document)
            return nullptr;
        ByteEditor& control = document->GetView()->GetRichEditCtrl();
        control.setFocus();
        return &control;
    }

    TempDir startFolder;
    std::string originalDir;
    std::vector<std::string> messages;
    Answer answer = Answer::Ok;
    std::unique_ptr<Application> theApp = std::make_unique<Application>();
    MainWindow* frame = nullptr;
};
} // namespace

TEST_F(KeyboardShortcutsTest, CloseKeysCloseTheActiveWindowAskingToSaveAModifiedOneAsCloseDoes)
{
    const Key keys[] = {
        { "Ctrl+W", Qt::Key_W, Qt::ControlModifier },
        { "Ctrl+F4", Qt::Key_F4, Qt::ControlModifier },
    };
    for (const Key& key : keys) {
        SCOPED_TRACE(key.name);
        messages.clear();
        // The window from start-up stays open beneath, so each round counts 2 windows, still 2
        // after Cancel, and 1 after No.
        ASSERT_TRUE(frame->RouteCommand(Cmd::FileNew));
        ASSERT_EQ(OpenWindows(), 2);
        ByteEditor* text = FocusedText();
        ASSERT_NE(text, nullptr);
        // The typing is what makes the document modified; without it the close would bring no
        // question.
        QTest::keyClicks(text, "typed");
        ASSERT_EVENTUALLY(text->hasFocus());

        answer = Answer::Cancel;
        QTest::keyClick(text, key.key, key.modifiers);
        // Comparing the whole vector also checks that the question came exactly once.
        EXPECT_EQ(messages, std::vector<std::string> { "Save changes to Untitled?" });
        EXPECT_EQ(OpenWindows(), 2) << "Cancel keeps the window";

        answer = Answer::No;
        QTest::keyClick(text, key.key, key.modifiers);
        // The list was not cleared after Cancel, so 2 means one question for each key press.
        EXPECT_EQ(messages.size(), 2u);
        ASSERT_EVENTUALLY(OpenWindows() == 1);
    }
    // An unchanged window closes without a question.
    messages.clear();
    // This is the start-up window, which nothing has typed into.
    ByteEditor* text = FocusedText();
    ASSERT_NE(text, nullptr);
    QTest::keyClick(text, Qt::Key_W, Qt::ControlModifier);
    ASSERT_EVENTUALLY(OpenWindows() == 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(frame->isVisible()) << "closing a window leaves Quillet running";
}

TEST_F(KeyboardShortcutsTest, CtrlQExitsAsExitDoes)
{
    ByteEditor* text = FocusedText();
    ASSERT_NE(text, nullptr);
    QTest::keyClicks(text, "typed");
    answer = Answer::Cancel;
    QTest::keyClick(text, Qt::Key_Q, Qt::ControlModifier);
    // Exit asks about the modified window first, and Cancel must stop the whole exit, leaving both
    // the frame and its window.
    EXPECT_EQ(messages, std::vector<std::string> { "Save changes to Untitled?" });
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(OpenWindows(), 1);

    answer = Answer::No;
    QTest::keyClick(text, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(messages.size(), 2u);
    ASSERT_EVENTUALLY(OpenWindows() == 0);
    // Here lies the difference from the close keys: after Ctrl+Q the main window goes too.
    EXPECT_FALSE(frame->isVisible());
}
