#include "resources/AcceleratorTable.h"

#include "resources/CommandIds.h"

namespace {
// Alt+Enter (properties of an embedded object) is left out: plain text holds no such objects.
constexpr Accelerator kMainFrame[] = {
    { "Ctrl+N", Cmd::FileNew },
    { "Ctrl+O", Cmd::FileOpen },
    { "Ctrl+S", Cmd::FileSave },
    { "Ctrl+P", Cmd::FilePrintPreview },
    { "Ctrl+Z", Cmd::EditUndo },
    { "Alt+Backspace", Cmd::EditUndo },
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
};
} // namespace

namespace AcceleratorTable {
std::span<const Accelerator> ForMainWindow()
{
    return kMainFrame;
}
} // namespace AcceleratorTable
