// Options from a document window (the view's command) and from the frame open the same dialog
// over the same values and store them the same way.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>

#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "ui/DocumentWindow.h"
#include "ui/OptionsDialog.h"

namespace {
// The order matters: Shown writes the boxes in this order and Stored lists the settings in the
// matching one, so their strings agree only when each box shows its own setting.
const char* const BoxNames[]
    = { "convertBadPipeCheck", "convertUnprintableCheck", "sameUserForAllCheck", "safeSendCheck",
          "warnLongLinesCheck", "convertTabsCheck", "workSilentlyCheck" };

// What the dialog shows: the folder, then each box as 0 or 1.
std::string Shown(QDialog* dialog)
{
    std::string shown = dialog->findChild<QLineEdit*>("cacheFolderEdit")->text().toStdString();
    for (const char* name : BoxNames)
        shown += dialog->findChild<QCheckBox*>(name)->isChecked() ? " 1" : " 0";
    return shown;
}

// Gives the settings the form Shown gives the dialog, so the two can be compared as strings; a
// flag with a nonzero value counts as 1.
std::string Stored()
{
    std::string stored = AppSettings.FilePath;
    for (int flag : { AppSettings.ConvertPipe, AppSettings.ConvertUnprint,
             AppSettings.GlobalUserPass, AppSettings.SafeSend, AppSettings.WarnLen80,
             AppSettings.ConvertTab, AppSettings.NoWarnUnprint })
        stored += flag ? " 1" : " 0";
    return stored;
}

class OptionsCommand : public ::testing::Test {
protected:
    OptionsCommand()
        : startDirectory(std::filesystem::current_path())
    {
        // The record is global, so values left by an earlier test would otherwise turn up in the
        // expected strings.
        AppSettings = AppSettingsRecord {};
        AppSettings.FilePath = first.path();
        AppSettings.ConvertUnprint = 1;
        AppSettings.WarnLen80 = 1;
        auto* document = NewWindowDocument(frame);
        view = new EditorView(document, AppSettings, frame);
        child = new DocumentWindow(view, view, document);
        document->setParent(child);
        frame.AddChildFrame(child);
        view->OnInitialUpdate();
        document->OnNewDocument();
        child->show();
        frame.show();
        // Run sends its command through the frame, so the document window must be the active one
        // for the view's command to be the one tested.
        frame.mdiArea()->setActiveSubWindow(child);
    }
    // The current directory belongs to the whole process; it is put back before the TempDir
    // members are destroyed.
    ~OptionsCommand() override { std::filesystem::current_path(startDirectory); }

    // Opens Options with `id`, notes what it shows, turns the TAB box over, types `folder`
    // and presses OK.
    std::string Run(Cmd id, const std::string& folder)
    {
        std::string shown;
        // Set up before the command is sent, since the dialog has to be worked while RouteCommand
        // is still running. The values are read before the click changes them.
        WhenModal<OptionsDialog>([&](OptionsDialog* dialog) {
            shown = Shown(dialog);
            dialog->findChild<QCheckBox*>("convertTabsCheck")->click();
            dialog->findChild<QLineEdit*>("cacheFolderEdit")
                ->setText(QString::fromStdString(folder));
            dialog->findChild<QPushButton*>("okButton")->click();
        });
        EXPECT_TRUE(frame.RouteCommand(id));
        return shown;
    }

    // Members are destroyed in reverse order, so the frame goes before the two folders.
    const std::filesystem::path startDirectory;
    TempDir first;
    TempDir second;
    MainWindow frame;
    EditorView* view = nullptr;
    DocumentWindow* child = nullptr;
};

TEST_F(OptionsCommand, FromTheWindowAndFromTheFrameTheSameValuesAreShownAndStored)
{
    ASSERT_EQ(frame.ActiveChild(), child);
    const std::string before = Stored();
    EXPECT_EQ(Run(Cmd::Options, second.path()), before);
    const std::string afterView = Stored();
    // The fixture starts at 0 1 0 0 1 0 0; turning over the sixth box, TAB conversion, gives 0 1 0
    // 0 1 1 0. The second run turns it back.
    EXPECT_EQ(afterView, second.path() + " 0 1 0 0 1 1 0");

    // With no active child left, the same command has to be answered by the frame.
    child->close();
    ASSERT_EVENTUALLY(frame.ActiveChild() == nullptr);
    EXPECT_EQ(Run(Cmd::Options, first.path()), afterView);
    EXPECT_EQ(Stored(), first.path() + " 0 1 0 0 1 0 0");
}
} // namespace
