#include "transfer/TransferWindow.h"

#include "core/RemoteKey.h"
#include "editor/EditorView.h"
#include "transfer/RemoteSession.h"

void NoteTransferred(const TransferWindow& window, std::string text,
    std::optional<std::string> hostCopy, const std::optional<RecordFormat>& format)
{
    RemoteSession& session = window.session;
    session.priorRemote = true;
    session.remoteKey = RemoteKey(session.remote);
    session.transferredText = std::move(text);
    session.hostCopy = std::move(hostCopy);
    session.recordFormat = format;
    window.view.SetRecordFormat(format);
    window.view.TextLanguage().ChooseFor(session.remote.FileName);
}
