// The floor of starting a Qt desktop program: a bare main window shown, then the same
// benchmark-only "shown" line and quit as Quillet's (QUILLET_BENCH_QUIT_AFTER_MS). With
// --status-text the window also shows one line of text in its status bar: what any window with
// text pays on top of the bare floor (the font configuration and the first font).
#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    if (argc > 1 && std::strcmp(argv[1], "--status-text") == 0)
        window.statusBar()->showMessage(QStringLiteral("Ready"));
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
