#pragma once

#include <string>

#include "ui/HtmlPageDialog.h"

// The "Quillet - Print/Preview" dialog: the HTML page made from a document, to print it or
// set up the page. It has a close box.
class PrintPreviewDialog : public HtmlPageDialog {
    Q_OBJECT
public:
    PrintPreviewDialog(const std::string& htmlPath, QWidget* parent = nullptr);

    const std::string& HtmlPath() const { return m_strHtmlPath; }

private:
    std::string m_strHtmlPath;
};
