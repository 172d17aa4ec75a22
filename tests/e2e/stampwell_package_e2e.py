#!/usr/bin/python3
"""End-to-end case of the Debian package, as root: installs it with apt,
runs the installed program as a user made for the case (no capabilities,
a home of its own) in its own X server, makes a "Go !" run, closes it and
starts it again, then removes the package and looks for anything of it
left. It cleans up after itself (package, user, folders) even when it fails.

Runs as `stampwell_package_e2e.py PACKAGE.deb [unittest arguments]`
(scripts/test-package builds the package first). STAMPWELL_E2E_SHOTS
(optional) names a folder for screenshots. The user's part of the case
is this file again, run as that user with `--as-user`."""

import gzip
import io
import os
import pwd
import re
import secrets
import shutil
import sqlite3
import stat
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree
import zlib

import gi

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from desktop import Atspi, Desktop, Program, XServer, app_environment, until  # noqa: E402
from stampwell_e2e import make_files, mtimes, today_midnight  # noqa: E402

PACKAGE = "stampwell"
APP_ID = "org.stampwell.Stampwell"
APPDIR = "/usr/lib/stampwell"
PROGRAM = "/usr/bin/stampwell"
SETTINGS = os.path.join(".config", "stampwell", "Stampwell.INI")
SHOTS = os.environ.get("STAMPWELL_E2E_SHOTS", "")


def run(*args, **kwargs):
    return subprocess.run(list(args), check=True, capture_output=True, text=True, **kwargs).stdout


def apt_get(*args):
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    p = subprocess.run(["apt-get", "-y", *args], env=env, capture_output=True, text=True, timeout=900)
    if p.returncode != 0:
        raise AssertionError(f"apt-get {' '.join(args)} failed:\n{p.stdout}{p.stderr}")
    return p.stdout


def new_packages(apt_output):
    """The packages an apt-get install names as new."""
    m = re.search(r"^The following NEW packages will be installed:\n((?: .*\n)+)", apt_output, re.M)
    return m.group(1).split() if m else []


def installed(package):
    p = subprocess.run(["dpkg-query", "-W", "-f=${db:Status-Status}", package], capture_output=True, text=True)
    return p.returncode == 0 and p.stdout == "installed"


def tree_state(root):
    """Every name below `root` with its kind, mode, size and last-write time."""
    state = {}
    for dirpath, dirnames, filenames in os.walk(root):
        for n in dirnames + filenames:
            path = os.path.join(dirpath, n)
            s = os.lstat(path)
            state[os.path.relpath(path, root)] = (stat.S_IFMT(s.st_mode), s.st_mode, s.st_size, s.st_mtime_ns)
    return state


def processes_of(uid):
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/status") as f:
                uids = next(line for line in f if line.startswith("Uid:")).split()[1:]
        except (OSError, StopIteration):
            continue
        if str(uid) in uids:
            pids.append(int(entry))
    return pids


# ---- the versions the package shows ---------------------------------------------

def help_page(collection_folder, name):
    """A page of the installed help, as the help viewer reads it from the
    compiled documentation (each file compressed: its size, then zlib)."""
    db = sqlite3.connect(f"file:{os.path.join(collection_folder, 'Stampwell.qch')}?mode=ro", uri=True)
    try:
        row = db.execute("SELECT d.Data FROM FileNameTable n JOIN FileDataTable d ON d.Id = n.FileId "
                         "WHERE n.Name = ?", (name,)).fetchone()
    finally:
        db.close()
    if row is None:
        raise AssertionError(f"no page {name} in the installed help")
    return zlib.decompress(row[0][4:]).decode()


def first_match(regex, text, where):
    m = re.search(regex, text)
    if not m:
        raise AssertionError(f"no version found in {where}")
    return m.group(1)


def release_suffix():
    """What the package's version has after the program's own on this
    Debian release: "+deb12" on Debian 12, "+deb13" on 13."""
    with open("/etc/os-release", encoding="utf-8") as f:
        fields = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    return "+deb" + fields.get("VERSION_ID", "").strip('"')


def program_version(package_version):
    """The program's version in a package's: the release's suffix taken off
    (an AssertionError where it lacks it)."""
    suffix = release_suffix()
    if not package_version.endswith(suffix):
        raise AssertionError(f"the package's version {package_version} does not end in {suffix}")
    return package_version[:-len(suffix)]


