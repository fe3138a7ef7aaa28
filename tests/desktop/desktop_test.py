#!/usr/bin/python3
"""Quillet as a desktop program, tried from outside: its answers on the terminal, what
`cmake --install` puts in place, and the Debian package made by CPack.

    desktop_test.py answers BUILD_DIR
    desktop_test.py install BUILD_DIR
    desktop_test.py package BUILD_DIR
"""
import gzip
import os
import re
import subprocess
import sys
import tempfile

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what, file=sys.stderr)


def run(args, env=None, **kwargs):
    return subprocess.run(args, env=env, capture_output=True, text=True, timeout=120, **kwargs)


def without_display():
    env = dict(os.environ)
    for var in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(var, None)
    return env


def private_home(root):
    """A throw-away home and XDG folders, so no run touches the user's settings."""
    env = dict(os.environ)
    env["QT_QPA_PLATFORM"] = "offscreen"
    env["HOME"] = root
    for var in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"):
        env[var] = os.path.join(root, var)
        os.makedirs(env[var], exist_ok=True)
    return env


def test_answers(build):
    program = os.path.join(build, "quillet")
    # No display at all: the answers come before any window could be opened.
    version = run([program, "--version"], env=without_display())
    check(version.returncode == 0, "--version exits 0, got %d" % version.returncode)
    check(version.stdout == "Quillet 1.7c\n", "--version prints the release: %r" % version.stdout)
    check(version.stderr == "", "--version writes no error: %r" % version.stderr)
    for option in ("--help", "-h"):
        answer = run([program, option], env=without_display())
        check(answer.returncode == 0, option + " exits 0")
        check(answer.stdout.startswith("Usage: quillet [options] [files...]\n"),
              option + " starts with the usage line: %r" % answer.stdout[:80])
        check("Local files to open, each in its own window." in answer.stdout,
              option + " explains the file arguments")
    # A wrong option is told as such also where no window could be opened.
    bare = run([program, "-platform", "xcb", "--frobnicate"], env=without_display())
    check(bare.returncode == 2, "an unknown option without a display exits 2, got %d"
          % bare.returncode)
    check("Unknown option 'frobnicate'." in bare.stderr,
          "it is named without a display: %r" % bare.stderr)
    with tempfile.TemporaryDirectory() as root:
        env = private_home(root)
        wrong = run([program, "--frobnicate"], env=env)
        check(wrong.returncode == 2, "an unknown option exits 2, got %d" % wrong.returncode)
        check("Unknown option 'frobnicate'." in wrong.stderr, "it is named: %r" % wrong.stderr)
        check(wrong.stdout == "", "nothing on standard output")


def started_and_ended(program, root, cwd):
    """Starts the program offscreen for a moment through the benchmarks' timed exit."""
    env = private_home(root)
    env["QUILLET_BENCH_QUIT_AFTER_MS"] = "200"
    return run([program], env=env, cwd=cwd), env


def stored_help_path(env):
    conf = os.path.join(env["XDG_CONFIG_HOME"], "Harnwell", "Quillet v1.7.conf")
    with open(conf, encoding="latin-1") as f:
        for line in f:
            if line.startswith("HelpPath="):
                return line.split("=", 1)[1].strip()
    return None


