#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "editor/ByteEditor.h"
#include "editor/Document.h"
#include "editor/EditorTextStore.h"
#include "editor/ViewLanguage.h"
#include "settings/AppSettings.h"
#include "text/CharacterCheck.h"
#include "text/RecordFormat.h"
#include "ui/CommandTarget.h"
#include "ui/StatusSink.h"

class FindReplaceDialog;

// What expanding a window's TABs came to: nothing to do, done (one step of the undo history),
// or given up with the text unchanged (the user has been told).
enum class TabExpansionResult { NoTabs, Expanded, GaveUp };
// The long-line question's outcome: go on, or stop (the user said No, or the text could not
// be read).
enum class LineLengthCheck { GoOn, Stop };

// The editor window's view: the edit control filling the child frame, and what it shows of the
// window's remote file (the host's record format).
class EditorView : public QWidget, public CommandTarget {
    Q_OBJECT
public:
    // The settings are those of the whole program, handed down by whoever makes the window;
    // the view reads and changes them there. `status` is the status bar of the window the view
    // is shown in, kept for the view's life.
    EditorView(Document* document, AppSettingsRecord& settings, StatusSink& status = NoStatusSink(),
        QWidget* parent = nullptr);
    ~EditorView() override;

    Document* GetDocument() const { return m_document; }
    ByteEditor& GetRichEditCtrl() const { return *m_control; }
    AppSettingsRecord& Settings() const { return m_settings; }
    // Where the view and the commands working in its window report to the status bar.
    StatusSink& Status() const { return m_status; }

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
    void TellCharacterCheck(CharacterCheckCounts counts, bool silent) const;
    // Replaces every TAB by the spaces up to the next stop of 8 columns; a text without TAB is
    // left as it is, selection and undo history included. It gives up, with the text
    // unchanged, when the text could not be read or its expansion would pass the text limit.
    // An expansion is the last step of the undo history, one step of its own.
    TabExpansionResult ExpandTabs();
    // Takes back the expansion that was the last step of the undo history: the text, the
    // modified mark, the selection and the scroll position are as before it.
    void TakeBackExpansion(const ByteEditor::ViewPlace& before);
    // Asks whether to go on when a line is longer than 80 characters.
    LineLengthCheck CheckLineLengths();

    // Further handlers of this window's commands (the transfer commands), asked after the
    // view's own; the view does not own them.
    void AddCommandHandler(CommandTarget* handler) { m_handlers.push_back(handler); }

    // The column guides of the settings, and one at the host's record length when it is known;
    // the whitespace markers as the settings say.
    void ApplyColumnSettings();
    static void ApplyColumnSettingsToEveryWindow();
    // What the host said of the remote file's records, or nothing when it said nothing, as
    // the window's transfer commands hand it on: shown as a column guide and in the status bar.
    void SetRecordFormat(const std::optional<RecordFormat>& format);
    const std::optional<RecordFormat>& GetRecordFormat() const { return m_recordFormat; }

    // How the window shows its bytes (View > Encoding), shown in the status bar's encoding
    // pane; switching changes no byte. A received text is Latin-1 unless the window was UTF-8;
    // a local file opens as EncodingOfLocalText says. Lexers and column counters ask
    // Encoding() (or GetRichEditCtrl().Encoding()) whether a column is a UTF-8 character.
    void SetEncoding(TextEncoding encoding);
    [[nodiscard]] TextEncoding Encoding() const { return m_control->Encoding(); }

    bool OnCommand(Cmd id) override;
    bool OnUpdateCommand(Cmd id, CommandState& state) override;

    // The language the text is coloured in (View > Language), chosen again for a new name.
    ViewLanguage& TextLanguage() { return m_language; }

    // Typing replaces the character at the caret (Insert switches it).
    bool IsOverwriteMode() const { return m_bOverwrite; }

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
    bool OnEditCommand(Cmd id);
    bool OnStyleCommand(Cmd id);
    bool OnViewCommand(Cmd id);
    void ShowRecordFormat() const;
    void ShowEncoding() const;
    static TextEncoding EncodingOfCommand(Cmd id);
    void OnColumnGuides();
    void OnShowWhitespace();
    void OnDetabNow();
    // A pass over the text is over: the message pane goes back to its idle text.
    void ShowPassEnded() const;
    void OnEditFindReplace(bool findOnly);
    void OnEditRepeat();
    void FindNextFromDialog();
    void ReplaceFromDialog();
    void ReplaceAllFromDialog();
    void TextNotFound(const std::string& findWhat);
    // A replacement refused because the text would pass the limit.
    void TextTooLong(const char* command, long length);

    QPointer<Document> m_document; // may go first; the view then has no document to tell
    AppSettingsRecord& m_settings;
    StatusSink& m_status;
    ByteEditor* m_control;
    EditorTextStore m_textStore; // the document's text while this view shows it
    std::vector<CommandTarget*> m_handlers;
    QPointer<FindReplaceDialog> m_findDialog;
    bool m_findDialogSteppedAside = false;
    std::optional<RecordFormat> m_recordFormat;
    bool m_bOverwrite = false;
    ViewLanguage m_language;
};
