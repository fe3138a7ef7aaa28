#include "ui/CMainFrame.h"

#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>

#include "resources/CommandIds.h"
#include "text/Format.h"

namespace {
CMainFrame* g_mainFrame = nullptr;

QString Latin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

CMainFrame* MainFrame()
{
    return g_mainFrame;
}

CMainFrame::CMainFrame()
{
    g_mainFrame = this;
    m_mdiArea = new QMdiArea(this);
    setCentralWidget(m_mdiArea);
    m_messagePane = new QLabel(QStringLiteral("Ready"));
    m_positionPane = new QLabel;
    statusBar()->addWidget(m_messagePane, 1);
    statusBar()->addWidget(m_positionPane);
}

CMainFrame::~CMainFrame()
{
    if (g_mainFrame == this)
        g_mainFrame = nullptr;
}

void CMainFrame::ShowStatusText(const std::string& text)
{
    m_messagePane->setText(Latin1(text));
    m_messagePane->repaint();
}

void CMainFrame::ShowPositionText(long line, int column, int size)
{
    const std::string text = column == -1 ? Format("Lns %ld, %dk", line, size / 1024)
                                          : Format("Ln %ld,Col %d", line, column);
    m_positionPane->setText(Latin1(text));
    m_positionPane->repaint();
}

std::string CMainFrame::StatusText() const
{
    return m_messagePane->text().toLatin1().toStdString();
}

std::string CMainFrame::PositionText() const
{
    return m_positionPane->text().toLatin1().toStdString();
}

bool CMainFrame::OnCommand(int id)
{
    (void)id;
    return false;
}

bool CMainFrame::OnUpdateCommand(int id, CommandState& state)
{
    if (id == Cmd::FilePrintPreview) {
        state.enabled = false;
        return true;
    }
    return false;
}
