#pragma once

// Command and resource numbers. Each command is one Cmd, keeping the number the menus, toolbar
// and accelerators are built from; the program's own are 32771 to 32841, the framework's 57600
// up. The status-bar indicators are asked along the command route like commands.
enum class Cmd : int {
    // No command: a gap between toolbar buttons, a menu separator.
    None = 0,
    // The program's own commands.
    FtpReceive = 32771,
    FtpSend = 32772,
    FtpAutoReceive = 32775,
    FtpAutoSend = 32776,
    // Options, Transfer Settings and Select Text Style are one command each, whether a document
    // window is active or not: the active view restyles itself after Select Text Style, the frame
    // carries out the rest.
    Options = 32781,
    DetabNow = 32783,
    SelectTextStyle = 32784,
    Font = 32786,
    ForegroundColour = 32787,
    BackgroundColour = 32790,
    HelpWindow = 32792,
    GoToLine = 32798,
    // The fixed-column and changes commands of the View menu.
    ViewColumnGuides = 32820,
    ViewShowWhitespace = 32821,
    ViewChangesSinceReceive = 32822,
    ViewChangesSinceOldCopy = 32823,
    // How the window shows its bytes (View > Encoding): one byte a character, or UTF-8.
    ViewEncodingLatin1 = 32830,
    ViewEncodingUtf8 = 32831,
    // Browse the remote machine and receive the file picked.
    FtpBrowse = 32824,
    // Submit the window's text as a job to JES, and the host's list of jobs and their output.
    FileSubmitJob = 32840,
    ViewJobs = 32841,
    // The languages of View > Language: plain text, or one whose columns are coloured.
    LanguagePlain = 32850,
    LanguageJcl = 32851,
    LanguageCobol = 32852,
    LanguageAssembler = 32853,
    LanguageRexx = 32854,
    // Print/Preview in the language's colours, or plain.
    PrintInColour = 32855,
    // The transfers' settings and their log.
    TransferSettings = 32801,
    ViewTransferLog = 32802,

    // The framework's commands.
    FileNew = 57600,
    FileOpen = 57601,
    FileClose = 57602,
    FileSave = 57603,
    FileSaveAs = 57604,
    FilePrintSetup = 57606,
    FilePrintPreview = 57607,
    RecentFileFirst = 57616,
    RecentFileLast = 57631,
    EditCopy = 57634,
    EditCut = 57635,
    EditFind = 57636,
    EditPaste = 57637,
    EditRepeat = 57640,
    EditReplace = 57641,
    EditSelectAll = 57642,
    EditUndo = 57643,
    EditRedo = 57644,
    WindowNew = 57648,
    WindowArrange = 57649,
    WindowCascade = 57650,
    WindowTile = 57651,
    AppAbout = 57664,
    AppExit = 57665,
    ViewToolbar = 59392,
    ViewStatusBar = 59393,

    // Status-bar indicators.
    IndicatorCaps = 59137,
    IndicatorNum = 59138,
    IndicatorScrl = 59139,
    IndicatorOvr = 59140,
};

// The n-th entry (from 0) of the recent-file list, and back; -1 for any other command.
[[nodiscard]] constexpr Cmd RecentFile(int index)
{
    return static_cast<Cmd>(static_cast<int>(Cmd::RecentFileFirst) + index);
}
[[nodiscard]] constexpr int RecentFileIndex(Cmd id)
{
    return id >= Cmd::RecentFileFirst && id <= Cmd::RecentFileLast
        ? static_cast<int>(id) - static_cast<int>(Cmd::RecentFileFirst)
        : -1;
}

// The number a command keeps in menus and actions (QAction::data), and back.
[[nodiscard]] constexpr int CommandNumber(Cmd id)
{
    return static_cast<int>(id);
}
[[nodiscard]] constexpr Cmd CommandOfNumber(int number)
{
    return static_cast<Cmd>(number);
}

// The Window menu's list of open document windows numbers its entries from here; they are not
// routed (each entry activates its window).
constexpr int FirstWindowListNumber = 65280;
