#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/Utf8.h"

// The host's code page: the one its files are kept in (a z/OS host's national EBCDIC code
// page), which its FTP server converts to and from in the text type. Empty leaves the host's
// own default conversion, and nothing extra is sent.

struct HostCodePageChoice {
    const char* name; // as the host names it: "IBM-273"
    const char* description; // for the list: "German, Austrian"
};

// The code pages offered in the settings' list, in the order shown.
[[nodiscard]] const std::vector<HostCodePageChoice>& CommonHostCodePages();

// A code page goes into an FTP command, so only a name made of letters, digits, '-' and '_'
// (at most kMaxHostCodePageLength of them) is taken; empty is valid and means the host's
// default. Nothing else (no space, comma, parenthesis or line end) can reach the command.
constexpr std::size_t kMaxHostCodePageLength = 32;
[[nodiscard]] bool IsValidHostCodePage(std::string_view codePage);

// The commands that ask the host to convert between `codePage` and what the window holds,
// sent in this order before each transfer in the text type: for a Latin-1 window
// "SITE SBDATACONN=(<code page>,ISO8859-1)"; for a UTF-8 window "SITE ENCODING=MBCS" and
// "SITE MBDATACONN=(<code page>,UTF-8)". None for an empty or invalid code page.
[[nodiscard]] std::vector<std::string> CodePageCommands(
    std::string_view codePage, TextEncoding encoding);
