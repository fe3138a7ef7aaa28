#include "transfer/UnsendableText.h"

#include <optional>

#include "transfer/RemoteName.h"
#include "ui/ProgressLog.h"

void ReportUnsendable(const std::string& reason)
{
    ProgressLog::ReportFailure(reason);
}

bool CheckSendable(const RemoteFileSpec& remote)
{
    const std::pair<RemoteField, const std::string*> sent[] = {
        { RemoteField::UserId, &remote.User },
        { RemoteField::Password, &remote.Password },
        { RemoteField::FileName, &remote.FileName },
    };
    for (const auto& [field, text] : sent) {
        if (const std::optional<std::string> reason = UnsendableBytes(field, *text)) {
            ReportUnsendable(*reason);
            return false;
        }
    }
    return true;
}
