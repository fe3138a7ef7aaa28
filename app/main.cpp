#include <QApplication>
#include <string>
#include <vector>

#include "app/CVellApp.h"

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    CVellApp app;
    // Qt has taken its own options out of argv; the rest are the program's, as bytes.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // A start that ends at once (a file that cannot be opened) is a failure.
    const int code = app.InitInstance(arguments) ? QApplication::exec() : 1;
    return app.ExitInstance(code);
}
