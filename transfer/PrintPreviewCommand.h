#pragma once

#include <QObject>
#include <string>

#include "ui/CommandTarget.h"

class EditorView;

// The Print/Preview command of one editor window, always enabled there. It lives as a child of
// its view, so it goes when the window goes.
class PrintPreviewCommand : public QObject, public CommandTarget {
    Q_OBJECT
public:
    // Creates the handler and attaches it to the view's command route.
    static void AttachTo(EditorView& view);

    // The page title of a document: its title read back as the remote file name.
    [[nodiscard]] static std::string PageTitle(const std::string& documentTitle);

    bool OnCommand(Cmd id) override;
    bool OnUpdateCommand(Cmd id, CommandState& state) override;

private:
    explicit PrintPreviewCommand(EditorView& view);

    EditorView& m_view;
};
