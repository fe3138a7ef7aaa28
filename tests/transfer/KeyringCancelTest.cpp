// A transfer waiting for a locked keyring whose unlock prompt nobody answers: the Status
// window's Cancel ends the wait, and no login is tried. (A program of its own: the process
// keeps the first bus it talks to.)
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "settings/StoredPasswords.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PasswordRun.h"
#include "tests/support/PrivateKeyring.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/StatusLines.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowSession.h"
#include "transfer/TransferCommands.h"
#include "ui/MainWindow.h"
#include "ui/StatusWindow.h"

TEST(KeyringCancel, CancelWhileTheKeyringWaitsForItsUnlockStopsBeforeAnyConnection)
{
    PrivateKeyring keyring(PrivateKeyring::Prompts::NeverAnswered);
    ASSERT_EQ(keyring.Error(), "");
    FtpServer server;
    ASSERT_TRUE(server.started()) << server.error();
    WriteFileBytes(server.file("kept.txt"), "from the host\r\n");
    TempDir cache;
    AppSettings = SettingsReaching(server, cache.path());
    StoredPasswords passwords;
    KeepInAnEarlierRun({ server.machine(), server.user() }, server.password(), passwords);
    ASSERT_TRUE(keyring.Lock());
    AppSettings.Passwords = &passwords;
    AppSettings.Password.clear();

    MainWindow frame;
    MessageRecorder messages;
    StatusLines status;
    EditorWindow window(frame);
    TransferCommands::AttachTo(window.view, AppSettings, frame);
    ArrangePriorTransfer(window.view, server.machine(), server.user(), "");
    window.doc.SetTitle("kept.txt");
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
    ASSERT_TRUE(window.view.OnCommand(Cmd::FtpAutoReceive));

    EXPECT_TRUE(cancelled);
    EXPECT_EQ(window.Text(), "");
    EXPECT_EQ(status.lines.back(), "Reading the password from the desktop's keyring...");
    EXPECT_TRUE(
        status.PaneShowed("Cancelled while reading the password from the desktop's keyring."))
        << testing::PrintToString(status.pane);
    EXPECT_TRUE(server.arguments("USER").empty()) << "no login was tried";
    AppSettings.Passwords = nullptr;
}
