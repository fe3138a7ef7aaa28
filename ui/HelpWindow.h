#pragma once

#include <QUrl>
#include <string>

#include "ui/HtmlPageDialog.h"

// The "Quillet - Help" window: the help file, with "INDEX" bringing its first page back after
// links were followed. It stays open beside the other windows (it is not modal). It has no
// close box; Dismiss or Esc end it.
class HelpWindow : public HtmlPageDialog {
    Q_OBJECT
public:
    HelpWindow(const std::string& helpPath, QWidget* parent = nullptr);

    void OnIndex();
    // Shows the section marked `anchor` (an <a name>), or the first page when `anchor` is
    // empty or the file has no such mark: the file may be the user's own.
    void ShowSection(const std::string& anchor);
    [[nodiscard]] bool HasSection(const QString& anchor) const;

private:
    QUrl m_home;
};
