#include "transfer/RemoteKey.h"

std::string RemoteKey(const RemoteFileSpec& remote)
{
    // NUL cannot occur in any of them (they are refused before any connection).
    return remote.Machine + std::string(1, '\0') + remote.User + std::string(1, '\0')
        + remote.FileName;
}
