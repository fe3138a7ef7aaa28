/*
 * Turns a line diff into one styled, read-only text inside a dialog. The constructor sets the
 * styles first, then computes the diff, puts its summary in the label and hands the rows to
 * ShowRows. That builds the whole text in memory, noting where each row starts, and colours the
 * rows once the control holds the text. Nothing of the diff is kept afterwards: SummaryText and
 * RowsText read back from the widgets.
 */
#include "editor/ChangesWindow.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

#include "core/LineDiff.h"
#include "editor/VisibleBytes.h"
#include "text/Format.h"
#include "ui/Latin1Text.h"

namespace {
using Sci = QsciScintillaBase;

// The values double as the control's style numbers. Plain must stay 0, the style of text not yet
// styled, because ShowRows skips such rows.
enum RowStyle : int { Plain = 0, Removed = 1, Added = 2, Gap = 3 };

// Packs a colour with red in the lowest byte, as Scintilla expects: Rgb(255, 215, 215) gives
// 0xD7D7FF.
constexpr long Rgb(unsigned red, unsigned green, unsigned blue)
{
    return long(red | (green << 8) | (blue << 16));
}

// A line end other than CR LF is named, so a lone CR or LF is seen where it changed.
std::string EndingNote(const DiffRow& row)
{
    if (row.kind == DiffRow::Kind::Same || row.ending == "\r\n")
        return {};
    if (row.ending == "\n")
        return "  [LF]";
    if (row.ending == "\r")
        return "  [CR]";
    return "  [no line end]";
}

std::string LineNumber(long line)
{
    return line > 0 ? Format("%6ld", line) : std::string(6, ' ');
}

char Marker(DiffRow::Kind kind)
{
    return kind == DiffRow::Kind::Removed ? '-' : kind == DiffRow::Kind::Added ? '+' : ' ';
}

int StyleOf(DiffRow::Kind kind)
{
    switch (kind) {
    case DiffRow::Kind::Removed:
        return Removed;
    case DiffRow::Kind::Added:
        return Added;
    case DiffRow::Kind::Gap:
        return Gap;
    default:
        return Plain;
    }
}

void SetUpStyles(QsciScintilla& view)
{
    view.setUtf8(false);
    view.SendScintilla(Sci::SCI_SETWRAPMODE, static_cast<unsigned long>(Sci::SC_WRAP_NONE));
    view.SendScintilla(Sci::SCI_SETMARGINWIDTHN, 1UL, 0L);
    const auto base = static_cast<unsigned long>(Sci::STYLE_DEFAULT);
    view.SendScintilla(Sci::SCI_STYLESETFONT, base, "Courier");
    view.SendScintilla(Sci::SCI_STYLESETFORE, base, Rgb(0, 0, 0));
    view.SendScintilla(Sci::SCI_STYLESETBACK, base, Rgb(255, 255, 255));
    // Copies the default style to all the others, so the base font and colours must be set before
    // it and the row colours after it.
    view.SendScintilla(Sci::SCI_STYLECLEARALL);
    view.SendScintilla(
        Sci::SCI_STYLESETBACK, static_cast<unsigned long>(Removed), Rgb(255, 215, 215));
    // Carries the background on to the right edge of the window, past the end of the text.
    view.SendScintilla(Sci::SCI_STYLESETEOLFILLED, static_cast<unsigned long>(Removed), 1L);
    view.SendScintilla(
        Sci::SCI_STYLESETBACK, static_cast<unsigned long>(Added), Rgb(210, 245, 210));
    view.SendScintilla(Sci::SCI_STYLESETEOLFILLED, static_cast<unsigned long>(Added), 1L);
    view.SendScintilla(Sci::SCI_STYLESETFORE, static_cast<unsigned long>(Gap), Rgb(128, 128, 128));
    VisibleBytes::ShowDistinctly(view);
}

void ShowRows(QsciScintilla& view, const LineDiff& diff)
{
    std::string text;
    std::vector<std::pair<std::size_t, int>> styles; // row start and style
    for (const DiffRow& row : diff.rows) {
        // Offsets count bytes: a first, unchanged row "abc" takes 6+1+6+1+1+1+3+1 = 20 with its
        // line feed, so the next row starts at 20.
        styles.emplace_back(text.size(), StyleOf(row.kind));
        if (row.kind == DiffRow::Kind::Gap)
            text += "   ...";
        else
            text += LineNumber(row.oldLine) + " " + LineNumber(row.newLine) + " " + Marker(row.kind)
                + " " + std::string(row.text) + EndingNote(row);
        text += '\n';
    }
    // The length is passed along, so a NUL byte within a line does not cut the text short.
    view.SendScintilla(Sci::SCI_ADDTEXT, static_cast<uintptr_t>(text.size()), text.data());
    for (std::size_t i = 0; i < styles.size(); ++i) {
        // A row's style runs up to the next row's start and so covers its line feed; the last row
        // runs to the end of the text.
        const std::size_t end = i + 1 < styles.size() ? styles[i + 1].first : text.size();
        if (styles[i].second == Plain)
            continue;
        view.SendScintilla(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(styles[i].first), 0L);
        view.SendScintilla(Sci::SCI_SETSTYLING, static_cast<unsigned long>(end - styles[i].first),
            static_cast<long>(styles[i].second));
    }
    // Comes last, since a read-only control would refuse the text added above.
    view.setReadOnly(true);
}
} // namespace

ChangesWindow* ChangesWindow::Show(std::string_view before, std::string_view now,
    const std::string& caption, QWidget* parent, TextEncoding encoding)
{
    // The dialog deletes itself on closing, so the pointer returned is valid only until then.
    auto* dialog = new ChangesWindow(before, now, caption, parent, encoding);
    dialog->show();
    return dialog;
}

ChangesWindow::ChangesWindow(std::string_view before, std::string_view now,
    const std::string& caption, QWidget* parent, TextEncoding encoding)
    : QDialog(parent)
    , m_summary(new QLabel(this))
    , m_rows(new QsciScintilla(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Latin1Text(caption));
    setObjectName(QStringLiteral("changesDialog"));
    m_summary->setObjectName(QStringLiteral("summaryLabel"));
    m_rows->setObjectName(QStringLiteral("changedLinesView"));
    SetUpStyles(*m_rows);
    // Must follow SetUpStyles, which turns UTF-8 off.
    m_rows->setUtf8(encoding == TextEncoding::Utf8);
    const LineDiff diff = DiffLines(before, now);
    m_summary->setText(Latin1Text(DiffSummary(diff)));
    ShowRows(*m_rows, diff);
    // The rows are only read: Esc closes the window rather than cancelling in them.
    m_rows->installEventFilter(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("closeButton"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_rows);
    layout->addWidget(buttons);
    resize(760, 480);
}

bool ChangesWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_rows && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        reject();
        // Keeps the key from reaching the control as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

std::string ChangesWindow::SummaryText() const
{
    return m_summary->text().toLatin1().toStdString();
}

std::string ChangesWindow::RowsText() const
{
    const long length = m_rows->SendScintilla(Sci::SCI_GETLENGTH);
    // One byte more than the text, for the NUL the control writes after it; the resize below drops
    // it again.
    std::string bytes(static_cast<std::size_t>(length) + 1, '\0');
    m_rows->SendScintilla(Sci::SCI_GETTEXTRANGE, 0L, length, bytes.data());
    bytes.resize(static_cast<std::size_t>(length));
    return bytes;
}
