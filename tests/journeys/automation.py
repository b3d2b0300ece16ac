#!/usr/bin/python3
"""Journey: the running program as an outside client finds it. `mrlcad --version` prints the
release and the automation level, and the level is what IApp.GetProgramVersion answers over
the bus. The document the sample opened in, handed out to python3-dbus by a call, introspects
with its interfaces, for python3-dbus and for busctl (another client), so both discover what it
answers; the members listed are answered by the object, and busctl's own call on the path
another client holds finds no object."""

import re
import subprocess
import xml.etree.ElementTree as ET

import journey

VERSION = re.compile(r"^mrlcad (\d+(?:\.\d+){1,3}) \(automation level (\d+\.\d+)\)$")


def interfaces(xml_text):
    return [i.get("name") for i in ET.fromstring(xml_text).findall("interface")]


def busctl(j, *args):
    """busctl on the journey's session bus; its output and exit code."""
    run = subprocess.run(["busctl", "--address=" + j.env["DBUS_SESSION_BUS_ADDRESS"]] +
                         list(args), env=j.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True)
    return run.stdout, run.returncode


def check_version(j):
    run = subprocess.run([j.program, "--version"], env=j.env, stdout=subprocess.PIPE, text=True,
                         check=True)
    found = VERSION.match(run.stdout.strip())
    j.check(found, "--version prints %r" % run.stdout)
    answered = str(j.call(j.obj("/App"), "IApp", "GetProgramVersion"))
    j.check(answered == found.group(2),
            "GetProgramVersion answers %r, --version names the automation level %r" %
            (answered, found.group(2)))


def check_introspection(j):
    path = str(j.call(j.app, "IKvnApplication", "Get_ActiveDocument"))
    j.check(path.startswith("/w/"), "the document is handed out at %r" % path)
    # python3-dbus: the interfaces of the object, each a member the object answers.
    seen = interfaces(j.obj(path).Introspect(dbus_interface="org.freedesktop.DBus.Introspectable"))
    wanted = journey.PREFIX + "IKvnDocument"
    j.check(wanted in seen, "python3-dbus finds %r at the document" % seen)
    j.check(str(j.call(j.obj(path), "IKvnDocument", "Get_FileName")) == j.project,
            "the document found is not the sample's")

    # busctl: the same interfaces on the path python3-dbus holds.
    listed, code = busctl(j, "introspect", "--xml-interface", j.name, path)
    j.check(code == 0, "busctl introspect failed: %s" % listed)
    j.check(interfaces(listed) == seen,
            "busctl lists %r, python3-dbus %r" % (interfaces(listed), seen))
    text, code = busctl(j, "introspect", j.name, path, wanted)
    j.check(code == 0 and ".Get_FileName" in text,
            "busctl lists no Get_FileName of %s: %s" % (wanted, text))
    # Calling it stays the holder's.
    text, code = busctl(j, "call", j.name, path, wanted, "Get_FileName")
    j.check(code != 0 and "No object at " + path in text,
            "busctl's call on another client's object answered: %s" % text)
    j.release_objects()


def steps(j):
    check_version(j)
    check_introspection(j)


journey.run(steps)
