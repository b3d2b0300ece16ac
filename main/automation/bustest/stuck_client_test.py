#!/usr/bin/python3
"""A client that stops (SIGSTOP) with its socket full, on a private session bus against the real
program: the program goes on answering another client, and when it ends it waits on the stopped
one only a few seconds (its end message, its QuitEvent) before dropping it with a log line.
Arguments: the program."""

import os
import signal
import subprocess
import sys
import unittest

import dbus

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "model",
                                "bustest"))
from program_script import PREFIX, ProgramScript, wait_for  # noqa: E402

# The stuck client: over the peer socket it registers a window for the end message, then writes
# far more calls than a socket holds answers for straight onto its socket (its bus library would
# read the answers meanwhile) and stops itself without reading any. Its last call makes a
# wrapper, so the test sees when the program has answered everything.
STUCK = r'''
import os, select, signal, struct, sys
import dbus
PREFIX = "org.mrlcad.Automation."
peer = dbus.connection.Connection(sys.argv[1])
host = dbus.Interface(peer.get_object(None, "/Application", introspect=False), PREFIX + "Host")
token = int(host.RegisterReceiver("Stuck", "Stuck"))
dbus.Interface(peer.get_object(None, "/App", introspect=False), PREFIX + "IApp").SendOnTerminate(
    token, 0x4321)

def pad(data, n):
    return data + b"\0" * (-len(data) % n)

def call(serial, path, interface, member, text=None):
    fields = b""
    items = [(1, "o", path), (2, "s", interface), (3, "s", member)]
    body = b""
    if text is not None:
        items.append((8, "g", "s"))
        body = struct.pack("<I", len(text)) + text.encode() + b"\0"
    for code, kind, value in items:
        fields = pad(fields, 8) + bytes([code, 1]) + kind.encode() + b"\0"
        if kind == "g":
            fields += bytes([len(value)]) + value.encode() + b"\0"
        else:
            fields = pad(fields, 4) + struct.pack("<I", len(value)) + value.encode() + b"\0"
    head = b"l\x01\x00\x01" + struct.pack("<III", len(body), serial, len(fields)) + fields
    return pad(head, 8) + body

calls = b"".join(call(100000 + k, "/App", "org.freedesktop.DBus.Introspectable", "Introspect")
                 for k in range(int(sys.argv[2])))
calls += call(200000, "/Application", PREFIX + "Host", "CreateObject", "Mrlcad.KvnGlobal")
fd = peer.get_unix_fd()
while calls:
    select.select([], [fd], [])
    try:
        calls = calls[os.write(fd, calls):]
    except BlockingIOError:
        pass
print("sent", flush=True)
os.kill(os.getpid(), signal.SIGSTOP)
'''

# Far more than a socket's buffers (an introspection of /App is some 50 kB).
UNREAD_ANSWERS = 400


class StuckClient(ProgramScript):
    PROGRAM = sys.argv[1]

    @classmethod
    def setUpClass(cls):
        cls.prepare()
        cls.start_logged()
        cls.app = cls.bus.get_object(cls.name, "/Application")
        cls.stuck = None

    @classmethod
    def tearDownClass(cls):
        if cls.stuck and cls.stuck.poll() is None:
            cls.stuck.kill()
            cls.stuck.wait()
        super().tearDownClass()

    def test_a_stopped_client_with_a_full_socket_holds_nothing(self):
        host = dbus.Interface(self.app, PREFIX + "Host")
        application = dbus.Interface(self.app, PREFIX + "IKvnApplication")
        baseline = int(host.WrapperCount())
        type(self).stuck = subprocess.Popen(
            [sys.executable, "-c", STUCK, str(host.PeerAddress()), str(UNREAD_ANSWERS)],
            stdout=subprocess.PIPE, text=True)
        self.assertEqual(self.stuck.stdout.readline().strip(), "sent")
        _, status = os.waitpid(self.stuck.pid, os.WUNTRACED)
        self.assertTrue(os.WIFSTOPPED(status))
        # Every call of the stopped client is answered (its answers wait in the program).
        self.assertTrue(wait_for(lambda: int(host.WrapperCount()) == baseline + 1))
        # Another client is answered as ever.
        self.assertEqual(str(application.LoadString(63)), "Name")
        # The end: the end message and the QuitEvent cannot reach the stopped client; the
        # program drops it after a few seconds and ends.
        application.Quit()
        self.assertTrue(wait_for(lambda: self.process.poll() is not None))
        dropped = self.logged("took nothing it was sent in time")
        self.assertEqual(len(dropped), 1, dropped)
        self.assertIn("(process %d)" % self.stuck.pid, dropped[0])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
