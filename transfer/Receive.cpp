#include "transfer/Receive.h"

#include <sys/stat.h>

#include "core/CacheNames.h"
#include "core/RecordFormatReply.h"
#include "core/RemoteKey.h"
#include "editor/Document.h"
#include "editor/EditorView.h"
#include "files/BackgroundClose.h"
#include "settings/AppSettings.h"
#include "text/CharacterCheck.h"
#include "transfer/CacheFiles.h"
#include "transfer/FtpSession.h"
#include "transfer/OpenTransferConnection.h"
#include "transfer/PromptForRemoteFile.h"
#include "transfer/RemoteSession.h"
#include "transfer/TransferModes.h"
#include "transfer/TransferWindow.h"
#include "transfer/UnsendableText.h"
#include "ui/BusyCursor.h"
#include "ui/LinkRefusal.h"
#include "ui/MessageBox.h"
#include "ui/ProgressLog.h"
#include "ui/StatusWindow.h"

using ProgressLog::ReportFailure;
using ProgressLog::ReportStep;
using ProgressLog::ShowStatus;

namespace {
// An SFTP host's refusal in plain words ("No such file or folder on the host."), on a line of
// its own; FTP's message stays as it is.
std::string SftpRefusal(const TransferConnection& connection)
{
    if (connection.TextType() || connection.LastReplies().empty())
        return {};
    return "\n" + connection.LastReplies().back();
}

// A fetched file beyond the load limit: its first part is shown to be read, but the receive
// fails. The cache file and the old copy stay as they were, since nothing replaces them with
// a text that is not the whole file; the fetched file stays in the temporary file.
bool ShowStoppedLoad(Document& document, StatusWindow& status, const std::string& tempFile)
{
    ReportStep(status, "Reading From Disk...");
    if (!document.OnOpenDocument(tempFile)) {
        ReportFailure(status.Sink(), "Could Not Read File from Local Disk!");
        return false;
    }
    ReportStep(status, "Receive Error.");
    return false;
}

// Steps 7 to 13 of a receive: time-outs, connection, fetch, rotation, reading and checking.
// Gives true when the window now holds the received file; `unreached` when the host could not
// be reached.
bool FetchAndLoad(const TransferWindow& window, StatusWindow& status, bool& unreached)
{
    const AppSettingsRecord& settings = window.settings;
    const RemoteFileSpec& remote = window.session.remote;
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
    const std::string& folder = settings.FilePath;
    const std::string tempFile = TempFilePath(folder);
    ReportStep(status, "FTP: Downloading File...");
    std::string fetchedBytes;
    const FtpResult fetched = connection.GetFileKeeping(remote.FileName, tempFile, fetchedBytes);
    if (fetched == FtpResult::Failed
        && !ReportIfLinkRefused(window.status, tempFile, connection.LocalError()))
        ReportFailure(window.status,
            "FTP Get Failed or Rejected.\nCould Not Retrieve File!" + SftpRefusal(connection));
    if (fetched != FtpResult::Ok)
        return false;
    const std::optional<RecordFormat> format = RecordFormatOfReplies(connection.LastReplies());

    Document& document = *window.view.GetDocument();
    if (Document::LoadWouldStop(tempFile))
        return ShowStoppedLoad(document, status, tempFile);

    // The file the bytes were written to: the rotation moves it, the load knows it by this.
    struct stat fetchedFile { };
    if (::stat(tempFile.c_str(), &fetchedFile) != 0)
        fetchedBytes.clear();

    ReportStep(status, "Renaming Local Files...");
    UniqueFd removedOldCopy;
    if (RotateCacheFilesFor(folder, remote.FileName, &removedOldCopy) == CacheFileResult::Failed)
        return false;
    // The old copy's pages are dropped beside the load, which waits for nothing of them.
    BackgroundClose letGo;
    letGo.Start(std::move(removedOldCopy));

    ReportStep(status, "Reading From Disk...");
    const std::string cacheFile = CacheFilePath(folder, remote.FileName);
    // The check runs on the bytes read, before they are shown: the window gets its text once.
    CharacterCheckCounts found;
    bool changed = false;
    std::string received;
    const auto checkBeforeShown = [&](std::string& text) {
        received = text; // as the host sent it, before any conversion
        ReportStep(status, "Checking for Bad Characters...");
        found = window.view.CheckAndConvertBytes(text);
        changed = ConversionChangedBytes(
            found, { settings.ConvertUnprint != 0, settings.ConvertPipe != 0 });
    };
    if (!document.OnOpenDocumentHeld(cacheFile, std::move(fetchedBytes), fetchedFile.st_dev,
            fetchedFile.st_ino, checkBeforeShown)) {
        ReportFailure(window.status, "Could Not Read File from Local Disk!");
        return false;
    }
    // The file grew past the load limit after the fetch: only a part of it is shown.
    if (document.IsLoadStopped()) {
        ReportStep(status, "Receive Error.");
        return false;
    }
    // What the window shows differs from the cache file: a later Send saves what is shown.
    if (changed)
        document.SetModifiedFlag(true);
    window.view.TellCharacterCheck(found, settings.NoWarnUnprint);
    document.SetPathName(cacheFile);
    document.SetTitle(remote.FileName);
    // What the host held, for a later Send to see whether it changed meanwhile.
    NoteTransferred(window, std::move(received), std::nullopt, format);
    return true;
}

// Steps 6 to 14, once the remote file is known.
bool Receive(const TransferWindow& window, bool& unreached)
{
    // Nothing is sent that would not reach the server as it stands.
    if (!CheckSendable(window.status, window.session.remote))
        return false;

    StatusWindow status(window.status);
    status.CreateShownAfterDelay();
    ReportStep(status, "FTP: Establishing Internet Session...");
    if (!window.session.connectNoted) {
        window.session.connectNoted = true;
        status.AddLine("(Initial connection may be slow!?)");
    }
    bool received = false;
    {
        BusyCursor busy;
        received = FetchAndLoad(window, status, unreached);
    }
    if (received)
        ReportStep(status, "Received OK.");
    return received;
}
} // namespace

void OnFtpReceive(const TransferWindow& window, RemoteNamePrompt prompt)
{
    Document& document = *window.view.GetDocument();
    if (document.IsModified()
        && MessageBox(
               "This will OVERWRITE your changes.\nDo you wish to continue?", MsgButtons::YesNo)
            != Answer::Yes) {
        ShowStatus(window.status, "FTP: User Aborted.");
        return;
    }

    RemoteFileSpec& remote = window.session.remote;
    remote.FileName = DecodeCacheName(StripCacheExtension(document.GetTitle()));
    bool machineAdded = false;
    if (prompt == RemoteNamePrompt::Ask
        && PromptForRemoteFile(remote, TransferDirection::Receive, window.settings, window.status,
               &window.view, &machineAdded)
            != RemoteFileAnswer::Accepted)
        return;
    bool unreached = false;
    Receive(window, unreached);
    ForgetUnreachedMachine(window.settings, remote, machineAdded, unreached);
}

bool ReceiveRemoteFile(const TransferWindow& window)
{
    bool unreached = false;
    return Receive(window, unreached);
}

void OnFtpAutoReceive(const TransferWindow& window)
{
    if (!window.session.priorRemote) {
        ShowStatus(window.status, "NO PRIOR Remote Operation! Using Normal Receive.");
        OnFtpReceive(window, RemoteNamePrompt::Ask);
        return;
    }
    OnFtpReceive(window, RemoteNamePrompt::UseSpec);
}
