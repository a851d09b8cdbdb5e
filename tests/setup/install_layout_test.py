#!/usr/bin/python3
"""The installed layout, from `cmake --install` of the build into a temporary folder with the Debian package's
prefix: the one command users type (bin/vindra) links to the command line's program, which needs no display
library; the window program and the help lie beside it; the systemd user units name the installed program and pass
systemd-analyze's checks.
"""

import os
import subprocess
import sys
import tempfile
import unittest

BUILD = os.environ["VINDRA_BUILD_DIR"]
DISPLAY_LIBRARIES = ("libX11", "libxcb", "libEGL", "libGL", "libQt6Gui", "libQt6Widgets", "libwayland")


class InstalledLayout(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="vindra-install-")
        cls.root = cls.folder.name
        subprocess.run(["cmake", "--install", BUILD, "--prefix", "/usr"], check=True, capture_output=True,
                       env=dict(os.environ, DESTDIR=cls.root))

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def path(self, relative):
        return os.path.join(self.root, relative)

    def test_the_command_is_the_command_lines_program_beside_the_window_program(self):
        self.assertEqual(os.readlink(self.path("usr/bin/vindra")), "../libexec/vindra/vindra")
        for program in ("vindra", "vindra-ventana"):
            self.assertTrue(os.access(self.path(f"usr/libexec/vindra/{program}"), os.X_OK), program)
        self.assertTrue(os.path.isdir(self.path("usr/libexec/vindra/ayuda")))
        needed = subprocess.run(["ldd", self.path("usr/libexec/vindra/vindra")], capture_output=True,
                                text=True, check=True).stdout
        self.assertEqual([name for name in DISPLAY_LIBRARIES if name in needed], [], needed)
        window = subprocess.run(["ldd", self.path("usr/libexec/vindra/vindra-ventana")], capture_output=True,
                                text=True, check=True).stdout
        self.assertIn("libQt6Widgets", window)

    def test_the_user_timer_runs_the_installed_command(self):
        units = self.path("usr/lib/systemd/user")
        self.assertEqual(sorted(os.listdir(units)), ["vindra-recorrido.service", "vindra-recorrido.timer"])
        with open(os.path.join(units, "vindra-recorrido.service")) as file:
            service = file.read()
        self.assertIn("\nExecStart=/usr/bin/vindra --recorrer ", service)
        # The user's own options come from one place, never a second ExecStart=.
        self.assertEqual(service.count("\nExecStart="), 1)
        self.assertTrue(service.split("\nExecStart=")[1].split("\n")[0].endswith(" $VINDRA_OPCIONES"), service)
        self.assertIn("\nEnvironmentFile=-%E/vindra/recorrido.env\n", service)
        # systemd-analyze checks that the command exists: a copy of the units names the one in the folder.
        check = self.path("check")
        os.mkdir(check)
        with open(os.path.join(check, "vindra-recorrido.service"), "w") as file:
            file.write(service.replace("ExecStart=/usr/bin/vindra", f"ExecStart={self.path('usr/bin/vindra')}"))
        with open(os.path.join(units, "vindra-recorrido.timer")) as source, \
                open(os.path.join(check, "vindra-recorrido.timer"), "w") as file:
            file.write(source.read())
        result = subprocess.run(["systemd-analyze", "verify", os.path.join(check, "vindra-recorrido.timer"),
                                 os.path.join(check, "vindra-recorrido.service")], capture_output=True, text=True)
        # An unknown key is only warned about: no word at all is the pass.
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))

    def test_a_users_own_installation_puts_the_units_where_the_user_manager_reads_them(self):
        with tempfile.TemporaryDirectory(prefix="vindra-home-") as home:
            prefix = os.path.join(home, ".local")
            subprocess.run(["cmake", "--install", BUILD, "--prefix", prefix], check=True, capture_output=True)
            units = os.path.join(prefix, "share/systemd/user")
            self.assertEqual(sorted(os.listdir(units)), ["vindra-recorrido.service", "vindra-recorrido.timer"])
            self.assertFalse(os.path.exists(os.path.join(prefix, "lib/systemd")))
            # The user manager's own search path for that home holds the folder.
            runtime = os.path.join(home, "run")
            os.mkdir(runtime, 0o700)
            environment = {key: value for key, value in os.environ.items() if not key.startswith("XDG_")}
            paths = subprocess.run(["systemd-analyze", "--user", "unit-paths"], capture_output=True, text=True,
                                   env=dict(environment, HOME=home, XDG_RUNTIME_DIR=runtime))
            self.assertIn(units, paths.stdout.splitlines(), paths.stdout + paths.stderr)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
