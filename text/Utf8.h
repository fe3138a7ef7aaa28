#pragma once

#include <cstddef>
#include <string_view>

// How a window shows its bytes: one byte a character (Latin-1, as a host's text type sends
// them), or UTF-8, where a valid sequence of up to four bytes is one character and any other
// byte stays a byte of its own. The bytes themselves are the same either way.
enum class TextEncoding { Latin1, Utf8 };

// The length (1 to 4) of the valid UTF-8 sequence that begins at `at`, or 0 when the bytes
// there are none: a stray continuation byte, a cut sequence, an overlong form, a surrogate or
// a code point beyond U+10FFFF. An ASCII byte is a sequence of 1.
[[nodiscard]] std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

[[nodiscard]] bool IsValidUtf8(std::string_view text);

// How a local file opens: as UTF-8 when it is valid UTF-8 and holds a byte above 0x7F (a pure
// ASCII text reads the same either way and keeps the default), as Latin-1 otherwise.
[[nodiscard]] TextEncoding EncodingOfLocalText(std::string_view text);

// The characters of `text` as a window of this encoding shows them: in UTF-8 a valid sequence
// is one, and so is each byte that is not part of one.
[[nodiscard]] std::size_t CharacterCount(std::string_view text, TextEncoding encoding);

// The bytes from `at` that make the character shown there: 1 in Latin-1 and for a byte outside
// any valid sequence.
[[nodiscard]] std::size_t CharacterLength(
    std::string_view text, std::size_t at, TextEncoding encoding);
