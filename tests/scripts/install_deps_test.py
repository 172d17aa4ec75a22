"""scripts/install-deps: which packages each of its uses asks apt for.

apt-get, dpkg-query and sudo are stand-ins on PATH that record what they
were asked, so nothing is installed and no registry is reached."""

import os
import stat
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "install-deps")

STANDINS = {
    # Nothing counts as installed.
    "dpkg-query": "#!/bin/sh\nexit 1\n",
    # Each install's packages on one line; an update writes nothing.
    "apt-get": '#!/bin/sh\nfor a; do case "$a" in install) shift_done=1;; esac; done\n'
    'if [ -n "$shift_done" ]; then\n'
    '  seen=""; out=""\n'
    '  for a; do\n'
    '    if [ "$seen" = 1 ]; then case "$a" in -*) ;; *) out="$out $a";; esac; fi\n'
    '    [ "$a" = install ] && seen=1\n'
    "  done\n"
    '  echo "$out" >> "$STANDIN_LOG"\n'
    "fi\n",
    "sudo": '#!/bin/sh\nexec "$@"\n',
}


def asked(*args, release=None):
    """The packages install-deps asks apt-get to install, run with args (on
    the Debian release given, "12" or "13", else on this machine's)."""
    with tempfile.TemporaryDirectory() as folder:
        for name, text in STANDINS.items():
            path = os.path.join(folder, name)
            with open(path, "w", encoding="ascii") as out:
                out.write(text)
            os.chmod(path, stat.S_IRWXU)
        log = os.path.join(folder, "log")
        env = dict(os.environ, PATH=folder + ":/usr/bin:/bin", STANDIN_LOG=log)
        if release is not None:
            env["STAMPWELL_OS_RELEASE"] = os_release(folder, "debian", release)
        subprocess.run(["bash", SCRIPT, *args], env=env, check=True, stdout=subprocess.DEVNULL)
        with open(log, encoding="ascii") as lines:
            return set(lines.read().split())


def os_release(folder, system, version):
    """An os-release file of that system and version, in the folder."""
    path = os.path.join(folder, "os-release")
    with open(path, "w", encoding="ascii") as out:
        out.write(f'PRETTY_NAME="test"\nID={system}\nVERSION_ID="{version}"\n')
    return path


def refusal(*args, system, version):
    """install-deps run on another system: its exit status and message."""
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, STAMPWELL_OS_RELEASE=os_release(folder, system, version))
        r = subprocess.run(["bash", SCRIPT, *args], env=env, capture_output=True, text=True)
        return r.returncode, r.stderr


class InstallDeps(unittest.TestCase):
    def test_checks_ask_for_their_tools_only(self):
        # The checks run on Debian 12 only (their tools' version formats the
        # tree); the machine the tests run on may be 13.
        packages = asked("--checks", release="12")
        self.assertIn("git", packages)
        self.assertTrue(any(p.startswith("clang-format") for p in packages), packages)
        self.assertTrue(any(p.startswith("clang-tidy") for p in packages), packages)
        others = {p for p in packages if p != "git" and not p.startswith(("clang-format", "clang-tidy"))}
        self.assertEqual(others, set())

    def test_the_tests_get_the_drives_they_mount(self):
        packages = asked()
        for tool in ("ntfs-3g", "exfat-fuse", "exfatprogs", "attr", "dosfstools", "fusefat", "libgtest-dev"):
            self.assertIn(tool, packages)

    def test_the_tests_get_a_wayland_compositor_on_each_release(self):
        for release in ("12", "13"):
            self.assertTrue({"weston", "qt6-wayland"} <= asked(release=release))
        self.assertNotIn("weston", asked("--package", release="12"))

    def test_each_release_gets_the_narrow_font_by_its_own_package(self):
        # Debian 13 moved Liberation Sans Narrow out of fonts-liberation.
        self.assertNotIn("fonts-liberation-sans-narrow", asked(release="12"))
        for release in ("12", "13"):
            self.assertIn("fonts-liberation", asked(release=release))
        self.assertIn("fonts-liberation-sans-narrow", asked(release="13"))

    def test_the_sanitized_build_gets_clang_by_names_both_releases_have(self):
        for release in ("12", "13"):
            packages = asked("--sanitized", release=release)
            self.assertTrue({"clang", "libclang-rt-dev", "llvm"} <= packages, packages)
            self.assertEqual({p for p in packages if "-14" in p}, set())

    def test_the_package_build_gets_no_test_tools(self):
        for release in ("12", "13"):
            packages = asked("--package", release=release)
            self.assertIn("dpkg-dev", packages)
            self.assertNotIn("libgtest-dev", packages)

    def test_other_systems_and_the_checks_on_13_are_refused(self):
        for args, system, version, says in (((), "ubuntu", "24.04", "Debian 12 or 13"),
                                            ((), "debian", "11", "Debian 12 or 13"),
                                            (("--checks",), "debian", "13", "only Debian 12")):
            status, message = refusal(*args, system=system, version=version)
            self.assertNotEqual(status, 0, (args, system, version))
            self.assertIn(says, message)


if __name__ == "__main__":
    unittest.main()
