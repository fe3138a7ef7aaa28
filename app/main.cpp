#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/CoreDumps.h"
#include "ui/ApplicationStyle.h"
#include "ui/Icons.h"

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

std::string ProgramName(const char* path)
{
    const std::string name = path ? path : "quillet";
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::vector<std::string> Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}
} // namespace

int main(int argc, char** argv)
{
    ForbidCoreDumps();
    const std::string program = ProgramName(argc > 0 ? argv[0] : nullptr);
    // Help, version and a wrong option answer on the terminal before any display is opened:
    // without one, Qt would end the program before it could say what was wrong.
    const CommandLine early = ParseCommandLine(program, WithoutQtOptions(Arguments(argc, argv)));
    if (early.action == CommandLine::Action::Help || early.action == CommandLine::Action::Version) {
        std::fputs(early.output.c_str(), stdout);
        return 0;
    }
    if (early.action == CommandLine::Action::Error) {
        std::fputs(early.output.c_str(), stderr);
        return 2;
    }

    QApplication qtApp(argc, argv);
    InstallApplicationStyle();
    // The desktop matches the windows to the installed entry (quillet.desktop) and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("quillet"));
    QApplication::setWindowIcon(AppIcon());
    const CommandLine line = ParseCommandLine(program, Arguments(argc, argv));
    if (line.action != CommandLine::Action::Run) {
        std::fputs(line.output.c_str(), stderr);
        return 2;
    }
    Application app;
    // A start that ends at once (no file could be opened) is a failure.
    if (!app.InitInstance(line.files))
        return app.ExitInstance(1);
    QuitAfterShownForBenchmark();
    return app.ExitInstance(QApplication::exec());
}
