#include "editor/ByteClipboard.h"

#include <QApplication>
#include <QMimeData>
#include <algorithm>

#include "text/Format.h"
#include "ui/ProgressLog.h"

int IncomingBytes::ReplacedWithin(qsizetype kept) const
{
    return static_cast<int>(
        std::lower_bound(replaced.begin(), replaced.end(), kept) - replaced.begin());
}

ByteClipboard::ByteClipboard(QObject* parent)
    : QObject(parent)
{
    QClipboard* clipboard = QApplication::clipboard();
    connect(clipboard, &QClipboard::dataChanged, this, &ByteClipboard::Refresh);
    Refresh();
}

void ByteClipboard::Refresh()
{
    const QMimeData* mime = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    m_hasText = mime && mime->hasText();
}

void ByteClipboard::Put(const QByteArray& bytes)
{
    QApplication::clipboard()->setMimeData(MimeDataOf(bytes));
}

IncomingBytes ByteClipboard::Take(QClipboard::Mode mode)
{
    const QMimeData* mime = QApplication::clipboard()->mimeData(mode);
    if (!mime || !mime->hasText())
        return {};
    return BytesOf(*mime);
}

QMimeData* ByteClipboard::MimeDataOf(const QByteArray& bytes)
{
    auto* mime = new QMimeData;
    mime->setText(QString::fromLatin1(bytes));
    return mime;
}

IncomingBytes ByteClipboard::BytesOf(const QMimeData& mime)
{
    // By code point, so a character outside the basic plane (two UTF-16 units) is one "?".
    const QList<uint> characters = mime.text().toUcs4();
    IncomingBytes incoming;
    incoming.bytes.reserve(characters.size());
    for (const uint character : characters) {
        if (character > 0xFF) {
            incoming.replaced.push_back(incoming.bytes.size());
            incoming.bytes.append('?');
        } else {
            incoming.bytes.append(static_cast<char>(character));
        }
    }
    return incoming;
}

void ReportCharactersBeyondLatin1(const char* what, int count)
{
    if (count == 0)
        return;
    ProgressLog::ShowStatus(count == 1
            ? Format("%s: 1 character beyond Latin-1 became \"?\".", what)
            : Format("%s: %d characters beyond Latin-1 became \"?\".", what, count));
}
