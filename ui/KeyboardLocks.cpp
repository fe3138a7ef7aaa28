/*
 * Walks the LED folder once, matches each entry to a lock by the end of its name and reads that
 * entry's brightness.
 */
#include "ui/KeyboardLocks.h"

#include <filesystem>
#include <fstream>

namespace {
bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The size test must come first: for a name shorter than the suffix the subtraction would wrap
    // and compare would throw.
    return text.size() >= suffix.size()
        && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsLit(const std::filesystem::path& led)
{
    std::ifstream in(led / "brightness");
    long brightness = 0;
    // A file that cannot be opened or holds no number counts as unlit.
    return static_cast<bool>(in >> brightness) && brightness > 0;
}
} // namespace

KeyboardLocks KeyboardLocks::Read(const std::string& ledFolder)
{
    KeyboardLocks locks;
    std::error_code ec;
    // Directory errors land in ec instead of throwing; a folder that cannot be opened leaves all
    // three locks off.
    for (std::filesystem::directory_iterator it(ledFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (EndsWith(name, "::capslock"))
            locks.caps = locks.caps || IsLit(it->path());
        else if (EndsWith(name, "::numlock"))
            locks.num = locks.num || IsLit(it->path());
        else if (EndsWith(name, "::scrolllock"))
            locks.scroll = locks.scroll || IsLit(it->path());
    }
    return locks;
}
