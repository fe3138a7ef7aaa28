#pragma once

#include <string_view>

// Where the bytes of a fetched file go as they arrive.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // The next bytes of the file; false stops the fetch (the sink knows why).
    [[nodiscard]] virtual bool Take(std::string_view bytes) = 0;
    // The fetch starts again from the file's first byte (a retry in another data mode); false
    // when the bytes taken so far cannot be forgotten.
    [[nodiscard]] virtual bool Restart() = 0;
};
