#include "transfer/UnsendableText.h"

#include <optional>

#include "ui/ProgressLog.h"

void ReportUnsendable(const std::string& reason)
{
    ProgressLog::ReportFailure(reason);
}

bool RefuseUnsendable(RemoteField field, std::string_view text)
{
    const std::optional<std::string> reason = UnsendableBytes(field, text);
    if (reason)
        ReportUnsendable(*reason);
    return reason.has_value();
}

bool CheckSendable(const RemoteFileSpec& remote)
{
    return !RefuseUnsendable(RemoteField::UserId, remote.User)
        && !RefuseUnsendable(RemoteField::Password, remote.Password)
        && !RefuseUnsendable(RemoteField::FileName, remote.FileName);
}
