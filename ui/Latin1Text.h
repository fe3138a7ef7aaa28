#pragma once

#include <QString>
#include <string>
#include <string_view>

// 8-bit text at the Qt edge: each byte is one character on screen (Latin-1), so every byte
// value from 0x00 to 0xFF comes back as it went.
[[nodiscard]] inline QString Latin1Text(std::string_view bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The bytes of a shown or typed text; a character beyond Latin-1 (only typing can bring one)
// becomes '?'.
[[nodiscard]] inline std::string Latin1Bytes(const QString& text)
{
    return text.toLatin1().toStdString();
}
