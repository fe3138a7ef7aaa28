#pragma once

// An editor window whose login's password an earlier run kept in the desktop's keyring, for
// transfer tests over a private keyring: the test's FTP server holding "kept.txt", the
// settings reaching it with no password, and the window ready for an Auto Receive of that file
// with no password typed. Make the keyring (PrivateKeyring) first.
#include <memory>

#include "settings/AppSettings.h"
#include "settings/StoredPasswords.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PasswordRun.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/StatusLines.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowSession.h"
#include "transfer/TransferCommands.h"
#include "ui/MainWindow.h"

class KeyringWindow {
public:
    KeyringWindow() = default;
    ~KeyringWindow() { AppSettings.Passwords = nullptr; }
    KeyringWindow(const KeyringWindow&) = delete;
    KeyringWindow& operator=(const KeyringWindow&) = delete;

    // Under ASSERT_NO_FATAL_FAILURE: the server must have started.
    void Begin()
    {
        ASSERT_TRUE(server.started()) << server.error();
        WriteFileBytes(server.file("kept.txt"), "from the host\r\n");
        AppSettings = SettingsReaching(server, cache.path());
        KeepInAnEarlierRun({ server.machine(), server.user() }, server.password(), passwords);
        AppSettings.Passwords = &passwords;
        AppSettings.Password.clear();
        window = std::make_unique<EditorWindow>(frame);
        TransferCommands::AttachTo(window->view, AppSettings, frame);
        ArrangePriorTransfer(window->view, server.machine(), server.user(), "");
        window->doc.SetTitle("kept.txt");
    }

    FtpServer server;
    TempDir cache;
    StoredPasswords passwords;
    MainWindow frame;
    MessageRecorder messages;
    StatusLines status;
    std::unique_ptr<EditorWindow> window;
};
