#!/usr/bin/python3
"""End-to-end tests of the built program in a real X server without a window
manager: each case copies the executable into a folder of its own, starts it,
acts on it with the mouse and the keyboard through the X server and reads it
back from the screen, the files on disk and the accessibility bus.

Environment: STAMPWELL_EXE (the built executable), STAMPWELL_BUILD_DIR (the
build tree, for its help and for installing), STAMPWELL_E2E_SHOTS (optional:
a folder for screenshots). Runs as `stampwell_e2e.py [unittest arguments]`."""

import calendar
import datetime
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import time
import unittest

# The source tree stays clean: no byte code beside the scripts.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

# The accessibility bus hangs off a session bus: every run gets its own, so
# a developer's desktop is never touched.
# Its runtime folder is private too: the accessibility bus puts its socket
# there, and two runs at once must not share it.
if __name__ == "__main__" and os.environ.get("STAMPWELL_E2E_SESSION") != "1":
    import tempfile
    runtime = tempfile.mkdtemp(prefix="stampwell-e2e-runtime-")
    env = dict(os.environ, STAMPWELL_E2E_SESSION="1", XDG_RUNTIME_DIR=runtime)
    try:
        code = subprocess.call(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__)]
                               + sys.argv[1:], env=env)
    finally:
        shutil.rmtree(runtime, ignore_errors=True)
    sys.exit(code)

from desktop import Atspi, Desktop, Program, XServer, help_files, temp_folder, until  # noqa: E402
try:
    from pings import Pinger  # noqa: E402
except ImportError:  # python3-xlib is missing
    Pinger = None
from gi.repository import GLib  # noqa: E402

EXE = os.environ.get("STAMPWELL_EXE", "")
BUILD_DIR = os.environ.get("STAMPWELL_BUILD_DIR", "")
SHOTS = os.environ.get("STAMPWELL_E2E_SHOTS", "")
APP_ID = os.environ.get("STAMPWELL_APP_ID", "org.stampwell.Stampwell")
APPDIR = os.environ.get("STAMPWELL_INSTALL_APPDIR", "lib/stampwell")
CLIENT_W, CLIENT_H = 487, 494

server = None
desktop = None


def setUpModule():
    global server, desktop
    server = XServer()
    desktop = Desktop(server.display)


def tearDownModule():
    if server:
        server.stop()


def set_mtime(path, when):
    stamp = calendar.timegm(when.timetuple())
    os.utime(path, (stamp, stamp))
    return stamp


def today_midnight():
    # The calendar opens at today and the time at 00:00:00, local time; the
    # tests run with TZ=UTC.
    today = datetime.datetime.now(datetime.timezone.utc).date()
    return calendar.timegm(today.timetuple())


def make_files(folder, names, when=datetime.datetime(2003, 4, 5, 6, 7, 8)):
    os.makedirs(folder, exist_ok=True)
    stamps = {}
    for n in names:
        path = os.path.join(folder, n)
        with open(path, "w") as f:
            f.write(n)
        stamps[n] = set_mtime(path, when)
    return stamps


def mtimes(folder):
    return {n: int(os.stat(os.path.join(folder, n)).st_mtime) for n in sorted(os.listdir(folder))}


def folder_state(folder):
    """Every entry below a folder with its size, mode and times: equal only
    when nothing there was made, removed, written or changed."""
    state = {}
    for dirpath, dirnames, filenames in os.walk(folder):
        for n in dirnames + filenames:
            path = os.path.join(dirpath, n)
            st = os.lstat(path)
            state[os.path.relpath(path, folder)] = (st.st_mode, st.st_size, st.st_mtime_ns, st.st_ctime_ns)
    return state


def shot(name):
    if SHOTS:
        desktop.screenshot(os.path.join(SHOTS, name))


# Nobody's user id: an ordinary user who owns nothing here.
ORDINARY_USER = 65534


