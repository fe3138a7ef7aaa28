#pragma once

#include <string>

// Caps Lock, Num Lock and Scroll Lock as the keyboard's lights show them. Qt offers no way to
// ask for the lock state, and asking the X server needs libraries we do not otherwise use, so
// the lights are read where the kernel exposes them: <folder>/<device>::capslock/brightness
// (and ::numlock, ::scrolllock). A lock whose light no keyboard exposes counts as off; a lock
// counts as on when any keyboard's light for it is lit.
struct KeyboardLocks {
    bool caps = false;
    bool num = false;
    bool scroll = false;

    static constexpr const char* LedFolder = "/sys/class/leds";
    [[nodiscard]] static KeyboardLocks Read(const std::string& ledFolder = LedFolder);
};
