// Start-up from a damaged settings file: the values that cannot be used (a style that does not
// exist, a font of absurd size, a cache folder that is a file, a face of five thousand
// letters) give a working window, a text can be typed and saved, and the next exit writes a
// file that starts again to the same record.
#include <QApplication>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/Application.h"
#include "editor/ByteEditor.h"
#include "editor/Document.h"
#include "editor/EditorView.h"
#include "settings/AppSettings.h"
#include "tests/support/TempDir.h"
#include "ui/DocumentWindow.h"
#include "ui/MainWindow.h"
#include "ui/MessageBox.h"
#include "ui/RecentFileList.h"

namespace {
std::string ConfFile()
{
    return std::string(std::getenv("XDG_CONFIG_HOME")) + "/Harnwell/Quillet v1.7.conf";
}

Document* ActiveDocument(Application& app)
{
    DocumentWindow* child = app.GetMainWnd()->ActiveChild();
    return child ? child->findChild<Document*>() : nullptr;
}
} // namespace

TEST(DamagedSettingsStart, UnusableValuesStillGiveAWorkingEditorAndASoundFileAtExit)
{
    TempDir files;
    WriteFileBytes(files.file("not a folder"), "x");
    const std::string cwd = std::filesystem::current_path().string();
    std::filesystem::create_directories(std::filesystem::path(ConfFile()).parent_path());
    WriteFileBytes(ConfFile(),
        "[Settings]\nTextStyle=-2147483648\nlfHeight=2147483647\nlfWeight=-2147483648\n"
        "lfItalic=999\nlfFaceName="
            + std::string(5000, 'W') + "\nbgColour=-1\nfgColour=-1\nFilePath="
            + files.file("not a folder") + "\nNumMachine=-1\nNumFileName=2147483647\n"
            + "n_map=sbx1:AAAA\nSafeSend=banana\n[Settings\ngarbage\n");
    std::vector<std::string> messages;
    SetMessageBoxAnswerer([&messages](const MessageBoxRequest& request) {
        messages.push_back(request.text);
        return request.buttons == MsgButtons::Ok ? Answer::Ok : Answer::Yes;
    });
    AppSettings = AppSettingsRecord {};
    RecentFiles() = RecentFileList();
    AppSettingsRecord started;
    {
        Application app;
        ASSERT_TRUE(app.InitInstance({}));
        Document* document = ActiveDocument(app);
        ASSERT_NE(document, nullptr);
        ByteEditor& control = document->GetView()->GetRichEditCtrl();
        QTest::keyClicks(&control, "typed");
        EXPECT_EQ(control.GetTextRange(0, control.GetTextLength()), "typed");
        ASSERT_TRUE(document->OnSaveDocument(files.file("typed.qlt")));
        EXPECT_EQ(ReadFileBytes(files.file("typed.qlt")), "typed\r\n");
        EXPECT_EQ(AppSettings.Password, "");
        EXPECT_EQ(AppSettings.SafeSend, 1);
        EXPECT_EQ(AppSettings.Font.faceName, std::string(31, 'W'));
        EXPECT_NE(AppSettings.FilePath, files.file("not a folder"))
            << "a cache folder that is a file is replaced";
        started = AppSettings;
        document->SetModifiedFlag(false);
        app.GetMainWnd()->close();
        EXPECT_EQ(app.ExitInstance(0), 0);
    }
    std::filesystem::current_path(cwd);

    AppSettings = AppSettingsRecord {};
    LoadSettings();
    EXPECT_EQ(AppSettings.TextStyle, started.TextStyle);
    EXPECT_EQ(AppSettings.Font.height, started.Font.height);
    EXPECT_EQ(AppSettings.Font.italic, started.Font.italic);
    EXPECT_EQ(AppSettings.Font.faceName, started.Font.faceName);
    EXPECT_EQ(AppSettings.FilePath, started.FilePath);
    EXPECT_EQ(AppSettings.fgColour, started.fgColour);
    // The negative count gave an empty list, saved as a count of 0, which seeds the next start.
    EXPECT_TRUE(started.MachineHistory.empty());
    EXPECT_EQ(AppSettings.MachineHistory, (HistoryList { "localhost", "ftp.example.com" }));
    SetMessageBoxAnswerer({});
}