class WindowCase(unittest.TestCase):
    """Starts the program in a folder of files of its own. The program's
    folder is named "a\\b", beside a decoy "a/b" that a split of its name at
    the backslash would reach; the user's configuration folder is the case's
    own."""

    def setUp(self):
        self.root = temp_folder(self)
        os.chmod(self.root, 0o755)  # others may pass through to their own folders
        self.appdir = os.path.join(self.root, "a\\b")
        self.decoy = os.path.join(self.root, "a", "b")
        os.makedirs(self.decoy)
        with open(os.path.join(self.decoy, "Stampwell.INI"), "wb") as f:
            f.write(b"[MainForm]\nTop=300\nLeft=300\n")
        self.config = os.path.join(self.root, "config")
        self.files = os.path.join(self.root, "files")
        self.cache = os.path.join(self.root, "cache")
        os.makedirs(self.files)
        self.programs = []

    def tearDown(self):
        with open(os.path.join(self.decoy, "Stampwell.INI"), "rb") as f:
            self.assertEqual(f.read(), b"[MainForm]\nTop=300\nLeft=300\n")
        self.assertEqual(os.listdir(self.decoy), ["Stampwell.INI"])

    def start(self, cwd=None, with_help=True, args=(), user=None):
        # The user's configuration and cache (where the help may build its
        # search index) are the case's own.
        p = Program(desktop, EXE, self.appdir, cwd or self.files, help_files(BUILD_DIR) if with_help else (),
                    environment={"XDG_CONFIG_HOME": self.config, "XDG_CACHE_HOME": self.cache},
                    user=user, args=args)
        self.programs.append(p)
        self.addCleanup(p.kill)
        return p

    def settings_file(self):
        """Where the settings go: beside the program in a folder of an
        ordinary user's own, else (root's folder, as when the tests run as
        root) in the user's configuration folder."""
        if os.getuid() != 0:
            return os.path.join(self.appdir, "Stampwell.INI")
        return os.path.join(self.config, "stampwell", "Stampwell.INI")

    # ---- the window ------------------------------------------------------------

    def test_window_frame(self):
        p = self.start()
        w = p.window
        self.assertEqual(desktop.prop(w, "_NET_WM_NAME"), '_NET_WM_NAME(UTF8_STRING) = "-"')
        self.assertEqual(desktop.prop(w, "WM_NAME"), 'WM_NAME(STRING) = "-"')
        self.assertEqual(desktop.prop(w, "WM_CLASS"), 'WM_CLASS(STRING) = "stampwell", "Stampwell"')
        self.assertEqual(desktop.prop(w, "_NET_WM_ICON_NAME"), '_NET_WM_ICON_NAME(UTF8_STRING) = "Stampwell"')

        # Its own icon: the red of the calendar sheet's top band is in it.
        icon = desktop.run("xprop", "-id", str(w), "-notype", "-len", str(4 * (2 + 256 * 256)), "32c",
                           "_NET_WM_ICON")
        numbers = [int(n) for n in re.findall(r"\d+", icon.split("=", 1)[1])]
        width, height = numbers[0], numbers[1]
        self.assertGreaterEqual(width, 16)
        self.assertIn(0xFFD33A32, numbers[2:2 + width * height])

        # Client area as designed, below the menu bar; minimum == maximum,
        # so no window manager offers to resize or maximise it.
        g = p.geometry()
        self.assertEqual(g["WIDTH"], CLIENT_W)
        menu = g["HEIGHT"] - CLIENT_H
        self.assertGreater(menu, 10)
        hints = desktop.prop(w, "WM_NORMAL_HINTS")
        self.assertIn(f"program specified minimum size: {CLIENT_W} by {g['HEIGHT']}", hints)
        self.assertIn(f"program specified maximum size: {CLIENT_W} by {g['HEIGHT']}", hints)
        go = p.get("Go !", Atspi.Role.PUSH_BUTTON)
        self.assertEqual(p.extents(go), (g["X"] + 403, g["Y"] + menu + 437, 64, 31))
        shot("start.png")

    def test_click_on_a_file_shows_its_date(self):
        make_files(self.files, ["first.txt"])
        make_files(self.files, ["second.txt"], datetime.datetime(2019, 12, 31, 23, 58, 2))
        p = self.start()
        date_box = p.get("File date", Atspi.Role.TEXT)
        # Without a window manager the first click gives the window the focus,
        # and the activation re-reads the file list.
        p.activate()
        # The dates are shown in the C locale's short form.
        p.click(p.row("Files", "second.txt"))
        until("the date of second.txt", lambda: p.text(date_box) == "12/31/19 11:58:02 pm")
        p.click(p.row("Files", "first.txt"))
        until("the date of first.txt", lambda: p.text(date_box) == "4/5/03 6:07:08 am")

    def test_go_with_all_files_and_uppercase_changes_the_files(self):
        stamps = make_files(self.files, ["alpha.txt", "Beta.Dat", "gamma"])
        p = self.start()
        p.activate()
        date_box = p.get(" File Date ", Atspi.Role.PANEL)
        p.click(p.get("All Files", Atspi.Role.RADIO_BUTTON, date_box))
        p.click(p.get("All", Atspi.Role.RADIO_BUTTON, p.get(" File Name Selection ")))
        p.click(p.get("UPPERCASE", Atspi.Role.RADIO_BUTTON, p.get(" File Name Case ")))
        self.assertEqual(mtimes(self.files), stamps)
        p.click(p.get("Go !", Atspi.Role.PUSH_BUTTON))
        midnight = today_midnight()
        until("the renamed files", lambda: sorted(os.listdir(self.files)) == ["ALPHA.TXT", "BETA.DAT", "GAMMA"])
        self.assertEqual(mtimes(self.files), {"ALPHA.TXT": midnight, "BETA.DAT": midnight, "GAMMA": midnight})
        until("the file list's new rows", lambda: p.rows("Files") == ["ALPHA.TXT", "BETA.DAT", "GAMMA"])
        shot("after-run.png")

    def test_popup_set_date_acts_on_the_selected_rows_only(self):
        stamps = make_files(self.files, ["a.txt", "b.txt", "c.txt", "d.txt"])
        p = self.start()
        p.activate()
        p.click(p.row("Files", "b.txt"))
        p.click(p.row("Files", "d.txt"), modifiers=("ctrl",))
        # The right click keeps the selection; the pop-up opens at the pointer
        # (a pop-up is no part of the accessibility tree: it is seen as a new
        # window) and its first command is "Set Date and Time".
        before = set(desktop.visible_windows())
        p.click(p.row("Files", "c.txt"), button=3)
        until("the pop-up menu", lambda: set(desktop.visible_windows()) - before)
        desktop.key("Down", "Return")
        midnight = today_midnight()
        until("the new dates", lambda: mtimes(self.files)["b.txt"] == midnight)
        self.assertEqual(mtimes(self.files),
                         {"a.txt": stamps["a.txt"], "b.txt": midnight, "c.txt": stamps["c.txt"], "d.txt": midnight})

    def test_pasted_path_moves_the_lists(self):
        make_files(self.files, ["here.txt"])
        other = os.path.join(self.root, "other")
        make_files(other, ["o1.txt", "o2.txt"])
        p = self.start()
        self.assertEqual(p.rows("Files"), ["here.txt"])
        # The root file system is drive C:.
        desktop.set_clipboard("C:" + other.replace("/", "\\"))
        p.click(p.get("Path", Atspi.Role.COMBO_BOX), dx=40)
        desktop.key("ctrl+a", "ctrl+v")
        until("the file list of the pasted folder", lambda: p.rows("Files") == ["o1.txt", "o2.txt"])
        self.assertEqual(p.rows("Folders")[-1], "other")

    # ---- the settings file ---------------------------------------------------

    def test_close_writes_the_settings_file(self):
        p = self.start()
        self.assertFalse(os.path.exists(self.settings_file()))
        self.assertEqual(p.exit(), 0)
        with open(self.settings_file(), "rb") as f:
            lines = f.read().replace(b"\r\n", b"\n").split(b"\n")
        keys = [line.split(b"=", 1)[0] for line in lines if b"=" in line]
        self.assertEqual(keys, [b"Top", b"Left"] + [b"Path%d" % i for i in range(30)])
        self.assertIn(b"[MainForm]", lines)
        self.assertIn(b"[UsedPaths]", lines)
        if os.getuid() == 0:
            # Root's own folder is a shared install's: nothing beside the
            # program, the user's folder made private.
            self.assertNotIn("Stampwell.INI", os.listdir(self.appdir))
            self.assertEqual(os.stat(os.path.dirname(self.settings_file())).st_mode & 0o777, 0o700)

    def test_portable_copy_keeps_its_settings_beside_itself(self):
        """A copy in a folder of an ordinary user's own, run by that user."""
        user = None
        if os.getuid() == 0:
            user = ORDINARY_USER
            os.makedirs(self.appdir)
            os.chown(self.appdir, user, user)
        else:
            os.makedirs(self.appdir, exist_ok=True)
        settings = os.path.join(self.appdir, "Stampwell.INI")
        with open(settings, "wb") as f:
            f.write(b"[MainForm]\nTop=61\nLeft=137\n")
        if user is not None:
            os.chown(settings, user, user)
        p = self.start(user=user)
        g = p.geometry()
        self.assertEqual((g["X"], g["Y"]), (137, 61))
        self.assertEqual(p.exit_by_pointer(), 0)
        with open(settings, "rb") as f:
            text = f.read()
        self.assertIn(b"Path29=", text)
        self.assertTrue(text.startswith(b"[MainForm]\nTop=61\nLeft=137\n"), text)
        self.assertFalse(os.path.exists(self.config))
        if user is not None:
            self.assertEqual(os.stat(settings).st_uid, user)

    def test_settings_off_every_screen_leave_the_place_to_the_desktop(self):
        os.makedirs(os.path.dirname(self.settings_file()), exist_ok=True)
        with open(self.settings_file(), "wb") as f:
            f.write(b"[MainForm]\rTop=99999\rLeft=99999\r[UsedPaths]\rPath0=C:" +
                    self.files.replace("/", "\\").encode() + b"\r")
        make_files(self.files, ["here.txt"])
        p = self.start(cwd=self.root)
        g = p.geometry()
        self.assertLess(g["X"], 1440)
        self.assertLess(g["Y"], 900)
        # The history of a file with CR line ends is read: the program opens
        # in its folder.
        until("the file list of the folder in the history", lambda: p.rows("Files") == ["here.txt"])
        self.assertEqual(p.exit(), 0)
        with open(self.settings_file(), "rb") as f:
            text = f.read()
        self.assertNotIn(b"\n", text)
        self.assertIn(b"\rPath29=\r", text)

    def start_moved(self):
        """The program over kept.txt, its window moved to 137, 61."""
        make_files(self.files, ["kept.txt"])
        p = self.start()
        p.activate()
        desktop.xdotool("windowmove", "--sync", p.window, 137, 61)
        until("the window at its new place", lambda: (p.geometry()["X"], p.geometry()["Y"]) == (137, 61))
        return p

    def test_second_start_opens_in_the_same_folder_at_the_same_place(self):
        p = self.start_moved()
        # A run records the folder in the path history.
        p.click(p.get("Go !", Atspi.Role.PUSH_BUTTON))
        self.assertEqual(p.exit(), 0)

        elsewhere = os.path.join(self.root, "elsewhere")
        make_files(elsewhere, ["not-here.txt"])
        q = self.start(cwd=elsewhere)
        g = q.geometry()
        self.assertEqual((g["X"], g["Y"]), (137, 61))
        until("the file list of the folder of the last run", lambda: q.rows("Files") == ["kept.txt"])
        self.assertEqual(q.rows("Folders")[-1], "files")

    def test_end_signal_saves_the_settings_and_ends_by_the_signal(self):
        p = self.start_moved()
        # A run that dates the file, to see when it is over; it records the
        # folder in the path history.
        p.click(p.get("All Files", Atspi.Role.RADIO_BUTTON, p.get(" File Date ", Atspi.Role.PANEL)))
        p.click(p.get("Go !", Atspi.Role.PUSH_BUTTON))
        until("the run's end", lambda: mtimes(self.files)["kept.txt"] == today_midnight())
        # As log-off, `kill` or `systemctl stop` ask a program to end.
        p.process.send_signal(signal.SIGTERM)
        # Ended by the signal after the save, as whoever sent it expects.
        self.assertEqual(p.wait(), -signal.SIGTERM)
        with open(self.settings_file(), "rb") as f:
            lines = f.read().replace(b"\r\n", b"\n").split(b"\n")
        self.assertIn(b"Top=61", lines)
        self.assertIn(b"Left=137", lines)
        self.assertIn(b"Path0=C:" + self.files.encode().replace(b"/", b"\\"), lines)
        self.assertNotIn("Unable", p.stderr)

    # ---- folders named on the command line -------------------------------------

    def test_folder_named_on_the_command_line(self):
        # A name holding "\" and a byte that is no UTF-8, more than one
        # level down from where the program starts.
        name = b"a\\b \xe9t\xe9"
        hostile = os.path.join(self.files.encode(), b"sub", name)
        os.makedirs(hostile)
        make_files(self.files, ["outside.txt"])
        with open(os.path.join(hostile, b"inside.txt"), "w") as f:
            f.write("inside")
        p = self.start(args=[os.path.join(b"sub", name)])
        until("the file list of the folder named", lambda: p.rows("Files") == ["inside.txt"])
        self.assertEqual(p.rows("Folders")[-2:], ["sub", name.decode(errors="replace")])
        shot("command-line-folder.png")
        self.assertEqual(p.exit(), 0)

    # ---- help ------------------------------------------------------------------

    def test_f1_opens_the_help_window(self):
        # Every build compiles the help collection.
        self.assertTrue(help_files(BUILD_DIR), "no compiled help collection (.qhc) below the build's help folder")
        # The collection and its documentation beside the program, but not
        # its search index: the help builds one in the user's cache and
        # leaves the program's folder as it is.
        p = self.start()
        before = folder_state(self.appdir)
        p.activate()
        new = self._help_window(p)
        until("a search index in the user's cache", lambda: self._cached_index(), timeout=20)
        time.sleep(1.5)
        shot("help.png")
        self.assertEqual(p.exit(), 0)
        after = folder_state(self.appdir)
        after.pop("Stampwell.INI", None)  # written by the close
        self.assertEqual(after, before)
        self.assertTrue(new)

    def test_help_without_its_collection_says_so(self):
        p = self.start(with_help=False)
        p.activate()
        self._help_window(p)
        collection = os.path.join(self.appdir, "Stampwell.qhc")
        text = until("the help window's text",
                     lambda: next((t for t in self._texts(p) if collection in t), None), timeout=10)
        self.assertIn("That file is missing.", text)
        time.sleep(0.5)
        shot("help-missing.png")
        # The main window goes on: F1 again keeps the one help window.
        def shown():
            return set(desktop.visible_windows(pid=str(p.process.pid)))
        windows = shown()
        stw = p.menu_bar_item("STW")
        p.click_at(240, 485)
        desktop.key("F1")
        # The program takes its input in order: once a click after F1 has
        # opened the STW menu, F1 has been answered. The one new window is
        # that menu, and none is left when it closes.
        p.click(stw)
        opened = until("the STW menu", lambda: shown() - windows)
        self.assertEqual(len(opened), 1, opened)
        desktop.key("Escape")
        until("the STW menu to close", lambda: shown() == windows)
        self.assertFalse(os.path.exists(collection))
        self.assertEqual(p.exit(), 0)

    def _help_window(self, p):
        """Presses F1 and gives the help window that opens, moved beside the
        program's (nothing places windows here)."""
        before = set(desktop.visible_windows())
        desktop.key("F1")
        new = until("a help window", lambda: set(desktop.visible_windows()) - before, timeout=20)
        for w in new:
            pid = desktop.xdotool("getwindowpid", w, check=False).strip()
            self.assertEqual(pid, str(p.process.pid), "the help is a window of the program's own")
            desktop.xdotool("windowmove", "--sync", w, p.geometry()["WIDTH"] + 8, 0)
        return new

    def _cached_index(self):
        for dirpath, _, filenames in os.walk(self.cache):
            if "fts" in filenames and os.path.basename(dirpath) == ".Stampwell":
                return True
        return False

    def _texts(self, p):
        for obj in p.objects():
            try:
                # A read-only text browser is announced as a label.
                if obj.get_role() in (Atspi.Role.LABEL, Atspi.Role.TEXT):
                    yield p.text(obj)
            except (GLib.Error, NotImplementedError, AttributeError):
                continue

    # ---- keyboard and screen reader --------------------------------------------

    def test_every_control_is_named_and_the_focus_is_visible(self):
        make_files(self.files, ["one.txt", "two.txt"])
        p = self.start()
        p.activate()
        g = p.geometry()
        seen, group_stops = [], []
        for _ in range(40):
            desktop.key("Tab")
            focused = until("a focused control", lambda: self._focused(p, seen[-1:]), timeout=5)
            name, role = focused.get_name(), focused.get_role()
            self.assertTrue(name, f"a focused {focused.get_role_name()} without an accessible name after {seen}")
            if role == Atspi.Role.PANEL and name in (" File Name Selection ", " File Name Case "):
                group_stops.append(name)
            else:
                self.assertNotIn(role, (Atspi.Role.UNKNOWN, Atspi.Role.FILLER, Atspi.Role.PANEL), name)
            # The combo boxes are announced by what they are ("Drive",
            # "Path"), not by their text.
            stop = name
            if seen and stop == seen[0] and len(seen) > 3:
                break
            seen.append(stop)
            self._assert_focus_visible(p, focused, g)
        # The designed tab stops in the designed order, whatever stops the
        # radio groups add in between.
        order = ["Drive", "Files", "Go !", "Calendar", "Hours", "Min", "Sec", "Add", "Path", "OK", "Folders",
                 "File date"]
        self.assertIn("Drive", seen, f"tab stops: {seen}")
        start = seen.index("Drive")
        cycle = seen[start:] + seen[:start]
        self.assertEqual([n for n in cycle if n in order], order, f"tab stops: {cycle}")
        # A stop on the frame of a radio group: a screen reader would name a
        # panel, not a choice.
        self.assertEqual(group_stops, [], f"the radio groups take tab stops of their own; tab stops: {cycle}")

    def test_file_list_by_keyboard_alone(self):
        make_files(self.files, ["one.txt"])
        make_files(self.files, ["two.txt"], datetime.datetime(2011, 2, 3, 4, 5, 6))
        p = self.start()
        p.activate()
        date_box = p.get("File date", Atspi.Role.TEXT)
        files = p.get("Files", Atspi.Role.LIST)
        # The drive picker has the focus first; the file list is next.
        desktop.key("Tab")
        until("the focus in the file list", lambda: files.get_state_set().contains(Atspi.StateType.FOCUSED))
        desktop.key("Down")
        until("the date of two.txt", lambda: p.text(date_box) == "2/3/11 4:05:06 am")
        desktop.key("Up")
        until("the date of one.txt", lambda: p.text(date_box) == "4/5/03 6:07:08 am")

    @staticmethod
    def _focused(p, previous):
        """The control that holds the focus. The bridge also marks the current
        row of every list focused, so rows and cells count only when no
        control is; and after a Tab it is another control than before."""
        controls, items = [], []
        for obj in p.objects():
            try:
                states = obj.get_state_set()
                if states.contains(Atspi.StateType.FOCUSED) and states.contains(Atspi.StateType.SHOWING):
                    role = obj.get_role()
                    (items if role in (Atspi.Role.LIST_ITEM, Atspi.Role.TABLE_CELL) else controls).append(obj)
            except Exception:
                continue
        found = (controls or items or [None])[0]
        if found is not None and previous and found.get_name() == previous[0] and len(controls) < 2:
            return None
        return found

    def _assert_focus_visible(self, p, focused, g):
        """The focused control looks different once the focus has gone on:
        its focus frame, caret or highlight is drawn."""
        x, y, w, h = p.extents(focused)
        x, y = max(x, g["X"]), max(y, g["Y"])
        w = min(w, g["X"] + g["WIDTH"] - x)
        h = min(h, g["Y"] + g["HEIGHT"] - y)
        if w <= 0 or h <= 0:
            return
        # A text field's caret blinks: compare with the focus, twice, against
        # the same place once the focus is elsewhere.
        with_focus = {desktop.pixels(x, y, w, h)}
        time.sleep(0.3)
        with_focus.add(desktop.pixels(x, y, w, h))
        desktop.key("Tab")
        try:
            until(f"the focus to leave {focused.get_name()!r} visibly",
                  lambda: desktop.pixels(x, y, w, h) not in with_focus, timeout=3)
        except AssertionError:
            self.fail(f"no visible focus on {focused.get_name()!r}")
        finally:
            desktop.key("shift+Tab")
            until(f"the focus back on {focused.get_name()!r}",
                  lambda: focused.get_state_set().contains(Atspi.StateType.FOCUSED), timeout=5)


