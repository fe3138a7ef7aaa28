#include "settings/WipeSecret.h"

#include <sodium.h>

void WipeSecret(std::string& text)
{
    // Within the capacity resize never moves the buffer, so the bytes wiped are those held.
    text.resize(text.capacity());
    sodium_memzero(text.data(), text.size());
    text.clear();
}
