#pragma once

#include <optional>
#include <string>

#include "settings/RemoteFileSpec.h"
#include "text/RecordFormat.h"

// What one editor window knows of its remote file: where it lives, and what the window's last
// receive or send there left behind. The window's transfer commands own it.
struct RemoteSession {
    // Where the window's text lives remotely, as the remote file dialog last gave it.
    RemoteFileSpec remote;
    // A receive or send has succeeded in this window: Auto Receive and Auto Send repeat it
    // without asking for the remote file.
    bool priorRemote = false;
    // The Status window has told once that the first connection may be slow.
    bool connectNoted = false;
    // Which remote file (machine, user and name) this window last received or sent in this
    // run; empty when none. The bytes the host then held are the transferred text.
    std::string remoteKey;
    // The text as this window last received or sent it, for "Changes Since Receive...".
    std::optional<std::string> transferredText;
    // The host's copy of the transferred text where that differs (a text of lone LFs went to
    // the host as CR LF), for the check for remote changes before a send.
    std::optional<std::string> hostCopy;
    // What the host said of the remote file's records, or nothing when it said nothing.
    std::optional<RecordFormat> recordFormat;
    // The host code page the window last received or sent with (empty: the host's default);
    // nothing before any receive or send, when the settings' applies.
    std::optional<std::string> hostCodePage;

    // Byte for byte as the host holds the transferred text; null before any receive or send.
    [[nodiscard]] const std::string* HostCopyOfTransferredText() const
    {
        return hostCopy ? &*hostCopy : transferredText ? &*transferredText : nullptr;
    }
};

// Whether a receive or send asks for the remote file first, or goes to the one the session
// names as it stands.
enum class RemoteNamePrompt { Ask, UseSpec };
