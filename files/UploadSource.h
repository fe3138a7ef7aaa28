#pragma once

#include <string>

#include "files/PrivateFolder.h"

// What an upload sends: the whole local file, read before the upload starts (its length on the
// wire must be told first). A file of the cache folder (OwnFolder) is never read through a link.
struct UploadSource {
    bool read = false;
    // The errno of the failure to open or read it; 0 also when it was no regular file.
    int error = 0;
    std::string bytes;
};

[[nodiscard]] UploadSource ReadUploadSource(const std::string& path, FilePlace place);
