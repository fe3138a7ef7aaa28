// A child process for the kill tests: one real save or one real receive, as the program does
// it, in a process of its own that the test kills at one system call (under strace). Message
// boxes are answered OK and written to standard error.
//
//   KillChild save <file> <text>       saves <text> into <file> (the cache folder is its folder)
//   KillChild receive <cache folder> <machine> <user> <remote name>
//                                     Auto Receive of <remote name>; the password comes from
//                                     QUILLET_TEST_PASSWORD
//
// Exit code 0 when the command succeeded, 1 when it failed, 2 for a wrong command line.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/PrivateFolder.h"
#include "resources/CommandIds.h"
#include "resources/ProgramNames.h"
#include "settings/AppSettings.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/WindowSession.h"
#include "transfer/TransferCommands.h"

namespace {
bool Save(const std::string& path, const std::string& text)
{
    AppSettings.FilePath = FolderOf(path);
    EditorWindow window;
    window.control().SetWindowText(text);
    window.doc.SetModifiedFlag(true);
    return window.doc.OnSaveDocument(path);
}

bool Receive(const std::string& folder, const std::string& machine, const std::string& user,
    const std::string& remoteName)
{
    const char* password = std::getenv("QUILLET_TEST_PASSWORD");
    AppSettings.FilePath = folder;
    AppSettings.Machine = machine;
    AppSettings.User = user;
    AppSettings.Password = password ? password : "";
    AppSettings.Template = "#";
    EditorWindow window;
    TransferCommands::AttachTo(window.view, AppSettings);
    SessionOf(window.view).priorRemote = true;
    SessionOf(window.view).connectNoted = true;
    window.doc.SetTitle(remoteName);
    StatusRecorder pane;
    window.view.OnCommand(Cmd::FtpAutoReceive);
    return !pane.texts.empty() && pane.texts.back() == "Received OK.";
}
} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(ProgramNames::Maker);
    QCoreApplication::setApplicationName(ProgramNames::Title);
    MessageRecorder messages;
    MainWindow frame;
    const std::string mode = argc > 1 ? argv[1] : "";
    bool done = false;
    if (mode == "save" && argc == 4)
        done = Save(argv[2], argv[3]);
    else if (mode == "receive" && argc == 6)
        done = Receive(argv[2], argv[3], argv[4], argv[5]);
    else
        return 2;
    for (const std::string& text : messages.Texts())
        std::fprintf(stderr, "box: %s\n", text.c_str());
    return done ? 0 : 1;
}
