#pragma once

#include <string>

// The text shown after "FTP: " for an internet status code; empty for the codes that leave
// the message pane as it is (handle created, handle closing).
[[nodiscard]] std::string InternetStatusText(int statusCode);
