#pragma once

class CVellView;

// Fetches the window's remote file by FTP into the cache folder and loads it into the window's
// document, reporting each step; every way out leaves the document, the cache folder and the
// screen in a known state.
void OnFtpReceive(CVellView& view);
// The receive itself, without the question or the prompt: the window's remote file (its
// m_RemoteFileSpec as it stands) into the window, as OnFtpReceive goes on once accepted.
// True when the file was received.
bool ReceiveRemoteFile(CVellView& view);
// Repeats the window's last transfer as a receive without asking for the remote file (an
// ordinary receive when there was none).
void OnFtpAutoReceive(CVellView& view);
