#pragma once

#include <QWidget>
#include <vector>

#include "transfer/RemoteFileSpec.h"
#include "ui/CommandTarget.h"

class CRichEditCtrl;
class CVellDoc;

// The editor window's view: the edit control filling the child frame, the window's remote
// file specification and its per-window flags.
class CVellView : public QWidget, public CommandTarget {
    Q_OBJECT
public:
    explicit CVellView(CVellDoc* document, QWidget* parent = nullptr);

    CVellDoc* GetDocument() const { return m_document; }
    CRichEditCtrl& GetRichEditCtrl() const { return *m_control; }

    void OnInitialUpdate();
    void OnActivateView(bool activate);

    // Further handlers of this window's commands (the transfer commands), asked after the
    // view's own; the view does not own them.
    void AddCommandHandler(CommandTarget* handler) { m_handlers.push_back(handler); }

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;

    RemoteFileSpec m_RemoteFileSpec;
    bool m_bSkipPrompt = false;
    bool m_bPriorRemote = false;
    bool m_bOverwrite = false;
    bool m_bConnectNoted = false;

private:
    CVellDoc* m_document;
    CRichEditCtrl* m_control;
    std::vector<CommandTarget*> m_handlers;
};
