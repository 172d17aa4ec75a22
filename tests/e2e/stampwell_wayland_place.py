#!/usr/bin/python3
"""The built program under a Wayland compositor (weston's headless back end,
the toolkit's Wayland platform): Wayland tells a program no window place,
so a close keeps the place stored from an X session as it was, and saves
the rest. Skips where weston is not installed.

Environment: STAMPWELL_EXE (the built executable)."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

import waiting  # noqa: E402

sys.dont_write_bytecode = True

EXE = os.environ.get("STAMPWELL_EXE", "")
WESTON = shutil.which("weston")


def until(what, probe, timeout=60.0):
    """waiting.until, with the longer patience a program started cold needs."""
    return waiting.until(what, probe, timeout)


@unittest.skipIf(WESTON is None, "weston is not installed (the Wayland compositor of these tests)")
class WaylandPlaceCase(unittest.TestCase):

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="stampwell-wayland-")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.runtime = os.path.join(self.root, "runtime")
        os.mkdir(self.runtime, 0o700)
        weston_config = os.path.join(self.root, "weston-config")
        os.mkdir(weston_config)
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, XDG_CONFIG_HOME=weston_config)
        self.weston = subprocess.Popen(
            [WESTON, "--backend=headless-backend.so", "--socket=stampwell-test", "--idle-time=0", "--width=1440",
             "--height=900"], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop_weston)
        until("weston's socket", lambda: self.weston.poll() is not None
              or os.path.exists(os.path.join(self.runtime, "stampwell-test")))
        self.assertIsNone(self.weston.poll(), "weston ended at its start")
        # A copy of its own: its settings go to the case's configuration
        # folder (a folder of root's), or beside it (an ordinary user's).
        self.exe = os.path.join(self.root, "program", "stampwell")
        os.makedirs(os.path.dirname(self.exe))
        shutil.copy2(EXE, self.exe)
        self.config = os.path.join(self.root, "config")
        self.settings = (os.path.join(self.config, "stampwell", "Stampwell.INI") if os.getuid() == 0
                         else os.path.join(os.path.dirname(self.exe), "Stampwell.INI"))
        self.files = os.path.join(self.root, "files")
        os.makedirs(self.files)

    def stop_weston(self):
        if self.weston.poll() is None:
            self.weston.terminate()
            try:
                self.weston.wait(30)
            except subprocess.TimeoutExpired:
                self.weston.kill()
                self.weston.wait()

    def run_until_ended(self, *args):
        env = {k: v for k, v in os.environ.items() if not k.startswith("QT_") and k != "DISPLAY"}
        env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY="stampwell-test", XDG_RUNTIME_DIR=self.runtime,
                   XDG_CONFIG_HOME=self.config, XDG_CACHE_HOME=os.path.join(self.root, "cache"),
                   TZ="UTC", LC_ALL="C.UTF-8")
        p = subprocess.Popen([self.exe, *args], cwd=self.root, env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.addCleanup(lambda: p.poll() is None and (p.kill(), p.wait()))
        # The window opens in the folder given: the process's current folder
        # follows it once the window is there.
        until("the window in its folder", lambda: os.readlink(f"/proc/{p.pid}/cwd") == self.files)
        # As log-off ends it: the settings are saved as at a close.
        p.send_signal(signal.SIGTERM)
        _, err = p.communicate(timeout=60)
        self.assertEqual(p.returncode, -signal.SIGTERM, err)
        self.assertNotIn(b"Unable", err)
        with open(self.settings, "rb") as f:
            return f.read()

    def test_a_close_keeps_the_stored_place(self):
        os.makedirs(os.path.dirname(self.settings), exist_ok=True)
        with open(self.settings, "wb") as f:
            f.write(b"[MainForm]\nTop=98\nLeft=279\n")
        text = self.run_until_ended(self.files)
        # Saved (the history's slots are there), the place kept.
        self.assertTrue(text.startswith(b"[MainForm]\nTop=98\nLeft=279\n[UsedPaths]\nPath0=\n"), text)
        self.assertIn(b"\nPath29=\n", text)

    def test_without_a_stored_place_none_is_made_up(self):
        text = self.run_until_ended(self.files)
        self.assertIn(b"\nPath29=\n", text)
        self.assertNotIn(b"Top=", text)
        self.assertNotIn(b"Left=", text)


if __name__ == "__main__":
    if not EXE:
        sys.exit("STAMPWELL_EXE must name the built program")
    unittest.main(verbosity=2)
