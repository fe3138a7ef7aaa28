#pragma once

#include <string>

// What to look for and how; the last search is shared by every window, so Find Next
// repeats it anywhere.
struct FindOptions {
    std::string findWhat; // 8-bit
    std::string replaceWith;
    bool matchCase = false;
    bool wholeWord = false;
    bool down = true;
};

FindOptions& LastFind();