EXPECTED_FILES = [
    "bin/quillet",
    "share/applications/quillet.desktop",
    "share/icons/hicolor/scalable/apps/quillet.svg",
    "share/quillet/QuilletHelp.htm",
    "share/doc/quillet/README.md",
    "share/doc/quillet/copyright",
    "share/doc/quillet/changelog.Debian.gz",
    "share/man/man1/quillet.1.gz",
    "share/lintian/overrides/quillet",
] + ["share/icons/hicolor/%dx%d/apps/quillet.png" % (s, s)
     for s in (16, 22, 24, 32, 48, 64, 128, 256)]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def check_tree(prefix, source):
    """The installed tree under `prefix`: every file in place, a valid desktop entry, icons of
    the sizes their folders name, and a program that starts and finds its help file."""
    for rel in EXPECTED_FILES:
        check(os.path.isfile(os.path.join(prefix, rel)), "installed: " + rel)
    check(os.access(os.path.join(prefix, "bin/quillet"), os.X_OK), "the program is executable")
    desktop = os.path.join(prefix, "share/applications/quillet.desktop")
    if os.path.isfile(desktop):
        valid = run(["desktop-file-validate", desktop])
        check(valid.returncode == 0 and valid.stdout.strip() == "",
              "desktop-file-validate is silent: " + valid.stdout + valid.stderr)
        with open(desktop) as f:
            entry = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        check("text/plain" in entry.get("MimeType", "").split(";"), "text/plain among its types")
        check(entry.get("Exec") == "quillet %F", "each file given opens: Exec=%r" % entry.get("Exec"))
        check(entry.get("Icon") == "quillet", "the icon is the theme's quillet")
        check("TextEditor" in entry.get("Categories", "").split(";"), "a text editor")
    for size in (16, 22, 24, 32, 48, 64, 128, 256):
        png = os.path.join(prefix, "share/icons/hicolor/%dx%d/apps/quillet.png" % (size, size))
        if os.path.isfile(png):
            check(png_size(png) == (size, size), "the %d pixel icon is %d pixels" % (size, size))
    with open(os.path.join(source, "resources/QuilletHelp.htm"), "rb") as f:
        help_bytes = f.read()
    installed_help = os.path.join(prefix, "share/quillet/QuilletHelp.htm")
    if os.path.isfile(installed_help):
        with open(installed_help, "rb") as f:
            check(f.read() == help_bytes, "the help file is installed unchanged")
    with tempfile.TemporaryDirectory() as root:
        # Started from the home folder, as a desktop launcher does: no help file lies there.
        ended, env = started_and_ended(os.path.join(prefix, "bin/quillet"), root, root)
        check(ended.returncode == 0, "the installed program starts and ends: %d %s"
              % (ended.returncode, ended.stderr))
        help_path = stored_help_path(env) if ended.returncode == 0 else None
        check(help_path is not None and os.path.realpath(help_path)
              == os.path.realpath(installed_help),
              "it finds the installed help file: %r" % help_path)


def help_option_names(help_text):
    """The option names --help lists, as "-h" and "--help"."""
    names = []
    for line in help_text.splitlines():
        found = re.match(r"  (-[^ ,]+(?:, -[^ ,]+)*)  ", line)
        if found:
            names += found.group(1).split(", ")
    return names


def check_man_page(prefix):
    """The installed manual page reads without a warning from man and lists every option of
    the program's own --help."""
    page = os.path.join(prefix, "share/man/man1/quillet.1.gz")
    if not os.path.isfile(page):
        return
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
    shown = run(["man", "--warnings", "-l", page], env=env)
    check(shown.returncode == 0 and shown.stderr == "",
          "man reads the page without a warning: " + shown.stderr)
    text = re.sub(".\b", "", shown.stdout)
    help_text = run([os.path.join(prefix, "bin/quillet"), "--help"],
                    env=without_display()).stdout
    names = help_option_names(help_text)
    check(len(names) >= 4, "--help lists its options: %r" % names)
    for name in names:
        check(re.search(r"(^|[ ,])" + re.escape(name) + r"($|[ ,])", text, re.M) is not None,
              "the manual page lists " + name)
    version = run([os.path.join(prefix, "bin/quillet"), "--version"],
                  env=without_display()).stdout.split()
    check(version[-1:] and version[-1] in text, "the manual page names the release %r" % version)


def check_copyright_and_changelog(prefix, version):
    doc = os.path.join(prefix, "share/doc/quillet")
    with open(os.path.join(doc, "copyright"), encoding="utf-8") as f:
        first = f.readline().strip()
    check(first == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/",
          "a machine-readable copyright file: %r" % first)
    with gzip.open(os.path.join(doc, "changelog.Debian.gz"), "rt", encoding="utf-8") as f:
        head = f.readline()
    check(head.startswith("quillet (%s) " % version),
          "the changelog's last entry is this package's version: %r" % head)