def shown_versions(deb):
    """The version as each of the package's texts names it (the package's
    own without the suffix of the release it is for)."""
    metainfo = ElementTree.parse(f"/usr/share/metainfo/{APP_ID}.metainfo.xml")
    with gzip.open(f"/usr/share/doc/{PACKAGE}/changelog.gz", "rt") as f:
        changelog = f.readline()
    with gzip.open(f"/usr/share/man/man1/{PACKAGE}.1.gz", "rt") as f:
        manual = f.readline()
    return {
        "package file": program_version(run("dpkg-deb", "-f", deb, "Version").strip()),
        "installed package": program_version(run("dpkg-query", "-W", "-f=${Version}", PACKAGE)),
        "metainfo's newest release": metainfo.find("releases/release").get("version"),
        "help's About page": first_match(r"<b>Stampwell ([^<]+)</b>", help_page(APPDIR, "about.html"), "About"),
        "help's version history": first_match(r"<h2>Version ([^:<]+):", help_page(APPDIR, "history.html"),
                                              "the version history"),
        "changelog": first_match(r"^stampwell \(([^)]+)\)", changelog, "the changelog"),
        "manual page": first_match(r'"Stampwell ([^"]+)"', manual, "the manual page"),
    }


# ---- as root ----------------------------------------------------------------------

