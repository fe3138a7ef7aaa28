#pragma once

#include <string>
#include <string_view>

// The byte-for-byte comparison of the file that was sent with the copy fetched back, compared
// in blocks of 10,000 bytes (read several blocks at a time) with constant memory, and the report
// of their first difference.

struct FileComparison {
    enum class Outcome {
        Same, // the files hold the same bytes
        Differ, // they differ at `offset`
        FileError, // a file could not be opened or read: `error` says which and why
    };
    Outcome outcome = Outcome::Same;
    // When they differ, their first differing byte, counted from 1 (when one is the other's
    // start, the length of the shorter, at least 1); otherwise 0.
    int offset = 0;
    std::string error; // "Open Error (...) !\nFile: ..." or "Read Error ..." on a file error
    bool lengthsDiffer = false; // the last blocks read differ in length
    long sentRead = 0; // bytes read from each file up to the difference
    long backRead = 0;
    std::string sentExcerpt; // the bytes of each block around the difference
    std::string backExcerpt;
};

constexpr std::size_t kComparisonBlockSize = 10000;

[[nodiscard]] FileComparison CompareFiles(const std::string& sentPath, const std::string& backPath);
// The same with the sent side given as bytes: what went on the wire when that is not the file's
// own bytes (a text-type upload turns each lone LF into CR LF).
[[nodiscard]] FileComparison CompareBytesWithFile(
    std::string_view sent, const std::string& backPath);

// The report of a difference (the outcome Differ). `line` (from 1) and `column` are where the
// offset falls in the editor, which holds the text that was sent.
[[nodiscard]] std::string ComparisonReport(
    const FileComparison& comparison, long line, long column);

// The excerpt as shown in the report: line breaks and TABs kept, every other control byte
// shown as "." so the box and the status pane stay readable (the hex line has the true bytes).
[[nodiscard]] std::string ReadableExcerpt(const std::string& bytes);
