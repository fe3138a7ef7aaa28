#pragma once

#include <QDialog>

// The "About Quillet" dialog: the program's name and version; closed by "Understood".
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
