#pragma once

// What the fuzz targets share: a check that stops the run with the input saved (libFuzzer
// keeps the crashing input when the process aborts), and a reader that splits the fuzzer's
// bytes into the pieces a target needs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Takes the input apart from the front: single bytes for choices, then length-prefixed texts;
// whatever is left is the last text.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : m_rest(reinterpret_cast<const char*>(data), size)
    { }

    bool empty() const { return m_rest.empty(); }

    std::uint8_t Byte()
    {
        if (m_rest.empty())
            return 0;
        const auto byte = static_cast<std::uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return byte;
    }

    // A text of at most 255 bytes, its length given by the next byte.
    std::string ShortText()
    {
        const std::size_t length = std::min<std::size_t>(Byte(), m_rest.size());
        std::string text(m_rest.substr(0, length));
        m_rest.remove_prefix(length);
        return text;
    }

    std::string Rest()
    {
        std::string text(m_rest);
        m_rest = {};
        return text;
    }

private:
    std::string_view m_rest;
};
