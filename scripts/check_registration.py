#!/usr/bin/env python3
"""Fails when a source file registers something from a static initialiser.

    check_registration.py [SOURCE_ROOT]

Hooks are filled only by the libraries' Register functions, which RegisterAll() calls: the
linker leaves out an object file of a static library that nothing references, so a registration
from a static initialiser may silently never run. This looks for a namespace-scope variable
(code at namespace scope starts in column 0) initialised by a lambda without parameters (called
on the spot) or by a call of a Set.../Register... function, in the sources of main/, platform/,
libraries/, database/, plugins/ and tools/ (tests excluded). Prints "file:line: ..." for each.
"""

import os
import re
import sys

FOLDERS = ("main", "platform", "libraries", "database", "plugins", "tools")
STATIC_INIT_RE = re.compile(
    r"^(?:\[\[maybe_unused\]\]\s+)?(?:static\s+|inline\s+)?(?:const\s+|constexpr\s+)?"
    r"[A-Za-z_][\w:<>,\s]*?\s+\**(\w+)\s*=\s*(?:\[[^\]]*\]\s*\{|\(?\s*"
    r"(?:Register|Set)[A-Z]\w*\s*\()"
)


def sources(root):
    for folder in FOLDERS:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs[:] = sorted(d for d in dirs if d != "tests" and not d.startswith(".")
                             and not os.path.exists(os.path.join(base, d, "CMakeCache.txt")))
            for f in sorted(files):
                if f.endswith((".cpp", ".h")):
                    yield os.path.join(base, f)


def check(root):
    problems = []
    for path in sources(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = STATIC_INIT_RE.match(line)
                if m:
                    problems.append(f"{os.path.relpath(path, root)}:{number}: {m.group(1)} is set "
                                    "by a static initialiser; register in the library's "
                                    "Register function instead")
    for problem in problems:
        print(problem)
    if problems:
        print(f"registration: {len(problems)} static initialiser(s)")
        return 1
    print("registration: no static initialiser registers anything")
    return 0


if __name__ == "__main__":
    sys.exit(check(sys.argv[1] if len(sys.argv) > 1 else
                   os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")))
