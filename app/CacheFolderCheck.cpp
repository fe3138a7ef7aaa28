#include "app/CacheFolderCheck.h"

#include <sys/stat.h>

#include "text/Format.h"

bool IsValidFolder(const std::string& path)
{
    struct stat status { };
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string CheckCacheFolder(const std::string& filePath, const CacheFolderStandIns& standIns,
    const std::function<void(const std::string&)>& showMessage)
{
    const std::string configured = filePath.empty() ? standIns.cacheFolder : filePath;
    if (IsValidFolder(configured))
        return configured;
    // The usual folder is compared exactly, byte for byte: a differently spelt path is some
    // other folder, and only some other folder may fall back to the usual one.
    if (configured != standIns.cacheFolder && IsValidFolder(standIns.cacheFolder)) {
        showMessage(Format("Local File Folder %s is missing or invalid.\n"
                           "Using %s for File Cache Instead.",
            configured.c_str(), standIns.cacheFolder.c_str()));
        return standIns.cacheFolder;
    }
    showMessage(Format("Local File Folder %s is missing or invalid.\n"
                       "Please Use the Settings Options Menu to Select a Folder for Caching "
                       "Files.\n(%s will be used until you make the change...)",
        configured.c_str(), standIns.rootFolder.c_str()));
    return standIns.rootFolder;
}
