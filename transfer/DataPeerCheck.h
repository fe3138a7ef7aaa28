#pragma once

#include <optional>
#include <string>
#include <vector>

// The data connection a host makes back to us in active mode: whoever connects to the
// listening port first is accepted, so it is checked before a byte moves over it. It may come
// only from the peer of one of the connection's own sockets (the control connection; the
// listening socket has no peer). None when it does; otherwise the text that tells the refusal.
[[nodiscard]] std::optional<std::string> ForeignDataPeer(
    int dataSocket, const std::vector<int>& ownSockets);
