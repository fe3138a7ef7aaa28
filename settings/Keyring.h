#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "core/KeptPasswords.h"
#include "settings/SecretString.h"

// How the desktop's keyring answered one request.
struct KeyringAnswer {
    enum class Outcome {
        Done, // read, written or removed
        NotFound, // it holds no item for the login
        Unavailable, // no session bus, no Secret Service, locked and not opened, or refused
    };
    Outcome outcome = Outcome::Unavailable;
    SecretString password; // what a read found
    std::string reason; // why it was unavailable, in the keyring's words
};

// The desktop's keyring (the Secret Service: GNOME Keyring, KWallet) through QtKeychain, one
// item per machine and user ID labelled as KeyringLabel says. Every request runs
// asynchronously and answers through its callback from the event loop (a keyring that is not
// there at all may answer at once); a request still running when this object goes is dropped
// unanswered. QtKeychain loads the keyring's own library only with the first request.
class Keyring final : public QObject {
public:
    using Answer = std::function<void(KeyringAnswer)>;

    explicit Keyring(QObject* parent = nullptr);

    void Read(const KeptLogin& login, Answer answer);
    void Write(const KeptLogin& login, const SecretString& password, Answer answer);
    void Remove(const KeptLogin& login, Answer answer);
};
