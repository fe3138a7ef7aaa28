#include "ui/StatusPanes.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>

#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "text/Format.h"
#include "ui/CommandObjectName.h"
#include "ui/Latin1Text.h"

namespace {
constexpr const char* kIndicatorNames[] = { "Caps Lock", "Num Lock", "Scroll Lock", "Overwrite" };

QString IdleText()
{
    return Latin1Text(StringTable::Text(StringTable::IdleMessage));
}

// The pane's accessible name is its text. A new name raises the accessibility event
// (NameChanged, carrying the new text) that tells a screen reader; so does a label's new text
// while the label has no name, so the name is changed on the side that raises one event only.
// An unchanged text raises none.
void SetPaneText(QLabel* pane, const QString& text)
{
    if (pane->text() == text && pane->accessibleName() == text)
        return;
    if (text.isEmpty()) {
        pane->setText(text);
        pane->setAccessibleName(text);
    } else {
        pane->setAccessibleName(text);
        pane->setText(text);
    }
}

QLabel* NewPane(const QString& objectName, const char* description)
{
    auto* pane = new QLabel;
    pane->setObjectName(objectName);
    pane->setAccessibleDescription(QString::fromLatin1(description));
    return pane;
}
} // namespace

StatusPanes::StatusPanes(QStatusBar* bar)
    : QObject(bar)
{
    bar->setObjectName(CommandObjectName(Cmd::ViewStatusBar, ""));
    bar->setAccessibleName(QStringLiteral("Status Bar"));
    CreateMessagePane(bar);
    CreatePositionPane(bar);
    CreateIndicators(bar);
    CreateRecordFormatPane(bar);
    CreateEncodingPane(bar);
}

const std::array<Cmd, StatusPanes::IndicatorCount>& StatusPanes::IndicatorIds()
{
    static constexpr std::array<Cmd, IndicatorCount> ids
        = { Cmd::IndicatorCaps, Cmd::IndicatorNum, Cmd::IndicatorScrl, Cmd::IndicatorOvr };
    return ids;
}

void StatusPanes::CreateMessagePane(QStatusBar* bar)
{
    m_messagePane = NewPane(QStringLiteral("messagePane"), "Message");
    SetPaneText(m_messagePane, IdleText());
    bar->addWidget(m_messagePane, 1);
}

void StatusPanes::CreatePositionPane(QStatusBar* bar)
{
    // As wide as the longest position text needs, measured once in the bar's own font.
    m_positionPane = NewPane(QStringLiteral("positionPane"), "Position");
    m_positionPane->setFixedWidth(
        QFontMetrics(bar->font()).horizontalAdvance(QStringLiteral("Ln XXXXX,Col XXX")));
    bar->addWidget(m_positionPane);
}

void StatusPanes::CreateIndicators(QStatusBar* bar)
{
    for (std::size_t i = 0; i < m_indicators.size(); ++i) {
        auto* pane = NewPane(CommandObjectName(IndicatorIds()[i], "Pane"), kIndicatorNames[i]);
        const QString text = Latin1Text(StringTable::Text(IndicatorIds()[i]));
        pane->setAlignment(Qt::AlignCenter);
        pane->setFixedWidth(
            QFontMetrics(bar->font()).horizontalAdvance(text + QStringLiteral("  ")));
        bar->addWidget(pane);
        m_indicators[i] = pane;
    }
}

void StatusPanes::CreateRecordFormatPane(QStatusBar* bar)
{
    m_recordFormatPane = NewPane(QStringLiteral("recordFormatPane"), "Record format");
    bar->addPermanentWidget(m_recordFormatPane);
}

void StatusPanes::CreateEncodingPane(QStatusBar* bar)
{
    m_encodingPane = NewPane(QStringLiteral("encodingPane"), "Encoding");
    bar->addPermanentWidget(m_encodingPane);
}

void StatusPanes::ShowEncoding(const std::string& text)
{
    SetPaneText(m_encodingPane, Latin1Text(text));
}

std::string StatusPanes::EncodingText() const
{
    return Latin1Bytes(m_encodingPane->text());
}

void StatusPanes::ShowMessage(const std::string& text)
{
    // The label draws its new text with the next frame: a transfer's many steps cost one paint
    // a frame, not one each.
    SetPaneText(m_messagePane, Latin1Text(text));
}

void StatusPanes::ShowPrompt(const QString& prompt)
{
    // An empty prompt means the menu closed or the pointer left: the idle text comes back.
    SetPaneText(m_messagePane, prompt.isEmpty() ? IdleText() : prompt);
}

void StatusPanes::ShowPosition(long line, int column, int size)
{
    const std::string text = column == -1 ? Format("Lns %ld, %dk", line, size / 1024)
                                          : Format("Ln %ld,Col %d", line, column);
    SetPaneText(m_positionPane, Latin1Text(text));
}

void StatusPanes::ShowRecordFormat(const std::string& text)
{
    SetPaneText(m_recordFormatPane, Latin1Text(text));
}

void StatusPanes::ShowIndicators(const std::array<bool, IndicatorCount>& lit)
{
    for (std::size_t i = 0; i < m_indicators.size(); ++i) {
        const QString text = lit[i] ? Latin1Text(StringTable::Text(IndicatorIds()[i])) : QString();
        if (m_indicators[i]->text() != text)
            SetPaneText(m_indicators[i], text);
    }
}

std::string StatusPanes::MessageText() const
{
    return Latin1Bytes(m_messagePane->text());
}

std::string StatusPanes::PositionText() const
{
    return Latin1Bytes(m_positionPane->text());
}

std::string StatusPanes::RecordFormatText() const
{
    return m_recordFormatPane->text().toLatin1().toStdString();
}
