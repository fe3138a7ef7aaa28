#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "text/Utf8.h"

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

// A window's bytes as text for the screen, another program or a report: in UTF-8 each valid
// sequence is its character and each other byte its Latin-1 character; in Latin-1 as above.
[[nodiscard]] inline QString ShownText(std::string_view bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Latin1)
        return Latin1Text(bytes);
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes, at);
        if (length > 1)
            text += QString::fromUtf8(bytes.data() + at, static_cast<qsizetype>(length));
        else
            text += QChar(static_cast<unsigned char>(bytes[at]));
        at += length > 1 ? length : 1;
    }
    return text;
}

// Typed or shown text as a window of this encoding holds it: UTF-8 takes every character;
// Latin-1 as Latin1Bytes.
[[nodiscard]] inline std::string BytesOfText(const QString& text, TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8 ? text.toUtf8().toStdString() : Latin1Bytes(text);
}
