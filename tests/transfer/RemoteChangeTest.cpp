// The check for remote changes before Send: a window that received a file (or sent it) fetches
// the host's copy first and asks before overwriting a copy someone else changed meanwhile.
#include <QComboBox>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>

#include "editor/ByteEditor.h"
#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/RemoteFilePrompt.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/TempDir.h"
#include "tests/support/TransferTestSupport.h"
#include "tests/support/WindowSession.h"
#include "transfer/RemoteFileDialog.h"
#include "transfer/TransferCommands.h"

namespace {
const std::string kName = "prog.c";
// As the host keeps it (LF) and as the window holds it after a receive (CR LF).
const std::string kStored = "int x;\n";
const std::string kReceived = "int x;\r\n";
const std::string kEdited = "int x;\r\nint y;\r\n";
// What the host must hold after kEdited is sent: the upload turns each CR LF back into LF, so both
// strings are one text in its two forms.
const std::string kEditedStored = "int x;\nint y;\n";
// Differs from both kStored and kEditedStored, so the bytes found on the host tell which write
// came last.
const std::string kChanged = "int x; /* changed by someone else */\n";

const std::string kChangedQuestion = "The remote file\nprog.c\nhas changed on the host since "
                                     "this window last received or sent it.\nDo you wish to "
                                     "OVERWRITE it?";
const std::string kMissingQuestion = "The remote file\nprog.c\nno longer exists on the host "
                                     "since this window last received or sent it.\nDo you wish "
                                     "to send it anyway?";

// Each test gets its own server, cache folder and window. The window is the last member, so it is
// destroyed first, while the server, frame and recorders it may use still exist.
class RemoteChange : public ::testing::Test {
protected:
    // The server and the cache folder are declared above the window and are therefore ready here,
    // where the settings are built from them. The template "#" leaves a name as it is, so prog.c
    // is the name on both sides.
    RemoteChange()
    {
        AppSettings = SettingsReaching(server, cache.path());
        AppSettings.Template = "#";
        AppSettings.CheckRemoteChange = 1;
        window = std::make_unique<EditorWindow>(frame);
        TransferCommands::AttachTo(window->view, AppSettings, frame);
    }
    // The start of the server is checked here because a fatal ASSERT cannot be used in a
    // constructor.
    void SetUp() override { ASSERT_TRUE(server.started()) << server.error(); }

    // Receives prog.c into the window and types an edit into it.
    void ReceiveAndEdit()
    {
        WriteFileBytes(server.file(kName), kStored);
        // The answer to the prompt is prepared before the command, since OnCommand has finished
        // the whole receive by the time it returns; the next check already reads the text.
        AcceptPrompt(kName);
        ASSERT_TRUE(window->view.OnCommand(Cmd::FtpReceive));
        ASSERT_EQ(window->Text(), kReceived);
        window->control().SetWindowText(kEdited);
    }

    // Prepares no prompt answer, unlike ReceiveAndEdit: the send takes the name the window already
    // has.
    void AutoSend() { ASSERT_TRUE(window->view.OnCommand(Cmd::FtpAutoSend)); }

    // Counts over the whole life of the server, so a test with several rounds must take a starting
    // value first.
    std::size_t Count(const std::string& verb) const { return server.arguments(verb).size(); }

