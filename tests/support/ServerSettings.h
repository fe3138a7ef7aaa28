#pragma once

#include <string>

#include "settings/AppSettings.h"
#include "tests/support/FtpServer.h"

// The settings of a run whose one machine is the test's server, logged in as its user, with
// the cache folder given; everything else at its default.
inline AppSettingsRecord SettingsReaching(const FtpServer& server, const std::string& cacheFolder)
{
    AppSettingsRecord settings;
    settings.Machine = server.machine();
    settings.User = server.user();
    settings.Password = server.password();
    settings.FilePath = cacheFolder;
    return settings;
}
