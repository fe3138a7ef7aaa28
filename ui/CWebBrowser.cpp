/*
 * Shows HTML pages in a text browser and prints them. Navigate turns a string into a URL, and
 * loadResource then reads local pages itself and records in m_loaded whether that worked. Print
 * relies on that record through Document, so a page that failed to open is not printed. The
 * printer factory and the chosen page layout are shared by the browsers of the process.
 */
#include "ui/CWebBrowser.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <optional>

#include "ui/BusyCursor.h"
#include "ui/CStatusDlg.h"
#include "ui/MessageBox.h"

namespace {
constexpr std::string_view kFileScheme = "file:";

CWebBrowser::PrinterFactory& Factory()
{
    static CWebBrowser::PrinterFactory factory;
    return factory;
}

// The page set up last, kept for the rest of the run.
std::optional<QPageLayout>& ChosenPageLayout()
{
    static std::optional<QPageLayout> layout;
    return layout;
}

// An installed factory takes precedence over the system's default printer. The caller owns the
// result and must handle null.
std::unique_ptr<QPrinter> MakePrinter()
{
    if (Factory())
        return Factory()();
    // Without a printer queue a printer would silently print nothing.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

// A path may hold "#", "?" or "%": it is made a URL as a path, never parsed as one.
QUrl UrlOf(const std::string& url)
{
    // "file:/tmp/a#1.htm" loses its first five characters and becomes the local path
    // "/tmp/a#1.htm", with the "#" still part of the file name.
    if (url.compare(0, kFileScheme.size(), kFileScheme) == 0)
        return QUrl::fromLocalFile(
            QFile::decodeName(QByteArray::fromStdString(url.substr(kFileScheme.size()))));
    return QUrl(QString::fromLatin1(url.c_str()));
}
} // namespace

CWebBrowser::CWebBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("1022"));
    setOpenLinks(true);
    setOpenExternalLinks(false);
}

void CWebBrowser::SetPrinterFactory(PrinterFactory factory)
{
    Factory() = std::move(factory);
}

void CWebBrowser::Navigate(const std::string& url)
{
    // The type is given explicitly so that loadResource sees a page request whatever the file's
    // extension.
    setSource(UrlOf(url), QTextDocument::HtmlResource);
}

QTextDocument* CWebBrowser::Document()
{
    return m_loaded ? document() : nullptr;
}

QVariant CWebBrowser::loadResource(int type, const QUrl& name)
{
    // Images, style sheets and names that aren't local files take the base class's path and leave
    // m_loaded unchanged.
    if (type != QTextDocument::HtmlResource || !name.isLocalFile())
        return QTextBrowser::loadResource(type, name);
    QFile file(name.toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) {
        m_loaded = false;
        return QString();
    }
    const QByteArray bytes = file.readAll();
    m_loaded = true;
    // Returning a string instead of the bytes keeps Qt from choosing an encoding: each byte
    // becomes the character of the same Latin-1 code.
    return QString::fromLatin1(bytes);
}

void CWebBrowser::Print()
{
    QTextDocument* page = Document();
    if (!page)
        return;
    std::unique_ptr<QPrinter> printer = MakePrinter();
    if (!printer) {
        MessageBox("No printer is set up, so nothing can be printed.\nSet up a printer on this "
                   "computer, then press Print again.",
            MsgButtons::Ok);
        return;
    }
    // MakePrinter is called for each job, so the layout chosen earlier has to be applied again.
    if (ChosenPageLayout())
        printer->setPageLayout(*ChosenPageLayout());
    // Both locals last until the synchronous print call returns; the status window is destroyed on
    // the way out.
    CStatusDlg status;
    status.Create();
    status.AddLine("Printing...");
    BusyCursor busy;
    page->print(printer.get());
}

void CWebBrowser::PageSetup()
{
    std::unique_ptr<QPrinter> printer = MakePrinter();
    // The page can be set up before any printer is.
    if (!printer)
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (ChosenPageLayout())
        printer->setPageLayout(*ChosenPageLayout());
    // The dialog edits this printer's settings, so the layout is read back from it, and only on
    // acceptance. Cancelling leaves the stored layout as it was.
    QPageSetupDialog dialog(printer.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        ChosenPageLayout() = printer->pageLayout();
}
