/*
 * Closes descriptors on one thread, joined before reuse because assigning over a joinable
 * std::thread terminates.
 */
#include "files/BackgroundClose.h"

#include <utility>

void BackgroundClose::Start(UniqueFd fd)
{
    Finish();
    if (fd.IsOpen())
        m_closing = std::thread([held = std::move(fd)]() mutable { held = UniqueFd(); });
}

void BackgroundClose::Finish()
{
    if (m_closing.joinable())
        m_closing.join();
}
