#pragma once

#include <QTextBrowser>
#include <functional>
#include <memory>
#include <string>

class QPrinter;

// The browser window of the print preview and the help window: an HTML view that loads local
// files by "file:" URL, follows links inside them and runs no scripts. Local pages are read
// byte for byte and shown one byte per character (Latin-1), since they declare no character
// set.
class HtmlView : public QTextBrowser {
    Q_OBJECT
public:
    explicit HtmlView(QWidget* parent = nullptr);

    // Starts showing the page at `url` ("file:" followed by a local path, the path taken as it
    // is written).
    void Navigate(const std::string& url);
    // Shows a plain text of its own in a fixed-pitch font, in place of a page; Print prints it.
    void ShowPlainText(const QString& text);
    // The loaded page; null while nothing is loaded.
    QTextDocument* Document();

    // Prints the loaded page at once on the default printer, without a print dialog, while a
    // Status window of its own says "Printing...". With no page loaded it does nothing; with
    // no printer set up it offers to print to a PDF file the user names.
    void Print();
    // The page setup dialog; what the user sets there is used by the next Print.
    void PageSetup();

    // Where printers come from: by default the system's default printer, or none when no
    // printer is set up. Tests give a printer writing a PDF file. An empty function restores
    // the default.
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
    static void SetPrinterFactory(PrinterFactory factory);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    std::unique_ptr<QPrinter> PdfPrinterInstead();
    void SetTabStopsEveryEightColumns();

    bool m_loaded = false;
};
