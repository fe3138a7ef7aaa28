// The host's code page end to end: a real window, libcurl against the test server, which
// answers the SITE conversion commands and keeps its files in an EBCDIC code page (Python's
// codecs), and the bytes on the server's disk checked against that code page's own encoding.
#include <QString>
#include <gtest/gtest.h>

#include "editor/ByteEditor.h"
#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/DocumentChecks.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/RemoteFilePrompt.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/StatusLines.h"
#include "tests/support/TempDir.h"
#include "tests/support/TransferTestSupport.h"
#include "tests/support/WindowSession.h"
#include "transfer/TransferCommands.h"
#include "ui/TransferLog.h"

namespace {
const std::string kMember = "'USER.TEXT(GRUSS)'";
// "GRÜSSE AUS MÜNCHEN\n" as IBM-273 holds it (Ü is 0x5A, the line end 0x25).
const std::string kInIbm273
    = "\xC7\xD9\x5A\xE2\xE2\xC5\x40\xC1\xE4\xE2\x40\xD4\x5A\xD5\xC3\xC8\xC5\xD5\x25";
// "GRÜSSE AUS WIEN\n" in IBM-273.
const std::string kSecondLineInIbm273
    = "\xC7\xD9\x5A\xE2\xE2\xC5\x40\xC1\xE4\xE2\x40\xE6\xC9\xC5\xD5\x25";
// Ü is one byte here and two in kUtf8, so the same line takes 20 bytes in Latin-1, 22 in UTF-8 and
// 19 on the host, where a single byte ends the line.
const std::string kLatin1 = "GR\xDCSSE AUS M\xDCNCHEN\r\n";
const std::string kUtf8 = "GR\xC3\x9CSSE AUS M\xC3\x9CNCHEN\r\n";

// The commands from the last TYPE before `verb` up to it, as the server received them.
std::vector<std::string> CommandsBefore(
    const std::vector<std::string>& commands, const std::string& verb)
{
    // Finds the first command that starts with `verb`, then walks back to the nearest TYPE. A
    // Latin-1 receive gives three entries: TYPE A, the SITE command and RETR. Without the verb the
    // result is empty; without a TYPE before it the list starts at the first command.
    std::size_t at = 0;
    while (at < commands.size() && commands[at].rfind(verb, 0) != 0)
        ++at;
    if (at == commands.size())
        return {};
    std::size_t from = at;
    while (from > 0 && commands[from].rfind("TYPE", 0) != 0)
        --from;
    return { commands.begin() + static_cast<long>(from),
        commands.begin() + static_cast<long>(at) + 1 };
}

class HostCodePage : public ::testing::Test {
protected:
    explicit HostCodePage(FtpServer::Options options = {})
        : server(options)
    {
        // AppSettings is global and is filled anew for each test. Tests change it after AttachTo
        // and expect the next command to follow the new values.
        AppSettings = SettingsReaching(server, cache.path());
        AppSettings.Template = "#";
        AppSettings.SafeSend = 0;
        AppSettings.HostCodePage = "IBM-273";
        window = std::make_unique<EditorWindow>(frame);
        TransferCommands::AttachTo(window->view, AppSettings, frame);
    }
    void SetUp() override
    {
        // Checked here and not in the constructor, where gtest's ASSERT macros cannot be used.
        ASSERT_TRUE(server.started()) << server.error();
        WriteFileBytes(server.file(kMember), kInIbm273);
    }
    // True means that the command was taken, not that a file moved: receives that are refused pass
    // here too. A failed ASSERT leaves only this helper, not the test.
    void Command(Cmd id) { ASSERT_TRUE(window->view.OnCommand(id)); }
    void Receive()
    {
        // The answer has to be in place first, because the command asks for the name while it
        // runs.
        AcceptPrompt(kMember);
        Command(Cmd::FtpReceive);
    }
    void Send()
    {
        AcceptPrompt(kMember);
        Command(Cmd::FtpSend);
    }
    EditorView& view() { return window->view; }

