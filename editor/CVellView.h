#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "editor/CRichEditCtrl.h"
#include "editor/CVellDoc.h"
#include "settings/RemoteFileSpec.h"
#include "text/CharacterCheck.h"
#include "text/RecordFormat.h"
#include "ui/CommandTarget.h"

class CFindReplaceDlg;

// The editor window's view: the edit control filling the child frame, where the window's
// text lives remotely (RemoteFileSpec) and its per-window flags.
class CVellView : public QWidget, public CommandTarget {
    Q_OBJECT
public:
    explicit CVellView(CVellDoc* document, QWidget* parent = nullptr);
    ~CVellView() override;

    CVellDoc* GetDocument() const { return m_document; }
    CRichEditCtrl& GetRichEditCtrl() const { return *m_control; }

    // No wrap, the text limit, the current text style and the print margins.
    void OnInitialUpdate();
    // Becoming the active window shows the text's size in the position pane.
    void OnActivateView(bool activate);

    // Gives back the caret's line and column, both from 0, and shows them (from 1) in the
    // position pane. Over a selection the caret counts at its start only when it stands there
    // and the selection spans lines.
    void UpdateCaretPosition(long& line, int& column);

    // Gives the control the look of a text style (0 custom, 1 to 6 presets); any other value
    // changes nothing. Selection and caret stay where they are.
    void ApplyTextStyle(int style, bool restyleExisting);

    // Scans bytes not yet shown (a text being loaded) for non-printable bytes and MVS bad pipes,
    // converts them in place as the settings ask and gives what was found, for
    // TellCharacterCheck once the text is in the window.
    CharacterCheckCounts CheckAndConvertBytes(std::string& text) const;
    // Unless silent, tells the user what the check found (nothing when it found nothing).
    static void TellCharacterCheck(CharacterCheckCounts counts, bool silent);
    // Replaces every TAB by the spaces up to the next stop of 8 columns; a text without TAB is
    // left as it is, selection and undo history included. 0 when done, 1 when it gave up (the
    // text could not be read, or its expansion would pass the text limit; the user has been
    // told) with the text unchanged. `expanded`, when given, tells whether the text changed: the
    // expansion is then the last step of the undo history, one step of its own.
    int ExpandTabs(bool* expanded = nullptr);
    // Takes back the expansion that was the last step of the undo history: the text, the
    // modified mark, the selection and the scroll position are as before it.
    void TakeBackExpansion(const CRichEditCtrl::ViewPlace& before);
    // Asks whether to go on when a line is longer than 80 characters. 0 to go on, 1 to stop
    // (the user said No, or the text could not be read).
    int CheckLineLengths();

    // Further handlers of this window's commands (the transfer commands), asked after the
    // view's own; the view does not own them.
    void AddCommandHandler(CommandTarget* handler) { m_handlers.push_back(handler); }

    // The column guides of the settings, and one at the host's record length when it is known;
    // the whitespace markers as the settings say.
    void ApplyColumnSettings();
    static void ApplyColumnSettingsToEveryWindow();
    // What the host said of the remote file's records, or nothing when it said nothing.
    void SetRecordFormat(const std::optional<RecordFormat>& format);
    const std::optional<RecordFormat>& GetRecordFormat() const { return m_recordFormat; }
    // The text as this window last received or sent it, for "Changes Since Receive...", and
    // the host's copy of it where that differs (a text of lone LFs went to the host as CR LF),
    // for the check for remote changes before a send.
    void SetTransferredText(std::string text, std::optional<std::string> hostCopy = std::nullopt)
    {
        m_transferredText = std::move(text);
        m_hostCopy = std::move(hostCopy);
    }
    const std::optional<std::string>& GetTransferredText() const { return m_transferredText; }
    // Byte for byte as the host holds it; null before any receive or send.
    const std::string* HostCopyOfTransferredText() const
    {
        return m_hostCopy ? &*m_hostCopy : m_transferredText ? &*m_transferredText : nullptr;
    }

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;

    RemoteFileSpec m_RemoteFileSpec;
    bool m_bSkipPrompt = false;
    bool m_bPriorRemote = false;
    bool m_bOverwrite = false;
    bool m_bConnectNoted = false;
    // Which remote file (machine, user and name) this window last received or sent in this
    // run; empty when none. The bytes the host then held are the transferred text.
    std::string m_strRemoteKey;
    // Page margins for printing, in twips.
    QMargins m_rectMargin;

protected:
    // The control's key presses and clicks, for the handling the view adds to its own.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnKeyDown(QKeyEvent* event);
    [[nodiscard]] bool IsTabToConvert(const QKeyEvent& event) const;
    void TypeTabAsSpaces(const QKeyEvent& event);
    void UpdateCaretPosition();
    void OnGoToLine();
    void OnEditPaste();
    bool OnEditCommand(int id);
    bool OnStyleCommand(int id);
    bool OnViewCommand(int id);
    void ShowRecordFormat() const;
    void OnColumnGuides();
    void OnShowWhitespace();
    void OnChangesSinceReceive();
    void OnDetabNow();
    void OnEditFindReplace(bool findOnly);
    void OnEditRepeat();
    void FindNextFromDialog();
    void ReplaceFromDialog();
    void ReplaceAllFromDialog();
    void TextNotFound(const std::string& findWhat);
    // A replacement refused because the text would pass the limit.
    void TextTooLong(const char* command, long length);

    QPointer<CVellDoc> m_document; // may go first; the view then has no document to tell
    CRichEditCtrl* m_control;
    std::vector<CommandTarget*> m_handlers;
    QPointer<CFindReplaceDlg> m_findDialog;
    bool m_findDialogSteppedAside = false;
    std::optional<RecordFormat> m_recordFormat;
    std::optional<std::string> m_transferredText;
    std::optional<std::string> m_hostCopy;
};
