// The mark past column 80 on a text of 5 MB whose every line is long: marking the lines on
// screen, and one typed character with its marking, as in a window the user types in.
#include <QApplication>
#include <QKeyEvent>
#include <benchmark/benchmark.h>
#include <string>

#include "editor/ByteEditor.h"
#include "editor/ColumnMarks.h"

namespace {
// Lines of 120 bytes ending in CR LF: each has 38 characters past column 80.
std::string LongLines(std::size_t length)
{
    std::string text(length, 'x');
    for (std::size_t end = 120; end <= text.size(); end += 120)
        text.replace(end - 2, 2, "\r\n");
    return text;
}

struct Window {
    Window()
    {
        control.resize(900, 600);
        control.show();
        control.LoadText(LongLines(5'000'000));
        control.SetSel(2'500'000, 2'500'000);
        QApplication::processEvents();
    }
    ByteEditor control;
};

void MarkLinesOnScreen(benchmark::State& state)
{
    Window window;
    ColumnMarks* marks = window.control.findChild<ColumnMarks*>();
    for (auto _ : state)
        marks->MarkVisibleLines();
}
BENCHMARK(MarkLinesOnScreen)->Unit(benchmark::kMicrosecond);

void TypeOneCharacter(benchmark::State& state)
{
    Window window;
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        window.control.HandleKey(&key);
        QApplication::processEvents();
    }
}
BENCHMARK(TypeOneCharacter)->Unit(benchmark::kMicrosecond);

// The floor: the same typing with the marks switched off.
void TypeOneCharacterUnmarked(benchmark::State& state)
{
    Window window;
    QObject::disconnect(
        &window.control, nullptr, window.control.findChild<ColumnMarks*>(), nullptr);
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        window.control.HandleKey(&key);
        QApplication::processEvents();
    }
}
BENCHMARK(TypeOneCharacterUnmarked)->Unit(benchmark::kMicrosecond);
} // namespace
