#pragma once

#include <cstdint>
#include <string>

#include "core/History.h"

// The logical-font record the editor's custom style is built from. Only lfHeight, lfWeight,
// lfItalic and lfFaceName are stored; the rest are 0 after loading.
struct FontRecord {
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char lfFaceName[32] = {}; // at most 31 characters and a terminating zero
};

// Colours are 0x00BBGGRR: red in bits 0-7, green 8-15, blue 16-23.
using BgrColour = std::uint32_t;

// Every option, the last connection values and the histories, as the settings store keeps
// them; the password, which lives in locked memory, is added by the settings folder's own
// record. All texts are 8-bit byte strings.
struct SettingsRecord {
    std::string Machine;
    std::string User;
    std::string Template;
    HistoryList MachineHistory;
    HistoryList FileNameHistory;
    HistoryList TemplateHistory;
    std::string FilePath;
    std::string HelpPath;
    bool SafeSend = false;
    bool GlobalUserPass = false;
    bool ConvertUnprint = false;
    bool ConvertPipe = false;
    bool ConvertTab = false;
    bool NoWarnUnprint = false;
    bool WarnLen80 = false;
    int TextStyle = 0;
    FontRecord Font;
    BgrColour bgColour = 0;
    BgrColour fgColour = 0;
    // Columns after which the editor draws thin guides, as "72,80"; empty for none.
    std::string ColumnGuides;
    // Line ends, TABs and spaces shown with markers.
    bool ShowWhitespace = false;
    // The transfer settings: how the data connection is made (0 active, 1 passive, 2 active
    // then passive once), whether TLS is required (0 none, 1 required) and the CA certificate
    // file the host's certificate is verified against (empty: the system's trust store).
    int DataMode = 0;
    int Security = 0;
    // A stored Security value that is no whole number; like any other but 0 and 1, no
    // connection is made under it.
    static constexpr int kDamagedSecurity = -1;
    std::string CaFile;
    // Before a Send over a file this window received or sent in this run, fetch it and ask
    // when it has changed meanwhile (the default) or not.
    bool CheckRemoteChange = true;
    std::string WorkingDir; // not stored
    // The help file Help shows this run in place of HelpPath (one found beside the start-up
    // directory); empty when it shows HelpPath. Not stored.
    std::string HelpPathThisRun;
};
