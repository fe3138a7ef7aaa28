#include "transfer/Send.h"

#include "core/CacheNames.h"
#include "core/RecordFormatReply.h"
#include "core/RemoteKey.h"
#include "editor/ByteEditor.h"
#include "editor/Document.h"
#include "editor/EditorView.h"
#include "settings/AppSettings.h"
#include "text/Format.h"
#include "transfer/CrossCheck.h"
#include "transfer/FtpSession.h"
#include "transfer/OpenTransferConnection.h"
#include "transfer/PromptForRemoteFile.h"
#include "transfer/RecordLengthQuestion.h"
#include "transfer/RemoteSession.h"
#include "transfer/TransferModes.h"
#include "transfer/TransferWindow.h"
#include "transfer/UnsendableText.h"
#include "ui/BusyCursor.h"
#include "ui/LinkRefusal.h"
#include "ui/MessageBox.h"
#include "ui/ProgressLog.h"
#include "ui/StatusWindow.h"

#include <optional>

using ProgressLog::ReportFailure;
using ProgressLog::ReportStep;
using ProgressLog::ShowStatus;

namespace {

// A failed send's message ends with the host's own words about the upload, so the user sees
// why (a host that cut the records, refused the name, ...) without the Transfer Log.
std::string WithUploadReply(const std::string& message, const TransferConnection& connection)
{
    if (connection.UploadReply().empty())
        return message;
    return message + "\nHost's reply to the upload: " + connection.UploadReply();
}

bool TextIsEmpty(EditorView& view)
{
    if (view.GetRichEditCtrl().GetTextLength() != 0)
        return false;
    MessageBox("Document is Empty!", MsgButtons::Ok);
    return true;
}

// A text cut at the load limit is for reading only: sent, it would replace the whole remote
// file with its first part.
bool RefusedAsPartlyLoaded(EditorView& view)
{
    const Document& document = *view.GetDocument();
    if (!document.IsLoadStopped())
        return false;
    MessageBox(
        Format("Not Sent: only the first part of\n%s\nwas loaded. Sending it would replace the "
               "whole remote file with that part.",
            document.GetTitle().c_str()));
    return true;
}

// Steps 3 to 6: the text passes the settings ask for, the remote name and the prompt. False
// when the send stops here (each step has told the user what it had to). `machineAdded`: the
// prompt put a new machine into the history.
bool PrepareText(const TransferWindow& window, RemoteNamePrompt prompt, StatusWindow& status,
    std::optional<BusyCursor>& busy, bool& machineAdded)
{
    EditorView& view = window.view;
    const AppSettingsRecord& settings = window.settings;
    const ByteEditor::ViewPlace before = view.GetRichEditCtrl().Place();
    bool expanded = false;
    if (settings.ConvertTab) {
        ReportStep(status, "Checking for and Converting TABS...");
        const TabExpansionResult tabs = view.ExpandTabs();
        if (tabs == TabExpansionResult::GaveUp)
            return false;
        expanded = tabs == TabExpansionResult::Expanded;
    }
    if (settings.WarnLen80) {
        ReportStep(status, "Checking Lengths of Lines...");
        if (view.CheckLineLengths() == LineLengthCheck::Stop)
            return false;
    }
    // What the host said of its records on the last receive: it cuts longer lines.
    if (!AcceptRecordLength(view, window.session.recordFormat, settings.WarnLen80 != 0))
        return false;
    RemoteFileSpec& remote = window.session.remote;
    remote.FileName = DecodeCacheName(StripCacheExtension(view.GetDocument()->GetTitle()));
    if (prompt == RemoteNamePrompt::Ask) {
        busy.reset(); // the prompt is answered with the ordinary pointer
        const RemoteFileAnswer answer = PromptForRemoteFile(
            remote, TransferDirection::Send, window.settings, window.status, &view, &machineAdded);
        if (answer != RemoteFileAnswer::Accepted) {
            // Nothing was sent: the window is left as the user had it, not with its TABs
            // expanded for a send that did not happen.
            if (expanded)
                view.TakeBackExpansion(before);
            return false;
        }
        busy.emplace();
    }
    // What cannot reach the server as typed is refused before anything is saved or sent.
    return CheckSendable(window.status, remote);
}

// Step 8: the document's path name, or its cache file when it has none; saved there when the
// document is modified. False when the save failed.
bool SaveLocalFile(const TransferWindow& window, StatusWindow& status, std::string& localFile)
{
    Document& document = *window.view.GetDocument();
    const std::string& folder = window.settings.FilePath;
    localFile = document.GetPathName();
    if (localFile.empty())
        localFile = CacheFilePath(folder, window.session.remote.FileName);
    // The cache file is neither saved nor sent through a link: another file would be.
    if (PlaceOf(localFile, folder) == FilePlace::OwnFolder
        && ReportIfLinkRefused(window.status, localFile))
        return false;
    if (!document.IsModified())
        return true;
    ReportStep(status, "Saving File to Local Disk...");
    bool saved = document.StartSave(localFile);
    if (saved) {
        // What is pending (the Status window, once shown) is drawn while the disk takes the
        // file, not after it.
        status.DrawPending();
        saved = document.FinishSave();
    }
    if (!saved) {
        ReportFailure(window.status, "Problem Saving File!");
        return false;
    }
    document.SetPathName(localFile);
    return true;
}

// Before the upload over a file this window received or sent in this run: the host's copy is
// fetched and compared byte for byte with what the window last saw there (its transferred
// text). True when the send goes on (unchanged, or the user chose to overwrite it).
bool RemoteUnchangedOrOverwrite(
    const TransferWindow& window, StatusWindow& status, TransferConnection& connection)
{
    const RemoteSession& session = window.session;
    const RemoteFileSpec& remote = session.remote;
    const std::string* lastSeen = session.HostCopyOfTransferredText();
    if (!window.settings.CheckRemoteChange || !lastSeen || session.remoteKey != RemoteKey(remote))
        return true;
    ReportStep(status, "FTP: Checking Remote File for Changes...");
    const std::string tempFile = TempFilePath(window.settings.FilePath);
    // Only compared, as it comes: the copy need not wait for the disk nor be read again.
    bool unchanged = false;
    const FtpResult fetched
        = connection.GetFileComparing(remote.FileName, tempFile, *lastSeen, unchanged);
    if (fetched == FtpResult::Exception || fetched == FtpResult::Cancelled)
        return false;
    if (fetched == FtpResult::Failed
        && ReportIfLinkRefused(window.status, tempFile, connection.LocalError()))
        return false;
    const char* question = "The remote file\n%s\nno longer exists on the host since this window "
                           "last received or sent it.\nDo you wish to send it anyway?";
    if (fetched == FtpResult::Ok) {
        if (unchanged)
            return true;
        question = "The remote file\n%s\nhas changed on the host since this window last "
                   "received or sent it.\nDo you wish to OVERWRITE it?";
    }
    if (MessageBox(Format(question, remote.FileName.c_str()), MsgButtons::YesNo) != Answer::Yes) {
        ReportStep(status, "FTP: User Aborted.");
        return false;
    }
    return true;
}

// Steps 10 to 16: time-outs, connection, upload, fetch back and comparison. True when the
// copy on the server is proven to hold exactly the bytes sent; `unreached` when the host could
// not be reached.
bool SendAndCompare(const TransferWindow& window, StatusWindow& status,
    const std::string& localFile, bool& unreached)
{
    const RemoteFileSpec& remote = window.session.remote;
    const std::string& folder = window.settings.FilePath;
    FtpSession session(window.status);
    const std::optional<ConnectionSettings> connectWith = WindowConnectionSettings(window);
    if (!connectWith)
        return false;
    const std::unique_ptr<TransferConnection> opened
        = OpenTransferConnection(session, remote, status, *connectWith);
    unreached = !session.Unreached().empty();
    if (!opened)
        return false;
    TransferConnection& connection = *opened;
    if (!RemoteUnchangedOrOverwrite(window, status, connection))
        return false;
    ReportStep(status, "FTP: Sending File...");
    const FilePlace place = PlaceOf(localFile, folder);
    const FtpResult sent = connection.PutFile(localFile, remote.FileName, place);
    const bool linkRefused = sent == FtpResult::Failed && place == FilePlace::OwnFolder
        && ReportIfLinkRefused(window.status, localFile, connection.LocalError());
    if (sent == FtpResult::Failed && !linkRefused)
        ReportFailure(window.status,
            WithUploadReply("FTP Put Failed or Rejected.\nCould Not Send File!", connection));
    if (sent == FtpResult::Cancelled)
        ReportFailure(
            window.status, "Send cancelled during upload: the remote file may be incomplete.");
    if (sent != FtpResult::Ok)
        return false;

    ReportStep(status, "FTP: Retrieving File for Cross Check...");
    const std::string tempFile = TempFilePath(folder);
    std::string sentBytes = connection.TakeSentBytes();
    // What the host took: the file's bytes, or for a text with lone LFs its CR LF form.
    std::optional<std::string> wireForm = connection.TakeWireForm();
    const std::string& onWire = wireForm ? *wireForm : sentBytes;
    // The copy is only compared, never moved over a file of the user's: no wait for the disk.
    // Its bytes are compared with those sent as they come.
    bool fetchedAsSent = false;
    const FtpResult fetched
        = connection.GetFileComparing(remote.FileName, tempFile, onWire, fetchedAsSent);
    if (fetched == FtpResult::Failed
        && !ReportIfLinkRefused(window.status, tempFile, connection.LocalError()))
        ReportFailure(
            window.status, "FTP Get Failed or Rejected.\nCould Not Retrieve File for Cross Check!");
    // The upload ended, but nothing proves what the remote file now holds.
    if (fetched == FtpResult::Cancelled)
        ReportFailure(window.status,
            "Send cancelled during the cross check: the file was sent but not "
            "compared.\nSend is Not Guaranteed!");
    if (fetched != FtpResult::Ok)
        return false;
    const std::optional<RecordFormat> format = RecordFormatOfReplies(connection.LastReplies());

    ReportStep(status, "Comparing Files...");
    // Any other copy is compared file with file, which finds and reports where they differ.
    if (!fetchedAsSent
        && CompareSentAndReceived(
               window.view, window.status, localFile, tempFile, wireForm ? &*wireForm : nullptr)
            != CrossCheckResult::Same) {
        ReportFailure(window.status,
            WithUploadReply("File Compare Failed. Send is Not Guaranteed!", connection));
        return false;
    }
    window.view.GetDocument()->SetTitle(remote.FileName);
    // The host now holds exactly the file sent: later changes are counted from it, and a later
    // send checks the host's copy against it.
    NoteTransferred(window, std::move(sentBytes), std::move(wireForm), format);
    return true;
}

} // namespace

