#include "app/FtpBrowseCommand.h"

#include <QLineEdit>

#include "app/WindowFactory.h"
#include "core/History.h"
#include "editor/ByteEditor.h"
#include "editor/Document.h"
#include "editor/EditorView.h"
#include "settings/AppSettings.h"
#include "transfer/PromptForRemoteFile.h"
#include "transfer/Receive.h"
#include "transfer/RemoteBrowserDialog.h"
#include "transfer/TransferCommands.h"
#include "ui/DocumentWindow.h"
#include "ui/MainWindow.h"

namespace {
// The login the remote file dialog would offer for the active window.
RemoteFileSpec LoginOfActiveWindow(const MainWindow& frame)
{
    RemoteFileSpec remote;
    if (DocumentWindow* child = frame.ActiveChild())
        if (auto* view = dynamic_cast<EditorView*>(child->widget()))
            if (TransferCommands* commands = TransferCommands::Of(*view))
                remote = commands->Session().remote;
    if (AppSettings.GlobalUserPass) {
        remote.Machine = AppSettings.Machine;
        remote.User = AppSettings.User;
        remote.Password = AppSettings.Password;
    }
    return remote;
}

// The window's transfer commands, which hold its remote session; a window made without them
// gets them here, as every window of the program has them.
TransferCommands& TransferCommandsOf(EditorView& view, MainWindow& frame)
{
    if (TransferCommands* commands = TransferCommands::Of(view))
        return *commands;
    return TransferCommands::AttachTo(view, AppSettings, frame);
}

DocumentWindow* ChildFrameOf(EditorView& view)
{
    for (QWidget* widget = view.parentWidget(); widget; widget = widget->parentWidget())
        if (auto* child = dynamic_cast<DocumentWindow*>(widget))
            return child;
    return nullptr;
}
} // namespace

void OnFtpBrowse(MainWindow& frame, WindowFactory& docTemplate)
{
    RemoteFileSpec remote = LoginOfActiveWindow(frame);
    bool machineAdded = false;
    if (remote.Machine.empty()
        && PromptForRemoteFile(
               remote, TransferDirection::Receive, AppSettings, frame, &frame, &machineAdded)
            != RemoteFileAnswer::Accepted)
        return;
    std::string picked;
    {
        RemoteBrowserDialog browse(remote, AppSettings, frame, &frame);
        const bool listed = browse.ListPlace({});
        // A mistyped host is not offered again: it leaves the history it was just added to.
        ForgetUnreachedMachine(AppSettings, remote, machineAdded, !browse.Unreached().empty());
        if (!listed)
            browse.PlaceField()->setFocus();
        if (browse.exec() != QDialog::Accepted)
            return;
        picked = browse.PickedName();
    }
    Document* document = docTemplate.OpenDocumentFile({});
    if (!document || !document->GetView())
        return;
    EditorView& view = *document->GetView();
    AddToHistory(AppSettings.FileNameHistory, picked);
    remote.FileName = picked;
    TransferCommands& commands = TransferCommandsOf(view, frame);
    commands.Session().remote = remote;
    // The name goes as picked: through the window's title a name ending in ".qlt" would lose it.
    if (ReceiveRemoteFile(commands.Window()))
        return;
    // The window was opened only for the picked file: when nothing came into it, it goes again
    // (what a failed receive left to read, such as the first part of a file too large, stays).
    if (view.GetRichEditCtrl().GetTextLength() == 0 && !document->IsModified())
        if (DocumentWindow* child = ChildFrameOf(view))
            child->close();
}
