#include "core/RemoteKey.h"

std::string RemoteKey(std::string_view machine, std::string_view user, std::string_view fileName)
{
    // NUL cannot occur in any of them (they are refused before any connection).
    std::string key;
    key.reserve(machine.size() + user.size() + fileName.size() + 2);
    key.append(machine).append(1, '\0').append(user).append(1, '\0').append(fileName);
    return key;
}