class LongRunCase(unittest.TestCase):
    """A date run of tens of seconds: 400 files on a FAT volume through
    fusefat, where each date takes round trips through the FUSE daemon. The
    window answers the window manager's pings throughout, shows how far the
    run is, takes no input, and an end signal during the run ends the
    program once every file has its date."""

    FILES = 400

    def setUp(self):
        if Pinger is None:
            self.skipTest("python3-xlib is not installed (Debian package python3-xlib)")
        for tool in ("mkfs.fat", "mmd", "mcopy", "fusefat", "fusermount"):
            if not shutil.which(tool):
                self.skipTest(f"{tool} is not installed (Debian packages dosfstools, mtools, fusefat, fuse3)")
        if not os.path.exists("/dev/fuse"):
            self.skipTest("this machine has no /dev/fuse")
        self.root = temp_folder(self)
        os.chmod(self.root, 0o755)
        self.appdir = os.path.join(self.root, "program")
        self.config = os.path.join(self.root, "config")
        image = os.path.join(self.root, "fat.img")
        self.volume = os.path.join(self.root, "stick")
        os.makedirs(self.volume)
        subprocess.run(["mkfs.fat", "-C", image, "32768"], check=True, capture_output=True)
        # The files go onto the volume before it is mounted, through mtools:
        # fusefat takes the better part of a second to make each one. In a
        # folder, as FAT's root folder holds 512 entries and a long name
        # takes one more for every 13 characters. Names as a camera's
        # pictures get when copied: each look-up of fusefat reads the folder
        # from its start, so a file of such names takes it longer to find.
        self.names = ["holiday at the sea, summer 2024, picture number %04d.jpg" % i for i in range(self.FILES)]
        source = os.path.join(self.root, "photos")
        os.makedirs(source)
        for n in self.names:
            os.close(os.open(os.path.join(source, n), os.O_CREAT | os.O_EXCL | os.O_WRONLY, 0o644))
        mtools = dict(os.environ, MTOOLS_SKIP_CHECK="1")
        subprocess.run(["mmd", "-i", image, "::photos"], check=True, capture_output=True, env=mtools)
        subprocess.run(["mcopy", "-i", image] + [os.path.join(source, n) for n in self.names] + ["::photos/"],
                       check=True, capture_output=True, env=mtools)
        daemon = subprocess.Popen(["fusefat", "-f", "-o", "rw+", image, self.volume],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self._unmount, daemon)
        until("the FAT volume", lambda: daemon.poll() is not None
              or os.stat(self.volume).st_dev != os.stat(self.root).st_dev)
        self.assertIsNone(daemon.poll(), "fusefat could not mount the volume")
        self.folder = os.path.join(self.volume, "photos")
        self.assertEqual(sorted(os.listdir(self.folder)), self.names)

    def _unmount(self, daemon):
        subprocess.run(["fusermount", "-u", self.volume], capture_output=True)
        try:
            daemon.wait(15)
        except subprocess.TimeoutExpired:
            daemon.kill()
            daemon.wait()

    def dated(self, name, when):
        return int(os.stat(os.path.join(self.folder, name)).st_mtime) == when

    def test_the_window_answers_during_a_long_run(self):
        p = Program(desktop, EXE, self.appdir, self.folder, environment={"XDG_CONFIG_HOME": self.config})
        self.addCleanup(p.kill)
        p.activate()
        all_files = p.get("All Files", Atspi.Role.RADIO_BUTTON, p.get(" File Date ", Atspi.Role.PANEL))
        selected = p.get("Selected Files", Atspi.Role.RADIO_BUTTON, p.get(" File Date ", Atspi.Role.PANEL))
        go = p.get("Go !", Atspi.Role.PUSH_BUTTON)
        file_list = p.get("Files")
        p.click(all_files)
        until("All Files checked", lambda: all_files.get_state_set().contains(Atspi.StateType.CHECKED))
        g = p.geometry()
        status = (g["X"] + 4, g["Y"] + g["HEIGHT"] - 17, 300, 15)
        idle_status = desktop.pixels(*status)
        windows_before = set(desktop.visible_windows())

        pinger = Pinger(desktop.display, p.window)
        pinger.start()
        self.addCleanup(pinger.stop)
        midnight = today_midnight()
        started = time.monotonic()
        p.click(go)

        # Into the run: the status bar shows how far it is.
        # A screenshot makes the X server read the whole screen, answering
        # nobody meanwhile: pings it held up are not the window's.
        until("the run's progress in the status bar",
              lambda: pinger.busy(lambda: desktop.pixels(*status)) != idle_status, timeout=30, step=0.2)
        print(f"\nprogress shown after {time.monotonic() - started:.1f} s", file=sys.stderr)
        shot_path = os.path.join(SHOTS or self.root, "long-run.png")
        pinger.busy(lambda: desktop.screenshot(shot_path))
        print(f"screenshot during the run: {shot_path}", file=sys.stderr)

        # Clicks and keys: another date choice, the space bar on "Go !" (which
        # has the focus), typing, the list's pop-up menu. Answered in turn,
        # a ping sent after them shows they were taken.
        p.click(selected)
        desktop.key("space")
        desktop.type_text("zz")
        p.click(file_list, button=3)
        last = pinger.last_sent() + 1
        until("a ping after the input answered", lambda: pinger.was_answered(last), timeout=5)
        self.assertTrue(all_files.get_state_set().contains(Atspi.StateType.CHECKED))
        self.assertFalse(selected.get_state_set().contains(Atspi.StateType.CHECKED))
        self.assertEqual(set(desktop.visible_windows()), windows_before)

        # An end signal during the run: it waits for the run's end.
        print(f"input taken after {time.monotonic() - started:.1f} s", file=sys.stderr)
        self.assertFalse(self.dated(self.names[-1], midnight), "the run ended too soon for the test")
        p.process.send_signal(signal.SIGTERM)
        self.assertEqual(p.wait(300), -signal.SIGTERM)
        ended = time.monotonic()
        pinger.stop()
        print(f"run and end: {ended - started:.1f} s for {self.FILES} files", file=sys.stderr)
        self.assertEqual(mtimes(self.folder), {n: midnight for n in self.names})
        settings = os.path.join(self.config, "stampwell", "Stampwell.INI") if os.getuid() == 0 \
            else os.path.join(self.appdir, "Stampwell.INI")
        with open(settings, "rb") as f:
            self.assertIn(b"Path0=", f.read())

        # Every ping until the program went about its end was answered
        # within half a second, with no longer gap between two answers
        # (those the screenshots held up left out).
        count, worst_wait, worst_gap = pinger.worst(started, ended - 1.0)
        print(f"pings: {count}, longest wait {worst_wait} s, longest gap {worst_gap:.3f} s", file=sys.stderr)
        print(f"waits of 0.25 s or more (sent at, wait): {pinger.slow(started, ended - 1.0, 0.25)}", file=sys.stderr)
        # Sent every 100 ms: with no gap of half a second between answers,
        # at least one for each half second the run lasted.
        self.assertGreaterEqual(count, max(5, int((ended - 1.0 - started) / 0.5)))
        self.assertIsNotNone(worst_wait, "a ping was never answered")
        self.assertLess(worst_wait, 0.5)
        self.assertLess(worst_gap, 0.5)


