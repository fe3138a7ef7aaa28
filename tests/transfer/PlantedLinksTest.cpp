// Links planted in the cache folder, where the program makes every file itself: the fetch
// target, the cache file, the print files and the folder itself. Through the real receive,
// send and print preview, nothing is written or sent through a link: one message names it,
// the file it points to and the window's text are untouched, and once the link is gone the
// same command works.
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "editor/PrintPreviewDialog.h"
#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/FaultTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/UnexpectedModals.h"
#include "tests/support/WindowSession.h"
#include "transfer/PrintPreviewCommand.h"
#include "transfer/TransferCommands.h"

namespace {
const std::string kStandIn = "export PATH=/usr/bin\n"; // what the user's own file holds

std::string Refused(const std::string& link)
{
    return "Refused: a link stands at\n" + link
        + "\nNo file of the cache folder is read or written through a link. Remove the link and "
          "try again.";
}

enum class Plant { SymbolicLink, HardLink };

class PlantedLinks : public ::testing::Test {
protected:
    PlantedLinks()
    {
        AppSettings = SettingsReaching(server, cache.path());
        AppSettings.Template = "#";
        AppSettings.SafeSend = 0;
        AppSettings.ConvertTab = 0;
        AppSettings.WarnLen80 = 0;
        WriteFileBytes(bashrc, kStandIn);
        WriteFileBytes(server.file("prog.c"), "remote\r\n");
    }

    void SetUp() override { ASSERT_TRUE(server.started()) << server.error(); }

    // A window that has received prog.c before (Auto commands ask nothing), with edits.
    void PriorWindow(const std::string& text, bool modified = true)
    {
        window = std::make_unique<EditorWindow>(frame);
        TransferCommands::AttachTo(window->view, AppSettings, frame);
        PrintPreviewCommand::AttachTo(window->view);
        SessionOf(window->view).priorRemote = true;
        SessionOf(window->view).connectNoted = true;
        window->control().SetWindowText(text);
        window->doc.SetModifiedFlag(modified);
        window->doc.SetTitle("prog.c");
    }

    static void PlantAt(const std::string& path, const std::string& target, Plant plant)
    {
        if (plant == Plant::SymbolicLink)
            std::filesystem::create_symlink(target, path);
        else
            ASSERT_EQ(::link(target.c_str(), path.c_str()), 0);
    }

    void Command(Cmd id)
    {
        watch.Clear();
        descriptorsBefore = OpenDescriptors();
        ASSERT_TRUE(window->view.OnCommand(id));
    }

    std::vector<std::string> Shown() const { return watch.Shown(); }

    bool Said(const std::string& step) const
    {
        const std::vector<std::string>& pane = watch.recorded.texts;
        return std::find(pane.begin(), pane.end(), step) != pane.end();
    }

    void ExpectNothingLeftBehind()
    {
        ExpectCommandCleanedUp();
        EXPECT_EQ(DescriptorsLeftOpen(descriptorsBefore), std::vector<std::string> {});
    }

    FtpServer server;
    TempDir cache;
    TempDir home; // the user's own files, outside the cache folder
    const std::string bashrc = home.file(".bashrc");
    MainWindow frame;
    CommandWatch watch { frame };
    std::unique_ptr<EditorWindow> window;
    std::map<int, std::string> descriptorsBefore;
};
} // namespace

