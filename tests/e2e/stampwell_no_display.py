#!/usr/bin/python3
"""The built program started where there is no display to connect to: it
says which display in one line on standard error and exits with status 1,
instead of the toolkit's abort. Needs no X server.

Environment: STAMPWELL_EXE (the built executable)."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True

EXE = os.environ.get("STAMPWELL_EXE", "")
HEAD = "stampwell: no display to connect to: "


def dead_display():
    """A display number no X server here uses: no socket, no lock file."""
    for n in range(417, 1000):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return f":{n}"
    raise RuntimeError("no free display number")


class NoDisplayCase(unittest.TestCase):

    def run_program(self, args=(), **variables):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("QT_") and k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE",
                                                         "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP")}
        env.update(variables)
        with tempfile.TemporaryDirectory(prefix="stampwell-no-display-") as cwd:
            p = subprocess.run([EXE, *args], cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                               capture_output=True, timeout=60)
        return p.returncode, p.stderr.decode(errors="replace")

    def check(self, expected_line, args=(), **variables):
        code, err = self.run_program(args, **variables)
        self.assertEqual((code, err), (1, HEAD + expected_line + "\n"), variables)

    def test_no_display_set(self):
        self.check("DISPLAY is not set")
        self.check("DISPLAY is not set", QT_QPA_PLATFORM="xcb")
        self.check("DISPLAY is not set", DISPLAY="")
        # Chosen on the command line; the folder after it changes nothing.
        self.check("DISPLAY is not set", args=("-platform", "xcb", "."))

    def test_dead_display(self):
        display = dead_display()
        line = f'the X display "{display}" (DISPLAY) cannot be reached'
        self.check(line, DISPLAY=display)
        self.check(line, DISPLAY=display, QT_QPA_PLATFORM="xcb")

    def test_no_wayland_display(self):
        with tempfile.TemporaryDirectory(prefix="stampwell-runtime-") as runtime:
            self.check('the Wayland display "wayland-0" cannot be reached (WAYLAND_DISPLAY is not set)',
                       QT_QPA_PLATFORM="wayland", XDG_RUNTIME_DIR=runtime)
            self.check('the Wayland display "wayland-7" (WAYLAND_DISPLAY) cannot be reached; DISPLAY is not set',
                       QT_QPA_PLATFORM="wayland;xcb", WAYLAND_DISPLAY="wayland-7", XDG_RUNTIME_DIR=runtime)

    def test_another_fault_is_the_toolkits_to_tell(self):
        # No such platform: not a display's fault, so the toolkit's own
        # words and its abort.
        code, err = self.run_program(QT_QPA_PLATFORM="no-such-platform", DISPLAY=dead_display())
        self.assertEqual(code, -6)
        self.assertIn('Could not find the Qt platform plugin "no-such-platform"', err)
        self.assertNotIn(HEAD, err)


if __name__ == "__main__":
    if not EXE:
        sys.exit("STAMPWELL_EXE must name the built program")
    unittest.main(verbosity=2)
