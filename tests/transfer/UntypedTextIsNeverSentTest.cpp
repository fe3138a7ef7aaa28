// A receive sends the server exactly what the user typed, or nothing: a character that has no
// byte, or a byte the control connection cannot carry as it stands, is refused before any
// connection. The server's raw command stream shows what really arrived.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/TempDir.h"
#include "tests/support/TransferTestSupport.h"
#include "tests/support/WindowSession.h"
#include "transfer/RemoteFileDialog.h"
#include "transfer/TransferCommands.h"

namespace {
// Puts awkward characters into the fields of the receive prompt and checks the outcome against the
// raw commands the test server saw. There are two stages of refusal: the dialog itself stays open
// on a character beyond Latin-1, while the byte 0xFF passes the dialog and is refused by the
// receive that follows. The last test shows that other high bytes do arrive unchanged. Each test
// arranges its typing with WhenModal before it calls Receive, since the command shows the prompt
// and waits for it.
QLineEdit* Field(QWidget* dialog, const char* name)
{
    QWidget* control = dialog->findChild<QWidget*>(QString::fromLatin1(name));
    if (auto* box = qobject_cast<QComboBox*>(control))
        return box->lineEdit();
    return qobject_cast<QLineEdit*>(control);
}

void Click(QWidget* dialog, const char* name)
{
    dialog->findChild<QPushButton*>(QString::fromLatin1(name))->click();
}

// Seeds for the histories; a refused entry must leave both lists exactly like this.
const HistoryList kMachines = { "localhost" };
const HistoryList kTemplates = { "#.c" };

class UntypedTextIsNeverSent : public ::testing::Test {
protected:
    UntypedTextIsNeverSent()
    {
        AppSettings = SettingsReaching(server, cache.path());
        AppSettings.Template = "#";
        AppSettings.MachineHistory = kMachines;
        AppSettings.TemplateHistory = kTemplates;
        window = std::make_unique<EditorWindow>(frame);
        TransferCommands::AttachTo(window->view, AppSettings, frame);
        window->control().SetWindowText("local\r\n");
        // Keeps a receive from asking whether the local text may be overwritten, which would add a
        // message.
        window->doc.SetModifiedFlag(false);
    }

    // A fatal assertion cannot stand in a constructor, so the server's start is checked here,
    // ahead of each test body.
    void SetUp() override { ASSERT_TRUE(server.started()) << server.error(); }

    void Receive() { ASSERT_TRUE(window->view.OnCommand(Cmd::FtpReceive)); }

    // Nothing reached the server, and the window and the cache are as they were.
    void ExpectNothingSent()
    {
        // Even a login would show up here, so an empty list means that no command was sent at all.
        EXPECT_TRUE(server.rawCommands().empty()) << ::testing::PrintToString(server.rawCommands());
        EXPECT_TRUE(status.lines.empty()) << ::testing::PrintToString(status.lines);
        EXPECT_EQ(window->Text(), "local\r\n");
        EXPECT_FALSE(FileExists(cache.file("Temp.qlt")));
    }

    FtpServer server;
    TempDir cache;
    MainWindow frame;
    MessageRecorder messages;
    StatusWindowLines status;
    // Declared last and so destroyed first, before the frame it was built on.
    std::unique_ptr<EditorWindow> window;
};
} // namespace

TEST_F(UntypedTextIsNeverSent, ACharacterBeyondLatin1InAnyFieldIsRefusedWithNothingSent)
{
    struct Case {
        const char* name;
        QString typed;
        std::string message;
    } cases[] = {
        { "machineBox", QStringLiteral("127.0.0.1\u2024") + QString::number(server.port()),
            "Machine holds the character U+2024 at character 10, which is beyond Latin-1 and "
            "cannot be sent to the FTP server." },
        { "userIdEdit", QStringLiteral("jo\u0113"),
            "User ID holds the character U+0113 at character 3, which is beyond Latin-1 and "
            "cannot be sent to the FTP server." },
        { "passwordEdit", QStringLiteral("secr\u20ACt"),
            "Password holds a character beyond Latin-1, which cannot be sent to the FTP "
            "server." },
        { "fileNameBox", QStringLiteral("\u20AC.txt"),
            "File Name holds the character U+20AC at character 1, which is beyond Latin-1 and "
            "cannot be sent to the FTP server." },
        { "templateBox", QStringLiteral("#\u2010old"),
            "Template holds the character U+2010 at character 2, which is beyond Latin-1 and "
            "cannot be sent to the FTP server." },
    };
    // The file exists under the window's title, so a missing file cannot be the reason that
    // nothing arrives.
    WriteFileBytes(server.file("prog.c"), "remote\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.requests.clear();
        window->doc.SetTitle("prog.c");
        bool stayedOpen = false;
        WhenModal<RemoteFileDialog>([&](RemoteFileDialog* dialog) {
            QLineEdit* field = Field(dialog, c.name);
            field->clear();
            // Sends the text as a key event, so it takes the same way into the field as typing
            // does, which setText would bypass. Key_unknown serves because only the text matters
            // here.
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, c.typed, Qt::NoModifier);
            Click(dialog, "okButton");
            // Visible means that OK did not close the dialog; result 0 means that it was not
            // accepted either, as QDialog::Accepted is 1.
            stayedOpen = dialog->isVisible() && dialog->result() == 0;
            // The user gives up rather than mend it.
            Click(dialog, "cancelButton");
        });
        Receive();

        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(messages.Texts(), std::vector<std::string> { c.message });
        // The prompt's other fields were valid, but a refused prompt must not enter them in the
        // histories.
        EXPECT_EQ(AppSettings.MachineHistory, kMachines);
        EXPECT_EQ(AppSettings.TemplateHistory, kTemplates);
        EXPECT_TRUE(AppSettings.FileNameHistory.empty());
        ExpectNothingSent();
    }
}

