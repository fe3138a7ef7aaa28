/*
 * Drives FtpSession and the connections it gives out against a test FTP server, and compares
 * results, message boxes, status codes, the bytes on both sides and the commands the server
 * received. The table tests at the start need no server: they check machine parsing, name encoding
 * and refusal texts. The fixture gives its tests a fresh window, server, local folder and list of
 * boxes; a typical test connects, transfers through the connection it got, then reads back both
 * ends. The stall tests at the end build their own server, with one timeout shortened.
 */
#include <QTimer>
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/InternetStatusText.h"
#include "core/RemoteName.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/TempDir.h"
#include "transfer/FtpSession.h"
#include "ui/MainWindow.h"
#include "ui/MessageBox.h"

namespace {
// A session that also keeps every status code and every text the message pane showed.
class RecordingSession : public FtpSession {
public:
    using FtpSession::FtpSession;

    // The code and info are recorded first, then the base class handles the code, and only then is
    // the pane read. In another order paneTexts would hold the text of the previous code.
    void OnStatusCallback(unsigned long context, unsigned long status, const void* info,
        unsigned long length) override
    {
        codes.push_back(status);
        // The info is copied by its length, not up to a NUL. A null info adds nothing, so infos
        // can be shorter than codes and the two don't match by index.
        if (info)
            infos.emplace_back(static_cast<const char*>(info), length);
        FtpSession::OnStatusCallback(context, status, info, length);
        MainWindow* frame = TheMainWindow();
        // A code without a status text is skipped, because the pane would still show an earlier
        // text and that would be recorded twice.
        if (frame && !InternetStatusText(static_cast<int>(status)).empty())
            paneTexts.push_back(frame->StatusText());
    }

    bool Saw(unsigned long code) const
    {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }

    std::vector<unsigned long> codes;
    std::vector<std::string> infos;
    std::vector<std::string> paneTexts;
};

// Gives 255 bytes in rising order, NUL included. The callers leave out LF for a fetch and CR for a
// send, the byte that takes part in the line end conversion of that direction.
std::string AllBytesBut(char left)
{
    std::string bytes;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop. The comparison is made after the cast, so it also holds for bytes from 128 up where
    // char is signed.
    for (int b = 0; b < 256; ++b) {
        if (static_cast<char>(b) != left)
            bytes += static_cast<char>(b);
    }
    return bytes;
}

class FtpSessionTest : public ::testing::Test {
protected:
    // Each box is kept and answered with Ok at once, so no test waits for a user. The folder is
    // made under the server's root because a remote name such as /u/joe/prog.c is looked up there
    // as u/joe/prog.c.
    void SetUp() override
    {
        SetMessageBoxAnswerer([this](const MessageBoxRequest& request) {
            boxes.push_back(request);
            return Answer::Ok;
        });
        std::filesystem::create_directories(server.file("u/joe"));
    }
    // The answerer captured this, so it has to be taken out before the fixture is destroyed.
    void TearDown() override { SetMessageBoxAnswerer({}); }

    FtpConnectResult Connect(FtpSession& session)
    {
        return session.GetFtpConnection(server.machine(), server.user(), server.password());
    }

    // The texts come in the order the boxes were shown. Comparing the whole list also catches a
    // box too many.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& box : boxes)
            texts.push_back(box.text);
        return texts;
    }

    // The verbs the server received, without their arguments.
    std::vector<std::string> Verbs() const
    {
        // A command without an argument has no space, so find gives npos and substr keeps the
        // whole line: "QUIT" stays "QUIT", while "TYPE A" gives "TYPE". The result matches
        // server.commands() index by index, which the check of the line before each RETR relies
        // on.
        std::vector<std::string> verbs;
        for (const std::string& line : server.commands())
            verbs.push_back(line.substr(0, line.find(' ')));
        return verbs;
    }

    // The sessions are locals of the test bodies, so they end before these members do and can use
    // the window and the server up to their last status code.
    MainWindow frame;
    FtpServer server;
    TempDir local;
    std::vector<MessageBoxRequest> boxes;
};
} // namespace

