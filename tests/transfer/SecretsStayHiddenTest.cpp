// The password goes to the FTP server once, in PASS, and nowhere else: not into the message
// pane, a Status window line, a message box or libcurl's verbose trace. Checked during real
// receives against a real server, looking at everything those places showed.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>

#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/TempDir.h"
#include "tests/support/TransferTestSupport.h"
#include "transfer/RemoteFileDialog.h"
#include "transfer/TransferCommands.h"

namespace {
// Unlike any text the program or the server could show by chance.
const std::string kPassword = "Qz7-hush-Pw9";
const std::string kWrongPassword = "Xk4-wrong-Pw2";

FtpServer::Options ServerOptions()
{
    FtpServer::Options options;
    options.user = "IBMUSER";
    options.password = kPassword;
    return options;
}

std::size_t Count(const std::vector<std::string>& texts, const std::string& part)
{
    return static_cast<std::size_t>(std::count_if(texts.begin(), texts.end(),
        [&](const std::string& text) { return text.find(part) != std::string::npos; }));
}

class SecretsStayHidden : public ::testing::Test {
protected:
    SecretsStayHidden()
    {
        AppSettings = SettingsReaching(server, cache.path());
        AppSettings.Password.clear();
        AppSettings.Template = "#";
        window = std::make_unique<EditorWindow>(frame);
        TransferCommands::AttachTo(window->view, AppSettings, frame);
    }

    void SetUp() override
    {
        ASSERT_TRUE(server.started()) << server.error();
        ASSERT_TRUE(pane.watching());
        WriteFileBytes(server.file("prog.c"), "int main;\r\n");
    }

    // A receive with the prompt, the password typed into its field as the user would.
    void ReceiveWithPassword(const std::string& password)
    {
        WhenModal<RemoteFileDialog>([password](RemoteFileDialog* dialog) {
            dialog->findChild<QComboBox*>("fileNameBox")->setEditText(QStringLiteral("prog.c"));
            auto* field = dialog->findChild<QLineEdit*>("passwordEdit");
            field->clear();
            QTest::keyClicks(field, QString::fromLatin1(password.c_str()));
            dialog->findChild<QPushButton*>("okButton")->click();
        });
        // The capture must see what is written: a line of the test's own goes in first.
        std::fprintf(stderr, "capture works\n");
        std::cerr << "and for streams\n";
        ASSERT_TRUE(window->view.OnCommand(Cmd::FtpReceive));
        stderrText = trace.Stop();
        ASSERT_TRUE(trace.capturing());
        ASSERT_NE(stderrText.find("capture works\nand for streams\n"), std::string::npos);
    }

    // Everything the user (or a log reader) could have seen during the command.
    void ExpectShownNowhere(const std::string& password)
    {
        for (const std::string& text : pane.texts)
            EXPECT_EQ(text.find(password), std::string::npos) << "pane: " << text;
        for (const std::string& line : status.lines)
            EXPECT_EQ(line.find(password), std::string::npos) << "status line: " << line;
        for (const std::string& text : messages.Texts())
            EXPECT_EQ(text.find(password), std::string::npos) << "box: " << text;
        EXPECT_EQ(stderrText.find(password), std::string::npos) << stderrText;
        EXPECT_EQ(window->Text().find(password), std::string::npos);
        EXPECT_EQ(window->doc.GetTitle().find(password), std::string::npos);
    }

    // The raw stream the server received holds the password in exactly one line: PASS.
    void ExpectSentOnceInPass(const std::string& password)
    {
        const std::vector<std::string> raw = server.rawCommands();
        EXPECT_EQ(Count(raw, password), 1u) << ::testing::PrintToString(raw);
        EXPECT_EQ(std::count(raw.begin(), raw.end(), "PASS " + password), 1);
    }

    FtpServer server { ServerOptions() };
    TempDir cache;
    MainWindow frame;
    PaneTexts pane { frame };
    MessageRecorder messages;
    StatusWindowLines status;
    std::unique_ptr<EditorWindow> window;
    StandardErrorCapture trace;
    std::string stderrText;
};
} // namespace

TEST_F(SecretsStayHidden, ASuccessfulReceiveSendsThePasswordOnlyInPass)
{
    ReceiveWithPassword(kPassword);

    EXPECT_EQ(window->Text(), "int main;\r\n");
    EXPECT_TRUE(messages.requests.empty()) << ::testing::PrintToString(messages.Texts());
    // The recorders saw the command's texts, so their silence about the password counts.
    EXPECT_EQ(Count(pane.texts, "FTP: Connected to Server"), 1u);
    EXPECT_EQ(pane.texts.back(), "Received OK.");
    EXPECT_EQ(status.lines.back(), "Received OK.");
    ExpectShownNowhere(kPassword);
    ExpectSentOnceInPass(kPassword);
}

TEST_F(SecretsStayHidden, ARefusedLoginShowsTheServersReplyButNotThePassword)
{
    ReceiveWithPassword(kWrongPassword);

    EXPECT_EQ(window->Text(), "");
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(messages.requests[0].text.rfind("Login denied\n530 ", 0), 0u)
        << messages.requests[0].text;
    EXPECT_EQ(status.lines.back(), "FTP: Opening Connection...");
    ExpectShownNowhere(kWrongPassword);
    ExpectSentOnceInPass(kWrongPassword);
    // The server's own password never came into play.
    EXPECT_EQ(Count(server.rawCommands(), kPassword), 0u);
}
