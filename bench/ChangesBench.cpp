// The changes window over a text of 5 MB with a few edits: the diff and the window that shows
// it, as "Changes Since Receive..." makes them.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <string>

#include "core/LineDiff.h"
#include "editor/ChangesWindow.h"

namespace {
std::string LinesOfText(std::size_t length)
{
    std::string text(length, 'x');
    for (std::size_t end = 100; end <= text.size(); end += 100)
        text.replace(end - 2, 2, "\r\n");
    return text;
}

struct Texts {
    std::string before = LinesOfText(5'000'000);
    std::string after = [this] {
        std::string edited = before;
        edited[150] = 'y';
        edited.insert(edited.size() / 2, "an added line\r\n");
        edited.erase(edited.size() - 300, 100);
        return edited;
    }();
};

void DiffOnly(benchmark::State& state)
{
    const Texts texts;
    for (auto _ : state)
        benchmark::DoNotOptimize(DiffLines(texts.before, texts.after));
}
BENCHMARK(DiffOnly)->Unit(benchmark::kMillisecond);

void ChangesWindowOpens(benchmark::State& state)
{
    const Texts texts;
    for (auto _ : state) {
        ChangesWindow* dialog = ChangesWindow::Show(
            texts.before, texts.after, "Quillet - Changes Since Receive", nullptr);
        QApplication::processEvents();
        delete dialog;
    }
}
BENCHMARK(ChangesWindowOpens)->Unit(benchmark::kMillisecond);
} // namespace
