#include "files/BackgroundClose.h"

#include <fcntl.h>
#include <utility>

void BackgroundClose::Start(UniqueFd fd)
{
    Finish();
    if (fd.IsOpen())
        m_closing = std::thread([held = std::move(fd)]() mutable { held = UniqueFd(); });
}

UniqueFd HoldFile(const std::string& path)
{
    return UniqueFd(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
}

void BackgroundClose::Finish()
{
    if (m_closing.joinable())
        m_closing.join();
}
