#pragma once

// Shared pieces of the editor tests: a window over a document, recorders for the status
// texts and message boxes, and (from ModalDialog.h) the helper that acts on the next modal
// dialog.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "editor/ByteEditor.h"
#include "editor/Document.h"
#include "editor/EditorView.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalDialog.h"
#include "ui/MainWindow.h"
#include "ui/MessageBox.h"
#include "ui/ProgressLog.h"
#include "ui/StatusSink.h"
#include "ui/WindowDocumentPrompts.h"

// Every text given to the message pane, in order, for as long as it lives.
class StatusRecorder {
public:
    StatusRecorder() = default;
    StatusRecorder(const StatusRecorder&) = delete;
    StatusRecorder& operator=(const StatusRecorder&) = delete;

private:
    ProgressLog::Recorder m_recorder;

public:
    std::vector<std::string>& texts = m_recorder.paneTexts;
};

// One editor window as the frame makes it: a document answered by the window's dialogs, its
// view set up, an empty text. Its status texts go to the sink given.
struct EditorWindow {
    // `status` is the status bar the view reports to: a main window's, when the test has one.
    explicit EditorWindow(StatusSink& status = NoStatusSink())
        : doc(prompts, status)
        , view(&doc, AppSettings, status)
    {
        prompts.SetDialogParent(&view);
        view.OnInitialUpdate();
        doc.OnNewDocument();
    }
    ByteEditor& control() { return view.GetRichEditCtrl(); }
    std::string Text() { return control().GetTextRange(0, control().GetTextLength()); }

    WindowDocumentPrompts prompts;
    Document doc;
    EditorView view;
};

// A document for a window a test puts together itself, answered by the window's dialogs; the
// window that becomes its parent deletes it.
inline Document* NewWindowDocument(StatusSink& status)
{
    auto* prompts = new WindowDocumentPrompts;
    auto* document = new Document(*prompts, status);
    prompts->setParent(document);
    return document;
}

// A text of the given length in lines of 100 bytes ending in CR LF (the last may be cut), as
// large files really are; one huge line would only measure the text layout.
inline std::string LinesOfText(long length, char fill = 'x')
{
    std::string text(static_cast<std::size_t>(length), fill);
    for (std::size_t end = 100; end <= text.size(); end += 100)
        text.replace(end - 2, 2, "\r\n");
    return text;
}
