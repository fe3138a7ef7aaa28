#pragma once

#include "transfer/RemoteSession.h"

struct TransferWindow;

// Sends the window's text to its remote file by FTP, fetches it back and compares the two byte
// for byte, reporting each step; the window's text and local file are never changed by what
// the server does. With RemoteNamePrompt::Ask the user first confirms or changes the remote
// file; with UseSpec the session's remote file goes as it stands.
void OnFtpSend(const TransferWindow& window, RemoteNamePrompt prompt);
// Repeats the window's last transfer as a send without asking for the remote file (an ordinary
// send when there was none), after asking to overwrite when SafeSend is on.
void OnFtpAutoSend(const TransferWindow& window);
