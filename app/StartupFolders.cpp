#include "app/StartupFolders.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "app/CacheFolderCheck.h"

namespace StartupFolders {
std::string WorkingDir()
{
    char buffer[500];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::string DefaultHelpPath(const std::string& workingDir)
{
    return workingDir + "/QuilletHelp.htm";
}

bool MakePrivateFolder(const std::string& path)
{
    if (path.empty())
        return false;
    const auto make = [](const std::string& folder) {
        return IsValidFolder(folder) || ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
    };
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        if (!make(path.substr(0, slash)))
            return false;
    return make(path) && IsValidFolder(path);
}
} // namespace StartupFolders
