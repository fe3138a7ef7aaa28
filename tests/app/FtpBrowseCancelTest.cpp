// The Status window's Cancel and Esc stop a listing that is still coming, both the first one
// (before the browse shows) and one asked for from the browse while it runs modal: input goes
// through the window system, which drops it for any window the modal dialog blocks.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "app/FtpBrowseCommand.h"
#include "app/WindowFactory.h"
#include "settings/AppSettings.h"
#include "tests/support/BrowseRows.h"
#include "tests/support/FtpServer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/StatusLines.h"
#include "tests/support/TempDir.h"
#include "tests/support/TransferTestSupport.h"
#include "transfer/RemoteBrowserDialog.h"
#include "ui/MainWindow.h"
#include "ui/StatusWindow.h"

namespace {

// Once the Status window shows some bytes of a listing received, runs `act` on it from inside
// the listing's own wait, as the user's input would arrive.
void WhenListingComes(std::function<void(StatusWindow*)> act)
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        StatusWindow* status = ShownStatusWindow();
        if (status && status->InTransfer() && std::atoll(status->ProgressText().c_str()) > 0) {
            timer->stop();
            timer->deleteLater();
            act(status);
        }
    });
    timer->start(5);
}

void ClickCancel(StatusWindow* status)
{
    auto* cancel = status->findChild<QPushButton*>(QStringLiteral("cancelButton"));
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(
        status->windowHandle(), Qt::LeftButton, {}, cancel->mapTo(status, cancel->rect().center()));
}

void PressEsc(StatusWindow* status)
{
    QTest::keyClick(status->windowHandle(), Qt::Key_Escape);
}

// A LIST of about a megabyte sent at 32 KiB a second: half a minute unless it is stopped.
std::string SlowListing()
{
    std::string text;
    for (int n = 0; text.size() < 1024 * 1024; ++n)
        text += "-rw-r--r--   1 joe  users  10 Jan 15 10:30 file" + std::to_string(n) + "\r\n";
    return text;
}

FtpServer::Options SlowListings()
{
    FtpServer::Options options;
    options.noMlsd = true;
    options.hostList = true;
    options.throttle = 32 * 1024;
    return options;
}

class FtpBrowseCancel : public ::testing::Test {
protected:
    FtpBrowseCancel()
        : server(SlowListings())
    {
        AppSettings = SettingsReaching(server, cache.path());
        AppSettings.GlobalUserPass = 1;
        frame.show();
    }

    void SetUp() override
    {
        ASSERT_TRUE(server.started()) << server.error();
        std::filesystem::create_directories(server.file("sub"));
        WriteFileBytes(server.file("sub/prog.c"), "int main;\n");
    }

    int Logins() const
    {
        int logins = 0;
        for (const std::string& command : server.commands())
            logins += command.starts_with("USER ") ? 1 : 0;
        return logins;
    }

    FtpServer server;
    TempDir cache;
    MainWindow frame;
    MessageRecorder messages;
    StatusLines status;
};

} // namespace

TEST_F(FtpBrowseCancel, EscStopsTheFirstListingAndTheBrowseThenListsAnotherPlace)
{
    WriteFileBytes(server.file(".host-list"), SlowListing());
    WindowFactory docTemplate(frame);
    WhenListingComes(PressEsc);
    std::string placeListed;
    int rowsAtFirst = -1;
    WhenModal<RemoteBrowserDialog>([&](RemoteBrowserDialog* browse) {
        rowsAtFirst = ShownRows(*browse);
        ASSERT_TRUE(browse->ListPlace("sub"));
        placeListed = browse->Place();
        browse->reject();
    });
    OnFtpBrowse(frame, docTemplate);

    EXPECT_TRUE(status.Holds("FTP: Transfer Cancelled."));
    EXPECT_EQ(rowsAtFirst, 0);
    EXPECT_EQ(placeListed, "/sub");
    EXPECT_EQ(Logins(), 2) << "the listing after a cancel logs in afresh";
    EXPECT_TRUE(messages.requests.empty());
    EXPECT_TRUE(docTemplate.Documents().empty());
}

// How the user stops the listing in the Status window.
struct StopInput {
    const char* name;
    void (*stop)(StatusWindow*);
};

class FtpBrowseCancelInModalBrowse : public FtpBrowseCancel,
                                     public ::testing::WithParamInterface<StopInput> { };

TEST_P(FtpBrowseCancelInModalBrowse, StopsAFolderListingAndTheRowsShownBeforeItStay)
{
    std::filesystem::create_directories(server.file("slow"));
    WriteFileBytes(server.file("slow/.host-list"), SlowListing());
    WindowFactory docTemplate(frame);
    bool listed = true;
    std::string placeAfterCancel;
    bool oldRowsStay = false;
    std::string placeListed;
    WhenModal<RemoteBrowserDialog>([&](RemoteBrowserDialog* browse) {
        WhenListingComes(GetParam().stop);
        browse->OpenRow(RowNamed(*browse, "slow"));
        listed = RowNamed(*browse, "file0").isValid();
        placeAfterCancel = browse->Place();
        oldRowsStay = ShownRows(*browse) == 2 && RowNamed(*browse, "sub").isValid();
        browse->OpenRow(RowNamed(*browse, "sub"));
        placeListed = browse->Place();
        browse->reject();
    });
    OnFtpBrowse(frame, docTemplate);

    EXPECT_TRUE(status.Holds("FTP: Transfer Cancelled."));
    EXPECT_FALSE(listed);
    EXPECT_EQ(placeAfterCancel, "/");
    EXPECT_TRUE(oldRowsStay);
    EXPECT_EQ(placeListed, "/sub");
    EXPECT_EQ(Logins(), 2);
    EXPECT_TRUE(messages.requests.empty());
}

INSTANTIATE_TEST_SUITE_P(ByCancelOrEsc, FtpBrowseCancelInModalBrowse,
    ::testing::Values(
        StopInput { "CancelClicked", ClickCancel }, StopInput { "EscPressed", PressEsc }),
    [](const ::testing::TestParamInfo<StopInput>& info) { return std::string(info.param.name); });
