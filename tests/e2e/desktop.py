"""A private desktop for end-to-end tests: an X server without a window
manager, a session bus with the accessibility bus behind it, and the built
program started from a folder of its own and driven through the X server."""

import glob
import os
import shutil
import subprocess
import tempfile

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
from waiting import until  # noqa: E402,F401  (the tests take it from here too)

APP_NAME = "Stampwell"



class XServer:
    """Xvfb on a display number of its own choosing, killed at stop."""

    def __init__(self, width=1440, height=900):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    self.stop()
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.display = ":" + number.decode().strip()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Desktop:
    """Input and output through one X server."""

    def __init__(self, display):
        self.display = display
        self.env = dict(os.environ, DISPLAY=display)

    def run(self, *args, check=True):
        return subprocess.run(list(args), env=self.env, check=check, capture_output=True, text=True,
                              timeout=30).stdout

    def xdotool(self, *args, check=True):
        return self.run("xdotool", *map(str, args), check=check)

    def click(self, x, y, button=1, modifiers=()):
        self.xdotool("mousemove", "--sync", int(x), int(y))
        for m in modifiers:
            self.xdotool("keydown", m)
        self.xdotool("click", button)
        for m in reversed(modifiers):
            self.xdotool("keyup", m)

    def key(self, *keys):
        self.xdotool("key", "--delay", 30, *keys)

    def type_text(self, text):
        self.xdotool("type", "--delay", 10, text)

    def visible_windows(self, **search):
        args = ["search", "--onlyvisible"]
        for k, v in search.items():
            args += ["--" + k, v]
        if not search:
            args += ["--name", ""]
        return [int(w) for w in self.xdotool(*args, check=False).split()]

    def geometry(self, wid):
        out = self.xdotool("getwindowgeometry", "--shell", wid)
        values = dict(line.split("=", 1) for line in out.split())
        return {k: int(v) for k, v in values.items() if k in ("X", "Y", "WIDTH", "HEIGHT")}

    def prop(self, wid, name):
        return self.run("xprop", "-id", str(wid), name).strip()

    def screenshot(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.run("import", "-window", "root", path)

    def pixels(self, x, y, w, h):
        """The screen's pixels in a rectangle, as raw RGB bytes."""
        out = subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "rgb:-"],
                             env=self.env, check=True, capture_output=True, timeout=30).stdout
        return out

    def close_by_exit(self, wid):
        """Clicks "Exit", the first entry of the window's menu bar, after a
        click on its status bar that gives it the focus."""
        g = self.geometry(wid)
        self.click(g["X"] + 240, g["Y"] + g["HEIGHT"] - 8)
        self.click(g["X"] + 14, g["Y"] + 8)

    def set_clipboard(self, text):
        # xclip stays as the clipboard's owner until another program takes it.
        p = subprocess.Popen(["xclip", "-selection", "clipboard", "-i"], env=self.env,
                             stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        p.communicate(text.encode())


def app_environment(display):
    env = {k: v for k, v in os.environ.items() if not k.startswith("QT_")}
    env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_ACCESSIBILITY="1", TZ=os.environ.get("TZ", "UTC"), LC_ALL=os.environ.get("LC_ALL", "C.UTF-8"))
    return env


def help_files(build_dir):
    """The compiled help collection and its files, where the build made them."""
    found = []
    for pattern in ("*.qhc", "*.qch"):
        found += glob.glob(os.path.join(build_dir, "help", "**", pattern), recursive=True)
    return found


