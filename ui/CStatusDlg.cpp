/*
 * Builds a small progress window whose text grows line by line while a command runs. The
 * accumulated text is kept in m_strText, and the edit is refilled from it on each addition.
 * Painting is forced at each step, so progress shows even while the caller keeps the event loop
 * waiting.
 */
#include "ui/CStatusDlg.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>

#include "ui/DialogUnits.h"
#include "ui/Icons.h"
#include "ui/Latin1Text.h"
#include "ui/ProgressLog.h"

CStatusDlg::CStatusDlg()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Status"));
    setObjectName(QStringLiteral("132"));
    setAccessibleName(QStringLiteral("Status"));
    setModal(false);

    auto* icon = new QLabel(this);
    icon->setPixmap(AppIcon().pixmap(DialogUnits::ToPixels(this, 20, 20)));
    icon->setAccessibleName(QStringLiteral("Quillet"));

    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("1015"));
    m_edit->setAccessibleName(QStringLiteral("Status"));
    m_edit->setReadOnly(true);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setFrameShadow(QFrame::Sunken);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    layout->addWidget(m_edit, 1);
    resize(DialogUnits::ToPixels(this, 269, 57));
}

void CStatusDlg::Create()
{
    // The screen pointer can be null, in which case the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
    repaint();
}

void CStatusDlg::AddLine(const std::string& text)
{
    if (m_strText.empty())
        m_strText = text;
    else
        m_strText += "\r\n" + text;
    // The edit shows each CR LF as one line break.
    QString shown = Latin1Text(m_strText);
    // "A\r\nB" is shown as "A\nB", while m_strText keeps the CR LF.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_edit->setPlainText(shown);
    // Replacing the whole text puts the view back at the top, so the bar is moved to its end
    // afterwards.
    m_edit->verticalScrollBar()->setValue(m_edit->verticalScrollBar()->maximum());
    repaint();
    ProgressLog::NoteStatusLine(text);
}
