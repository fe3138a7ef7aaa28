#pragma once

#include <string>
#include <string_view>

#include "files/ByteSink.h"

// A sink that keeps every byte given to it in memory, for tests of a connection on its own.
struct StringSink : ByteSink {
    bool Take(std::string_view bytes) override
    {
        text.append(bytes);
        return true;
    }
    bool Restart() override
    {
        text.clear();
        return true;
    }
    std::string text;
};