    FtpServer server;
    TempDir cache;
    MainWindow frame;
    MessageRecorder messages;
    StatusWindowLines status;
    std::unique_ptr<EditorWindow> window;
};

// Matches whole lines exactly; a line that merely contains the text does not count.
bool Holds(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
} // namespace

TEST_F(RemoteChange, AFileChangedOnTheHostIsOverwrittenOnlyWhenTheUserSaysYes)
{
    struct Case {
        const char* why;
        Answer answer;
        std::string onHostAfter;
    } cases[] = {
        { "No: nothing is uploaded", Answer::No, kChanged },
        { "Yes: the send goes on", Answer::Yes, kEditedStored },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Writes kStored to the host and receives it again, so the second case does not inherit
        // what the first one left on the host or in the window.
        ReceiveAndEdit();
        // Comes after the receive: the host now differs from what the window last saw, which is
        // what must raise the question.
        WriteFileBytes(server.file(kName), kChanged);
        messages.requests.clear();
        messages.answers = { c.answer };
        status.lines.clear();
        const std::size_t storsBefore = Count("STOR");

        AutoSend();

        // At least one, because the No case may show a further message after the question. The Yes
        // case is held to exactly one below.
        ASSERT_GE(messages.requests.size(), 1u);
        EXPECT_EQ(messages.requests[0].text, kChangedQuestion);
        EXPECT_EQ(messages.requests[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(ReadFileBytes(server.file(kName)), c.onHostAfter);
        if (c.answer == Answer::No) {
            EXPECT_EQ(Count("STOR"), storsBefore);
            EXPECT_TRUE(Holds(status.lines, "FTP: User Aborted."));
            EXPECT_FALSE(Holds(status.lines, "Sent and Compared OK."));
        } else {
            EXPECT_EQ(messages.requests.size(), 1u);
            EXPECT_TRUE(Holds(status.lines, "Sent and Compared OK."));
        }
    }
}

TEST_F(RemoteChange, AFileGoneFromTheHostIsSaidTheSameWay)
{
    ReceiveAndEdit();
    std::filesystem::remove(server.file(kName));
    // A single No is enough, as the test expects one question and no message after it.
    messages.answers = { Answer::No };

    AutoSend();

    ASSERT_EQ(messages.Texts(), std::vector<std::string> { kMissingQuestion });
    // Needs no starting value: the receive before it issues a RETR and no STOR.
    EXPECT_EQ(Count("STOR"), 0u);
    EXPECT_FALSE(std::filesystem::exists(server.file(kName)));
}

TEST_F(RemoteChange, AnUnchangedFileIsSentWithoutAQuestionAndTheSendBecomesTheNewReference)
{
    ReceiveAndEdit();
    // The host now holds kEditedStored, no longer the kStored that was received. Were the received
    // copy still the reference, the next send would find a difference and ask.
    AutoSend();
    EXPECT_TRUE(messages.requests.empty());
    EXPECT_EQ(ReadFileBytes(server.file(kName)), kEditedStored);
    EXPECT_TRUE(Holds(status.lines, "FTP: Checking Remote File for Changes..."));

    // What this window sent is what it now expects to find there.
    window->control().SetWindowText(kReceived);
    AutoSend();
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages.requests.empty()) << messages.Texts().front();
    EXPECT_EQ(ReadFileBytes(server.file(kName)), kStored);

    WriteFileBytes(server.file(kName), kChanged);
    window->control().SetWindowText(kEdited);
    messages.answers = { Answer::No };
    AutoSend();
    EXPECT_EQ(messages.Texts(), std::vector<std::string> { kChangedQuestion });
}

TEST_F(RemoteChange, WithTheCheckOffSendIsExactlyAsBefore)
{
    // Set after the constructor has attached the commands, so the test also relies on the setting
    // being read at the time of the send.
    AppSettings.CheckRemoteChange = 0;
    ReceiveAndEdit();
    WriteFileBytes(server.file(kName), kChanged);
    status.lines.clear();

    AutoSend();

    EXPECT_TRUE(messages.requests.empty());
    EXPECT_EQ(ReadFileBytes(server.file(kName)), kEditedStored);
    EXPECT_FALSE(Holds(status.lines, "FTP: Checking Remote File for Changes..."));
    // One RETR for the receive, one for the cross check: none before the upload.
    const std::vector<std::string> commands = server.commands();
    // Keeps the transfer commands in the order they arrived; a check before the upload would show
    // as a second RETR ahead of the STOR.
    std::vector<std::string> transfers;
    for (const std::string& line : commands)
        if (line.rfind("RETR ", 0) == 0 || line.rfind("STOR ", 0) == 0)
            transfers.push_back(line);
    EXPECT_EQ(
        transfers, (std::vector<std::string> { "RETR prog.c", "STOR prog.c", "RETR prog.c" }));
}

TEST_F(RemoteChange, AWindowThatNeverReceivedTheFileSendsWithoutTheCheck)
{
    window->control().SetWindowText(kEdited);
    window->doc.SetTitle(kName);
    // Set by hand, together with the title, so that the send can go ahead under this name although
    // no receive has left a copy to compare with.
    SessionOf(window->view).priorRemote = true;
    WriteFileBytes(server.file(kName), kChanged);

    AutoSend();

    EXPECT_TRUE(messages.requests.empty());
    EXPECT_EQ(ReadFileBytes(server.file(kName)), kEditedStored);
    // The one RETR is the comparison after the upload; a check beforehand would make it two.
    EXPECT_EQ(Count("RETR"), 1u);
}