class PackageCase(unittest.TestCase):
    deb = ""

    def test_install_run_as_a_user_and_remove(self):
        self.assertEqual(os.geteuid(), 0, "the package case installs a package and adds a user: run it as root")
        self.assertFalse(installed(PACKAGE), "a stampwell package is installed here already; the case would "
                                             "replace it and remove it: remove it first")
        work = tempfile.mkdtemp(prefix="stampwell-package-e2e-")
        self.addCleanup(shutil.rmtree, work, True)
        os.chmod(work, 0o755)  # the user reaches its home and the scripts through it

        self.addCleanup(self._remove_package)
        apt_get("update")
        pulled = new_packages(apt_get("install", self.deb))
        print(f"apt-get installed {len(pulled)} new packages: {' '.join(pulled)}", file=sys.stderr)
        paths = [p for p in run("dpkg-query", "-L", PACKAGE).splitlines() if p not in ("", "/.")]

        with self.subTest("the installed files"):
            self.assertEqual(os.readlink(PROGRAM), os.path.relpath(os.path.join(APPDIR, "stampwell"), "/usr/bin"))
            for name in ("stampwell", "Stampwell.qhc", "Stampwell.qch", ".Stampwell/fts"):
                self.assertIn(os.path.join(APPDIR, name), paths)
            for path in (f"/usr/share/applications/{APP_ID}.desktop", f"/usr/share/metainfo/{APP_ID}.metainfo.xml",
                         f"/usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
                         f"/usr/share/icons/hicolor/48x48/apps/{APP_ID}.png", f"/usr/share/man/man1/{PACKAGE}.1.gz",
                         f"/usr/share/doc/{PACKAGE}/copyright", f"/usr/share/doc/{PACKAGE}/changelog.gz"):
                self.assertIn(path, paths)
            entry = f"/usr/share/applications/{APP_ID}.desktop"
            v = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
            self.assertEqual((v.returncode, v.stdout + v.stderr), (0, ""))
            v = subprocess.run(["appstreamcli", "validate", "--no-net", f"/usr/share/metainfo/{APP_ID}.metainfo.xml"],
                               capture_output=True, text=True)
            self.assertEqual(v.returncode, 0, v.stdout + v.stderr)

        with self.subTest("one version everywhere"):
            versions = shown_versions(self.deb)
            self.assertEqual(len(set(versions.values())), 1, versions)

        before = tree_state(APPDIR)
        user = self._make_user(work)
        home = user.pw_dir

        with self.subTest("the user's session"):
            session = self._run_as_user(user, work)
            print(session.stdout + session.stderr, file=sys.stderr)
            self.assertEqual(session.returncode, 0, "the user's part failed (its output is above)")

        with self.subTest("nothing written into the program's folder"):
            self.assertEqual(tree_state(APPDIR), before)
        settings = os.path.join(home, SETTINGS)
        with self.subTest("the settings file in the user's home"):
            self.assertTrue(os.path.isfile(settings), f"no {settings}")
            self.assertEqual(os.stat(settings).st_uid, user.pw_uid)

        apt_get("remove", PACKAGE)
        with self.subTest("nothing of the package left"):
            self.assertFalse(installed(PACKAGE))
            left = [p for p in paths if os.path.lexists(p) and not self._shared_folder(p)]
            self.assertEqual(left, [])
            for folder in (APPDIR, f"/usr/share/doc/{PACKAGE}"):  # the package's own
                self.assertFalse(os.path.lexists(folder), folder)
        with self.subTest("the user's settings stay"):
            self.assertTrue(os.path.isfile(settings), f"no {settings} after the removal")

    @staticmethod
    def _shared_folder(path):
        """A folder that stays rightly: another package's too, or holding others' files."""
        if os.path.islink(path) or not os.path.isdir(path):
            return False
        return bool(os.listdir(path)) or subprocess.run(["dpkg-query", "-S", path], capture_output=True).returncode == 0

    def _remove_package(self):
        if installed(PACKAGE):
            apt_get("remove", PACKAGE)

    def _make_user(self, work):
        name = "stampwell-e2e-" + secrets.token_hex(3)
        home = os.path.join(work, "home")
        run("useradd", "--create-home", "--home-dir", home, "--shell", "/usr/sbin/nologin",
            "--comment", "Stampwell package test", name)
        user = pwd.getpwnam(name)
        self.addCleanup(self._remove_user, user)
        return user

    @staticmethod
    def _remove_user(user):
        # Whatever the case left running as the user was started by it.
        for _ in range(50):
            pids = processes_of(user.pw_uid)
            if not pids:
                break
            for pid in pids:
                try:
                    os.kill(pid, 9)
                except ProcessLookupError:
                    pass
            time.sleep(0.1)
        subprocess.run(["userdel", "--remove", user.pw_name], capture_output=True)
        try:
            pwd.getpwnam(user.pw_name)
        except KeyError:
            return
        raise AssertionError(f"the user {user.pw_name} could not be removed")

    def _run_as_user(self, user, work):
        """This file's user part, run as the user: real and effective ids the
        user's, no capabilities, its own session bus."""
        server = XServer()
        self.addCleanup(server.stop)
        scripts = os.path.join(work, "e2e")
        os.mkdir(scripts)
        for f in ("desktop.py", "waiting.py", "pings.py", "stampwell_e2e.py", os.path.basename(__file__)):
            shutil.copy(os.path.join(HERE, f), scripts)
            os.chmod(os.path.join(scripts, f), 0o644)
        os.chmod(scripts, 0o755)
        runtime = os.path.join(work, "runtime")
        shots = os.path.join(work, "shots")
        for folder in (runtime, shots):
            os.mkdir(folder, 0o700)
            os.chown(folder, user.pw_uid, user.pw_gid)
        env = {"HOME": user.pw_dir, "USER": user.pw_name, "LOGNAME": user.pw_name, "SHELL": user.pw_shell,
               "PATH": "/usr/local/bin:/usr/bin:/bin", "DISPLAY": server.display, "XDG_RUNTIME_DIR": runtime,
               "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TZ": "UTC", "STAMPWELL_E2E_SHOTS": shots if SHOTS else ""}
        command = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}", "--init-groups",
                   "--inh-caps=-all", "--bounding-set=-all", "--",
                   "env", "-i", *[f"{k}={v}" for k, v in env.items()],
                   "dbus-run-session", "--", sys.executable, os.path.join(scripts, os.path.basename(__file__)),
                   "--as-user"]
        if os.stat("/dev/null").st_mode & 0o666 != 0o666:
            # Some build machines keep /dev/null to root, where a session
            # (its bus daemon) cannot open it: the user's part gets one of
            # its own, in a mount namespace of its own.
            null = os.path.join(work, "null")
            os.mknod(null, stat.S_IFCHR | 0o666, os.makedev(1, 3))
            os.chmod(null, 0o666)
            command = ["unshare", "--mount", "--propagation", "private", "sh", "-c",
                       'mount --bind "$0" /dev/null && exec "$@"', null] + command
        try:
            return subprocess.run(command, cwd=user.pw_dir, capture_output=True, text=True, timeout=300)
        finally:
            if SHOTS:
                shutil.copytree(shots, SHOTS, dirs_exist_ok=True)


