#pragma once

// Pieces the browser window tests share: a printer writing a PDF file, the text of a PDF, and
// a recorder of Status window lines.
#include <QPrinter>
#include <QProcess>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/MessageRecorder.h"
#include "tests/support/StatusLines.h"
#include "ui/HtmlView.h"
#include "ui/MessageBox.h"
#include "ui/StatusWindow.h"

// While it lives, every print goes to a PDF file at `path`; `printers` counts the printers
// handed out. With `none` set there is no printer at all.
class PdfPrinter {
public:
    explicit PdfPrinter(std::string path, bool none = false)
        : m_path(std::move(path))
    {
        HtmlView::SetPrinterFactory([this, none]() -> std::unique_ptr<QPrinter> {
            ++printers;
            if (none)
                return nullptr;
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(QString::fromStdString(m_path));
            return printer;
        });
    }
    ~PdfPrinter() { HtmlView::SetPrinterFactory({}); }
    PdfPrinter(const PdfPrinter&) = delete;
    PdfPrinter& operator=(const PdfPrinter&) = delete;

    int printers = 0;

private:
    std::string m_path;
};

// The text of a PDF file as pdftotext reads it (raw order, Latin-1 out).
inline std::string PdfText(const std::string& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("Latin1"),
            QString::fromStdString(path), QStringLiteral("-") });
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return "pdftotext failed: " + process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

// The words of a PDF file with their boxes, as pdftotext -bbox writes them (XHTML).
inline std::string PdfWordBoxes(const std::string& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-bbox"), QString::fromStdString(path), QStringLiteral("-") });
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return "pdftotext failed: " + process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

// The left (xMin) or right (xMax) edge of the first word `word` in PdfWordBoxes' output; -1
// when it is not there.
inline double WordEdge(const std::string& boxes, const std::string& word, const char* edge)
{
    const std::size_t at = boxes.find(">" + word + "</word>");
    if (at == std::string::npos)
        return -1;
    const std::size_t start = boxes.rfind("<word", at);
    const std::size_t value = boxes.find(std::string(edge) + "=\"", start);
    if (start == std::string::npos || value == std::string::npos || value > at)
        return -1;
    return std::stod(boxes.substr(value + std::string(edge).size() + 2));
}
inline double WordStart(const std::string& boxes, const std::string& word)
{
    return WordEdge(boxes, word, "xMin");
}
inline double WordEnd(const std::string& boxes, const std::string& word)
{
    return WordEdge(boxes, word, "xMax");
}
