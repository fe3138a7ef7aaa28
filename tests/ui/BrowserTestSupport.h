#pragma once

// Pieces the browser window tests share: a printer writing a PDF file, the text of a PDF, and
// a recorder of Status window lines.
#include <QPrinter>
#include <QProcess>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ui/CStatusDlg.h"
#include "ui/ProgressLog.h"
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

// Answers message boxes from a queue (OK, or Yes for a question, when it runs dry) and keeps
// every request.
class MessageRecorder {
public:
    MessageRecorder()
    {
        SetMessageBoxAnswerer([this](const MessageBoxRequest& request) {
            requests.push_back(request);
            if (answers.empty())
                return request.buttons == MsgButtons::Ok ? int(IDOK) : int(IDYES);
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~MessageRecorder() { SetMessageBoxAnswerer({}); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& request : requests)
            texts.push_back(request.text);
        return texts;
    }

    std::deque<int> answers;
    std::vector<MessageBoxRequest> requests;
};

// Every line added to any Status window while it lives.
class StatusLines {
public:
    StatusLines() = default;
    StatusLines(const StatusLines&) = delete;
    StatusLines& operator=(const StatusLines&) = delete;

private:
    ProgressLog::Recorder m_recorder;

public:
    std::vector<std::string>& lines = m_recorder.statusLines;
};
