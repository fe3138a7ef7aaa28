#pragma once

#include <string>

// Overwrites every byte the text's buffer holds (its whole capacity, where an earlier and
// longer value may still lie) with zeros that the compiler may not drop, then empties it.
void WipeSecret(std::string& text);
