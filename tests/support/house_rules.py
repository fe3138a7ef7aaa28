#!/usr/bin/python3
"""Fails when the code breaks one of the house's rules a newcomer relies on.

- No program file (a source outside tests/ and bench/) is over 600 lines.
- No class is named in the old framework's style (a C before a capital: Document).
- No file that calls libcurl shows a dialog, reports to the user or pumps events: the
  connection returns what happened and the command above it reports.
- editor/, transfer/ and core/ read no global settings record and reach no global main window:
  both are handed down.
"""
import re
import sys
from pathlib import Path

PROGRAM_FOLDERS = ["text", "files", "core", "resources", "settings", "ui", "editor", "transfer",
                   "app"]
MAX_LINES = 600
OLD_STYLE_CLASS = re.compile(r"^\s*(?:class|struct)\s+(C[A-Z][a-z]\w*)\b[^;]*$", re.MULTILINE)
CALLS_CURL = re.compile(
    r'#\s*include\s+(?:<curl/|"transfer/Curl\w+\.h")|\bcurl_\w+\s*\(|\bCurl\(\)\.|\bCURL\w*\b')
SHOWS_OR_PUMPS = re.compile(
    r'#\s*include\s+[<"](?:QMessageBox|QDialog|QEventLoop|ui/MessageBox\.h|ui/ProgressLog\.h|'
    r'ui/StatusWindow\.h)[>"]|\bprocessEvents\s*\(|\bQEventLoop\b|\bMessageBox\s*\(')
GLOBAL_READS = re.compile(r"\bAppSettings\b(?!Record)|\bTheMainWindow\s*\(")
HANDED_DOWN_FOLDERS = ["editor", "transfer", "core"]


def is_source(path):
    return path.suffix in (".cpp", ".h")


def sources(root, folders):
    for folder in folders:
        yield from sorted(path for path in (root / folder).iterdir() if is_source(path))


def without_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.DOTALL)
    return re.sub(r"//[^\n]*", "", text)


def problems(root):
    found = []
    for path in sources(root, PROGRAM_FOLDERS):
        text = path.read_text(encoding="latin-1")
        name = path.relative_to(root)
        lines = text.count("\n")
        if lines > MAX_LINES:
            found.append(f"{name}: {lines} lines (at most {MAX_LINES})")
        code = without_comments(text)
        for old in OLD_STYLE_CLASS.findall(code):
            found.append(f"{name}: class {old} keeps the old C-prefixed name")
        if CALLS_CURL.search(code) and SHOWS_OR_PUMPS.search(code):
            found.append(f"{name}: calls libcurl and shows a dialog or pumps events")
    for path in sources(root, HANDED_DOWN_FOLDERS):
        code = without_comments(path.read_text(encoding="latin-1"))
        code = re.sub(r"^\s*#\s*include[^\n]*", "", code, flags=re.MULTILINE)
        match = GLOBAL_READS.search(code)
        if match:
            found.append(f"{path.relative_to(root)}: reads the global {match.group(0).strip()}")
    for path in sorted(path for path in (root / "tests").rglob("*") if is_source(path)):
        for old in OLD_STYLE_CLASS.findall(without_comments(path.read_text(encoding="latin-1"))):
            found.append(f"{path.relative_to(root)}: class {old} keeps the old C-prefixed name")
    return found


def main():
    root = Path(sys.argv[1])
    found = problems(root)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
