#include <QApplication>

#include "ui/CMainFrame.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Harnwell");
    QCoreApplication::setApplicationName("Quillet v1.7");
    CMainFrame frame;
    frame.show();
    return app.exec();
}
