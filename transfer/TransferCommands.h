#pragma once

#include <QObject>

#include "transfer/RemoteSession.h"
#include "transfer/TransferWindow.h"
#include "ui/CommandTarget.h"
#include "ui/StatusSink.h"

class EditorView;
class JobsWindow;
struct AppSettingsRecord;

// The transfer commands of one editor window and the window's remote session. It lives as a
// child of its view, so it goes when the window goes.
class TransferCommands : public QObject, public CommandTarget {
    Q_OBJECT
public:
    // Creates the handler and attaches it to the view's command route. The window's remote
    // file starts at the machine, user, password and template of the settings; the settings
    // and the status sink must outlive the view.
    static TransferCommands& AttachTo(
        EditorView& view, AppSettingsRecord& settings, StatusSink& status = NoStatusSink());
    // The handler attached to a view; null when it has none.
    [[nodiscard]] static TransferCommands* Of(const EditorView& view);

    RemoteSession& Session() { return m_session; }
    // The window as receive and send work on it.
    [[nodiscard]] TransferWindow Window();

    bool OnCommand(Cmd id) override;
    bool OnUpdateCommand(Cmd id, CommandState& state) override;

private:
    TransferCommands(EditorView& view, AppSettingsRecord& settings, StatusSink& status);
    // "Changes Since Receive...": the text now against the transferred text.
    void OnChangesSinceReceive();
    // File > Submit Job, then the Jobs window following the job; View > Jobs.
    void OnSubmitJob();
    void OnViewJobs();
    JobsWindow* OpenJobsWindow();

    EditorView& m_view;
    AppSettingsRecord& m_settings;
    StatusSink& m_status;
    RemoteSession m_session;
};
