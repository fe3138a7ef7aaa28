/*
 * Converts between the control's bytes and the text that clipboards and drags carry. MimeDataOf
 * and BytesOf do the conversion for both encodings, while Put and Take connect them to the system
 * clipboard, so a drag can use the same conversion without touching it. On the way into Latin-1,
 * BytesOf records where it wrote a "?", and ReplacedWithin later counts those that survived a cut
 * to size.
 */
#include "editor/ByteClipboard.h"

#include <QApplication>
#include <QMimeData>
#include <algorithm>

#include "text/Format.h"
#include "ui/Latin1Text.h"
#include "ui/ProgressLog.h"
#include "ui/StatusSink.h"

namespace {
// A UTF-8 window's copy, its bytes whole.
const QString kUtf8Bytes = QStringLiteral("application/x-quillet-utf8-bytes");
} // namespace

int IncomingBytes::ReplacedWithin(qsizetype kept) const
{
    // Counts the positions below `kept` by binary search, which needs `replaced` sorted. With
    // positions 2 and 5, a `kept` of 5 gives 1: the byte at 5 is already cut off.
    return static_cast<int>(
        std::lower_bound(replaced.begin(), replaced.end(), kept) - replaced.begin());
}

ByteClipboard::ByteClipboard(QObject* parent)
    : QObject(parent)
{
    QClipboard* clipboard = QApplication::clipboard();
    connect(clipboard, &QClipboard::dataChanged, this, [this] { m_hasText.reset(); });
}

bool ByteClipboard::HasText() const
{
    // Asked the first time the state is wanted, not when the window is made: the question goes
    // to the clipboard's owner (and loads the image readers to list the formats it could take).
    if (!m_hasText) {
        const QMimeData* mime = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
        m_hasText = mime && mime->hasText();
    }
    return *m_hasText;
}

void ByteClipboard::Put(const QByteArray& bytes, TextEncoding encoding)
{
    // The clipboard takes ownership of the new data object.
    QApplication::clipboard()->setMimeData(MimeDataOf(bytes, encoding));
}

IncomingBytes ByteClipboard::Take(QClipboard::Mode mode, TextEncoding encoding)
{
    const QMimeData* mime = QApplication::clipboard()->mimeData(mode);
    if (!mime || !mime->hasText())
        return {};
    return BytesOf(*mime, encoding);
}

QMimeData* ByteClipboard::MimeDataOf(const QByteArray& bytes, TextEncoding encoding)
{
    auto* mime = new QMimeData;
    if (encoding == TextEncoding::Latin1) {
        mime->setText(QString::fromLatin1(bytes));
        return mime;
    }
    mime->setText(
        ShownText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
            TextEncoding::Utf8));
    mime->setData(kUtf8Bytes, bytes);
    return mime;
}

IncomingBytes ByteClipboard::BytesOf(const QMimeData& mime, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8) {
        // The exact bytes win over the text, in which bytes that are not valid UTF-8 no longer
        // stand as they were.
        if (mime.hasFormat(kUtf8Bytes))
            return { mime.data(kUtf8Bytes), {} };
        return { mime.text().toUtf8(), {} };
    }
    const QString text = mime.text();
    IncomingBytes incoming;
    incoming.bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit <= 0xFF) {
            incoming.bytes.append(static_cast<char>(unit));
            continue;
        }
        // A character outside the basic plane comes as two UTF-16 units: it is one "?".
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size()
            && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        // Taken before the append, so it is the index of the "?" itself: "a€b" becomes "a?b" with
        // position 1. Appending in text order keeps the list sorted.
        incoming.replaced.push_back(incoming.bytes.size());
        incoming.bytes.append('?');
    }
    return incoming;
}

void ReportCharactersBeyondLatin1(StatusSink& status, const char* what, int count)
{
    if (count == 0)
        return;
    ProgressLog::ShowStatus(status,
        count == 1 ? Format("%s: 1 character beyond Latin-1 became \"?\".", what)
                   : Format("%s: %d characters beyond Latin-1 became \"?\".", what, count));
}
