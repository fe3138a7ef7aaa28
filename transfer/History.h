#pragma once

#include <string>

#include "settings/AppSettings.h"

// Puts a value at the front of a history unless an entry equal to it byte for byte (letter
// case significant) is already there; an existing entry is never moved.
void AddToHistory(HistoryList& history, const std::string& value);