def test_install(build, source):
    with tempfile.TemporaryDirectory() as prefix:
        done = run(["cmake", "--install", build, "--prefix", prefix])
        check(done.returncode == 0, "cmake --install: " + done.stderr)
        check_tree(prefix, source)
        check_man_page(prefix)


def test_package(build, source):
    with tempfile.TemporaryDirectory() as out:
        made = run(["cpack", "-G", "DEB", "-B", out], cwd=build)
        check(made.returncode == 0, "cpack: " + made.stdout + made.stderr)
        debs = [f for f in os.listdir(out) if f.endswith(".deb")]
        check(len(debs) == 1, "one package: %r" % debs)
        if len(debs) != 1:
            return
        deb = os.path.join(out, debs[0])
        listing = run(["dpkg-deb", "-c", deb]).stdout
        files = sorted(line.split()[-1].lstrip(".") for line in listing.splitlines()
                       if not line.startswith("d"))
        expected = sorted("/usr/" + rel for rel in EXPECTED_FILES)
        check(files == expected, "the package holds exactly the installed files: %r" % files)
        fields = {}
        for field in ("Package", "Version", "Architecture", "Section", "Maintainer", "Depends"):
            fields[field] = run(["dpkg-deb", "-f", deb, field]).stdout.strip()
        check(fields["Package"] == "quillet", "Package: %r" % fields["Package"])
        check(fields["Version"].startswith("1.7"), "Version: %r" % fields["Version"])
        arch = run(["dpkg", "--print-architecture"]).stdout.strip()
        check(fields["Architecture"] == arch, "Architecture: %r" % fields["Architecture"])
        check(fields["Section"] == "editors", "Section: %r" % fields["Section"])
        check(fields["Maintainer"] != "", "a maintainer is named")
        check(re.search(r"@(.*\.)?example\.", fields["Maintainer"]) is None,
              "the maintainer's address is no made-up outside one: %r" % fields["Maintainer"])
        depends = [d.strip().split(" ")[0] for d in fields["Depends"].split(",")]
        # The libraries it links, as Debian names them; found by dpkg-shlibdeps, not listed.
        for library in ("libc6", "libstdc++6", "libcurl4", "libsodium23", "libqt6core6",
                        "libqt6gui6", "libqt6widgets6", "libqt6printsupport6", "libqt6svg6",
                        "libqscintilla2-qt6-15"):
            check(library in depends, "depends on %s: %s" % (library, fields["Depends"]))
        tree = os.path.join(out, "tree")
        unpacked = run(["dpkg-deb", "-x", deb, tree])
        check(unpacked.returncode == 0, "dpkg-deb -x: " + unpacked.stderr)
        check_tree(os.path.join(tree, "usr"), source)
        check_man_page(os.path.join(tree, "usr"))
        check_copyright_and_changelog(os.path.join(tree, "usr"), fields["Version"])
        release = run([os.path.join(tree, "usr/bin/quillet"), "--version"],
                      env=without_display()).stdout.split()[-1]
        check(fields["Version"] == release + "-1",
              "the package's version is the release's: %r" % fields["Version"])
        # Lintian's errors and warnings; its information and pedantic notes are left out.
        linted = run(["lintian", "--fail-on", "error,warning", "--tag-display-limit", "0", deb])
        check(linted.returncode == 0 and not re.search(r"^[EW]: ", linted.stdout, re.M),
              "lintian reports no error or warning: " + linted.stdout + linted.stderr)


def main():
    what, build = sys.argv[1], os.path.abspath(sys.argv[2])
    source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    if what == "answers":
        test_answers(build)
    elif what == "install":
        test_install(build, source)
    elif what == "package":
        test_package(build, source)
    else:
        sys.exit("unknown test " + what)
    if failures:
        sys.exit("%d check(s) failed" % len(failures))
    print("all checks passed")


if __name__ == "__main__":
    main()
