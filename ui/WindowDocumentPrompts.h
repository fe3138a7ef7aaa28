#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "ui/DocumentPrompts.h"

// A document window's answers to its document: message boxes, the Save As file dialog, the
// process's recent-file list, the busy cursor and the settings' cache folder.
class WindowDocumentPrompts final : public QObject, public DocumentPrompts {
    Q_OBJECT
public:
    explicit WindowDocumentPrompts(QObject* parent = nullptr);

    // The widget the Save As dialog opens over (the view); none makes it a window of its own.
    void SetDialogParent(QWidget* parent) { m_dialogParent = parent; }

    SaveChanges AskToSaveChanges(const std::string& question) override;
    std::string AskSaveAsName(const SaveAsProposal& proposal) override;
    void TellFailure(const std::string& text) override;
    void NoteRecentFile(const std::string& path) override;
    void BeginBusy() override;
    void EndBusy() override;
    std::string CacheFolder() const override;

private:
    QPointer<QWidget> m_dialogParent;
};
