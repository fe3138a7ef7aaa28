#pragma once

#include <string>
#include <string_view>

#include "resources/CommandIds.h"

// The string table: window titles, the document type's string, the idle text, the status-bar
// indicators and, for each command, its status-bar prompt and tooltip ("prompt\ntooltip").
namespace StringTable {
constexpr int AppShortTitle = 128; // the main frame's title
constexpr int DocTypeString = 129; // the document type's seven fields
constexpr int AppTitle = 57344; // message box captions and the settings store's name
constexpr int IdleMessage = 57345; // "Ready"

// The entry's whole text; empty when the table has none for the id.
[[nodiscard]] std::string_view Text(int id);
[[nodiscard]] std::string_view Text(Cmd id);
// The part before the first line feed: shown in the message pane while the command is
// highlighted in a menu or the pointer rests on its button.
[[nodiscard]] std::string Prompt(Cmd id);
// The part after the first line feed: the toolbar button's tooltip (empty when there is none).
[[nodiscard]] std::string Tooltip(Cmd id);

// The fields of the document type's string (129), separated by line feeds.
enum class DocField {
    WindowTitle,
    DocName,
    FileNewName,
    FilterName,
    FilterExt,
    RegFileTypeId,
    RegFileTypeName
};
// One field of string 129; "Quillet Docs(*.qlt)" for the filter name.
[[nodiscard]] std::string DocString(DocField field);
} // namespace StringTable
