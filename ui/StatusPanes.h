#pragma once

#include <QObject>
#include <array>
#include <string>

#include "resources/CommandIds.h"

class QLabel;
class QStatusBar;
class QString;

// The panes of the main window's status bar, left to right: the message pane (0), the position
// pane (1), the CAP, NUM, SCRL and OVR indicators (2 to 5) and, at the far end, the active
// window's host record format, then its encoding ("encodingPane"). Each pane's accessible name is
// the text it shows, so a screen reader reads it as it changes; its description says what the pane
// is. Their object names: "messagePane", "positionPane", "capsLockPane", "numLockPane",
// "scrollLockPane", "overwritePane" and "recordFormatPane".
class StatusPanes : public QObject {
    Q_OBJECT
public:
    // Adds the panes to `bar`.
    explicit StatusPanes(QStatusBar* bar);

    // The message pane: a text, drawn with the next frame; a menu prompt or tooltip as it comes.
    void ShowMessage(const std::string& text);
    void ShowPrompt(const QString& prompt);
    // "Ln %ld,Col %d", or "Lns %ld, %dk" when column is -1; drawn with the next frame.
    void ShowPosition(long line, int column, int size);
    void ShowRecordFormat(const std::string& text);
    void ShowEncoding(const std::string& text);

    // The indicators in the order of IndicatorIds(): a lit one shows its text, the others none.
    static constexpr std::size_t IndicatorCount = 4;
    [[nodiscard]] static const std::array<Cmd, IndicatorCount>& IndicatorIds();
    void ShowIndicators(const std::array<bool, IndicatorCount>& lit);

    // What the panes show now (8-bit texts).
    [[nodiscard]] std::string MessageText() const;
    [[nodiscard]] std::string PositionText() const;
    [[nodiscard]] std::string RecordFormatText() const;
    [[nodiscard]] std::string EncodingText() const;

private:
    void CreateMessagePane(QStatusBar* bar);
    void CreatePositionPane(QStatusBar* bar);
    void CreateIndicators(QStatusBar* bar);
    void CreateRecordFormatPane(QStatusBar* bar);
    void CreateEncodingPane(QStatusBar* bar);

    QLabel* m_messagePane = nullptr;
    QLabel* m_positionPane = nullptr;
    std::array<QLabel*, IndicatorCount> m_indicators {};
    QLabel* m_recordFormatPane = nullptr;
    QLabel* m_encodingPane = nullptr;
};
