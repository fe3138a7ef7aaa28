#pragma once

#include <string>

class QWidget;

// The Help command: shows the help file that `HelpPath` names, and when it is missing lets the
// user find it (the new place is kept in `HelpPath`).
namespace HelpCommand {
// The name the help file must have, letter case included.
constexpr const char* HelpFileName = "QuilletHelp.htm";

// Whether `path` names something that can be shown: it exists and is not a folder.
[[nodiscard]] bool IsHelpFilePresent(const std::string& path);
// The help file Help shows: this run's own when there is one, otherwise `HelpPath`.
[[nodiscard]] const std::string& ShownHelpPath();
// Why a present help file cannot be read ("Not a regular file" for a FIFO or a device); empty
// when it can.
[[nodiscard]] std::string WhyUnreadable(const std::string& path);
// Whether the chosen path ends in exactly "QuilletHelp.htm".
[[nodiscard]] bool HasHelpFileName(const std::string& path);

// Opens the help window beside `owner`'s windows, or brings the open one to the front; at the
// section marked `anchor` when one is given (at the top when the file has no such mark).
void OnHelpWindow(QWidget* owner, const std::string& anchor = {});
} // namespace HelpCommand
