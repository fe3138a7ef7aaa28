// The character check over a text at the editor's limit of 5,120,000 bytes: mostly plain
// text with a sprinkling of control bytes and bad pipes, as a received MVS file might be.
#include <benchmark/benchmark.h>
#include <string>

#include "text/CharacterCheck.h"

namespace {
constexpr std::size_t kTextLimit = 5120000;

std::string SampleText()
{
    const std::string line = "       MOVE WS-FIELD TO OUT-REC \xBA COMMENT\x01\r\n";
    std::string text;
    text.reserve(kTextLimit);
    while (text.size() + line.size() <= kTextLimit)
        text += line;
    text.resize(kTextLimit, 'x');
    return text;
}

void CheckAndConvert(benchmark::State& state, CharacterCheckSettings settings)
{
    const std::string sample = SampleText();
    std::string text;
    int lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        text = sample;
        state.ResumeTiming();
        const CharacterCheckCounts counts
            = CheckAndConvertText(text, settings, [&](long) { ++lines; });
        benchmark::DoNotOptimize(counts);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kTextLimit);
}
} // namespace

BENCHMARK_CAPTURE(CheckAndConvert, detectOnly, CharacterCheckSettings { false, false });
BENCHMARK_CAPTURE(CheckAndConvert, convertBoth, CharacterCheckSettings { true, true });
BENCHMARK_MAIN();
