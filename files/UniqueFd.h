#pragma once

#include <cstddef>
#include <string_view>
#include <unistd.h>

// An open file descriptor, closed when the object goes; moves, never copies.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1)
        : m_fd(fd)
    { }
    ~UniqueFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd(UniqueFd&& other) noexcept
        : m_fd(other.Release())
    { }
    // Closes what it held and takes the other's descriptor.
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other) {
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = other.Release();
        }
        return *this;
    }

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // Gives up ownership without closing.
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Writes all the bytes, going on after short writes and interruptions. 0 when done, otherwise
// the error number of the failed write.
[[nodiscard]] int WriteAll(int fd, std::string_view bytes);

// Reads until `size` bytes are in or the file ends, going on after short reads and
// interruptions; `got` tells how many came. 0 when done, otherwise the error number of the
// failed read.
[[nodiscard]] int ReadFull(int fd, char* into, std::size_t size, std::size_t& got);
