#pragma once

#include <QDialog>

// Dialog 100, "About Quillet": the program's name and version; closed by "Understood".
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