    // Members are destroyed in reverse order, so the window goes before the frame, the cache
    // folder and the server it works with.
    FtpServer server;
    TempDir cache;
    MainWindow frame;
    MessageRecorder messages;
    StatusLines status;
    std::unique_ptr<EditorWindow> window;
};

FtpServer::Options SiteRefused()
{
    FtpServer::Options options;
    options.fault = "site-refused";
    return options;
}

FtpServer::Options AlteringCopies()
{
    FtpServer::Options options;
    options.fault = "retr-alters-byte";
    return options;
}

// The options must reach the server when the base class builds it, and TEST_F needs a fixture with
// a default constructor, hence a class for each kind of server.
class AlteringHost : public HostCodePage {
protected:
    AlteringHost()
        : HostCodePage(AlteringCopies())
    { }
};

class RefusingHostCodePage : public HostCodePage {
protected:
    RefusingHostCodePage()
        : HostCodePage(SiteRefused())
    { }
};
} // namespace

TEST_F(HostCodePage, ALatin1WindowReceivesAndSendsAGermanMemberThroughSbDataConn)
{
    Receive();
    EXPECT_EQ(window->Text(), kLatin1);
    EXPECT_EQ(view().Encoding(), TextEncoding::Latin1);
    EXPECT_EQ(CommandsBefore(server.commands(), "RETR"),
        (std::vector<std::string> {
            "TYPE A", "SITE SBDATACONN=(IBM-273,ISO8859-1)", "RETR " + kMember }));

    // In Latin-1 the character check counts the umlauts as bytes beyond plain text, as it
    // always has; a UTF-8 window takes them as characters.
    EXPECT_EQ(messages.Texts(),
        (std::vector<std::string> { "Warning:\n2 Non Printable chars Detected.\n" }));
    // Drops the warning of the receive, so that the check after the send sees only new boxes.
    messages.requests.clear();
    // The added line makes the text differ from the member, so the bytes on disk show that the
    // send really replaced it: 19 bytes before, 19 + 16 = 35 after.
    window->control().SetWindowText(kLatin1 + "GR\xDCSSE AUS WIEN\r\n");
    status.clear();
    Send();
    EXPECT_EQ(frame.StatusText(), "Sent and Compared OK.");
    EXPECT_TRUE(messages.requests.empty()) << messages.Texts().front();
    EXPECT_EQ(ReadFileBytes(server.file(kMember)), kInIbm273 + kSecondLineInIbm273);
    EXPECT_EQ(CommandsBefore(server.commands(), "STOR"),
        (std::vector<std::string> {
            "TYPE A", "SITE SBDATACONN=(IBM-273,ISO8859-1)", "STOR " + kMember }));
}

TEST_F(HostCodePage, AUtf8WindowAsksForMbcsAndShowsTheUmlautsAsCharacters)
{
    // Set before the receive, because the window's encoding decides which SITE commands are sent.
    view().SetEncoding(TextEncoding::Utf8);
    Receive();
    EXPECT_EQ(window->Text(), kUtf8);
    EXPECT_EQ(view().Encoding(), TextEncoding::Utf8) << "a received text opens as UTF-8";
    EXPECT_EQ(window->control().text(), QString::fromUtf8("GRÜSSE AUS MÜNCHEN\r\n"));
    EXPECT_EQ(frame.EncodingText(), "UTF-8");
    EXPECT_EQ(CommandsBefore(server.commands(), "RETR"),
        (std::vector<std::string> { "TYPE A", "SITE ENCODING=MBCS",
            "SITE MBDATACONN=(IBM-273,UTF-8)", "RETR " + kMember }));

    window->control().SetWindowText(kUtf8 + "GR\xC3\x9CSSE AUS WIEN\r\n");
    Send();
    EXPECT_EQ(frame.StatusText(), "Sent and Compared OK.");
    EXPECT_TRUE(messages.requests.empty()) << messages.Texts().front();
    EXPECT_EQ(ReadFileBytes(server.file(kMember)), kInIbm273 + kSecondLineInIbm273);

    // The Transfer Log shows the conversion asked for.
    EXPECT_NE(TransferLog::Text().find("> SITE MBDATACONN=(IBM-273,UTF-8)"), std::string::npos);
}

