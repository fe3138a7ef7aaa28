#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CVellApp.h"

namespace {
// For the benchmarks only: QUILLET_BENCH_QUIT_AFTER_MS=N says "shown" on standard output once
// the main window has been shown, and ends the run N ms later through the ordinary exit.
void QuitAfterShownForBenchmark()
{
    if (const char* ms = std::getenv("QUILLET_BENCH_QUIT_AFTER_MS")) {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        QTimer::singleShot(std::atoi(ms), qApp, &QCoreApplication::quit);
    }
}
} // namespace

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    CVellApp app;
    // Qt has taken its own options out of argv; the rest are the program's, as bytes.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // A start that ends at once (a file that cannot be opened) is a failure.
    if (!app.InitInstance(arguments))
        return app.ExitInstance(1);
    QuitAfterShownForBenchmark();
    return app.ExitInstance(QApplication::exec());
}
