#!/usr/bin/python3
"""The built program's command line: --help and --version answer on standard
output without a display, "--" ends the options, a file:// address is taken
as its path, and arguments left over are named on standard error. The
window runs on the offscreen platform; the folder it opened is the process's
current folder.

Environment: STAMPWELL_EXE (the built executable)."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

import waiting  # noqa: E402

sys.dont_write_bytecode = True

EXE = os.environ.get("STAMPWELL_EXE", "")


def until(what, probe, timeout=60.0):
    """waiting.until, with the longer patience a program started cold needs."""
    return waiting.until(what, probe, timeout)


class CommandLineCase(unittest.TestCase):

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="stampwell-command-line-")
        self.addCleanup(shutil.rmtree, self.root, True)
        # A copy of its own, so that no settings file lands beside the build.
        self.exe = os.path.join(self.root, "program", "stampwell")
        os.makedirs(os.path.dirname(self.exe))
        shutil.copy2(EXE, self.exe)
        self.files = os.path.join(self.root, "files")
        os.makedirs(self.files)

    def environment(self, **variables):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("QT_") and k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        runtime = os.path.join(self.root, "runtime")
        os.makedirs(runtime, 0o700, exist_ok=True)
        env.update(XDG_CONFIG_HOME=os.path.join(self.root, "config"), XDG_CACHE_HOME=os.path.join(self.root, "cache"),
                   XDG_RUNTIME_DIR=runtime, TZ="UTC", LC_ALL="C.UTF-8")
        env.update(variables)
        return env

    def answer(self, *args):
        """A run that needs no display: its status and output."""
        p = subprocess.run([self.exe, *args], cwd=self.files, env=self.environment(), stdin=subprocess.DEVNULL,
                           capture_output=True, timeout=60)
        return p.returncode, p.stdout.decode(), p.stderr.decode()

    def start(self, *args):
        """The window on the offscreen platform; its folder is its current one."""
        p = subprocess.Popen([self.exe, *args], cwd=self.files, env=self.environment(QT_QPA_PLATFORM="offscreen"),
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.addCleanup(lambda: p.poll() is None and (p.kill(), p.wait()))
        return p

    def opened(self, p, folder):
        until(f"the program in {folder!r}", lambda: os.readlink(f"/proc/{p.pid}/cwd") == os.fsdecode(folder))
        p.send_signal(signal.SIGTERM)
        _, err = p.communicate(timeout=60)
        self.assertEqual(p.returncode, -signal.SIGTERM)
        return err.decode(errors="replace")

    def test_help_and_version_need_no_display(self):
        code, out, err = self.answer("--help")
        self.assertEqual((code, err), (0, ""))
        self.assertTrue(out.startswith("Usage: stampwell [OPTION]... [--] [FOLDER]\n"), out)
        self.assertIn("--version", out)
        code, out, err = self.answer("--version")
        self.assertEqual((code, out, err), (0, "stampwell 0.1.0\n", ""))
        # Among other arguments too, and the toolkit's.
        self.assertEqual(self.answer("-platform", "xcb", "x", "--version")[:2], (0, "stampwell 0.1.0\n"))

    def test_double_dash_ends_the_options(self):
        os.makedirs(os.path.join(self.files, "-x"))
        err = self.opened(self.start("--", "-x"), os.path.join(self.files, "-x"))
        self.assertEqual(err, "")

    def test_a_file_address_is_its_path(self):
        # Percent-encoded as a launcher passes it: a blank, a byte that is no
        # UTF-8 and a "\" that stays part of one name.
        name = b"a b\\\xe9"
        folder = os.path.join(os.fsencode(self.files), name)
        os.makedirs(folder)
        address = "file://" + urllib.parse.quote(folder)
        err = self.opened(self.start(address), folder)
        self.assertEqual(err, "")
        # A host of "localhost" is this machine.
        err = self.opened(self.start("file://localhost" + urllib.parse.quote(folder)), folder)
        self.assertEqual(err, "")

    def test_arguments_left_over_are_named(self):
        os.makedirs(os.path.join(self.files, "a"))
        err = self.opened(self.start("a", "b", "-x"), os.path.join(self.files, "a"))
        self.assertEqual(err, 'stampwell: arguments ignored: "b" "-x"\n')
        # An address of another machine names no folder here: the program
        # starts where it was started (the line comes before the window).
        p = self.start("file://elsewhere/tmp")
        line = p.stderr.readline()
        err = self.opened(p, self.files)
        self.assertEqual(line.decode() + err, 'stampwell: argument ignored: "file://elsewhere/tmp"\n')


if __name__ == "__main__":
    if not EXE:
        sys.exit("STAMPWELL_EXE must name the built program")
    unittest.main(verbosity=2)