TEST_F(PlantedLinks, ALinkInPlaceOfTheFetchedFileIsNeverWrittenByAReceiveOrASend)
{
    for (const Plant plant : { Plant::SymbolicLink, Plant::HardLink }) {
        SCOPED_TRACE(plant == Plant::SymbolicLink ? "symbolic link" : "hard link");
        const std::string temp = cache.file("Temp.qlt");
        const std::size_t sends = server.arguments("STOR").size();
        WriteFileBytes(cache.file("prog.c.qlt"), "cached\r\n");
        WriteFileBytes(cache.file("old_prog.c.qlt"), "older\r\n");
        PlantAt(temp, bashrc, plant);

        PriorWindow("mine\r\n");
        Command(Cmd::FtpAutoReceive);
        EXPECT_EQ(Shown(), std::vector<std::string> { Refused(temp) });
        EXPECT_FALSE(Said("Received OK."));
        EXPECT_EQ(window->Text(), "mine\r\n");
        EXPECT_TRUE(window->doc.IsModified());
        EXPECT_EQ(ReadFileBytes(bashrc), kStandIn);
        EXPECT_EQ(ReadFileBytes(cache.file("prog.c.qlt")), "cached\r\n");
        EXPECT_EQ(ReadFileBytes(cache.file("old_prog.c.qlt")), "older\r\n");
        ExpectNothingLeftBehind();

        // A document of the user's own is sent; its cross-check copy would go into the link.
        window->doc.SetPathName(home.file("prog.c"));
        Command(Cmd::FtpAutoSend);
        EXPECT_EQ(Shown(), std::vector<std::string> { Refused(temp) });
        EXPECT_FALSE(Said("Sent and Compared OK."));
        EXPECT_EQ(ReadFileBytes(bashrc), kStandIn);
        EXPECT_EQ(server.arguments("STOR").size(), sends + 1) << "the upload itself went";
        ExpectNothingLeftBehind();

        // A window that has received its text checks the host's copy first, into the same file.
        std::filesystem::remove(temp); // the link, whoever removes it
        window->doc.SetPathName("");
        window->doc.SetTitle("prog.c");
        window->doc.SetModifiedFlag(false);
        Command(Cmd::FtpAutoReceive);
        ASSERT_TRUE(Said("Received OK.")) << ::testing::PrintToString(Shown());
        PlantAt(temp, bashrc, plant);
        window->control().SetWindowText("edited\r\n");
        window->doc.SetModifiedFlag(true);
        Command(Cmd::FtpAutoSend);
        EXPECT_EQ(Shown(), std::vector<std::string> { Refused(temp) });
        EXPECT_EQ(ReadFileBytes(bashrc), kStandIn);
        EXPECT_EQ(server.arguments("STOR").size(), sends + 1) << "no upload this time";
        EXPECT_EQ(window->Text(), "edited\r\n");
        ExpectNothingLeftBehind();

        // The link gone, the same window sends.
        std::filesystem::remove(temp); // the link, whoever removes it
        Command(Cmd::FtpAutoSend);
        EXPECT_TRUE(Said("Sent and Compared OK.")) << ::testing::PrintToString(Shown());
        EXPECT_EQ(server.arguments("STOR").size(), sends + 2);
        EXPECT_EQ(ReadFileBytes(bashrc), kStandIn);
        for (const char* name : { "Temp.qlt", "prog.c.qlt", "old_prog.c.qlt" })
            std::filesystem::remove(cache.file(name));
        WriteFileBytes(server.file("prog.c"), "remote\r\n");
    }
}

