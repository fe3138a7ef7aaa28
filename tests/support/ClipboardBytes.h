#pragma once

#include <QApplication>
#include <QClipboard>
#include <string>

// The clipboard's text as 8-bit bytes, one per character, and back.
inline std::string ClipboardBytes()
{
    return QApplication::clipboard()->text().toLatin1().toStdString();
}

inline void SetClipboardBytes(const std::string& bytes)
{
    QApplication::clipboard()->setText(
        QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())));
}
