#!/usr/bin/python3
"""tools/install-deps against stub dpkg-query, apt-get, sudo and id on PATH: which packages it asks apt for, through
sudo or not, its exit status, and the service-start policy file it puts in place for the install and takes away.

The script runs from a copy of tools/ with its own package lists, and POLICY_RC_D points into a temporary folder,
so the machine's packages and its /usr/sbin/policy-rc.d are never touched.
"""

import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
SCRIPT = os.path.join(SOURCE, "tools", "install-deps")

LISTS = {
    "run": "# build\ncmake\n\ng++\n  # indented comment\nqt6-base-dev\n",
    "test": "# lab\nsamba\ncmake\nnmap\n",
}
THEIR_POLICY = "#!/bin/sh\n# the machine's own\nexit 101\n"

# apt-get notes each call, and whether the policy file refused service starts while it ran.
APT_GET = """#!/bin/sh
policy=none
if [ -x "$POLICY_RC_D" ]; then "$POLICY_RC_D" avahi-daemon start; policy=$?; fi
echo "apt-get $* policy=$policy frontend=${DEBIAN_FRONTEND:-}" >> "$STUB_LOG"
if [ "$1" = install ] && [ -n "${STUB_APT_FAILS:-}" ]; then exit 100; fi
exit 0
"""
DPKG_QUERY = """#!/bin/sh
# dpkg-query -W -f=... PACKAGE: the status line for packages in $STUB_INSTALLED, an error otherwise.
for p; do last=$p; done
if grep -qx "$last" "$STUB_INSTALLED"; then printf 'install ok installed'; exit 0; fi
echo "dpkg-query: no packages found matching $last" >&2
exit 1
"""
SUDO = """#!/bin/sh
echo "sudo $1" >> "$STUB_LOG"
exec "$@"
"""
ID = """#!/bin/sh
if [ "$1" = -u ]; then echo "$STUB_UID"; else echo "uid=$STUB_UID"; fi
"""


def write(path, text, mode=0o644):
    with open(path, "w") as out:
        out.write(text)
    os.chmod(path, mode)


class InstallDepsTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="install-deps-test-")
        self.tools = os.path.join(self.folder, "tools")
        os.makedirs(os.path.join(self.tools, "packages"))
        shutil.copy(SCRIPT, self.tools)
        for name, text in LISTS.items():
            write(os.path.join(self.tools, "packages", f"{name}.txt"), text)
        self.stubs = os.path.join(self.folder, "stubs")
        os.mkdir(self.stubs)
        for name, text in (("apt-get", APT_GET), ("dpkg-query", DPKG_QUERY), ("sudo", SUDO), ("id", ID)):
            write(os.path.join(self.stubs, name), text, 0o755)
        self.policy = os.path.join(self.folder, "policy-rc.d")
        self.log = os.path.join(self.folder, "log")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def run_script(self, lists, installed, uid=0, apt_fails=False, their_policy=False):
        for path in (self.log, self.policy):
            if os.path.exists(path):
                os.remove(path)
        write(self.log, "")
        write(os.path.join(self.folder, "installed"), "".join(p + "\n" for p in installed))
        if their_policy:
            write(self.policy, THEIR_POLICY, 0o755)
        env = {
            "PATH": self.stubs + ":/usr/bin:/bin",
            "POLICY_RC_D": self.policy,
            "STUB_LOG": self.log,
            "STUB_INSTALLED": os.path.join(self.folder, "installed"),
            "STUB_UID": str(uid),
        }
        if apt_fails:
            env["STUB_APT_FAILS"] = "1"
        result = subprocess.run([os.path.join(self.tools, "install-deps"), *lists], capture_output=True, text=True,
                                env=env, timeout=60)
        with open(self.log) as log:
            calls = log.read().splitlines()
        policy = None
        if os.path.exists(self.policy):
            with open(self.policy) as f:
                policy = f.read()
        return result, calls, policy

    def test_cases(self):
        everything = ["cmake", "g++", "qt6-base-dev", "samba", "nmap"]
        install_all = ("apt-get install -y -qq --no-install-recommends cmake g++ qt6-base-dev samba nmap "
                       "policy=101 frontend=noninteractive")
        cases = [
            # name, lists, installed, uid, their policy, apt fails -> exit status, apt calls, policy file after
            ("nothing missing", ["run", "test"], everything, 0, False, False,
             0, [], None),
            ("nothing missing, not root: sudo is never asked", ["run"], everything, 1000, False, False,
             0, [], None),
            ("missing, no policy file: ours is there for the install and gone after", ["run", "test"], ["g++"], 0,
             False, False,
             0, ["apt-get update -qq policy=101 frontend=",
                 "apt-get install -y -qq --no-install-recommends cmake qt6-base-dev samba nmap "
                 "policy=101 frontend=noninteractive"], None),
            ("missing, the machine's own policy file: used and kept", ["run", "test"], [], 0, True, False,
             0, ["apt-get update -qq policy=101 frontend=", install_all], THEIR_POLICY),
            ("only the lists asked for", ["test"], [], 0, False, False,
             0, ["apt-get update -qq policy=101 frontend=",
                 "apt-get install -y -qq --no-install-recommends samba cmake nmap "
                 "policy=101 frontend=noninteractive"], None),
            ("not root: through sudo, the front end survives sudo", ["run", "test"], [], 1000, False, False,
             0, ["sudo tee", "sudo chmod", "sudo apt-get", "apt-get update -qq policy=101 frontend=",
                 "sudo env", install_all, "sudo rm"], None),
            ("apt fails, no policy file: fails and leaves none of ours", ["run", "test"], [], 0, False, True,
             100, ["apt-get update -qq policy=101 frontend=", install_all], None),
            ("apt fails, the machine's own policy file: fails and keeps it", ["run", "test"], [], 0, True, True,
             100, ["apt-get update -qq policy=101 frontend=", install_all], THEIR_POLICY),
            ("apt fails through sudo: ours removed through sudo too", ["run", "test"], [], 1000, False, True,
             100, ["sudo tee", "sudo chmod", "sudo apt-get", "apt-get update -qq policy=101 frontend=",
                   "sudo env", install_all, "sudo rm"], None),
            ("an unknown list: nothing installed", ["run", "tset"], [], 0, False, False,
             2, [], None),
        ]
        for name, lists, installed, uid, their_policy, apt_fails, status, calls, policy in cases:
            with self.subTest(name):
                result, got_calls, got_policy = self.run_script(lists, installed, uid, apt_fails, their_policy)
                self.assertEqual(result.returncode, status, result.stdout + result.stderr)
                self.assertEqual(got_calls, calls)
                self.assertEqual(got_policy, policy)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
