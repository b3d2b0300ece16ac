#!/usr/bin/env python3
"""Writes a program's manual page from its own --help text, so the two never differ.

    make_manpage.py <program file> <name> <version> <output.1.gz>

The text is "Usage: <name> <synopsis>", the purpose on the next line, then after a blank line a
switch and its description a line each, two spaces in front and at least two between them; a
line indented to the descriptions' column carries the one before on. Anything else is refused,
naming the program and the line."""

import gzip
import os
import re
import subprocess
import sys


def roff(text):
    # A backslash is \e and every minus \- (a hyphen would break a switch copied from the
    # page); a line that begins with a dot or an apostrophe is no request.
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def page(help_text, name, version, program):
    lines = help_text.splitlines()
    if len(lines) < 2 or not re.match(r"Usage: %s( |$)" % re.escape(name), lines[0]):
        sys.exit("%s --help begins with no usage of %s: %r" % (program, name, lines[:1]))
    synopsis = lines[0][len("Usage: " + name):].strip()
    purpose = lines[1].strip()
    out = ['.TH %s 1 "" "mrlcad %s" "User Commands"' % (name.upper(), version),
           ".SH NAME", "%s \\- %s" % (name, roff(purpose)),
           ".SH SYNOPSIS", ".B %s" % name, roff(synopsis),
           ".SH DESCRIPTION", roff(purpose), ".SH OPTIONS"]
    switches = 0
    for line in lines[2:]:
        entry = re.match(r"  (\S+(?: \S+)*)  +(\S.*)$", line)
        more = re.match(r"   +(\S.*)$", line)
        if entry:
            out += [".TP", ".B " + roff(entry.group(1)), roff(entry.group(2))]
            switches += 1
        elif more and switches:
            out.append(roff(more.group(1)))
        elif line.strip():
            sys.exit("%s --help: a line that is no switch: %r" % (program, line))
    if not switches:
        sys.exit("%s --help lists no switch" % program)
    return "\n".join(out) + "\n"


def main():
    program, name, version, output = sys.argv[1:5]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", ASAN_OPTIONS="detect_leaks=0:intercept_tls_get_addr=0")
    run = subprocess.run([program, "--help"], env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        sys.exit("%s --help ended with %d: %s" % (program, run.returncode, run.stderr))
    text = page(run.stdout, name, version, program)
    # mtime 0 and no file name inside: the same page gives the same bytes.
    with open(output, "wb") as f:
        with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=f, mtime=0) as z:
            z.write(text.encode("utf-8"))


if __name__ == "__main__":
    main()