class InstallCase(unittest.TestCase):
    """Installs the build into a prefix, validates the desktop files, starts
    the program from its desktop entry and uninstalls it again."""

    def test_install_start_from_the_menu_and_uninstall(self):
        root = temp_folder(self)
        # A blank in the prefix: the desktop entry must quote the path.
        prefix = os.path.join(root, "my apps")
        manifest = os.path.join(BUILD_DIR, "install_manifest.txt")
        kept = None
        if os.path.exists(manifest):  # a real install's record, for its uninstall
            kept = os.path.join(root, "kept_manifest.txt")
            shutil.copy2(manifest, kept)
        try:
            subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", prefix], check=True,
                           capture_output=True, timeout=120)
            shutil.copy2(manifest, os.path.join(root, "install_manifest.txt"))
        finally:
            if kept:
                shutil.copy2(kept, manifest)
            elif os.path.exists(manifest):
                os.remove(manifest)
        manifest = os.path.join(root, "install_manifest.txt")

        appdir = os.path.join(prefix, APPDIR)
        exe = os.path.join(appdir, "stampwell")
        link = os.path.join(prefix, "bin", "stampwell")
        self.assertTrue(os.access(exe, os.X_OK))
        self.assertTrue(os.path.islink(link))
        self.assertFalse(os.path.isabs(os.readlink(link)))
        self.assertEqual(os.path.realpath(link), os.path.realpath(exe))
        share = os.path.join(prefix, "share")
        entry = os.path.join(share, "applications", APP_ID + ".desktop")
        metainfo = os.path.join(share, "metainfo", APP_ID + ".metainfo.xml")
        for size in (16, 22, 24, 32, 48, 64, 128, 256):
            png = os.path.join(share, "icons", "hicolor", f"{size}x{size}", "apps", APP_ID + ".png")
            with open(png, "rb") as f:
                head = f.read(24)
            self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n", png)
            self.assertEqual(struct.unpack(">II", head[16:24]), (size, size), png)
        self.assertTrue(os.path.isfile(os.path.join(share, "icons", "hicolor", "scalable", "apps", APP_ID + ".svg")))
        for f in help_files(BUILD_DIR):
            self.assertTrue(os.path.isfile(os.path.join(appdir, os.path.basename(f))), f)

        v = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual((v.returncode, v.stdout + v.stderr), (0, ""))
        v = subprocess.run(["appstreamcli", "validate", "--no-net", "--explain", metainfo],
                           capture_output=True, text=True)
        self.assertEqual(v.returncode, 0, v.stdout + v.stderr)
        # The metainfo together with the entry and the icons it points to.
        v = subprocess.run(["appstreamcli", "validate-tree", "--no-net", prefix], capture_output=True, text=True)
        self.assertEqual(v.returncode, 0, v.stdout + v.stderr)
        with open(entry) as f:
            self.assertIn(f'Exec="{prefix}/bin/stampwell" %f\n', f.read())

        # Started as a menu starts it: by the entry's name, found through
        # XDG_DATA_DIRS.
        home = os.path.join(root, "home")
        os.makedirs(home)
        env = dict(desktop.env, XDG_DATA_DIRS=share + ":/usr/share", HOME=home,
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"), QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.pop("XDG_CONFIG_HOME", None)
        before = set(desktop.visible_windows(classname="Stampwell"))
        # The program inherits the launcher's output: give it none to hold.
        subprocess.run(["gtk-launch", APP_ID], env=env, check=True, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        wid = until("the window started from the desktop entry",
                    lambda: list(set(desktop.visible_windows(classname="Stampwell")) - before))[0]
        pid = int(desktop.xdotool("getwindowpid", wid).strip())
        self.addCleanup(self._kill, pid)
        self.assertEqual(os.path.realpath(f"/proc/{pid}/exe"), os.path.realpath(exe))
        self.assertEqual(desktop.prop(wid, "_NET_WM_NAME"), '_NET_WM_NAME(UTF8_STRING) = "-"')
        # Closed with its "Exit" command (a click that gives the focus first).
        desktop.close_by_exit(wid)
        until("the program's end", lambda: not os.path.exists(f"/proc/{pid}") or self._zombie(pid))

        # The prefix is root's here, as a system-wide install's is: the
        # settings went to the user's configuration folder, ~/.config
        # without XDG_CONFIG_HOME. Where an ordinary user owns the prefix,
        # they stay beside the program.
        portable = os.getuid() != 0
        settings = (os.path.join(appdir, "Stampwell.INI") if portable
                    else os.path.join(home, ".config", "stampwell", "Stampwell.INI"))
        with open(settings, "rb") as f:
            self.assertIn(b"[UsedPaths]", f.read())

        # Uninstall as the README says: nothing of the program stays.
        subprocess.run(["sh", "-c", f"xargs -d '\\n' rm -f < '{manifest}'"], check=True)
        left = []
        for dirpath, dirnames, filenames in os.walk(prefix):
            left += [os.path.relpath(os.path.join(dirpath, n), prefix) for n in filenames]
            left += [os.path.relpath(os.path.join(dirpath, n), prefix) for n in dirnames
                     if os.path.islink(os.path.join(dirpath, n))]
        self.assertEqual(sorted(left), [os.path.join(APPDIR, "Stampwell.INI")] if portable else [])

    @staticmethod
    def _zombie(pid):
        try:
            with open(f"/proc/{pid}/stat") as f:
                return f.read().split(")")[-1].split()[0] == "Z"
        except FileNotFoundError:
            return True

    @staticmethod
    def _kill(pid):
        try:
            os.kill(pid, 9)
        except ProcessLookupError:
            pass


if __name__ == "__main__":
    if not EXE or not BUILD_DIR:
        sys.exit("STAMPWELL_EXE and STAMPWELL_BUILD_DIR must name the built program and its build tree")
    result = unittest.main(verbosity=2, exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    # Every test passed but some skipped: 77 has CTest show the case skipped.
    sys.exit(77 if result.skipped else 0)
