#!/usr/bin/python3
"""The built program against a display that takes the connection and never
answers (a Wayland socket, and an X server's, that accept and say nothing):
an end signal before the window exists ends the program at once by that
signal, and without one the program gives up after a few seconds with its
one-line message and status 1, as where no display is there. Needs no
display of its own; the toolkit's Wayland platform (qt6-wayland) for the
Wayland cases.

Environment: STAMPWELL_EXE (the built executable)."""

import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import unittest

sys.dont_write_bytecode = True

EXE = os.environ.get("STAMPWELL_EXE", "")
HEAD = "stampwell: no display to connect to: "
# Far more than the few seconds the program waits: a bound, not a measure.
BOUND = 120


class SilentListener:
    """A socket that accepts every connection, holds it, and never writes."""

    def __init__(self, path):
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(path)
        self.server.listen(16)
        self.held = []
        self.accepted = threading.Event()
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        while True:
            try:
                connection, _ = self.server.accept()
            except OSError:
                return
            self.held.append(connection)
            self.accepted.set()

    def close(self):
        self.server.close()
        for c in self.held:
            c.close()


class SilentDisplayCase(unittest.TestCase):

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="stampwell-silent-")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.runtime = os.path.join(self.root, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.exe = os.path.join(self.root, "program", "stampwell")
        os.makedirs(os.path.dirname(self.exe))
        shutil.copy2(EXE, self.exe)

    def listen(self, path):
        listener = SilentListener(path)
        self.addCleanup(listener.close)
        return listener

    def start(self, **variables):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("QT_") and k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE")}
        env.update(XDG_RUNTIME_DIR=self.runtime, XDG_CONFIG_HOME=os.path.join(self.root, "config"),
                   XDG_CACHE_HOME=os.path.join(self.root, "cache"), TZ="UTC", LC_ALL="C.UTF-8")
        env.update(variables)
        p = subprocess.Popen([self.exe], cwd=self.root, env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.addCleanup(lambda: p.poll() is None and (p.kill(), p.wait()))
        return p

    def wayland(self):
        path = os.path.join(self.runtime, "silent-0")
        return self.listen(path), dict(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY="silent-0")

    def test_an_end_signal_ends_the_waiting_start(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                listener, variables = self.wayland()
                p = self.start(**variables)
                self.assertTrue(listener.accepted.wait(BOUND), "the program never connected")
                p.send_signal(sig)
                p.communicate(timeout=BOUND)
                self.assertEqual(p.returncode, -sig)
                listener.close()
                os.unlink(os.path.join(self.runtime, "silent-0"))

    def test_a_silent_wayland_display_is_given_up(self):
        listener, variables = self.wayland()
        p = self.start(**variables)
        _, err = p.communicate(timeout=BOUND)
        self.assertTrue(listener.accepted.is_set())
        self.assertEqual((p.returncode, err.decode()),
                         (1, HEAD + 'the Wayland display "silent-0" (WAYLAND_DISPLAY) cannot be reached\n'))

    def test_a_silent_x_server_is_given_up(self):
        # An X server's socket in the abstract namespace would be found
        # first; a display of its own, by a path, is the test's alone.
        number = next(n for n in range(517, 1000) if not os.path.exists(f"/tmp/.X11-unix/X{n}")
                      and not os.path.exists(f"/tmp/.X{n}-lock"))
        if not os.path.isdir("/tmp/.X11-unix"):
            os.makedirs("/tmp/.X11-unix", 0o1777, exist_ok=True)
        path = f"/tmp/.X11-unix/X{number}"
        listener = self.listen(path)
        self.addCleanup(os.unlink, path)
        display = f"unix:{number}"
        p = self.start(QT_QPA_PLATFORM="xcb", DISPLAY=display)
        self.assertTrue(listener.accepted.wait(BOUND), "the program never connected")
        _, err = p.communicate(timeout=BOUND)
        self.assertEqual((p.returncode, err.decode()),
                         (1, HEAD + f'the X display "{display}" (DISPLAY) cannot be reached\n'))


if __name__ == "__main__":
    if not EXE:
        sys.exit("STAMPWELL_EXE must name the built program")
    unittest.main(verbosity=2)