TEST_F(UntypedTextIsNeverSent, TelnetIacInTheNameOrTheLoginIsRefusedBeforeConnecting)
{
    // U+00FF is Latin-1, so the dialog takes it; its byte 0xFF is Telnet's IAC on the wire.
    struct Case {
        // Only the file name's message tells the position: after "na", the byte is character 3.
        const char* name;
        std::string typed;
        std::string message;
    } cases[] = {
        { "fileNameBox", "na\xFFve.txt",
            "Remote File Name holds the byte 0xFF (Telnet IAC) at character 3 and cannot be "
            "sent to the FTP server." },
        { "userIdEdit", "jo\xFF",
            "User ID holds the byte 0xFF (Telnet IAC) and cannot be sent to the FTP server." },
        { "passwordEdit", "\xFFsecret",
            "Password holds the byte 0xFF (Telnet IAC) and cannot be sent to the FTP server." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.requests.clear();
        window->doc.SetTitle("prog.c");
        // Gives each case a valid login and no file name to start from, so what an earlier case
        // typed cannot carry over and the field under test is the only bad one.
        SessionOf(window->view).remote
            = { "", server.machine(), server.user(), server.password(), "#" };
        WhenModal<RemoteFileDialog>([&](RemoteFileDialog* dialog) {
            // Latin-1 maps each byte to the code point of the same number, so 0xFF becomes U+00FF
            // in the field.
            Field(dialog, c.name)->setText(QString::fromLatin1(c.typed.c_str()));
            Click(dialog, "okButton");
        });
        Receive();

        // No Cancel was needed: OK closed the dialog, and the one message comes from the refusal
        // after it.
        EXPECT_EQ(messages.Texts(), std::vector<std::string> { c.message });
        ExpectNothingSent();
    }
}

TEST_F(UntypedTextIsNeverSent, NamesWithEveryOtherHighByteReachTheServerAsTyped)
{
    // The first name is split in two because a hex escape takes in every hex digit that follows:
    // "\xBAA" would be read as one escape. The last name holds "%41" and "#", which would turn
    // into "A" and a fragment mark if the name were treated as part of a URL without escaping.
    const std::string names[] = {
        "'IBMUSER.SRCE(\xBA"
        "A)'",
        "caf\xE9 menu.txt",
        "\xA0\xFE\x80\x9F",
        "100%41 #x",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        WriteFileBytes(server.file(name), "text\r\n");
        // The window is used again for each name, so the flag is cleared to keep the overwrite
        // question away.
        window->doc.SetModifiedFlag(false);
        WhenModal<RemoteFileDialog>([&](RemoteFileDialog* dialog) {
            Field(dialog, "fileNameBox")->setText(QString::fromLatin1(name.c_str()));
            Click(dialog, "okButton");
        });
        Receive();

        EXPECT_TRUE(messages.requests.empty()) << ::testing::PrintToString(messages.Texts());
        const std::vector<std::string> raw = server.rawCommands();
        // The whole line must match byte for byte: 0xE9 sent as UTF-8 would arrive as 0xC3 0xA9
        // and not be counted. Exactly one match also rules out a repeated request.
        EXPECT_EQ(std::count(raw.begin(), raw.end(), "RETR " + name), 1)
            << ::testing::PrintToString(raw);
        // The title holds the same bytes as the name, so the way back from the field loses nothing
        // either.
        EXPECT_EQ(window->doc.GetTitle(), name);
    }
}
