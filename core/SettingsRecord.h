#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/History.h"
#include "core/NameChoices.h"

// The font of the editor's custom style. The height, weight, italic flag and face name are
// stored; underline and strike-out, which the Font dialog offers, last for the run only.
struct FontRecord {
    // The stored face name has always been at most this many bytes.
    static constexpr std::size_t kMaxFaceNameLength = 31;

    // Logical units of a 96 dpi screen, negative for a character height; 0 for any size.
    std::int32_t height = 0;
    std::int32_t weight = 0; // 400 normal, 700 bold
    std::uint8_t italic = 0; // not 0: italic; the stored byte is kept as it is
    bool underline = false;
    bool strikeOut = false;
    std::string faceName; // as KeptFaceName leaves it
};

// `face` as a font record keeps it: up to its first zero byte, at most kMaxFaceNameLength bytes.
inline std::string KeptFaceName(std::string_view face)
{
    face = face.substr(0, face.find('\0'));
    return std::string(face.substr(0, FontRecord::kMaxFaceNameLength));
}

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
    // The language the user chose in View > Language per remote file name (or local path),
    // "Plain Text" for one turned off; names not held take the language of their name or text.
    NameChoices LanguageChoices;
    // Print/Preview shows a coloured language's colours (off: plain text, as always).
    bool PrintInColour = false;
    // The code page the host keeps its files in ("IBM-273"), which its FTP server is asked to
    // convert from and to in the text type; empty: the host's own default, nothing asked.
    std::string HostCodePage;
    std::string WorkingDir; // not stored
    // The help file Help shows this run in place of HelpPath (one found beside the start-up
    // directory); empty when it shows HelpPath. Not stored.
    std::string HelpPathThisRun;
};
