/*
 * Turns the numbers of the stored settings record into the typed settings that a connection is
 * made with.
 */
#include "transfer/TransferModes.h"

#include "settings/AppSettings.h"

ConnectionSettings ConnectionSettingsFrom(const AppSettingsRecord& settings)
{
    ConnectionSettings connection;
    // Any other number, such as 0 or 7, leaves the default, Active.
    if (settings.DataMode == 1)
        connection.dataMode = FtpDataMode::Passive;
    else if (settings.DataMode == 2)
        connection.dataMode = FtpDataMode::ActiveThenPassive;
    if (settings.Security == 1)
        connection.security = FtpSecurity::RequireTls;
    else if (settings.Security != 0)
        connection.security = FtpSecurity::Damaged;
    connection.caFile = settings.CaFile;
    connection.storedPasswords = settings.Passwords;
    return connection;
}
