#pragma once

// The remote session of an editor window whose transfer commands are attached, and the window
// as receive and send work on it, for tests that arrange a transfer or look at what it left.
#include <string>

#include "editor/EditorView.h"
#include "transfer/TransferCommands.h"

inline RemoteSession& SessionOf(EditorView& view)
{
    return TransferCommands::Of(view)->Session();
}

inline TransferWindow WindowOf(EditorView& view)
{
    return TransferCommands::Of(view)->Window();
}

// A window that has received or sent before, so the Auto commands ask nothing: it reaches
// `machine` as `user` with `password`, its file names taken as they are (template "#").
inline void ArrangePriorTransfer(EditorView& view, const std::string& machine,
    const std::string& user, const std::string& password)
{
    RemoteSession& session = SessionOf(view);
    session.remote.Machine = machine;
    session.remote.User = user;
    session.remote.Password = password;
    session.remote.Template = "#";
    session.priorRemote = true;
}
