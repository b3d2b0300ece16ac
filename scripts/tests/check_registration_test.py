#!/usr/bin/env python3
"""The static-registration check on a small tree: the three forms of registering from a static
initialiser are reported with file and line; a function-local static, a plain namespace-scope
constant and a test's own registration are not."""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "check_registration.py")

BAD = """namespace {

const bool FiguresRegistered = [] {
    SetFigureServices({});
    return true;
}();

[[maybe_unused]] const bool CodecRegistered = (RegisterCodec(), true);
static const int Slot = SetSlot(3);

} // namespace
"""
GOOD = """namespace {
const String Section = QStringLiteral("[Tags]");
} // namespace

int CodePage()
{
    static const int Page = [] { return 1252; }();
    return Page;
}
"""
TEST = "const bool Registered = [] { SetHook({}); return true; }();\n"


def main():
    with tempfile.TemporaryDirectory() as root:
        files = {"main/lib/Bad.cpp": BAD, "main/lib/Good.cpp": GOOD, "main/lib/tests/T.cpp": TEST}
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
    lines = done.stdout.splitlines()
    found = [line.split(" ")[0] for line in lines[:-1]]
    want = ["main/lib/Bad.cpp:3:", "main/lib/Bad.cpp:8:", "main/lib/Bad.cpp:9:"]
    if done.returncode != 1 or found != want:
        print(f"exit {done.returncode}, output {lines}; wanted exit 1 and {want}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
