#pragma once

#include <QByteArray>
#include <QClipboard>
#include <QObject>
#include <optional>
#include <vector>

#include "text/Utf8.h"

class QMimeData;
class StatusSink;

// Text that came in from the clipboard or a drop, as the control's 8-bit bytes: one byte per
// character, and "?" for each character beyond Latin-1 (other programs can offer any).
struct IncomingBytes {
    QByteArray bytes;
    // Where a "?" stands for such a character, in increasing order.
    std::vector<qsizetype> replaced;

    // How many of the replaced characters lie within the first `kept` bytes.
    [[nodiscard]] int ReplacedWithin(qsizetype kept) const;
};

// The byte-exact clipboard of the editor control: copies put the bytes whole (NUL included),
// pastes take them with their line ends as they are. Whether the clipboard holds text is asked
// once and kept until the clipboard's change signal: the Paste state is asked on every command
// update, and asking the clipboard's owner each time costs a round trip to that program.
class ByteClipboard : public QObject {
    Q_OBJECT
public:
    explicit ByteClipboard(QObject* parent = nullptr);

    [[nodiscard]] bool HasText() const;

    // A UTF-8 window's bytes go as their characters (ShownText), and whole beside them for
    // another UTF-8 window, so that bytes that are not UTF-8 come back as they went. In UTF-8
    // nothing becomes "?".
    static void Put(const QByteArray& bytes, TextEncoding encoding = TextEncoding::Latin1);
    // Nothing when the clipboard holds no text.
    [[nodiscard]] static IncomingBytes Take(
        QClipboard::Mode mode, TextEncoding encoding = TextEncoding::Latin1);

    // The data of a copy or a drag: the bytes, each as one character (or as UTF-8).
    [[nodiscard]] static QMimeData* MimeDataOf(
        const QByteArray& bytes, TextEncoding encoding = TextEncoding::Latin1);
    [[nodiscard]] static IncomingBytes BytesOf(
        const QMimeData& mime, TextEncoding encoding = TextEncoding::Latin1);

private:
    // Unknown until asked, and again after each change.
    mutable std::optional<bool> m_hasText;
};

// Says in the message pane how many characters of an insertion became "?"; says nothing when
// none did. `what` opens the text ("Pasted", "Dropped").
void ReportCharactersBeyondLatin1(StatusSink& status, const char* what, int count);
