// The floor of starting a Qt desktop program: a bare main window shown, then the same
// benchmark-only "shown" line and quit as Quillet's (QUILLET_BENCH_QUIT_AFTER_MS). With
// --one-line the window shows one line of text (the least a window with anything to read
// pays: the font configuration and the first font); with --status-text that line is in its
// status bar.
#include <QApplication>
#include <QLabel>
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
    if (argc > 1 && std::strcmp(argv[1], "--one-line") == 0)
        window.setCentralWidget(new QLabel(QStringLiteral("One line of text.")));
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
