#pragma once

#include <string>

// The internet status codes an FTP session reports while it works, one per step of a
// connection's life.
enum class InternetStatus : int {
    ResolvingName = 10,
    NameResolved = 11,
    ConnectingToServer = 20,
    ConnectedToServer = 21,
    SendingRequest = 30,
    RequestSent = 31,
    ReceivingResponse = 40,
    CtrlResponseReceived = 42,
    ClosingConnection = 50,
    ConnectionClosed = 51,
    HandleCreated = 60,
    HandleClosing = 70,
    RequestComplete = 100,
};

// The text shown after "FTP: " for an internet status code; empty for the codes that leave
// the message pane as it is (handle created, handle closing). A code outside the list has a
// text of its own too.
[[nodiscard]] std::string InternetStatusText(int statusCode);
[[nodiscard]] inline std::string InternetStatusText(InternetStatus status)
{
    return InternetStatusText(static_cast<int>(status));
}
