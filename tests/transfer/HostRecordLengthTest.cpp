// What a z/OS host says of a data set's records on RETR, kept for the window: the status shows
// it, a guide stands at it, and a send asks before the host cuts longer lines. A real editor
// window against pyftpdlib naming a record format in its RETR reply as z/OS does.
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/RemoteFilePrompt.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowSession.h"
#include "transfer/RemoteFileDialog.h"
#include "transfer/TransferCommands.h"

namespace {
const std::string kMember = "'IBMUSER.SRCE(HELLO)'";
// As a host keeps the text; the window gets it with CR LF line ends.
const std::string kStored = "line one\nline two\nline three\n";
const std::string kReceived = "line one\r\nline two\r\nline three\r\n";

FtpServer::Options Naming(const std::string& recfm)
{
    FtpServer::Options options;
    options.retrRecfm = recfm;
    return options;
}

class HostRecordLength : public ::testing::Test {
protected:
    // A window that has received the member from a host naming `recfm` ("" for none).
    void ReceiveFrom(const std::string& recfm)
    {
        // Made here and not as a plain member, because the record format must be in the options
        // when the server is built. The ASSERTs below leave only this helper, not the test that
        // calls it.
        server = std::make_unique<FtpServer>(Naming(recfm));
        ASSERT_TRUE(server->started()) << server->error();
        AppSettings = AppSettingsRecord {};
        AppSettings.Machine = server->machine();
        AppSettings.User = server->user();
        AppSettings.Password = server->password();
        AppSettings.Template = "#";
        AppSettings.FilePath = cache.path();
        // These two guides come from the settings; the host's record length adds a third beside
        // them.
        AppSettings.ColumnGuides = "72,80";
        AppSettings.ConvertTab = 1;
        // With this on, a send asks about lines over 80 columns before it asks about the host's
        // record length.
        AppSettings.WarnLen80 = 1;
        window = std::make_unique<EditorWindow>(frame);
        TransferCommands::AttachTo(window->view, AppSettings, frame);
        WriteFileBytes(server->file(kMember), kStored);
        AcceptPrompt(kMember);
        ASSERT_TRUE(window->view.OnCommand(Cmd::FtpReceive));
        ASSERT_EQ(frame.StatusText(), "Received OK.");
        ASSERT_EQ(window->Text(), kReceived);
    }
    // The received text with these lines put after its first line.
    void InsertLines(const std::string& lines)
    {
        window->control().SetWindowText("line one\r\n" + lines + "line two\r\nline three\r\n");
    }
    bool ServerGotAStore() const
    {
        // Looks at all commands since the server started. The receive before it sends no STOR, so
        // one found here comes from the send.
        for (const std::string& command : server->commands())
            if (command.rfind("STOR ", 0) == 0)
                return true;
        return false;
    }

    TempDir cache;
    MainWindow frame;
    MessageRecorder messages;
    std::unique_ptr<FtpServer> server;
    // Declared last and so destroyed first, while the frame and the server still exist.
    std::unique_ptr<EditorWindow> window;
};
} // namespace

TEST_F(HostRecordLength, AReceiveKeepsWhatTheHostSaidForStatusAndGuides)
{
    ReceiveFrom("VARrecfm 255");
    EXPECT_EQ(window->view.GetRecordFormat(), (RecordFormat { true, 255 }));
    EXPECT_EQ(frame.RecordFormatText(), "VB 255");
    // A variable-length record spends 4 of its 255 bytes on its length field, so 251 characters
    // fit and the guide stands there.
    EXPECT_EQ(window->control().ColumnGuides(), (std::vector<int> { 72, 80, 251 }));
    EXPECT_EQ(SessionOf(window->view).transferredText, kReceived);
}

TEST_F(HostRecordLength, AHostThatSaysNothingLeavesNoFormat)
{
    ReceiveFrom("");
    EXPECT_EQ(window->view.GetRecordFormat(), std::nullopt);
    EXPECT_EQ(frame.RecordFormatText(), "");
    EXPECT_EQ(window->control().ColumnGuides(), (std::vector<int> { 72, 80 }));
}

TEST_F(HostRecordLength, LongerLinesAreNamedAsRangesAndNoSendsNothing)
{
    ReceiveFrom("VARrecfm 255");
    const std::string line260 = std::string(260, 'x') + "\r\n";
    InsertLines(line260 + "short\r\n" + line260 + line260);
    messages.answers
        = { Answer::Yes, Answer::No }; // yes to the 80-column question, no to the host's
    ASSERT_TRUE(window->view.OnCommand(Cmd::FtpSend));

    EXPECT_EQ(messages.Texts(),
        (std::vector<std::string> { "Line 2 is Longer than 80 Chars!\nContinue?",
            "Lines 2, 4-5 are longer than the host's record length (VB 255: 251 characters); the "
            "host will cut them. Send anyway?" }));
    EXPECT_EQ(ReadFileBytes(server->file(kMember)), kStored);
    EXPECT_FALSE(ServerGotAStore());
}

TEST_F(HostRecordLength, YesSendsTheTextAsItIs)
{
    ReceiveFrom("VARrecfm 255");
    // 252 is one more than the 251 that fit, the shortest line that must be asked about.
    InsertLines(std::string(252, 'y') + "\r\n");
    messages.answers = { Answer::Yes, Answer::Yes };
    AcceptPrompt(kMember);
    ASSERT_TRUE(window->view.OnCommand(Cmd::FtpSend));

    EXPECT_EQ(messages.Texts(),
        (std::vector<std::string> { "Line 2 is Longer than 80 Chars!\nContinue?",
            "Line 2 is longer than the host's record length (VB 255: 251 characters); the host "
            "will cut it. Send anyway?" }));
    EXPECT_EQ(frame.StatusText(), "Sent and Compared OK.");
    // All 252 characters are on the disk: the program itself cuts nothing, whatever a host would
    // do.
    EXPECT_EQ(ReadFileBytes(server->file(kMember)),
        "line one\n" + std::string(252, 'y') + "\nline two\nline three\n");
}

TEST_F(HostRecordLength, FixedRecordsOf80AreAskedAboutOnlyOnceWithTheColumnCheckOn)
{
    ReceiveFrom("FIXrecfm 80");
    EXPECT_EQ(frame.RecordFormatText(), "FB 80");
    // In a fixed record the whole length holds text, so both limits are 80 and 81 characters break
    // both. One answer is enough, because the host's question would only repeat the first.
    InsertLines(std::string(81, 'z') + "\r\n");
    messages.answers = { Answer::No };
    ASSERT_TRUE(window->view.OnCommand(Cmd::FtpSend));
    EXPECT_EQ(messages.Texts(),
        (std::vector<std::string> { "Line 2 is Longer than 80 Chars!\nContinue?" }));
    EXPECT_FALSE(ServerGotAStore());
}

TEST_F(HostRecordLength, WithTheColumnCheckOffFixedRecordsOf80AreAskedAbout)
{
    ReceiveFrom("FIXrecfm 80");
    // Has to follow ReceiveFrom, which fills AppSettings anew and turns the column check on. With
    // the check off nothing has asked about column 80 yet, so the host's question must appear.
    AppSettings.WarnLen80 = 0;
    InsertLines(std::string(81, 'z') + "\r\n");
    messages.answers = { Answer::No };
    ASSERT_TRUE(window->view.OnCommand(Cmd::FtpSend));
    EXPECT_EQ(messages.Texts(),
        (std::vector<std::string> { "Line 2 is longer than the host's record length (FB 80: 80 "
                                    "characters); the host will cut it. Send anyway?" }));
    EXPECT_FALSE(ServerGotAStore());
}
