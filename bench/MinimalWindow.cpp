// The floor of starting a Qt desktop program: a bare main window shown, then the same
// benchmark-only "shown" line and quit as Quillet's (QUILLET_BENCH_QUIT_AFTER_MS).
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(800, 600);
    window.show();
    window.repaint();
    if (const char* ms = std::getenv("QUILLET_BENCH_QUIT_AFTER_MS")) {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        QTimer::singleShot(std::atoi(ms), &app, &QCoreApplication::quit);
    }
    return QApplication::exec();
}
