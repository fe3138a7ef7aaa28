#include "resources/AcceleratorTable.h"

#include "resources/CommandIds.h"

namespace {
// Alt+Enter (properties of an embedded object) is left out: plain text holds no such objects.
// A command's first key is the one its menu item shows.
constexpr Accelerator kMainFrame[] = {
    { "Ctrl+N", Cmd::FileNew },
    { "Ctrl+O", Cmd::FileOpen },
    { "Ctrl+W", Cmd::FileClose },
    { "Ctrl+F4", Cmd::FileClose },
    { "Ctrl+S", Cmd::FileSave },
    { "F5", Cmd::FtpReceive },
    { "Shift+F5", Cmd::FtpAutoReceive },
    { "F6", Cmd::FtpSend },
    { "Shift+F6", Cmd::FtpAutoSend },
    { "Ctrl+B", Cmd::FtpBrowse },
    { "F7", Cmd::FileSubmitJob },
    { "Ctrl+P", Cmd::FilePrintPreview },
    { "Ctrl+Z", Cmd::EditUndo },
    { "Alt+Backspace", Cmd::EditUndo },
    { "Ctrl+Shift+Z", Cmd::EditRedo },
    { "Ctrl+Y", Cmd::EditRedo },
    { "Ctrl+X", Cmd::EditCut },
    { "Shift+Del", Cmd::EditCut },
    { "Ctrl+C", Cmd::EditCopy },
    { "Ctrl+Ins", Cmd::EditCopy },
    { "Ctrl+V", Cmd::EditPaste },
    { "Shift+Ins", Cmd::EditPaste },
    { "Ctrl+A", Cmd::EditSelectAll },
    { "Ctrl+F", Cmd::EditFind },
    { "F3", Cmd::EditRepeat },
    { "Ctrl+H", Cmd::EditReplace },
    { "Ctrl+G", Cmd::GoToLine },
    { "Ctrl+Q", Cmd::AppExit },
};
} // namespace

namespace AcceleratorTable {
std::span<const Accelerator> ForMainWindow()
{
    return kMainFrame;
}
} // namespace AcceleratorTable
