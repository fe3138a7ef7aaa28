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
#include "ui/CStatusDlg.h"
#include "ui/CWebBrowser.h"
#include "ui/MessageBox.h"

// While it lives, every print goes to a PDF file at `path`; `printers` counts the printers
// handed out. With `none` set there is no printer at all.
class PdfPrinter {
public:
    explicit PdfPrinter(std::string path, bool none = false)
        : m_path(std::move(path))
    {
        CWebBrowser::SetPrinterFactory([this, none]() -> std::unique_ptr<QPrinter> {
            ++printers;
            if (none)
                return nullptr;
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(QString::fromStdString(m_path));
            return printer;
        });
    }
    ~PdfPrinter() { CWebBrowser::SetPrinterFactory({}); }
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