TEST_F(PlantedLinks, ACacheFileLinkedToAFileOfTheUsersIsNeitherSavedThroughNorSent)
{
    const std::string cacheFile = cache.file("prog.c.qlt");
    std::filesystem::create_symlink(bashrc, cacheFile);
    struct Case {
        const char* what;
        bool modified; // a modified text is saved first; an unmodified one is sent as it is
        bool pathIsCacheFile; // as after a receive; otherwise the send picks the cache file
    } cases[] = {
        { "modified, received before", true, true },
        { "modified, never saved", true, false },
        { "unmodified, received before", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PriorWindow("mine\r\n", c.modified);
        if (c.pathIsCacheFile)
            window->doc.SetPathName(cacheFile);
        Command(Cmd::FtpAutoSend);
        EXPECT_EQ(Shown(), std::vector<std::string> { Refused(cacheFile) });
        EXPECT_EQ(ReadFileBytes(bashrc), kStandIn);
        EXPECT_TRUE(server.arguments("STOR").empty()) << "the user's file never reaches the host";
        EXPECT_EQ(window->Text(), "mine\r\n");
        EXPECT_EQ(window->doc.IsModified(), c.modified);
        EXPECT_TRUE(std::filesystem::is_symlink(cacheFile));
        ExpectNothingLeftBehind();
    }

    // A receive moves the link aside as it stands, never writing through it.
    window->doc.SetModifiedFlag(false);
    Command(Cmd::FtpAutoReceive);
    EXPECT_TRUE(Said("Received OK.")) << ::testing::PrintToString(Shown());
    EXPECT_TRUE(std::filesystem::is_symlink(cache.file("old_prog.c.qlt")));
    EXPECT_EQ(ReadFileBytes(cacheFile), "remote\r\n");
    EXPECT_EQ(ReadFileBytes(bashrc), kStandIn);
    EXPECT_EQ(window->Text(), "remote\r\n");

    window->control().SetWindowText("mine\r\n");
    window->doc.SetModifiedFlag(true);
    Command(Cmd::FtpAutoSend);
    EXPECT_TRUE(Said("Sent and Compared OK.")) << ::testing::PrintToString(Shown());
    EXPECT_EQ(server.arguments("STOR").size(), 1u);
    EXPECT_EQ(ReadFileBytes(cacheFile), "mine\r\n");
    EXPECT_EQ(ReadFileBytes(bashrc), kStandIn);
}

TEST_F(PlantedLinks, ALinkInPlaceOfAPrintFileStopsThePreviewBeforeAnythingIsWritten)
{
    for (const char* name : { "PrintTemp", "PrintTemp.html" }) {
        SCOPED_TRACE(name);
        const std::string planted = cache.file(name);
        std::filesystem::create_symlink(bashrc, planted);
        PriorWindow("to print\r\n", false);
        {
            UnexpectedModals modals;
            Command(Cmd::FilePrintPreview);
            EXPECT_TRUE(modals.shown.empty()) << "no preview";
        }
        EXPECT_EQ(Shown(), std::vector<std::string> { Refused(planted) });
        EXPECT_EQ(ReadFileBytes(bashrc), kStandIn);
        EXPECT_TRUE(std::filesystem::is_symlink(planted));
        ExpectNothingLeftBehind();
        ASSERT_EQ(::unlink(planted.c_str()), 0);
    }

    // The links gone, the preview shows the text, and its files go with its window.
    std::string page;
    WhenModal<PrintPreviewDialog>([&](PrintPreviewDialog* dialog) {
        page = ReadFileBytes(cache.file("PrintTemp.html"));
        dialog->accept();
    });
    Command(Cmd::FilePrintPreview);
    EXPECT_NE(page.find("to print"), std::string::npos) << page;
    EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
    EXPECT_EQ(FolderFiles(cache.path()), (std::map<std::string, std::string> {}));
}

// The cache folder was checked at start-up; a link put in its place since is refused as well.
TEST_F(PlantedLinks, ACacheFolderReplacedByALinkIsNeitherWrittenNorRead)
{
    TempDir elsewhere;
    WriteFileBytes(elsewhere.file("prog.c.qlt"), "theirs\r\n");
    const std::string link = home.file("cache");
    std::filesystem::create_directory_symlink(elsewhere.path(), link);
    AppSettings.FilePath = link;

    PriorWindow("mine\r\n");
    Command(Cmd::FtpAutoReceive);
    EXPECT_EQ(Shown(), std::vector<std::string> { Refused(link) });
    EXPECT_EQ(window->Text(), "mine\r\n");
    ExpectNothingLeftBehind();

    for (const bool modified : { true, false }) {
        window->doc.SetModifiedFlag(modified);
        Command(Cmd::FtpAutoSend);
        EXPECT_EQ(Shown(), std::vector<std::string> { Refused(link) });
        EXPECT_TRUE(server.arguments("STOR").empty());
    }
    EXPECT_EQ(FolderFiles(elsewhere.path()),
        (std::map<std::string, std::string> { { "prog.c.qlt", "theirs\r\n" } }));

    AppSettings.FilePath = cache.path();
    window->doc.SetModifiedFlag(false);
    Command(Cmd::FtpAutoReceive);
    EXPECT_TRUE(Said("Received OK.")) << ::testing::PrintToString(Shown());
}
