#include "transfer/KeptPasswordWait.h"

#include <QCoreApplication>
#include <memory>

#include "settings/StoredPasswords.h"
#include "ui/ProgressLog.h"
#include "ui/StatusWindow.h"

namespace {
// Waits on the event loop for the keyring's answer: the Status window's filter keeps input
// from the other windows, so only its Cancel can be pressed meanwhile.
bool WaitForKeyring(const KeptLogin& login, StoredPasswords& passwords, StatusWindow& status)
{
    // Shared with the callback: after a cancel the answer may still come, once this is gone.
    auto answered = std::make_shared<bool>(false);
    passwords.Fetch(login, [answered] { *answered = true; });
    // The wait may be long (an unlock prompt): the Status window says why at once, with its
    // Cancel, whatever its own delay before showing.
    status.ShowNow();
    status.BeginTransfer();
    while (!*answered && !status.CancelRequested())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    status.EndTransfer();
    return *answered;
}
} // namespace

std::optional<SecretString> PasswordForLogin(
    const RemoteFileSpec& remote, StoredPasswords* passwords, StatusWindow& status)
{
    const KeptLogin login { remote.Machine, remote.User };
    if (!remote.Password.empty() || !passwords || !passwords->Holds(login))
        return remote.Password;
    if (!passwords->Known(login)) {
        ProgressLog::ReportStep(status, "Reading the password from the desktop's keyring...");
        if (!WaitForKeyring(login, *passwords, status))
            return std::nullopt;
    }
    const SecretString* kept = passwords->Known(login);
    return kept ? *kept : SecretString();
}
