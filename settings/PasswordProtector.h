#pragma once

#include <optional>
#include <string>

// Turns a password into a text that can be stored without revealing it, and back.
class PasswordProtector {
public:
    virtual ~PasswordProtector() = default;

    // The protected text of a non-empty password; empty when it cannot be protected, so that
    // the password is never stored in the clear.
    virtual std::string Protect(const std::string& password) = 0;
    // The password, or nothing when the text cannot be opened (damaged, foreign, wrong key).
    virtual std::optional<std::string> Unprotect(const std::string& stored) = 0;
    // Why the key could not be read when it exists but cannot be read (permission, I/O); empty
    // when the key was fine, missing or no key at all. Such a key is never replaced, so the
    // passwords sealed with it stay readable once the file can be read again.
    virtual std::string KeyReadError() const { return {}; }
};
