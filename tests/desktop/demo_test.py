#!/usr/bin/python3
"""scripts/demo tried as a new user would, under a virtual display: receive a sample file,
edit it, send it; the server then holds the edited text with its TABs expanded, no error box
comes up, the user's own home is left alone, and the server stops when Quillet exits.

    demo_test.py
"""
import importlib.machinery
import importlib.util
import os
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def load(name):
    loader = importlib.machinery.SourceFileLoader(name, os.path.join(REPO, "scripts", name))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(name, loader))
    loader.exec_module(module)
    return module


shots = load("screenshots")

# What Send makes of the received sample after the edit: TABs expanded to stops of 8, the
# typed text at the very end; the server stores it with LF line ends (ASCII type).
EXPECTED = (b"/* hello.c: indented with TABs, which Send expands to stops of 8 */\n"
            b"#include <stdio.h>\n\nint main(void)\n{\n"
            b"        int i;\n        for (i = 0; i < 3; i++)\n"
            b"                printf(\"hello %d\\n\", i);\n"
            b"        return 0;\n}\n/* edited */\n")


def main():
    failures = []
    with tempfile.TemporaryDirectory() as root:
        user_home = os.path.join(root, "user")
        os.makedirs(user_home)
        demo_home = os.path.join(root, "demo")
        xvfb, display = shots.start_display()
        env = dict(os.environ)
        env.update(HOME=user_home, DISPLAY=display, QT_SCALE_FACTOR="1")
        for var in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "QT_QPA_PLATFORM",
                    "WAYLAND_DISPLAY"):
            env.pop(var, None)
        demo = subprocess.Popen([os.path.join(REPO, "scripts", "demo"), "--home", demo_home],
                                env=env, stdout=subprocess.PIPE, text=True)
        try:
            desktop = shots.Desktop(env)
            frame = desktop.window("Quillet - Untitled")
            dialog = shots.menu(desktop, frame, "f", 5, "Remote File Specification")
            desktop.keys(dialog, "Tab", "Tab", "Tab", "ctrl+a")
            desktop.type(dialog, "'DEMO.SRCE(HELLO)'")
            desktop.keys(dialog, "Tab", "Tab", "space")
            frame = desktop.window("Quillet - 'DEMO.SRCE(HELLO)'")
            desktop.keys(frame, "ctrl+End")
            desktop.type(frame, "/* edited */")
            dialog = shots.menu(desktop, frame, "f", 7, "Remote File Specification")
            desktop.keys(dialog, "Tab", "Tab", "Tab", "Tab", "Tab", "space")
            stored = os.path.join(demo_home, "server", "'DEMO.SRCE(HELLO)'")

            def sent():
                with open(stored, "rb") as f:
                    return f.read() == EXPECTED
            shots.wait_for(sent, "the edited file on the server", on_timeout=desktop.whole_screen)
            desktop.gone("Status")  # the send has ended
            if desktop.xdotool("search", "--onlyvisible", "--name", "^Quillet v1.7$"):
                desktop.whole_screen()
                failures.append("a message box came up during the send")
            desktop.keys(frame, "alt+f", "x")  # Exit
            out, _ = demo.communicate(timeout=30)
        finally:
            if demo.poll() is None:
                demo.kill()
                demo.wait()
            xvfb.terminate()
            xvfb.wait()
        if demo.returncode != 0:
            failures.append("scripts/demo exits %d" % demo.returncode)
        for text in ("Try these three steps:", "'DEMO.SRCE(HELLO)'", "Sent and Compared OK.",
                     "the demo FTP server is stopped"):
            if text not in out:
                failures.append("the demo says %r: %s" % (text, out))
        if os.listdir(user_home):
            failures.append("the user's home was touched: %r" % os.listdir(user_home))
        ftp_log = open(os.path.join(demo_home, "ftp.log"), encoding="utf-8",
                       errors="replace").read()
        for verb in ("RETR 'DEMO.SRCE(HELLO)'", "STOR 'DEMO.SRCE(HELLO)'"):
            if verb not in ftp_log:
                failures.append("the server saw %r: %s" % (verb, ftp_log))
    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    if failures:
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
