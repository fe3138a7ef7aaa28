#pragma once

#include <cstddef>
#include <functional>
#include <string>

// The character check of a received text: counts the bytes that are not plain printable text
// and converts them as the settings ask, in one pass over the text in place.

enum class ByteClass { Accepted, BadPipe, NonPrintable };

// TAB, LF, CR and 0x20-0x7E are accepted; 0xBA is the MVS bad pipe; every other byte, NUL
// included, is non-printable.
[[nodiscard]] ByteClass ClassifyByte(unsigned char byte);

struct CharacterCheckSettings {
    bool convertUnprint = false; // non-printable bytes (and unconverted bad pipes) become "@"
    bool convertPipe = false; // bad pipes become "|"
    // A UTF-8 text: a valid sequence of two to four bytes is one accepted character (0xBA
    // inside one is no bad pipe); any other byte above 0x7F is checked as in Latin-1.
    bool utf8 = false;
};

struct CharacterCheckCounts {
    int nonPrintable = 0;
    int badPipes = 0;
};

// Receives the offset (from 1) of the byte the walk has reached, for the caller's progress
// text.
using CharCheckProgress = std::function<void(long byte)>;

// Walks the whole text once, converting in place. For a text longer than
// TextSizes::LargeText characters, `progress` gets bytes 1, 100,001, 200,001, ...
CharacterCheckCounts CheckAndConvertText(
    std::string& text, CharacterCheckSettings settings, const CharCheckProgress& progress = {});

// Whether the conversion changed any byte: a non-printable byte becomes "@" only with
// convertUnprint, a bad pipe with either setting.
[[nodiscard]] bool ConversionChangedBytes(
    CharacterCheckCounts counts, CharacterCheckSettings settings);

// The user's warning: "Warning:\n" and one line per kind found; empty when nothing was found.
[[nodiscard]] std::string CharacterCheckWarning(
    CharacterCheckCounts counts, CharacterCheckSettings settings);
