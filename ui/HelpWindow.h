#pragma once

#include <string>

#include "ui/HtmlPageDialog.h"

// The "Quillet - Help" dialog: the help file, with "INDEX" bringing its first page back after
// links were followed. It has no close box; Dismiss or Esc end it.
class HelpWindow : public HtmlPageDialog {
    Q_OBJECT
public:
    HelpWindow(const std::string& helpPath, QWidget* parent = nullptr);

    void OnIndex();
};
