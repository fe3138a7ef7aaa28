#pragma once

#include <string>

#include "settings/WipeSecret.h"

// Where an editor window's text lives on a remote machine. All texts 8-bit, unvalidated. The
// password is wiped from memory when the record goes.
struct RemoteFileSpec {
    ~RemoteFileSpec() { WipeSecret(Password); }

    std::string FileName;
    std::string Machine;
    std::string User;
    std::string Password;
    std::string Template;
};
