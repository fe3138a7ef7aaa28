#pragma once

#include <optional>

#include "settings/RemoteFileSpec.h"
#include "settings/SecretString.h"

class StatusWindow;
class StoredPasswords;

// The password a login goes with: the window's own when one was typed, or else, when the
// desktop's keyring holds one for this machine and user ID, the keyring's. Reading it never
// blocks the window: the Status window says what the transfer waits for, repaints go on, and
// its Cancel (or Esc) stops the wait. Nothing when cancelled.
[[nodiscard]] std::optional<SecretString> PasswordForLogin(
    const RemoteFileSpec& remote, StoredPasswords* passwords, StatusWindow& status);
