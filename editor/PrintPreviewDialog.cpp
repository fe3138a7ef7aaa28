/*
 * Sets up HtmlPageDialog with the preview's title and rectangle, and keeps the page's path.
 */
#include "editor/PrintPreviewDialog.h"

PrintPreviewDialog::PrintPreviewDialog(const std::string& htmlPath, QWidget* parent)
    : HtmlPageDialog(QStringLiteral("Quillet - Print/Preview"), "printPreviewDialog",
        QRect(7, 30, 392, 233), htmlPath, parent)
    , m_strHtmlPath(htmlPath)
{ }
