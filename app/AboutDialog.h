#pragma once

#include <QDialog>

// The "About Quillet" dialog: the program's name and version; closed by "Understood".
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};
