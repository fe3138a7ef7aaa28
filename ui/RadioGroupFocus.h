#pragma once

#include <vector>

class QAbstractButton;

// A group of radio buttons is one stop of the Tab key, at its checked button, as on the
// desktop: tabbing into the group lands on the choice made, and the arrow keys then change the
// choice itself. A group with nothing checked keeps every button reachable.
void TabToCheckedButton(const std::vector<QAbstractButton*>& group);
