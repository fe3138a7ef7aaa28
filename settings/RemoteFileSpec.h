#pragma once

#include <string>

// Where an editor window's text lives on a remote machine. All texts 8-bit, unvalidated.
struct RemoteFileSpec {
    std::string FileName;
    std::string Machine;
    std::string User;
    std::string Password;
    std::string Template;
};
