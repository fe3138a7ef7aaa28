/*
 * Shows a finished text in a dialog with a find row above it and a note below. Show builds the
 * window and leaves its lifetime to Qt; the constructor fills the view and wires the buttons, so
 * that Find Next runs through FindNext, which moves the view's caret and writes the note. The view
 * holds the window's one copy of the text: searching, printing and reading back go to it.
 */
#include "transfer/JobOutputWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "ui/HtmlView.h"
#include "ui/Latin1Text.h"

// Opens with show(), not exec(), so the caller goes on at once and several outputs can be open
// side by side.
JobOutputWindow* JobOutputWindow::Show(
    const std::string& title, const std::string& output, QWidget* parent)
{
    auto* window = new JobOutputWindow(title, output, parent);
    // Closing deletes the window, so the returned pointer is good only until then.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    return window;
}

JobOutputWindow::JobOutputWindow(
    const std::string& title, const std::string& output, QWidget* parent)
    : QDialog(parent)
    , m_view(new HtmlView(this))
    , m_find(new QLineEdit(this))
    , m_note(new QLabel(this))
{
    setObjectName(QStringLiteral("jobOutputWindow"));
    setWindowTitle(Latin1Text("Quillet - " + title));
    setSizeGripEnabled(true);
    resize(760, 520);
    m_view->setObjectName(QStringLiteral("outputText"));
    // Spool bytes are shown one byte a character, as the editor shows a file.
    m_view->ShowPlainText(Latin1Text(output));
    // Without wrapping, a long output line stays on one row and is scrolled sideways.
    m_view->setLineWrapMode(QTextEdit::NoWrap);

    auto* findLabel = new QLabel(QStringLiteral("F&ind:"), this);
    findLabel->setBuddy(m_find);
    m_find->setObjectName(QStringLiteral("findField"));
    auto* findNext = new QPushButton(QStringLiteral("Find &Next"), this);
    findNext->setObjectName(QStringLiteral("findNextButton"));
    // As the default button it is also pressed by Enter in the find field.
    findNext->setDefault(true);
    auto* print = new QPushButton(QStringLiteral("&Print"), this);
    print->setObjectName(QStringLiteral("printButton"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    m_note->setObjectName(QStringLiteral("findNote"));

    auto* row = new QHBoxLayout;
    row->addWidget(findLabel);
    row->addWidget(m_find, 1);
    row->addWidget(findNext);
    row->addWidget(print);
    row->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_note);

    connect(findNext, &QPushButton::clicked, this, [this] { FindNext(m_find->text()); });
    connect(print, &QPushButton::clicked, m_view, &HtmlView::Print);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

std::string JobOutputWindow::Text() const
{
    return Latin1Bytes(m_view->toPlainText());
}

bool JobOutputWindow::FindNext(const QString& text)
{
    if (text.isEmpty())
        return false;
    // A hit is selected and moves the caret, so the next call goes on behind it. With hits at 10
    // and 50, three calls give 10, 50 and, through the wrap below, 10 again.
    if (m_view->find(text)) {
        m_note->clear();
        return true;
    }
    // From the top once more before saying it is not there.
    QTextCursor top = m_view->textCursor();
    // This drops the old selection too; when the second search fails as well, the caret stays at
    // the top.
    top.movePosition(QTextCursor::Start);
    m_view->setTextCursor(top);
    const bool found = m_view->find(text);
    m_note->setText(found ? QString() : QStringLiteral("Not found: ") + text);
    return found;
}