# ---- as the user ------------------------------------------------------------------

def credentials(pid):
    with open(f"/proc/{pid}/status") as f:
        fields = dict(line.rstrip("\n").split(":\t", 1) for line in f if ":\t" in line)
    return fields["Uid"].split(), fields["Gid"].split(), fields["CapEff"], fields["CapPrm"]


class ForeignProcess:
    """A process this one did not start (a launcher did): waited for by
    watching it, its exit status unknown."""

    def __init__(self, pid):
        self.pid = pid
        self.returncode = None
        self.stderr = io.BytesIO()

    def poll(self):
        try:
            with open(f"/proc/{self.pid}/stat") as f:
                return 0 if f.read().split(")")[-1].split()[0] == "Z" else None
        except FileNotFoundError:
            return 0

    def wait(self, timeout=None):
        deadline = time.monotonic() + (timeout or 3600)
        while self.poll() is None:
            if time.monotonic() > deadline:
                raise subprocess.TimeoutExpired(str(self.pid), timeout)
            time.sleep(0.05)
        return self.returncode

    def kill(self):
        try:
            os.kill(self.pid, 9)
        except ProcessLookupError:
            pass


class UserSession(unittest.TestCase):
    """The program as the user made for the case starts it: from a terminal
    (/usr/bin/stampwell) and from its desktop entry with a folder, as a file
    manager's "Open With" does."""

    def setUp(self):
        self.desktop = Desktop(os.environ["DISPLAY"])
        self.home = os.environ["HOME"]

    def start(self, cwd):
        # The program as installed: no copy, /usr/bin's link run.
        p = Program(self.desktop, PROGRAM, os.path.dirname(PROGRAM), cwd)
        self.addCleanup(p.kill)
        self.assertEqual(os.path.realpath(f"/proc/{p.process.pid}/exe"), os.path.join(APPDIR, "stampwell"))
        uid, gid = str(os.getuid()), str(os.getgid())
        self.assertEqual(credentials(p.process.pid), ([uid] * 4, [gid] * 4, "0" * 16, "0" * 16))
        return p

    def error_box(self, p):
        """The text of a message box the program shows, or None."""
        windows = set(self.desktop.visible_windows(pid=str(p.process.pid))) - {p.window}
        if not windows:
            return None
        boxes = []
        p.root.clear_cache()
        for i in range(p.root.get_child_count()):
            top = p.root.get_child_at_index(i)
            try:
                if top is None or top.get_role() not in (Atspi.Role.ALERT, Atspi.Role.DIALOG):
                    continue  # the main window, the help
                boxes.append(" ".join(obj.get_name() for obj in p.objects(top)
                                      if obj.get_role() == Atspi.Role.LABEL and obj.get_name()) or "(no text)")
            except gi.repository.GLib.Error:
                continue
        return " | ".join(boxes) or None

    def close(self, p):
        """Closes the program with "Exit"; a message box on the way fails
        the case with its text (and is answered, so the program ends)."""
        p.activate()
        p.click(p.get("Exit", Atspi.Role.MENU_ITEM))
        def ended():
            return p.process.poll() is not None

        box = until("the program's end or a message box", lambda: ended() or self.error_box(p), timeout=20)
        if box is not True:
            self.shot("error-box.png")
            self.desktop.key("Return")
            p.wait(15)
            self.fail(f"a message box at the close: {box}")
        p.wait(15)

    def shot(self, name):
        if os.environ.get("STAMPWELL_E2E_SHOTS"):
            self.desktop.screenshot(os.path.join(os.environ["STAMPWELL_E2E_SHOTS"], name))

    def test_runs_as_the_user(self):

        with open("/proc/self/status") as f:
            status = f.read()
        self.assertIn("\nCapEff:\t0000000000000000\n", status)
        self.assertNotEqual(os.getuid(), 0)

        files = os.path.join(self.home, "files")
        make_files(files, ["alpha.txt", "Beta.Dat", "gamma"])
        p = self.start(files)
        p.activate()
        self.desktop.xdotool("windowmove", "--sync", p.window, 137, 61)
        until("the window at its new place", lambda: (p.geometry()["X"], p.geometry()["Y"]) == (137, 61))
        p.click(p.get("All Files", Atspi.Role.RADIO_BUTTON, p.get(" File Date ", Atspi.Role.PANEL)))
        p.click(p.get("All", Atspi.Role.RADIO_BUTTON, p.get(" File Name Selection ")))
        p.click(p.get("UPPERCASE", Atspi.Role.RADIO_BUTTON, p.get(" File Name Case ")))
        p.click(p.get("Go !", Atspi.Role.PUSH_BUTTON))
        renamed = ["ALPHA.TXT", "BETA.DAT", "GAMMA"]
        until("the renamed files", lambda: sorted(os.listdir(files)) == renamed)
        midnight = today_midnight()
        self.assertEqual(mtimes(files), dict.fromkeys(renamed, midnight))
        until("the file list's new rows", lambda: p.rows("Files") == renamed)
        self.shot("package-after-run.png")
        self.assertIsNone(self.error_box(p))
        with self.subTest("the help, read from the installed collection"):
            before = set(self.desktop.visible_windows(pid=str(p.process.pid)))
            self.desktop.key("F1")
            shown = until("the help window",
                          lambda: set(self.desktop.visible_windows(pid=str(p.process.pid))) - before, timeout=20)
            # Nothing places windows here: moved off the program's window.
            g = p.geometry()
            for w in shown:
                self.desktop.xdotool("windowmove", "--sync", w, g["X"] + g["WIDTH"] + 8, 0)
            time.sleep(1)
            self.shot("package-help.png")
            self.assertIsNone(self.error_box(p))
        with self.subTest("closes without a message box"):
            self.close(p)
        with self.subTest("the settings file in ~/.config"):
            self.assertTrue(os.path.isfile(os.path.join(self.home, SETTINGS)))

        with self.subTest("the next start: the same folder at the same place"):
            elsewhere = os.path.join(self.home, "elsewhere")
            make_files(elsewhere, ["not-here.txt"])
            q = self.start(elsewhere)
            g = q.geometry()
            self.assertEqual((g["X"], g["Y"]), (137, 61))
            until("the file list of the folder of the last run", lambda: q.rows("Files") == renamed)
            self.assertEqual(q.rows("Folders")[-1], "files")
            self.close(q)

        with self.subTest("Open With: the desktop entry hands the program a folder"):
            other = os.path.join(self.home, "other")
            make_files(other, ["o1.txt", "o2.txt"])
            r = self.launch_from_entry(other)
            with open(f"/proc/{r.process.pid}/cmdline", "rb") as f:
                self.assertEqual(f.read().split(b"\0")[:-1], [PROGRAM.encode(), other.encode()])
            until("the file list of the folder given", lambda: r.rows("Files") == ["o1.txt", "o2.txt"])
            self.close(r)

    def launch_from_entry(self, *files):
        """The program started through its desktop entry, as a menu or a file
        manager starts it (gtk-launch: the desktop's own launcher library)."""
        p = Program.__new__(Program)
        p.desktop, p.activated = self.desktop, False
        before = set(self.desktop.visible_windows(classname="Stampwell"))
        subprocess.run(["gtk-launch", APP_ID, *files], env=app_environment(self.desktop.display), check=True,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        new = until("the window started from the desktop entry",
                    lambda: list(set(self.desktop.visible_windows(classname="Stampwell")) - before))
        p.window = new[0]
        p.process = ForeignProcess(int(self.desktop.xdotool("getwindowpid", p.window).strip()))
        self.addCleanup(p.kill)
        p.root = until("the program on the accessibility bus", p._find_accessible)
        return p


if __name__ == "__main__":
    if sys.argv[1:2] == ["--as-user"]:
        unittest.main(argv=[sys.argv[0], "UserSession"], verbosity=2)
    if len(sys.argv) < 2 or not sys.argv[1].endswith(".deb"):
        sys.exit(f"usage: {sys.argv[0]} PACKAGE.deb [unittest arguments]")
    PackageCase.deb = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0], "PackageCase"] + sys.argv[2:], verbosity=2)