TEST_F(HostCodePage, AWindowSendsWithTheCodePageItWasReceivedWith)
{
    Receive();
    // A window keeps the code page of its receive. If the send took the new setting, its SITE
    // argument would name IBM-500 and the member would get another byte for Ü.
    AppSettings.HostCodePage = "IBM-500";
    window->control().SetWindowText(kLatin1 + "GR\xDCSSE AUS WIEN\r\n");
    Send();
    EXPECT_EQ(frame.StatusText(), "Sent and Compared OK.");
    EXPECT_EQ(ReadFileBytes(server.file(kMember)), kInIbm273 + kSecondLineInIbm273);
    for (const std::string& command : server.arguments("SITE"))
        EXPECT_EQ(command, "SBDATACONN=(IBM-273,ISO8859-1)");
}

TEST_F(HostCodePage, WithoutACodePageNothingIsAskedAndTheBytesComeAsTheHostSendsThem)
{
    AppSettings.HostCodePage = "";
    Receive();
    // The host's bytes hold neither CR nor LF (their line end is 0x25), so the ASCII transfer has
    // no line end to convert and they arrive unchanged.
    EXPECT_EQ(window->Text(), kInIbm273);
    EXPECT_TRUE(server.arguments("SITE").empty());
}

TEST_F(HostCodePage, ACodePageThatIsNoNameIsRefusedBeforeAnyConnection)
{
    // Put into the SITE command as it stands, this value would close the bracket, end the line and
    // add DELE X as a command of its own.
    AppSettings.HostCodePage = "IBM-273)\r\nDELE X";
    Receive();
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_NE(messages.requests[0].text.find("is not a code page name"), std::string::npos)
        << messages.requests[0].text;
    EXPECT_TRUE(server.commands().empty());
    EXPECT_EQ(window->Text(), "");
}

TEST_F(RefusingHostCodePage, ARefusedSiteCommandIsNamedWithTheReplyAndNothingMoves)
{
    Receive();
    ASSERT_EQ(messages.requests.size(), 1u) << "one message";
    const std::string& text = messages.requests[0].text;
    EXPECT_NE(text.find("SITE SBDATACONN=(IBM-273,ISO8859-1)"), std::string::npos) << text;
    EXPECT_NE(text.find("500 unknown command SITE"), std::string::npos) << text;
    EXPECT_TRUE(server.arguments("RETR").empty());
    EXPECT_EQ(window->Text(), "");
    EXPECT_FALSE(FileExists(cache.file(kMember + ".qlt")));

    // A send is refused the same way: nothing is stored.
    messages.requests.clear();
    window->control().SetWindowText("NEW\r\n");
    Send();
    EXPECT_EQ(messages.requests.size(), 1u);
    EXPECT_TRUE(server.arguments("STOR").empty());
    EXPECT_EQ(ReadFileBytes(server.file(kMember)), kInIbm273);
}

TEST_F(AlteringHost, TheCrossCheckOfAUtf8WindowCountsCharactersAndShowsThem)
{
    // Without a code page the server stores the window's UTF-8 bytes as they are, so the
    // difference comes from the altered byte alone.
    AppSettings.HostCodePage = "";
    view().SetEncoding(TextEncoding::Utf8);
    // The host's copy comes back with its first "x" turned into "y": the eighth byte, the
    // fourth character (a Latin-1 window would say column 8).
    window->control().SetWindowText("\xE2\x82\xAC\xE2\x82\xAC x\r\n");
    Send();
    ASSERT_FALSE(messages.requests.empty());
    const MessageBoxRequest& report = messages.requests[0];
    // The offset counts bytes, 3 + 3 + 1 before the x, while the column counts characters, two
    // euro signs and a space before it.
    EXPECT_NE(report.text.find("Files Differ at character offset 8 (aprox. Line 1, Col 4)."),
        std::string::npos)
        << report.text;
    EXPECT_EQ(report.encoding, TextEncoding::Utf8) << "the excerpts show as UTF-8";
}
