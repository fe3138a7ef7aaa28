#include "app/WindowFactory.h"

#include <QLayout>
#include <QMdiArea>
#include <QStyle>
#include <filesystem>

#include "editor/ByteEditor.h"
#include "editor/Document.h"
#include "editor/EditorView.h"
#include "text/Utf8.h"
#include "ui/BusyCursor.h"
#include "ui/CascadePlace.h"
#include "ui/DocumentWindow.h"
#include "ui/MainWindow.h"
#include "ui/WindowDocumentPrompts.h"

std::string FullPath(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

WindowFactory::WindowFactory(MainWindow& frame)
    : m_frame(frame)
{ }

Document* WindowFactory::OpenDocumentFile(const std::string& path)
{
    const std::string fullPath = path.empty() ? std::string() : FullPath(path);
    if (!fullPath.empty())
        for (Document* open : Documents())
            if (open->GetPathName() == fullPath) {
                m_frame.mdiArea()->setActiveSubWindow(FrameOf(open));
                return open;
            }

    auto* prompts = new WindowDocumentPrompts;
    auto* document = new Document(*prompts, m_frame);
    // The window's answers serve the document for as long as it lives.
    prompts->setParent(document);
    DocumentWindow* child = CreateNewFrame(document, *prompts);
    bool ready = false;
    if (fullPath.empty()) {
        document->SetTitle(UntitledTitle);
        ready = document->OnNewDocument();
    } else {
        BusyCursor busy;
        // A file in UTF-8 shows its characters; any other shows its bytes as Latin-1.
        TextEncoding encoding = TextEncoding::Latin1;
        ready = document->OnOpenDocument(
            fullPath, [&encoding](std::string& text) { encoding = EncodingOfLocalText(text); });
        if (ready) {
            document->SetPathName(fullPath);
            if (EditorView* view = document->GetView())
                view->SetEncoding(encoding);
        }
    }
    if (!ready) {
        // Nothing to save: the window goes without asking.
        child->SetCloseQuery({});
        child->close();
        return nullptr;
    }
    InitialUpdateFrame(child, document);
    return document;
}

DocumentWindow* WindowFactory::CreateNewFrame(Document* document, WindowDocumentPrompts& prompts)
{
    auto* view = new EditorView(document, AppSettings, m_frame);
    prompts.SetDialogParent(view);
    auto* child = new DocumentWindow(view, view, document);
    // The document lives and dies with its one window.
    document->setParent(child);
    child->SetCloseQuery([document] { return document->SaveModified(); });
    child->SetActivationHandler([view](bool active) { view->OnActivateView(active); });
    QObject::connect(document, &Document::titleChanged, child,
        [child, document] { child->SetTitle(document->GetTitle()); });
    QObject::connect(document, &Document::modifiedChanged, child, &DocumentWindow::SetModified);
    ReportStateChanges(*view, *document);
    if (m_viewDecorator)
        m_viewDecorator(*view);
    m_frame.AddChildFrame(child);
    return child;
}

void WindowFactory::ReportStateChanges(EditorView& view, Document& document)
{
    // What the window's commands are enabled by: Save by the modified flag, Undo by the text,
    // Cut and Copy by the selection (Paste follows the clipboard, which the frame watches).
    MainWindow* frame = &m_frame;
    const auto changed = [frame] { frame->CommandStateChanged(); };
    QObject::connect(&document, &Document::modifiedChanged, frame, changed);
    QObject::connect(&document, &Document::titleChanged, frame, changed);
    ByteEditor* control = &view.GetRichEditCtrl();
    QObject::connect(control, &QsciScintilla::textChanged, frame, changed);
    QObject::connect(control, &QsciScintilla::selectionChanged, frame, changed);
}

void WindowFactory::InitialUpdateFrame(DocumentWindow* child, Document* document)
{
    child->SetTitle(document->GetTitle());
    child->SetModified(document->IsModified());
    document->GetView()->OnInitialUpdate();
    // A new window takes most of the client area, as document windows traditionally open;
    // before the frame is first shown, its layout has to be worked out for that.
    if (QLayout* layout = m_frame.layout())
        layout->activate();
    const QSize area = m_frame.mdiArea()->size();
    if (area.width() > 100 && area.height() > 100)
        child->resize(area * 3 / 4);
    child->show();
    // The area's own placement puts a window that cannot fit beside the others partly
    // outside, its title bar buttons out of reach: such a window is cascaded instead.
    QMdiArea* mdiArea = m_frame.mdiArea();
    const QRect inside = mdiArea->viewport()->rect();
    if (!inside.contains(child->geometry())) {
        const int step = child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child);
        const auto index = static_cast<int>(mdiArea->subWindowList().size()) - 1;
        child->move(CascadePosition(child->size(), inside.size(), index, step));
    }
    m_frame.mdiArea()->setActiveSubWindow(child);
    child->widget()->setFocus();
}

std::vector<Document*> WindowFactory::Documents() const
{
    std::vector<Document*> documents;
    for (QMdiSubWindow* window : m_frame.mdiArea()->subWindowList(QMdiArea::CreationOrder))
        if (auto* document = window->findChild<Document*>(QString(), Qt::FindDirectChildrenOnly))
            documents.push_back(document);
    return documents;
}

DocumentWindow* WindowFactory::FrameOf(const Document* document) const
{
    return qobject_cast<DocumentWindow*>(document->parent());
}
