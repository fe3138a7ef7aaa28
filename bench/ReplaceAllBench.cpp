// Replace All over a text of 5 MB in an editor window's control: 68,000 matches, one a line.
#include <benchmark/benchmark.h>
#include <string>

#include "editor/ByteEditor.h"
#include "editor/TextFinder.h"

namespace {
std::string JclLines(std::size_t length)
{
    const std::string line
        = "//STEP0001 EXEC PGM=IEFBR14,PARM='ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789'\r\n";
    std::string text;
    while (text.size() + line.size() <= length)
        text += line;
    return text;
}

void ReplaceAllOfALargeText(benchmark::State& state)
{
    const std::string text = JclLines(5'000'000);
    ByteEditor control;
    for (auto _ : state) {
        state.PauseTiming();
        control.SetWindowText(text);
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            TextFinder(control).ReplaceAll({ "PGM", "PROGRAM", false, false, true }));
    }
}
BENCHMARK(ReplaceAllOfALargeText)->Unit(benchmark::kMillisecond);
} // namespace
