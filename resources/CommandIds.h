#pragma once

// Command, control and resource numbers. Commands keep the numbers the menus, toolbar and
// accelerators are built from; the program's own are 32771 to 32802, the framework's 57600 up.
namespace Cmd {
// The program's own commands.
constexpr int FtpReceive = 32771;
constexpr int FtpSend = 32772;
constexpr int FtpAutoReceive = 32775;
constexpr int FtpAutoSend = 32776;
// Options, Transfer Settings and Select Text Style are one command each, whether a document
// window is active or not: the active view restyles itself after Select Text Style, the frame
// carries out the rest.
constexpr int Options = 32781;
constexpr int DetabNow = 32783;
constexpr int SelectTextStyle = 32784;
constexpr int Font = 32786;
constexpr int ForegroundColour = 32787;
constexpr int BackgroundColour = 32790;
constexpr int HelpWindow = 32792;
constexpr int GoToLine = 32798;
// The fixed-column and changes commands of the View menu.
constexpr int ViewColumnGuides = 32820;
constexpr int ViewShowWhitespace = 32821;
constexpr int ViewChangesSinceReceive = 32822;
constexpr int ViewChangesSinceOldCopy = 32823;
// Browse the remote machine and receive the file picked.
constexpr int FtpBrowse = 32824;
constexpr int TransferSettings = 32801;
constexpr int ViewTransferLog = 32802;

// The framework's commands.
constexpr int FileNew = 57600;
constexpr int FileOpen = 57601;
constexpr int FileClose = 57602;
constexpr int FileSave = 57603;
constexpr int FileSaveAs = 57604;
constexpr int FilePrintSetup = 57606;
constexpr int FilePrintPreview = 57607;
constexpr int RecentFileFirst = 57616;
constexpr int RecentFileLast = 57631;
constexpr int EditCopy = 57634;
constexpr int EditCut = 57635;
constexpr int EditFind = 57636;
constexpr int EditPaste = 57637;
constexpr int EditRepeat = 57640;
constexpr int EditReplace = 57641;
constexpr int EditSelectAll = 57642;
constexpr int EditUndo = 57643;
constexpr int WindowNew = 57648;
constexpr int WindowArrange = 57649;
constexpr int WindowCascade = 57650;
constexpr int WindowTile = 57651;
constexpr int AppAbout = 57664;
constexpr int AppExit = 57665;
constexpr int ViewToolbar = 59392;
constexpr int ViewStatusBar = 59393;

// Status-bar indicators.
constexpr int IndicatorCaps = 59137;
constexpr int IndicatorNum = 59138;
constexpr int IndicatorScrl = 59139;
constexpr int IndicatorOvr = 59140;

// The Window menu's list of open document windows (not routed: each entry activates its window).
constexpr int FirstMdiChild = 65280;
} // namespace Cmd

// Resource numbers: the main frame's set (menu, accelerators, toolbar, icon, title) and the
// document type's (menu, icon, document string).
namespace Res {
constexpr int MainFrame = 128;
constexpr int DocType = 129;
constexpr int AboutBox = 100;
} // namespace Res
