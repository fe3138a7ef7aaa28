/*
 * Turns an internet status code into a fixed English phrase through a single switch, with no state
 * kept between calls.
 */
#include "ui/InternetStatusText.h"

std::string InternetStatusText(int statusCode)
{
    switch (statusCode) {
    case 10:
        return "Resolving Name";
    case 11:
        return "Name Resolved";
    case 20:
        return "Connecting to Server";
    case 21:
        return "Connected to Server";
    case 30:
        return "Sending Request";
    case 31:
        return "Request Sent";
    case 40:
        return "Receiving Response";
    case 41:
        return "Response Received";
    case 42:
        return "Ctrl Response Received";
    case 43:
        return "Prefetch";
    case 50:
        return "Closing Connection";
    case 51:
        return "Connection Closed";
    case 60: // handle created
    case 70: // handle closing
        return "";
    case 100:
        return "Request Complete";
    case 110:
        return "Status Redirect";
    // A code outside the list still gives a visible text: 44 yields "Unknown Status code", whereas
    // 60 and 70 yield an empty string.
    default:
        return "Unknown Status code";
    }
}