void OnFtpSend(const TransferWindow& window, RemoteNamePrompt prompt)
{
    EditorView& view = window.view;
    if (TextIsEmpty(view) || RefusedAsPartlyLoaded(view))
        return;
    StatusWindow status(window.status);
    status.CreateShownAfterDelay();
    bool verified = false;
    bool machineAdded = false;
    bool unreached = false;
    {
        std::optional<BusyCursor> busy(std::in_place);
        std::string localFile;
        if (!PrepareText(window, prompt, status, busy, machineAdded)
            || !SaveLocalFile(window, status, localFile))
            return;
        ReportStep(status, "FTP: Establishing Internet Session...");
        if (!window.session.connectNoted) {
            window.session.connectNoted = true;
            status.AddLine("(Initial connection on Win95 may be slow !?)");
        }
        verified = SendAndCompare(window, status, localFile, unreached);
        // Long done by now: the file the save replaced was let go during the transfers.
        view.GetDocument()->ReleaseReplacedFile();
    }
    ForgetUnreachedMachine(window.settings, window.session.remote, machineAdded, unreached);
    if (verified)
        ReportStep(status, "Sent and Compared OK.");
}

void OnFtpAutoSend(const TransferWindow& window)
{
    if (TextIsEmpty(window.view) || RefusedAsPartlyLoaded(window.view))
        return;
    if (!window.session.priorRemote) {
        ShowStatus(window.status, "NO PRIOR Remote Operation! Using Normal Send.");
        OnFtpSend(window, RemoteNamePrompt::Ask);
        return;
    }
    if (window.settings.SafeSend
        && MessageBox("This Will OVERWRITE the Remote File!\nContinue?", MsgButtons::YesNo)
            != Answer::Yes)
        return;
    OnFtpSend(window, RemoteNamePrompt::UseSpec);
}
