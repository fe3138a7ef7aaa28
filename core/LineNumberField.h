#pragma once

#include <string>
#include <string_view>

// The Go To Line field's number: a whole number, blanks around it allowed, between 0 and
// 999,999. Anything else is refused with the message that says what the field takes.
struct LineNumberEntry {
    bool accepted = false;
    int number = 0;
    std::string refusal; // the message to show when not accepted
};

constexpr int MaxGotoLine = 999999;

[[nodiscard]] LineNumberEntry ReadLineNumber(std::string_view typed);
