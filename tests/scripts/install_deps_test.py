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


def asked(*args):
    """The packages install-deps asks apt-get to install, run with args."""
    with tempfile.TemporaryDirectory() as folder:
        for name, text in STANDINS.items():
            path = os.path.join(folder, name)
            with open(path, "w", encoding="ascii") as out:
                out.write(text)
            os.chmod(path, stat.S_IRWXU)
        log = os.path.join(folder, "log")
        env = dict(os.environ, PATH=folder + ":/usr/bin:/bin", STANDIN_LOG=log)
        subprocess.run(["bash", SCRIPT, *args], env=env, check=True, stdout=subprocess.DEVNULL)
        with open(log, encoding="ascii") as lines:
            return set(lines.read().split())


class InstallDeps(unittest.TestCase):
    def test_checks_ask_for_their_tools_only(self):
        packages = asked("--checks")
        self.assertIn("git", packages)
        self.assertTrue(any(p.startswith("clang-format") for p in packages), packages)
        self.assertTrue(any(p.startswith("clang-tidy") for p in packages), packages)
        others = {p for p in packages if p != "git" and not p.startswith(("clang-format", "clang-tidy"))}
        self.assertEqual(others, set())

    def test_the_tests_get_the_drives_they_mount(self):
        packages = asked()
        for tool in ("ntfs-3g", "exfat-fuse", "exfatprogs", "attr", "dosfstools", "fusefat", "libgtest-dev"):
            self.assertIn(tool, packages)


if __name__ == "__main__":
    unittest.main()
