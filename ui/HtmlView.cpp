#include "ui/HtmlView.h"

#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <optional>

#include "ui/BusyCursor.h"
#include "ui/MessageBox.h"
#include "ui/StatusSink.h"
#include "ui/StatusWindow.h"

namespace {
constexpr std::string_view kFileScheme = "file:";

HtmlView::PrinterFactory& Factory()
{
    static HtmlView::PrinterFactory factory;
    return factory;
}

// The page set up last, kept for the rest of the run.
std::optional<QPageLayout>& ChosenPageLayout()
{
    static std::optional<QPageLayout> layout;
    return layout;
}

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
    if (url.compare(0, kFileScheme.size(), kFileScheme) == 0)
        return QUrl::fromLocalFile(
            QFile::decodeName(QByteArray::fromStdString(url.substr(kFileScheme.size()))));
    return QUrl(QString::fromLatin1(url.c_str()));
}
} // namespace

HtmlView::HtmlView(QWidget* parent)
    : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("pageBrowser"));
    setOpenLinks(true);
    setOpenExternalLinks(false);
}

void HtmlView::SetPrinterFactory(PrinterFactory factory)
{
    Factory() = std::move(factory);
}

void HtmlView::Navigate(const std::string& url)
{
    setSource(UrlOf(url), QTextDocument::HtmlResource);
}

QTextDocument* HtmlView::Document()
{
    return m_loaded ? document() : nullptr;
}

QVariant HtmlView::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::HtmlResource || !name.isLocalFile())
        return QTextBrowser::loadResource(type, name);
    QFile file(name.toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) {
        m_loaded = false;
        return QString();
    }
    const QByteArray bytes = file.readAll();
    m_loaded = true;
    return QString::fromLatin1(bytes);
}

void HtmlView::ShowPlainText(const QString& text)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setPlainText(text);
    m_loaded = true;
}

void HtmlView::Print()
{
    QTextDocument* page = Document();
    if (!page)
        return;
    std::unique_ptr<QPrinter> printer = MakePrinter();
    if (!printer)
        printer = PdfPrinterInstead();
    if (!printer)
        return;
    if (ChosenPageLayout())
        printer->setPageLayout(*ChosenPageLayout());
    // Its one line is for this window alone: the message pane stays as it was.
    StatusWindow status(NoStatusSink());
    status.Create();
    status.AddLine("Printing...");
    BusyCursor busy;
    page->print(printer.get());
}

std::unique_ptr<QPrinter> HtmlView::PdfPrinterInstead()
{
    if (MessageBox("No printer is set up on this computer.\nDo you wish to print to a PDF file "
                   "instead?",
            MsgButtons::YesNo)
        != Answer::Yes)
        return nullptr;
    QFileDialog dialog(this, QStringLiteral("Print to PDF File"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({ QStringLiteral("PDF Files (*.pdf)"), QStringLiteral("All Files (*)") });
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(dialog.selectedFiles().constFirst());
    return printer;
}

void HtmlView::doSetSource(const QUrl& name, QTextDocument::ResourceType type)
{
    QTextBrowser::doSetSource(name, type);
    SetTabStopsEveryEightColumns();
}

void HtmlView::SetTabStopsEveryEightColumns()
{
    // The page's text is in a <pre> block: its TABs stop every 8 columns of that block's
    // fixed-pitch font, as in the editor, not every 80 pixels. Printing scales the distance
    // with the printer's resolution, as it does the font.
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    const QFontMetricsF metrics(end.charFormat().font());
    QTextOption option = document()->defaultTextOption();
    option.setTabStopDistance(8 * metrics.horizontalAdvance(QLatin1Char(' ')));
    document()->setDefaultTextOption(option);
}

void HtmlView::PageSetup()
{
    std::unique_ptr<QPrinter> printer = MakePrinter();
    // The page can be set up before any printer is.
    if (!printer)
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (ChosenPageLayout())
        printer->setPageLayout(*ChosenPageLayout());
    QPageSetupDialog dialog(printer.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        ChosenPageLayout() = printer->pageLayout();
}
