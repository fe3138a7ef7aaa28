#include "resources/MenuResources.h"

#include "resources/CommandIds.h"

namespace {
using M = MenuItem;

std::vector<MenuItem> ViewMenu()
{
    return { M::Command("&Toolbar", Cmd::ViewToolbar),
        M::Command("&Status Bar", Cmd::ViewStatusBar),
        M::Command("Transfer Log", Cmd::ViewTransferLog) };
}

std::vector<MenuItem> DocumentViewMenu()
{
    std::vector<MenuItem> items = ViewMenu();
    items.push_back(M::Separator());
    items.push_back(M::Command("Column Guides...", Cmd::ViewColumnGuides));
    items.push_back(M::Command("Show Line Ends and Tabs", Cmd::ViewShowWhitespace));
    items.push_back(M::Separator());
    items.push_back(M::Command("Changes Since Receive...", Cmd::ViewChangesSinceReceive));
    items.push_back(M::Command("Changes Since Old Copy...", Cmd::ViewChangesSinceOldCopy));
    return items;
}

MenuItem DefineTextStyle()
{
    return M::Popup("Define Text Style", "defineTextStyleMenu",
        {
            M::Command("Font...", Cmd::Font),
            M::Command("Foreground Colour...", Cmd::ForegroundColour),
            M::Command("Background Colour...", Cmd::BackgroundColour),
        });
}

MenuItem HelpMenu()
{
    return M::Popup("&Help", "helpMenu",
        {
            M::Command("Help and Overview...", Cmd::HelpWindow),
            M::Separator(),
            M::Command("&About Quillet...", Cmd::AppAbout),
        });
}

MenuResource BuildNoDocumentMenu()
{
    return {
        M::Popup("&File", "fileMenu",
            {
                M::Command("&New\tCtrl+N", Cmd::FileNew),
                M::Command("&Open...\tCtrl+O", Cmd::FileOpen),
                M::Separator(),
                M::Command("FTP Browse...", Cmd::FtpBrowse),
                M::Separator(),
                M::Command("Recent File", Cmd::RecentFileFirst),
                M::Separator(),
                M::Command("E&xit", Cmd::AppExit),
            }),
        M::Popup("&View", "viewMenu", ViewMenu()),
        M::Popup("Settings", "settingsMenu",
            {
                M::Command("Options...", Cmd::Options),
                M::Command("Transfer Settings...", Cmd::TransferSettings),
                M::Separator(),
                M::Command("Select Text Style...", Cmd::SelectTextStyle),
                DefineTextStyle(),
            }),
        HelpMenu(),
    };
}

MenuResource BuildDocumentMenu()
{
    return {
        M::Popup("&File", "fileMenu",
            {
                M::Command("&New\tCtrl+N", Cmd::FileNew),
                M::Command("&Open...\tCtrl+O", Cmd::FileOpen),
                M::Command("&Close", Cmd::FileClose),
                M::Command("&Save\tCtrl+S", Cmd::FileSave),
                M::Command("Save &As...", Cmd::FileSaveAs),
                M::Separator(),
                M::Command("FTP Receive...", Cmd::FtpReceive),
                M::Command("FTP Auto Receive", Cmd::FtpAutoReceive),
                M::Command("FTP Send...", Cmd::FtpSend),
                M::Command("FTP Auto Send", Cmd::FtpAutoSend),
                M::Command("FTP Browse...", Cmd::FtpBrowse),
                M::Separator(),
                M::Command("&Print/Preview...\tCtrl+P", Cmd::FilePrintPreview),
                M::Separator(),
                M::Command("Recent File", Cmd::RecentFileFirst),
                M::Separator(),
                M::Command("E&xit", Cmd::AppExit),
            }),
        M::Popup("&Edit", "editMenu",
            {
                M::Command("&Undo\tCtrl+Z", Cmd::EditUndo),
                M::Separator(),
                M::Command("Cu&t\tCtrl+X", Cmd::EditCut),
                M::Command("&Copy\tCtrl+C", Cmd::EditCopy),
                M::Command("&Paste\tCtrl+V", Cmd::EditPaste),
                M::Command("Select A&ll\tCtrl+A", Cmd::EditSelectAll),
                M::Separator(),
                M::Command("&Find...\tCtrl+F", Cmd::EditFind),
                M::Command("F&ind Next\tF3", Cmd::EditRepeat),
                M::Command("R&eplace\tCtrl+H", Cmd::EditReplace),
                M::Separator(),
                M::Command("&Go To Line\tCtrl+G", Cmd::GoToLine),
            }),
        M::Popup("&View", "viewMenu", DocumentViewMenu()),
        M::Popup("&Window", "windowMenu",
            {
                M::Command("&Cascade", Cmd::WindowCascade),
                M::Command("&Tile", Cmd::WindowTile),
                M::Command("&Arrange Icons", Cmd::WindowArrange),
            }),
        M::Popup("Settings", "settingsMenu",
            {
                M::Command("Options...", Cmd::Options),
                M::Command("Transfer Settings...", Cmd::TransferSettings),
                M::Separator(),
                M::Command("Select Text Style...", Cmd::SelectTextStyle),
                DefineTextStyle(),
                M::Separator(),
                M::Command("Detab Now", Cmd::DetabNow),
            }),
        HelpMenu(),
    };
}
} // namespace

namespace MenuResources {
const MenuResource& Menu(int id)
{
    static const MenuResource noDocument = BuildNoDocumentMenu();
    static const MenuResource document = BuildDocumentMenu();
    static const MenuResource none;
    if (id == NoDocument)
        return noDocument;
    if (id == Document)
        return document;
    return none;
}

std::string_view NamePrefix(int id)
{
    return id == NoDocument ? "noDocument" : "";
}
} // namespace MenuResources