TEST(FtpAddress, MachineGivesHostAndPort)
{
    // The port is 21 where the text gives none, and must lie between 1 and 65535 where it does.
    // The last value of the address is true for a host in brackets, and the brackets themselves
    // are dropped from the host. For an invalid machine the address is only a filler and isn't
    // compared.
    struct Case {
        const char* machine;
        bool valid;
        FtpAddress address;
    } cases[] = {
        { "mvs1.example.com", true, { "mvs1.example.com", 21, false } },
        { "127.0.0.1:2121", true, { "127.0.0.1", 2121, false } },
        { "host:65535", true, { "host", 65535, false } },
        { "[::1]", true, { "::1", 21, true } },
        { "[fe80::1]:990", true, { "fe80::1", 990, true } },
        { "", false, {} },
        { ":21", false, {} },
        { "host:", false, {} },
        { "host:0", false, {} },
        { "host:65536", false, {} },
        { "host:21x", false, {} },
        { "host:-1", false, {} },
        { "host:21:22", false, {} },
        { "[::1", false, {} },
        { "[]:21", false, {} },
        { "[::1]21", false, {} },
        { "[::g]", false, {} },
        // Bytes that would change what the URL means, or end the host early.
        { "ho st", false, {} },
        { "host/evil", false, {} },
        { "user@host", false, {} },
        { "host#x", false, {} },
        { "host?x", false, {} },
        { "host%2F", false, {} },
        { "host\r\n", false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        const std::optional<FtpAddress> address = ParseMachine(c.machine);
        // This must be an ASSERT in effect only for the current test; the check below still guards
        // the dereference, since an invalid machine rightly gives no address.
        ASSERT_EQ(address.has_value(), c.valid);
        if (address) {
            EXPECT_EQ(*address, c.address);
        }
    }
    // The way back puts the brackets on again, without which the colons of the address would run
    // into the port. The port is written even when it is 21.
    EXPECT_EQ(FtpUrlBase({ "::1", 2121, true }), "ftp://[::1]:2121/");
    EXPECT_EQ(FtpUrlBase({ "mvs1", 21, false }), "ftp://mvs1:21/");
}

TEST(FtpRemoteName, NamesAreEncodedWholeAndRefusedWithControlBytes)
{
    // Letters, digits and the marks - . _ ~ stay as they are; the other bytes shown become a
    // percent sign and two upper-case hex digits. The percent sign is encoded too: "%41" goes out
    // as "%2541", so the server sees the three characters typed and not "A".
    struct Case {
        std::string name;
        std::string encoded;
        std::string refusal; // empty: sendable
    } cases[] = {
        { "'USER.SRCE(MEMBER1)'", "%27USER.SRCE%28MEMBER1%29%27", "" },
        { "/u/joe/prog.c", "%2Fu%2Fjoe%2Fprog.c", "" },
        { "a b%41#;type=i", "a%20b%2541%23%3Btype%3Di", "" },
        { "Az09-._~", "Az09-._~", "" },
        { "\xBA\xFE", "%BA%FE", "" },
        // Telnet's IAC: servers differ on whether it must come doubled, so it goes neither way.
        { "a\xFF"
          "b",
            "a%FFb",
            "Remote File Name holds the byte 0xFF (Telnet IAC) at character 2 and cannot be "
            "sent to the FTP server." },
        { "prog\r.c", "prog%0D.c",
            "Remote File Name holds a carriage return (CR) at character 5 and cannot be sent to "
            "the FTP server." },
        { "x\nDELE y", "x%0ADELE%20y",
            "Remote File Name holds a line feed (LF) at character 2 and cannot be sent to the FTP "
            "server." },
        { std::string("nul\0", 4), "nul%00",
            "Remote File Name holds a NUL byte at character 4 and cannot be sent to the FTP "
            "server." },
        // libcurl would refuse these only after the login, with a bare "bad URL" error.
        { "a\tb", "a%09b",
            "Remote File Name holds a control byte (0x09) at character 2 and cannot be sent to "
            "the FTP server." },
        { "\x1F", "%1F",
            "Remote File Name holds a control byte (0x1F) at character 1 and cannot be sent to "
            "the FTP server." },
        { "del\x7F", "del%7F", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Encoding doesn't depend on the refusal: a name that may not be sent is still encoded in
        // full, NUL included. Positions in the refusals count from 1, so the CR at index 4 of
        // "prog\r.c" is character 5.
        EXPECT_EQ(PercentEncodeName(c.name), c.encoded);
        EXPECT_EQ(UnsendableBytes(RemoteField::FileName, c.name).value_or(""), c.refusal);
    }
}

TEST(FtpRemoteName, LoginTextsAreRefusedWithLineBreaksAndTelnetIac)
{
    // The rules for login texts differ from those for file names: a tab passes in the password,
    // though it stops a file name. The messages also give no position. The text with a NUL is
    // built with its length of 7, as it would otherwise end after "se".
    struct Case {
        RemoteField field;
        std::string text;
        std::string refusal; // empty: sendable
    } cases[] = {
        { RemoteField::UserId, "IBMUSER", "" },
        { RemoteField::Password, "p\xE4ss\twd\x7F\xFE", "" },
        { RemoteField::UserId, "joe\r\nDELE x",
            "User ID holds a line break or NUL byte and cannot be sent to the FTP server." },
        { RemoteField::Password, std::string("se\0cret", 7),
            "Password holds a line break or NUL byte and cannot be sent to the FTP server." },
        { RemoteField::UserId,
            "j\xFF"
            "oe",
            "User ID holds the byte 0xFF (Telnet IAC) and cannot be sent to the FTP server." },
        { RemoteField::Password, "\xFF",
            "Password holds the byte 0xFF (Telnet IAC) and cannot be sent to the FTP server." },
        // Neither is sent as typed: the machine is read as an address, the template expanded.
        { RemoteField::Machine, "host\xFF", "" },
        { RemoteField::Template, "#\r\n", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No refusal and an empty one compare alike here, so the empty string in the table means
        // that the field may be sent.
        EXPECT_EQ(UnsendableBytes(c.field, c.text).value_or(""), c.refusal);
    }
}

TEST(FtpRemoteName, CharactersBeyondLatin1AreNamedWithTheirFieldButNeverInThePassword)
{
    // The code point is written with at least four hex digits, as in U+0100 and U+1F600. For the
    // password both the character and its position are passed in but left out of the message,
    // since either would give away part of it.
    struct Case {
        RemoteField field;
        char32_t character;
        std::size_t position;
        const char* message;
    } cases[] = {
        { RemoteField::Machine, U'\u20AC', 1,
            "Machine holds the character U+20AC at character 1, which is beyond Latin-1 and "
            "cannot be sent to the FTP server." },
        { RemoteField::UserId, U'\u0100', 4,
            "User ID holds the character U+0100 at character 4, which is beyond Latin-1 and "
            "cannot be sent to the FTP server." },
        { RemoteField::FileName, U'\U0001F600', 12,
            "File Name holds the character U+1F600 at character 12, which is beyond Latin-1 and "
            "cannot be sent to the FTP server." },
        { RemoteField::Template, U'\u2019', 2,
            "Template holds the character U+2019 at character 2, which is beyond Latin-1 and "
            "cannot be sent to the FTP server." },
        { RemoteField::Password, U'\u20AC', 3,
            "Password holds a character beyond Latin-1, which cannot be sent to the FTP "
            "server." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(BeyondLatin1Message(c.field, c.character, c.position), c.message);
    }
}

TEST_F(FtpSessionTest, SetupTimeoutsSetsAllFiveFixedValues)
{
    // No connection is made here: the options can be set and read back on the session alone. The
    // values are in milliseconds.
    RecordingSession session(frame);
    ASSERT_TRUE(session.SetupTimeouts());
    EXPECT_EQ(session.OptionValue(FtpSession::ConnectTimeout), 30000);
    EXPECT_EQ(session.OptionValue(FtpSession::ControlSendTimeout), 15000);
    EXPECT_EQ(session.OptionValue(FtpSession::ControlReceiveTimeout), 15000);
    EXPECT_EQ(session.OptionValue(FtpSession::DataSendTimeout), 45000);
    EXPECT_EQ(session.OptionValue(FtpSession::DataReceiveTimeout), 45000);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FtpSessionTest, ATimeoutThatCannotBeSetIsReportedAfterAllFiveWereTried)
{
    FtpTimeouts timeouts;
    // The negative value makes one of the five settings fail while the others keep their defaults.
    timeouts.controlSendMs = -1;
    RecordingSession session(frame, timeouts);
    EXPECT_FALSE(session.SetupTimeouts());
    // The failure gives a single box, and the same text goes to the status pane.
    EXPECT_EQ(BoxTexts(), std::vector<std::string> { "Could Not Set an FTP Timeout Value!" });
    EXPECT_EQ(frame.StatusText(), "Could Not Set an FTP Timeout Value!");
    // This value still being in place shows that the failed one didn't keep the rest from being
    // set.
    EXPECT_EQ(session.OptionValue(FtpSession::DataReceiveTimeout), 45000);
}

TEST_F(FtpSessionTest, GetFileKeepsExactlyTheBytesTheServerSends)
{
    // Only a lone LF changes on the way: "a\nb\n" is 4 bytes on the server and arrives as 6. CR LF
    // pairs and lone CRs come through untouched.
    struct Case {
        const char* name;
        std::string onServer;
        std::string received; // in TYPE A the server puts CR before every lone LF
    } cases[] = {
        { "CR LF lines", "//JOB1 JOB\r\n//STEP EXEC\r\n", "//JOB1 JOB\r\n//STEP EXEC\r\n" },
        { "lone LF lines", "a\nb\n", "a\r\nb\r\n" },
        { "lone CR", "a\rb\r", "a\rb\r" },
        { "every byte but LF", AllBytesBut('\n'), AllBytesBut('\n') },
        { "empty file", "", "" },
    };
    // All cases share one connection, which is what lets the counts after the loop prove a single
    // login.
    RecordingSession session(frame);
    ASSERT_TRUE(session.SetupTimeouts());
    FtpConnectResult connect = Connect(session);
    ASSERT_EQ(connect.result, FtpResult::Ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(server.file("u/joe/prog.c"), c.onServer);
        // The target starts with 26 bytes of other text. A fetch that wrote over them without
        // cutting the file would leave a tail behind, most plainly in the empty case, where
        // nothing is written at all.
        WriteFileBytes(local.file("Temp.qlt"), "an earlier, longer fetch\r\n");
        EXPECT_EQ(
            connect.connection->GetFile("/u/joe/prog.c", local.file("Temp.qlt")), FtpResult::Ok);
        EXPECT_EQ(ReadFileBytes(local.file("Temp.qlt")), c.received);
    }
    // The connection is closed before the commands are read, so that QUIT is among them.
    connect.connection->Close();
    EXPECT_TRUE(boxes.empty());

    // One login; each RETR in text type, the name as given, over an active data connection.
    EXPECT_EQ(server.arguments("USER"), std::vector<std::string> { "joe" });
    // The raw list is used because it holds the password as it was received.
    const std::vector<std::string> raw = server.rawCommands();
    EXPECT_EQ(std::count(raw.begin(), raw.end(), "PASS secret"), 1);
    EXPECT_EQ(
        server.arguments("RETR"), std::vector<std::string>(std::size(cases), "/u/joe/prog.c"));
    const std::vector<std::string> commands = server.commands();
    const std::vector<std::string> verbs = Verbs();
    // The loop starts at 1 because it looks at the line before. TYPE A must directly precede each
    // RETR, so the type is set anew for every fetch.
    for (std::size_t i = 1; i < verbs.size(); ++i) {
        if (verbs[i] == "RETR") {
            EXPECT_EQ(commands[i - 1], "TYPE A");
        }
    }
    const auto count
        = [&](const char* verb) { return std::count(verbs.begin(), verbs.end(), verb); };
    // Either command may open the active connection, but the sum has to be one per fetch. A
    // refused EPRT followed by a PORT would count twice and fail.
    EXPECT_EQ(count("EPRT") + count("PORT"), static_cast<long>(std::size(cases)));
    // No passive mode, and no change of folder: the whole name goes into RETR instead of being
    // split at its slashes.
    EXPECT_EQ(count("PASV") + count("EPSV") + count("CWD") + count("SIZE"), 0);
    EXPECT_EQ(verbs.back(), "QUIT");
}

TEST_F(FtpSessionTest, PutFileSendsTheBytesUnderTheNameAsGiven)
{
    // The remote name and the place on disk differ only for the absolute path, which the server
    // keeps below its home folder. The other names hold quotes, brackets, spaces and percent signs
    // that must arrive unencoded.
    struct Case {
        std::string remote;
        std::string onServerDisk; // where the server stored it, in its home folder
        std::string sent;
        std::string stored; // in TYPE A the server turns CR LF into LF
    } cases[] = {
        { "'USER.SRCE(MEMBER1)'", "'USER.SRCE(MEMBER1)'", "//JOB1 JOB\r\n// EXEC\r\n",
            "//JOB1 JOB\n// EXEC\n" },
        { "my file %41 #1.txt", "my file %41 #1.txt", AllBytesBut('\r'), AllBytesBut('\r') },
        { "/u/joe/prog.c", "u/joe/prog.c", "", "" },
    };
    RecordingSession session(frame);
    ASSERT_TRUE(session.SetupTimeouts());
    FtpConnectResult connect = Connect(session);
    ASSERT_EQ(connect.result, FtpResult::Ok);
    std::vector<std::string> stors;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        WriteFileBytes(local.file("send.qlt"), c.sent);
        // The same local file is refilled for each case, so the next two checks also show that
        // sending leaves it as it was.
        EXPECT_EQ(connect.connection->PutFile(local.file("send.qlt"), c.remote), FtpResult::Ok);
        EXPECT_EQ(ReadFileBytes(server.file(c.onServerDisk)), c.stored);
        EXPECT_EQ(ReadFileBytes(local.file("send.qlt")), c.sent);
        // These are the bytes before the server converts them: the first case keeps its CR LF
        // here, while the disk above holds LF alone.
        EXPECT_EQ(connect.connection->TakeSentBytes(), c.sent) << "the bytes kept are those sent";
        stors.push_back(c.remote);
    }
    // A fetch after a send goes over the same login, again in text type.
    EXPECT_EQ(
        connect.connection->GetFile("'USER.SRCE(MEMBER1)'", local.file("Temp.qlt")), FtpResult::Ok);
    // The stored file has only LFs by now, so the CRs seen here were put back by the server for
    // the text transfer.
    EXPECT_EQ(ReadFileBytes(local.file("Temp.qlt")), "//JOB1 JOB\r\n// EXEC\r\n");
    EXPECT_TRUE(boxes.empty());
    // The server got the names in the form they were passed in, which shows that the percent
    // encoding is undone before STOR goes out.
    EXPECT_EQ(server.arguments("STOR"), stors);
    EXPECT_EQ(server.arguments("USER").size(), 1u);
    EXPECT_EQ(server.arguments("TYPE").back(), "A");
}

TEST_F(FtpSessionTest, AFetchComparedAsItComesTellsWhetherItHoldsExactlyTheBytesExpected)
{
    // Longer than libcurl's pieces, so that a difference late in the file is in a later one.
    std::string big(200'000, 'x');
    // CRs go to indexes 79, 159 and so on, 2500 in all. There is no LF in the text, so TYPE A
    // sends it unchanged and it can be compared with the expected bytes directly.
    for (std::size_t i = 79; i < big.size(); i += 80)
        big[i] = '\r';
    std::string changedLate = big;
    // Index 190,000 is a multiple of 80 and so holds an 'x', not one of the CRs; exactly one byte
    // differs and the length stays the same.
    changedLate[190'000] = 'y';
    struct Case {
        const char* name;
        std::string onServer; // CR LF lines, which TYPE A sends as they are
        std::string expected;
        bool same;
    } cases[] = {
        { "the same", "A\r\nB\r\n", "A\r\nB\r\n", true },
        { "a byte changed", "A\r\nC\r\n", "A\r\nB\r\n", false },
        { "shorter", "A\r\n", "A\r\nB\r\n", false },
        { "longer", "A\r\nB\r\nC\r\n", "A\r\nB\r\n", false },
        { "empty, as expected", "", "", true },
        { "empty, where text was expected", "", "A\r\n", false },
        { "large, the same", big, big, true },
        { "large, changed near its end", changedLate, big, false },
    };
    RecordingSession session(frame);
    ASSERT_TRUE(session.SetupTimeouts());
    FtpConnectResult connect = Connect(session);
    ASSERT_EQ(connect.result, FtpResult::Ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(server.file("u/joe/prog.c"), c.onServer);
        WriteFileBytes(local.file("Temp.qlt"), std::string(300'000, 'o')); // longer than any
        // The flag starts with the wrong answer, so a call that never sets it fails the check.
        bool same = !c.same;
        EXPECT_EQ(connect.connection->GetFileComparing(
                      "/u/joe/prog.c", local.file("Temp.qlt"), c.expected, same),
            FtpResult::Ok);
        EXPECT_EQ(same, c.same);
        // The copy is kept whole either way: a difference is reported from it.
        EXPECT_TRUE(ReadFileBytes(local.file("Temp.qlt")) == c.onServer);
    }
    // A failed fetch has to set the flag to false itself; a caller that looks only at the flag
    // would otherwise take a missing file for an equal one.
    bool same = true;
    EXPECT_EQ(connect.connection->GetFileComparing(
                  "/u/joe/missing.c", local.file("Temp.qlt"), "A\r\n", same),
        FtpResult::Failed);
    EXPECT_FALSE(same);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FtpSessionTest, ARefusedFetchIsAPlainFailureThatLeavesTheLocalFileAlone)
{
    // The local file is either there with known text or absent, so that both damage to an existing
    // copy and the making of a new, empty one would show.
    struct Case {
        const char* name;
        std::string remote;
        bool localExists;
    } cases[] = {
        { "missing file, local copy kept", "/u/joe/missing.c", true },
        { "missing file, no local copy made", "'USER.NOSUCH(X)'", false },
        { "a folder is no file", "/u/joe/", true },
        { "no name", "", true },
    };
    RecordingSession session(frame);
    ASSERT_TRUE(session.SetupTimeouts());
    FtpConnectResult connect = Connect(session);
    ASSERT_EQ(connect.result, FtpResult::Ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = local.file("Temp.qlt");
        // Each case starts without the file, whatever the case before left.
        std::filesystem::remove(path);
        if (c.localExists)
            WriteFileBytes(path, "keep me\r\n");
        // A refusal gives Failed without a box, unlike the unsendable names further down, which
        // give Exception and a box of their own.
        EXPECT_EQ(connect.connection->GetFile(c.remote, path), FtpResult::Failed);
        EXPECT_EQ(FileExists(path), c.localExists);
        if (c.localExists) {
            EXPECT_EQ(ReadFileBytes(path), "keep me\r\n");
        }
    }
    EXPECT_TRUE(boxes.empty());
    // libcurl takes a URL that ends in a slash as a request for a folder listing. Neither the
    // folder name nor the empty name may end up as one, or the listing would be stored as if it
    // were the file.
    EXPECT_EQ(server.arguments("LIST").size() + server.arguments("NLST").size(), 0u);
}

TEST_F(FtpSessionTest, LocalFilesThatCannotBeUsedFailPlainly)
{
    WriteFileBytes(server.file("u/joe/prog.c"), "text\r\n");
    WriteFileBytes(local.file("plain"), "a file, not a folder");
    RecordingSession session(frame);
    // The timeouts are not set up here; connecting works without that step.
    FtpConnectResult connect = Connect(session);
    ASSERT_EQ(connect.result, FtpResult::Ok);
    // The fetch target's folder is a plain file; the file to send does not exist.
    EXPECT_EQ(connect.connection->GetFile("/u/joe/prog.c", local.file("plain/Temp.qlt")),
        FtpResult::Failed);
    EXPECT_EQ(
        connect.connection->PutFile(local.file("missing.qlt"), "/u/joe/prog.c"), FtpResult::Failed);
    EXPECT_TRUE(boxes.empty());
    // The missing local file is noticed before STOR is sent. Had the command gone out first, the
    // server could have emptied its copy, which the next line checks.
    EXPECT_TRUE(server.arguments("STOR").empty());
    EXPECT_EQ(ReadFileBytes(server.file("u/joe/prog.c")), "text\r\n");
}

TEST_F(FtpSessionTest, AFetchThatCannotBeFlushedToTheDiskFails)
{
    // A FIFO takes the bytes but cannot be flushed (fsync gives EINVAL); a reader is kept
    // open so that opening it for writing does not wait.
    WriteFileBytes(server.file("prog.c"), "text\r\n");
    const std::string target = local.file("Temp.qlt");
    ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
    // Opening for reading with O_NONBLOCK returns at once although no writer exists yet. The
    // descriptor has to stay open until after the fetch, or the writer would have no reader.
    const int reader = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    RecordingSession session(frame);
    FtpConnectResult connect = Connect(session);
    ASSERT_EQ(connect.result, FtpResult::Ok);
    // Writing succeeds and only the flush fails, so this result shows that a fetch counts as done
    // only once the flush has worked.
    EXPECT_EQ(connect.connection->GetFile("prog.c", target), FtpResult::Failed);
    char buffer[64] = {};
    // "text" and CR LF make 6 bytes. The buffer is larger, so surplus bytes would show as a higher
    // count.
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 6); // the bytes did arrive
    ::close(reader);
    EXPECT_TRUE(boxes.empty());
    // A single RETR means that the failed flush didn't lead to a second try.
    EXPECT_EQ(server.arguments("RETR"), std::vector<std::string> { "prog.c" });
}

TEST_F(FtpSessionTest, NamesWithLineBreaksAreRefusedWithNothingSent)
{
    WriteFileBytes(server.file("victim"), "still here");
    RecordingSession session(frame);
    FtpConnectResult connect = Connect(session);
    ASSERT_EQ(connect.result, FtpResult::Ok);
    // The count is taken after the login, so the comparison below covers just the two refused
    // transfers.
    const std::size_t before = server.commands().size();
    WriteFileBytes(local.file("send.qlt"), "x");
    // If the line break got through, the server would read the rest as a command of its own and
    // delete the file. The name is checked in order, so the CR LF pair is reported by its CR, at
    // character 2.
    EXPECT_EQ(connect.connection->GetFile("a\r\nDELE victim", local.file("Temp.qlt")),
        FtpResult::Exception);
    EXPECT_EQ(connect.connection->PutFile(local.file("send.qlt"), "b\nDELE victim"),
        FtpResult::Exception);
    EXPECT_EQ(BoxTexts(),
        (std::vector<std::string> {
            "Remote File Name holds a carriage return (CR) at character 2 and cannot be sent to "
            "the FTP server.",
            "Remote File Name holds a line feed (LF) at character 2 and cannot be sent to the FTP "
            "server." }));
    EXPECT_EQ(server.commands().size(), before);
    EXPECT_EQ(ReadFileBytes(server.file("victim")), "still here");
    // The refusal comes before the local file is opened, so none is made.
    EXPECT_FALSE(FileExists(local.file("Temp.qlt")));
}

TEST_F(FtpSessionTest, LoginTextsWithLineBreaksAreRefusedBeforeConnecting)
{
    struct Case {
        std::string user;
        std::string password;
        std::string box;
    } cases[] = {
        { "joe\r\nDELE victim", "secret",
            "User ID holds a line break or NUL byte and cannot be sent to the FTP server." },
        { "joe", "secret\nDELE victim",
            "Password holds a line break or NUL byte and cannot be sent to the FTP server." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // The cases share the fixture's list, so the box of the one before is dropped first.
        boxes.clear();
        RecordingSession session(frame);
        const FtpConnectResult connect
            = session.GetFtpConnection(server.machine(), c.user, c.password);
        EXPECT_EQ(connect.result, FtpResult::Exception);
        EXPECT_FALSE(connect.connection);
        EXPECT_EQ(BoxTexts(), std::vector<std::string> { c.box });
        // Not a single status code was raised: the texts are checked before the session begins any
        // work on the connection.
        EXPECT_TRUE(session.codes.empty());
    }
    EXPECT_TRUE(server.commands().empty());
}

TEST_F(FtpSessionTest, WrongPasswordEndsWithOneClearMessageAndNeverShowsThePassword)
{
    const std::string wrong = "Wr0ngPa55";
    RecordingSession session(frame);
    ASSERT_TRUE(session.SetupTimeouts());
    const FtpConnectResult connect = session.GetFtpConnection(server.machine(), "joe", wrong);
    EXPECT_EQ(connect.result, FtpResult::Exception);
    EXPECT_FALSE(connect.connection);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, MsgIcon::Exclamation);
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix:
    // a line saying that the login was denied, then the server's own reply with its code 530.
    EXPECT_EQ(boxes[0].text.rfind("Login denied\n530 ", 0), 0u) << boxes[0].text;
    // What reached the server, unmasked: the password once, in PASS, and in no other line.
    const std::vector<std::string> raw = server.rawCommands();
    EXPECT_EQ(std::count_if(raw.begin(), raw.end(),
                  [&](const std::string& line) { return line.find(wrong) != std::string::npos; }),
        1);
    EXPECT_EQ(std::count(raw.begin(), raw.end(), "PASS " + wrong), 1);

    // Gathers all the texts recorded as shown or passed along: the pane, the infos of the status
    // callbacks and the box.
    std::vector<std::string> shown = session.paneTexts;
    shown.insert(shown.end(), session.infos.begin(), session.infos.end());
    shown.push_back(boxes[0].text);
    for (const std::string& text : shown)
        EXPECT_EQ(text.find(wrong), std::string::npos) << text;
}

TEST_F(FtpSessionTest, StatusTextsFollowTheConnectionAndNeverHoldThePassword)
{
    WriteFileBytes(server.file("u/joe/prog.c"), "text\r\n");
    {
        RecordingSession session(frame);
        ASSERT_TRUE(session.SetupTimeouts());
        FtpConnectResult connect = Connect(session);
        ASSERT_EQ(connect.result, FtpResult::Ok);
        // Each code must have come at least once by the time the connection is handed out; their
        // order isn't checked here.
        for (unsigned long code : { 20, 21, 30, 31, 40, 42, 60, 100 })
            EXPECT_TRUE(session.Saw(code)) << code;
        EXPECT_EQ(
            connect.connection->GetFile("/u/joe/prog.c", local.file("Temp.qlt")), FtpResult::Ok);
        // Codes from this index on were raised by the closing, which keeps them apart from those
        // of the login and the fetch.
        const std::size_t beforeClose = session.codes.size();
        session.Close(); // closes the connection it gave out
        // The connection object outlives its closing by the session, so it can still be asked
        // whether it is open.
        EXPECT_FALSE(connect.connection->IsOpen());
        const std::vector<unsigned long> closing(
            session.codes.begin() + beforeClose, session.codes.end());
        EXPECT_NE(std::find(closing.begin(), closing.end(), 50), closing.end());
        EXPECT_NE(std::find(closing.begin(), closing.end(), 51), closing.end());
        // The handle's last code leaves the pane as it was.
        EXPECT_EQ(closing.back(), 70u);
        EXPECT_EQ(frame.StatusText(), "FTP: Connection Closed");

        // Texts are recorded for all codes that have one, so this covers the login, the fetch and
        // the closing together.
        for (const std::string& text : session.paneTexts) {
            EXPECT_EQ(text.rfind("FTP: ", 0), 0u) << text;
            EXPECT_EQ(text.find(server.password()), std::string::npos) << text;
        }
        EXPECT_TRUE(boxes.empty());
    }
    // The closing above was orderly: the server received a QUIT and not merely the end of the
    // connection.
    EXPECT_EQ(Verbs().back(), "QUIT");
}

TEST_F(FtpSessionTest, ANameToResolveShowsResolving)
{
    RecordingSession session(frame);
    const FtpConnectResult connect = session.GetFtpConnection(
        "localhost:" + std::to_string(server.port()), server.user(), server.password());
    // The box text explains a failure; the test for an empty list comes first because there may be
    // no box to read.
    ASSERT_EQ(connect.result, FtpResult::Ok) << (boxes.empty() ? "" : boxes[0].text);
    // Gives the index of the first time a code came, or the size of the list if it never did. That
    // is why 10 and 11 are checked to be present before their places are compared.
    const auto at = [&](unsigned long code) {
        return std::find(session.codes.begin(), session.codes.end(), code) - session.codes.begin();
    };
    ASSERT_TRUE(session.Saw(10));
    ASSERT_TRUE(session.Saw(11));
    EXPECT_LT(at(10), at(11));
    EXPECT_LT(at(11), at(20));
    // The first info passed along is the host alone, without the port.
    EXPECT_EQ(session.infos.front(), "localhost");
}

// A host never reached is no internet exception: the caller's message says where and why.
TEST_F(FtpSessionTest, AnUnreachedHostGivesNoConnectionAndSaysWhereAndWhy)
{
    const RefusingPort port;
    // The port isn't fixed, so it is cut out of the "host:port" text to build the expected
    // message.
    const std::string refusedPort = port.machine().substr(port.machine().find(':') + 1);
    struct Case {
        const char* what;
        std::string machine;
        std::string unreached;
    } cases[] = {
        { "nothing listening", port.machine(),
            "Host 127.0.0.1, port " + refusedPort + ": connection refused." },
        { "a name no resolver knows", "nonexistent.invalid:2121",
            "Host nonexistent.invalid, port 2121: host name not known." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // Each case has its own session, so the text read at the end can't be left over from the
        // one before.
        RecordingSession session(frame);
        ASSERT_TRUE(session.SetupTimeouts());
        const FtpConnectResult connect
            = session.GetFtpConnection(c.machine, server.user(), server.password());
        // The reason is left with the session for the caller to show, hence Failed, no box and a
        // text from Unreached().
        EXPECT_EQ(connect.result, FtpResult::Failed);
        EXPECT_FALSE(connect.connection);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(session.Unreached(), c.unreached);
    }
}

// A host that answered was reached, even to refuse: its refusal stays the error box.
TEST_F(FtpSessionTest, ARefusedLoginIsTheInternetExceptionWithNothingUnreached)
{
    RecordingSession session(frame);
    ASSERT_TRUE(session.SetupTimeouts());
    const FtpConnectResult connect
        = session.GetFtpConnection(server.machine(), server.user(), "not-the-password");
    EXPECT_EQ(connect.result, FtpResult::Exception);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("Login denied\n530 ", 0), 0u) << boxes[0].text;
    // The empty text lets a caller tell a refusal, already reported in a box, from a host that was
    // never reached.
    EXPECT_EQ(session.Unreached(), "");
}

TEST_F(FtpSessionTest, AMachineThatIsNoHostGivesNoConnectionAndNoMessage)
{
    RecordingSession session(frame);
    // The slash makes the machine text invalid. Unlike an unsendable login text, this gives Failed
    // and no box, and no status code is raised because nothing was tried.
    const FtpConnectResult connect
        = session.GetFtpConnection("host/evil:21", server.user(), server.password());
    EXPECT_EQ(connect.result, FtpResult::Failed);
    EXPECT_FALSE(connect.connection);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(session.codes.empty());
}

TEST(FtpStall, AServerThatNeverGreetsMeetsTheConnectTimeout)
{
    MessageRecorder messages;
    std::vector<MessageBoxRequest>& boxes = messages.requests;
    // The options are filled in by a lambda because the server takes them in its constructor.
    FtpServer server([] {
        FtpServer::Options options;
        options.stall = "GREETING";
        return options;
    }());
    FtpTimeouts timeouts;
    // Only the connect timeout is shortened, to 300 ms, which the message below gives as 0.3 s.
    timeouts.connectMs = 300;
    RecordingSession session(NoStatusSink(), timeouts);
    ASSERT_TRUE(session.SetupTimeouts());
    const FtpConnectResult connect = session.GetFtpConnection(server.machine(), "joe", "secret");
    // The server accepts the connection but stays silent, and that counts as a host not reached:
    // no box, and the reason in Unreached().
    EXPECT_EQ(connect.result, FtpResult::Failed);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(session.Unreached(),
        "Host 127.0.0.1, port " + std::to_string(server.port()) + ": no answer within 0.3 s.");
}

TEST(FtpStall, AnUnansweredRetrMeetsTheControlTimeoutWhileEventsGoOn)
{
    MessageRecorder messages;
    std::vector<MessageBoxRequest>& boxes = messages.requests;
    FtpServer server([] {
        FtpServer::Options options;
        options.stall = "RETR";
        return options;
    }());
    WriteFileBytes(server.file("prog.c"), "text\r\n");
    TempDir local;
    FtpTimeouts timeouts;
    // The login is answered as usual, so the one-second limit is met only by the RETR that gets no
    // reply.
    timeouts.controlReceiveMs = 1000;
    RecordingSession session(NoStatusSink(), timeouts);
    ASSERT_TRUE(session.SetupTimeouts());
    FtpConnectResult connect = session.GetFtpConnection(server.machine(), "joe", "secret");
    ASSERT_EQ(connect.result, FtpResult::Ok);
    bool eventHandled = false;
    // A zero timer fires only when events are processed. Nothing between here and the check runs
    // an event loop except GetFile, so the flag proves that its wait did.
    QTimer::singleShot(0, [&] { eventHandled = true; });
    // The host was reached this time, so running out of time is an Exception with one box, not the
    // silent Failed of a missing greeting.
    EXPECT_EQ(connect.connection->GetFile("prog.c", local.file("Temp.qlt")), FtpResult::Exception);
    EXPECT_TRUE(eventHandled); // the wait handled events while it lasted
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("Timeout was reached", 0), 0u) << boxes[0].text;
    // No data arrived, so the target was never created.
    EXPECT_FALSE(FileExists(local.file("Temp.qlt")));
}
