#pragma once

#include <functional>
#include <string>
#include <vector>

class DocumentWindow;
class MainWindow;
class Document;
class EditorView;
class WindowDocumentPrompts;

// The one document type: a Document shown by a EditorView in a DocumentWindow, with menu 129.
class WindowFactory {
public:
    // A new document's title: the type names none, so the framework's default applies.
    static constexpr const char* UntitledTitle = "Untitled";

    explicit WindowFactory(MainWindow& frame);
    WindowFactory(const WindowFactory&) = delete;
    WindowFactory& operator=(const WindowFactory&) = delete;

    // With an empty path: a new empty document window. Otherwise the file opened in a new
    // window, or the window already showing it brought to the front. Null when the document
    // could not be created or opened (its window is gone again).
    Document* OpenDocumentFile(const std::string& path);

    // Where each newly created view gets its further command handlers (the transfer
    // commands), before its document is loaded.
    using ViewDecorator = std::function<void(EditorView&)>;
    void SetViewDecorator(ViewDecorator decorator) { m_viewDecorator = std::move(decorator); }

    // The open documents, oldest window first.
    std::vector<Document*> Documents() const;

private:
    DocumentWindow* CreateNewFrame(Document* document, WindowDocumentPrompts& prompts);
    void InitialUpdateFrame(DocumentWindow* child, Document* document);
    // Tells the frame whenever the answer of one of the window's state queries may change.
    void ReportStateChanges(EditorView& view, Document& document);
    DocumentWindow* FrameOf(const Document* document) const;

    MainWindow& m_frame;
    ViewDecorator m_viewDecorator;
};

// The full form of a path, as documents keep it: absolute, with "." and ".." resolved.
[[nodiscard]] std::string FullPath(const std::string& path);
