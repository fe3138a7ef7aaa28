#pragma once

#include <string>

// The per-user store the settings live in: texts and 32-bit integers, each under a section and
// a key. A read of a missing key gives the default passed; write failures are not reported.
class SettingsProfile {
public:
    virtual ~SettingsProfile() = default;

    virtual std::string GetProfileString(
        const std::string& section, const std::string& key, const std::string& defaultValue)
        = 0;
    virtual int GetProfileInt(const std::string& section, const std::string& key, int defaultValue)
        = 0;
    virtual void WriteProfileString(
        const std::string& section, const std::string& key, const std::string& value)
        = 0;
    virtual void WriteProfileInt(const std::string& section, const std::string& key, int value) = 0;
};
