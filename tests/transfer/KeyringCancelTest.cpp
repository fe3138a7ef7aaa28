// A transfer waiting for a locked keyring whose unlock prompt nobody answers: the Status
// window's Cancel ends the wait, and no login is tried. (A program of its own: the process
// keeps the first bus it talks to.)
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "resources/CommandIds.h"
#include "tests/support/KeyringWindow.h"
#include "tests/support/PrivateKeyring.h"
#include "ui/StatusWindow.h"

TEST(KeyringCancel, CancelWhileTheKeyringWaitsForItsUnlockStopsBeforeAnyConnection)
{
    PrivateKeyring keyring(PrivateKeyring::Prompts::NeverAnswered);
    ASSERT_EQ(keyring.Error(), "");
    KeyringWindow w;
    ASSERT_NO_FATAL_FAILURE(w.Begin());
    ASSERT_TRUE(keyring.Lock());
    StatusLines& status = w.status;
    bool cancelled = false;
    status.onLine = [&](const std::string& line) {
        if (line != "Reading the password from the desktop's keyring...")
            return;
        // Pressed from the wait's own event loop: the unlock prompt is open and nobody answers
        // it, so the keyring's answer can never come first.
        QTimer::singleShot(0, [&] {
            QPushButton* cancel = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* statusWindow = qobject_cast<StatusWindow*>(top))
                    cancel = statusWindow->findChild<QPushButton*>("cancelButton");
            ASSERT_NE(cancel, nullptr);
            ASSERT_TRUE(cancel->isVisible());
            QTest::mouseClick(cancel, Qt::LeftButton);
            cancelled = true;
        });
    };
    ASSERT_TRUE(w.window->view.OnCommand(Cmd::FtpAutoReceive));

    EXPECT_TRUE(cancelled);
    EXPECT_EQ(w.window->Text(), "");
    EXPECT_EQ(status.lines.back(), "Reading the password from the desktop's keyring...");
    EXPECT_TRUE(
        status.PaneShowed("Cancelled while reading the password from the desktop's keyring."))
        << testing::PrintToString(status.pane);
    EXPECT_TRUE(w.server.arguments("USER").empty()) << "no login was tried";
}
