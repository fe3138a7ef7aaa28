// The toolbar button images: one SVG per button on the bar's 15 by 15 grid, rendered at 1x to
// 4x so that a high-density screen gets a sharp image rather than a scaled one.
#include "resources/CommandIds.h"
#include "resources/ToolbarResource.h"
#include "ui/Icons.h"

namespace {
const char* ArtFor(Cmd command)
{
    switch (command) {
    case Cmd::FileNew:
        return "tb-new.svg";
    case Cmd::FileOpen:
        return "tb-open.svg";
    case Cmd::FileSave:
        return "tb-save.svg";
    case Cmd::EditCut:
        return "tb-cut.svg";
    case Cmd::EditCopy:
        return "tb-copy.svg";
    case Cmd::EditPaste:
        return "tb-paste.svg";
    case Cmd::FilePrintPreview:
        return "tb-print-preview.svg";
    case Cmd::AppAbout:
        return "tb-about.svg";
    case Cmd::FtpSend:
        return "tb-send.svg";
    case Cmd::FtpAutoSend:
        return "tb-auto-send.svg";
    case Cmd::FtpReceive:
        return "tb-receive.svg";
    case Cmd::FtpAutoReceive:
        return "tb-auto-receive.svg";
    case Cmd::FtpBrowse:
        return "tb-browse.svg";
    case Cmd::DetabNow:
        return "tb-detab.svg";
    default:
        return nullptr;
    }
}
} // namespace

QIcon ToolbarIcon(Cmd command)
{
    const char* art = ArtFor(command);
    if (!art)
        return {};
    return SvgIconAtScales(QString::fromLatin1(art), ToolbarResource::ImageSize);
}
