/*
 * Turns the numeric status of an FTP connection step into display text through a single switch,
 * keeping no state.
 */
#include "core/InternetStatusText.h"

std::string InternetStatusText(int statusCode)
{
    // The enum has int as its fixed underlying type, so casting any number is well defined; one
    // that matches no case, such as 41, leaves the switch and reaches the final return.
    switch (static_cast<InternetStatus>(statusCode)) {
    case InternetStatus::ResolvingName:
        return "Resolving Name";
    case InternetStatus::NameResolved:
        return "Name Resolved";
    case InternetStatus::ConnectingToServer:
        return "Connecting to Server";
    case InternetStatus::ConnectedToServer:
        return "Connected to Server";
    case InternetStatus::SendingRequest:
        return "Sending Request";
    case InternetStatus::RequestSent:
        return "Request Sent";
    case InternetStatus::ReceivingResponse:
        return "Receiving Response";
    case InternetStatus::CtrlResponseReceived:
        return "Ctrl Response Received";
    case InternetStatus::ClosingConnection:
        return "Closing Connection";
    case InternetStatus::ConnectionClosed:
        return "Connection Closed";
    case InternetStatus::HandleCreated:
    case InternetStatus::HandleClosing:
        return "";
    case InternetStatus::RequestComplete:
        return "Request Complete";
    }
    return "Unknown Status code";
}