class Program:
    """One run of the program from its own folder (`appdir`), as a user starts
    it: from `cwd`, in a real X server, with the accessibility bridge on.
    `environment` adds to its own. With `user` (a user id) it runs as that
    user, who cannot reach this session's accessibility bus: it is then
    driven by the pointer alone."""

    def __init__(self, desktop, exe, appdir, cwd, extra_files=(), environment=None, user=None, args=()):
        self.desktop = desktop
        self.appdir = appdir
        os.makedirs(appdir, exist_ok=True)
        self.exe = os.path.join(appdir, "stampwell")
        if not os.path.exists(self.exe):
            shutil.copy2(exe, self.exe)
            for f in extra_files:
                shutil.copy2(f, appdir)
        env = dict(app_environment(desktop.display), **(environment or {}))
        # Arguments are bytes, as a shell passes them: a name need not be
        # UTF-8.
        command = [self.exe, *args]
        if user is not None:
            command = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups", "--"] + command
        self.process = subprocess.Popen(command, cwd=cwd, env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.window = until("the program's window",
                            lambda: self._only(desktop.visible_windows(pid=str(self.process.pid))))
        self.root = None if user is not None else until("the program on the accessibility bus",
                                                        self._find_accessible)
        self.activated = False

    @staticmethod
    def _only(windows):
        return windows[0] if len(windows) == 1 else None

    def _find_accessible(self):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is not None and app.get_process_id() == self.process.pid and app.get_child_count() > 0:
                    return app
            except gi.repository.GLib.Error:
                continue
        return None

    def geometry(self):
        return self.desktop.geometry(self.window)

    # ---- the accessibility tree --------------------------------------------

    def objects(self, root=None):
        """Every object below the program's top-level windows."""
        # Without a main loop the library's cache hears of no change.
        (root or self.root).clear_cache()
        stack = [root or self.root]
        while stack:
            obj = stack.pop()
            yield obj
            try:
                n = obj.get_child_count()
            except gi.repository.GLib.Error:
                continue
            for i in reversed(range(min(n, 500))):
                child = obj.get_child_at_index(i)
                if child is not None:
                    stack.append(child)

    def find(self, name, role=None, within=None):
        for obj in self.objects(within):
            try:
                if obj.get_name() == name and (role is None or obj.get_role() == role):
                    return obj
            except gi.repository.GLib.Error:
                continue
        return None

    def get(self, name, role=None, within=None):
        return until(f"control {name!r}", lambda: self.find(name, role, within), timeout=10)

    @staticmethod
    def text(obj):
        # Through the interface, not the object: from AT-SPI 2.56 (Debian 13)
        # on, the object's own get_text() gives its Text interface and hides
        # that interface's get_text(start, end).
        return Atspi.Text.get_text(obj, 0, -1)

    @staticmethod
    def extents(obj):
        r = obj.get_extents(Atspi.CoordType.SCREEN)
        return r.x, r.y, r.width, r.height

    def rows(self, list_name):
        lst = self.get(list_name)
        lst.clear_cache()
        names = []
        for i in range(lst.get_child_count()):
            child = lst.get_child_at_index(i)
            if child is not None and child.get_role() == Atspi.Role.LIST_ITEM:
                names.append(child.get_name())
        return names

    def row(self, list_name, text):
        lst = self.get(list_name)
        lst.clear_cache()
        for i in range(lst.get_child_count()):
            child = lst.get_child_at_index(i)
            if child is not None and child.get_name() == text:
                return child
        raise AssertionError(f"no row {text!r} in {list_name}")

    # ---- acting as a person -------------------------------------------------

    def click(self, obj, button=1, modifiers=(), dx=None, dy=None):
        x, y, w, h = self.extents(obj)
        self.desktop.click(x + (w // 2 if dx is None else dx), y + (h // 2 if dy is None else dy),
                           button, modifiers)
        self.activated = True

    def click_at(self, cx, cy):
        """A click at a place of the client area, as laid out at 96 dpi."""
        g = self.geometry()
        menu = g["HEIGHT"] - 494
        self.desktop.click(g["X"] + cx, g["Y"] + menu + cy)
        self.activated = True

    def activate(self):
        """Without a window manager the window gets the focus only at the
        first click; a click on the status bar does nothing else."""
        if not self.activated:
            self.click_at(240, 485)
            frame = until("the window", lambda: self.find("-", Atspi.Role.FRAME))
            until("the window's activation",
                  lambda: frame.get_state_set().contains(Atspi.StateType.ACTIVE), timeout=10)

    def menu_bar_item(self, text):
        return self.get(text, Atspi.Role.MENU_ITEM)

    def exit(self, timeout=15):
        """Closes the program through its "Exit" command."""
        self.activate()
        self.click(self.menu_bar_item("Exit"))
        return self.wait(timeout)

    def exit_by_pointer(self, timeout=15):
        """Closes the program with its "Exit" command, found by its place: a
        click on the status bar gives the window the focus, then one on the
        first entry of the menu bar."""
        self.desktop.close_by_exit(self.window)
        return self.wait(timeout)

    def wait(self, timeout=15):
        self.process.wait(timeout)
        self.stderr = self.process.stderr.read().decode(errors="replace")
        return self.process.returncode

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.process.stderr:
            self.process.stderr.close()


def temp_folder(test):
    path = tempfile.mkdtemp(prefix="stampwell-e2e-")
    test.addCleanup(shutil.rmtree, path, True)
    return path
