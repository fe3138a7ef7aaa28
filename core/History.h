#pragma once

#include <deque>
#include <string>

// A history: front first; new values go in at the front, nothing is removed during a run but
// a newest entry taken back.
using HistoryList = std::deque<std::string>;

// Puts a value at the front of a history unless an entry equal to it byte for byte (letter
// case significant) is already there; an existing entry is never moved.
void AddToHistory(HistoryList& history, const std::string& value);

// Takes the newest entry out again when it is this value (put in for a step that then failed,
// such as a host that could not be reached); every other entry keeps its place.
void TakeBackNewest(HistoryList& history, const std::string& value);
