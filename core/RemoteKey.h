#pragma once

#include <string>
#include <string_view>

// Which remote file a window's reference copy belongs to: the machine, the user and the name.
[[nodiscard]] std::string RemoteKey(
    std::string_view machine, std::string_view user, std::string_view fileName);

// The same for any record that names them (a remote file spec).
template <class Remote> [[nodiscard]] std::string RemoteKey(const Remote& remote)
{
    return RemoteKey(remote.Machine, remote.User, remote.FileName);
}
