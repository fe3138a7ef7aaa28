#pragma once

#include <QMdiSubWindow>
#include <functional>
#include <string>

#include "ui/CommandTarget.h"

// One document window: the framework's child-window frame (caption with the document's title,
// system menu, sizing border, minimise and maximise boxes) around a single view. Commands reach
// the view first, then its document, then the window itself (Close).
class DocumentWindow : public QMdiSubWindow, public CommandTarget {
    Q_OBJECT
public:
    // The view becomes the window's widget; both targets must outlive the window's use of them
    // (the document template makes them the window's children).
    DocumentWindow(QWidget* view, CommandTarget* viewTarget, CommandTarget* documentTarget);

    // What closing asks first: the document's save prompt. The window stays open when it gives
    // false.
    void SetCloseQuery(std::function<bool()> query) { m_closeQuery = std::move(query); }
    // Called with true when the window becomes the active one, false when it stops being it.
    void SetActivationHandler(std::function<void(bool)> handler);
    void NotifyActivation(bool active);

    // Asks the close query; after a yes, closing does not ask again until the approval is
    // withdrawn (another window refused, so nothing closed after all).
    bool QueryClose();
    void WithdrawCloseApproval() { m_closeApproved = false; }

    // The caption: the document's 8-bit title, and a mark while the document has unsaved
    // changes (the main window's caption shows it too).
    void SetTitle(const std::string& title);
    std::string Title() const { return m_title; }
    void SetModified(bool modified);

    bool OnCommand(Cmd id) override;
    bool OnUpdateCommand(Cmd id, CommandState& state) override;

signals:
    void modifiedChanged(bool modified);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CommandTarget* m_viewTarget;
    CommandTarget* m_documentTarget;
    std::function<bool()> m_closeQuery;
    std::function<void(bool)> m_activationHandler;
    bool m_closeApproved = false;
    std::string m_title;
};

// A caption for a Qt window: Qt reads "[*]" as the modified-mark placeholder, so a title's own
// "[*]" is doubled to show as it is. The window's own mark goes after it.
[[nodiscard]] QString CaptionText(const std::string& title);
