/*
 * Reports a refused link as a failure, recognised either from the path as it stands now or from
 * the errno passed in.
 */
#include "ui/LinkRefusal.h"

#include "files/PrivateFolder.h"
#include "text/Format.h"
#include "ui/ProgressLog.h"

std::string LinkRefusedMessage(const std::string& link)
{
    return Format("Refused: a link stands at\n%s\nNo file of the cache folder is read or "
                  "written through a link. Remove the link and try again.",
        link.c_str());
}

bool ReportIfLinkRefused(StatusSink& status, const std::string& path, int error)
{
    const std::string link = LinkOnTheWay(path);
    if (link.empty() && !IsLinkRefusal(error))
        return false;
    // When only the error tells of a link, the message names the path itself.
    ProgressLog::ReportFailure(status, LinkRefusedMessage(link.empty() ? path : link));
    return true;
}
