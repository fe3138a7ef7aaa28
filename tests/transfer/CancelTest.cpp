// Cancel from the Status window during a slow fetch or upload: the real editor window, the real
// Status window driven by real key and mouse events, libcurl against a throttled server.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/TempDir.h"
#include "tests/support/TransferTestSupport.h"
#include "tests/support/WindowSession.h"
#include "transfer/Receive.h"
#include "transfer/TransferCommands.h"
#include "ui/StatusWindow.h"

namespace {

// The number at the front of a bytes line ("1234 bytes received so far"), or 0.
long long BytesShown(const StatusWindow& status)
{
    const std::string text = status.ProgressText();
    return text.empty() ? 0 : std::atoll(text.c_str());
}

// Once a Status window shows a transfer with some bytes moved, runs `act` on it (from inside
// the transfer's own wait, as a user's input would arrive).
void WhenBytesMoved(std::function<void(StatusWindow*)> act)
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        StatusWindow* status = ShownStatusWindow();
        if (status && status->InTransfer() && BytesShown(*status) > 0) {
            timer->stop();
            timer->deleteLater();
            act(status);
        }
    });
    timer->start(5);
}

// Many short lines: `bytes` long, as the server keeps them (LF) and as it sends them (CR LF).
std::string Lines(std::size_t bytes, const char* end)
{
    std::string text;
    for (int n = 0; text.size() < bytes; ++n)
        text += "record " + std::to_string(n) + end;
    return text;
}

FtpServer::Options Throttled(int bytesPerSecond)
{
    FtpServer::Options options;
    options.throttle = bytesPerSecond;
    return options;
}

class Cancel : public ::testing::Test {
protected:
    explicit Cancel(int bytesPerSecond)
        : server(Throttled(bytesPerSecond))
    {
        AppSettings = SettingsReaching(server, cache.path());
        AppSettings.Template = "#";
        window = std::make_unique<EditorWindow>(frame);
        TransferCommands::AttachTo(window->view, AppSettings, frame);
        frame.show();
    }
    void SetUp() override { ASSERT_TRUE(server.started()) << server.error(); }

    FtpServer server;
    TempDir cache;
    MainWindow frame;
    MessageRecorder messages;
    StatusWindowLines status;
    std::unique_ptr<EditorWindow> window;
};

class CancelReceive : public Cancel {
protected:
    CancelReceive()
        : Cancel(16 * 1024)
    { }
};

class CancelSend : public Cancel {
protected:
    CancelSend()
        : Cancel(1024)
    { }
};
} // namespace

TEST_F(CancelReceive, CancelDuringASlowFetchChangesNothingAndStopsTheTransfer)
{
    WriteFileBytes(server.file("big.txt"), Lines(400 * 1024, "\n"));
    WriteFileBytes(cache.file("big.txt.qlt"), "the cached copy\r\n");
    WriteFileBytes(cache.file("old_big.txt.qlt"), "the old copy\r\n");
    window->doc.SetTitle("big.txt.qlt");

    std::string shownBeforeCancel;
    WhenBytesMoved([&](StatusWindow* statusWindow) {
        shownBeforeCancel = statusWindow->ProgressText();
        // Typing into the document window meanwhile reaches nothing.
        QTest::keyClicks(&window->control(), "zz");
        QPushButton* cancel = statusWindow->findChild<QPushButton*>("cancelButton");
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text().toStdString(), "Cancel");
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    OnFtpReceive(WindowOf(window->view), RemoteNamePrompt::UseSpec);

    EXPECT_NE(shownBeforeCancel.find(" bytes received so far"), std::string::npos)
        << shownBeforeCancel;
    EXPECT_EQ(status.lines.back(), "FTP: Transfer Cancelled.");
    EXPECT_TRUE(messages.requests.empty());
    EXPECT_EQ(window->Text(), "");
    EXPECT_FALSE(window->doc.IsModified());
    EXPECT_FALSE(SessionOf(window->view).priorRemote);
    EXPECT_EQ(ReadFileBytes(cache.file("big.txt.qlt")), "the cached copy\r\n");
    EXPECT_EQ(ReadFileBytes(cache.file("old_big.txt.qlt")), "the old copy\r\n");
    EXPECT_EQ(ShownStatusWindow(), nullptr);
}

TEST_F(CancelSend, EscDuringASlowUploadSaysTheRemoteFileMayBeIncomplete)
{
    const std::string text = Lines(3 * 1024 * 1024, "\r\n");
    window->control().SetWindowText(text);
    window->doc.SetTitle("big.txt");
    SessionOf(window->view).priorRemote = true;

    WhenBytesMoved([](StatusWindow* statusWindow) {
        EXPECT_NE(statusWindow->ProgressText().find(" bytes sent so far"), std::string::npos);
        QTest::keyClick(statusWindow, Qt::Key_Escape);
    });
    ASSERT_TRUE(window->view.OnCommand(Cmd::FtpAutoSend));

    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(messages.requests[0].text,
        "Send cancelled during upload: the remote file may be incomplete.");
    for (const std::string& line : status.lines)
        EXPECT_NE(line, "Sent and Compared OK.");
    EXPECT_NE(std::find(status.lines.begin(), status.lines.end(), "FTP: Transfer Cancelled."),
        status.lines.end());
    // Never fetched back for a cross check.
    EXPECT_EQ(server.arguments("RETR").size(), 0u);
    EXPECT_EQ(ShownStatusWindow(), nullptr);
}
