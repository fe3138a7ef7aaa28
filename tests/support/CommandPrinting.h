#pragma once

#include <ostream>

#include "resources/CommandIds.h"

// A command shows as its number in test traces and failure messages.
inline std::ostream& operator<<(std::ostream& out, Cmd id)
{
    return out << CommandNumber(id);
}
