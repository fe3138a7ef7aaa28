#pragma once

#include "transfer/RemoteSession.h"

struct TransferWindow;

// Fetches the window's remote file by FTP into the cache folder and loads it into the window's
// document, reporting each step; every way out leaves the document, the cache folder and the
// screen in a known state. With RemoteNamePrompt::Ask the user first confirms or changes the
// remote file; with UseSpec the session's remote file goes as it stands.
void OnFtpReceive(const TransferWindow& window, RemoteNamePrompt prompt);
// The receive itself, without the question or the prompt: the session's remote file as it
// stands into the window, as OnFtpReceive goes on once accepted. True when the file was
// received.
bool ReceiveRemoteFile(const TransferWindow& window);
// Repeats the window's last transfer as a receive without asking for the remote file (an
// ordinary receive when there was none).
void OnFtpAutoReceive(const TransferWindow& window);
