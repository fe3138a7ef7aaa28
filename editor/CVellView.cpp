/*
 * Wires one edit control, its document and the added command handlers together.
 */
#include "editor/CVellView.h"

#include <QVBoxLayout>

#include "app/AppSettings.h"
#include "editor/CRichEditCtrl.h"
#include "editor/CVellDoc.h"

CVellView::CVellView(CVellDoc* document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_control(new CRichEditCtrl(this))
{
    m_RemoteFileSpec.Machine = AppSettings.Machine;
    m_RemoteFileSpec.User = AppSettings.User;
    m_RemoteFileSpec.Password = AppSettings.Password;
    m_RemoteFileSpec.Template = AppSettings.Template;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_control);
    // Focus given to the view goes on to the control, so typing lands in the text.
    setFocusProxy(m_control);
    // The document must not be null here.
    document->SetView(this);
}

void CVellView::OnInitialUpdate() { }

void CVellView::OnActivateView(bool activate)
{
    (void)activate;
}

bool CVellView::OnCommand(int id)
{
    // Handlers are asked in the order they were added; the first to take the command ends the
    // search.
    for (CommandTarget* handler : m_handlers)
        if (handler->OnCommand(id))
            return true;
    return false;
}

bool CVellView::OnUpdateCommand(int id, CommandState& state)
{
    for (CommandTarget* handler : m_handlers)
        if (handler->OnUpdateCommand(id, state))
            return true;
    return false;
}
