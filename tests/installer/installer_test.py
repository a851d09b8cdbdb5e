#!/usr/bin/python3
"""The Windows installer under wine: a silent install, what it leaves on the machine (the folder's files, the
Start-menu shortcut, the uninstall entry), then the silent uninstall its entry names, and that nothing of it is left
but what the user put into the folder; and that an install which cannot write its files fails.

Runs in the wine session of tools/wine-session (ctest of build-windows under `tools/wine-session run`), whose prefix
is a throwaway one; as root outside a session it starts one for itself; without root it skips (77).

    installer_test.py SETUP_EXE BIN_DIR PUBLISHER VERSION
"""

import ntpath
import os
import subprocess
import sys
import unittest

SKIP = 77
SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WINE_SESSION = os.path.join(SOURCE, "tools", "wine-session")
WINE_RUN = os.path.join(SOURCE, "tools", "wine-run")
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vindra"
SHELL_FOLDERS_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders"
UNINSTALLER = "desinstalar.exe"
# A hung installer (a dialog in a silent run) fails the case instead of the whole run.
COMMAND_TIMEOUT = 120

# name, the installer's switches after /S, the folder it must install into, files of the user's already there.
CASES = [
    ("folder named with /D=", r"/D=C:\VindraPrueba", r"C:\VindraPrueba", []),
    ("default folder, its name with a blank", "", r"C:\Program Files\Vindra", []),
    # /D= takes the rest of the line as it is, blanks and all.
    ("folder with blanks and the user's files", r"/D=C:\Datos de Vindra", r"C:\Datos de Vindra",
     ["notas.txt", r"ayuda\mias.html"]),
]

SETUP_EXE = BIN_DIR = PUBLISHER = VERSION = ""


def wine_environment():
    # The Start-menu shortcut must stay in the prefix: without winemenubuilder wine writes no .desktop file for it
    # into the real user's menu. Qt's variables are of no use to the installer (tools/wine-run would hand them over
    # through a helper).
    env = {key: value for key, value in os.environ.items() if not key.startswith("QT_")}
    env["WINEDLLOVERRIDES"] = ";".join(filter(None, [env.get("WINEDLLOVERRIDES", ""), "winemenubuilder.exe=d"]))
    return env


def wine(*args):
    return subprocess.run([WINE_RUN, *args], env=wine_environment(), capture_output=True, text=True,
                          errors="replace", timeout=COMMAND_TIMEOUT)


def run_command_line(line):
    """Runs LINE as Windows gets it, through a batch file: wine would quote every argument with a blank, and NSIS
    reads /D= and _?= only unquoted."""
    batch = unix_path(r"C:\installer-test.bat")
    with open(batch, "w", newline="\r\n") as out:
        out.write("@echo off\n" + line + "\nexit /b %ERRORLEVEL%\n")
    try:
        return wine("cmd", "/c", r"C:\installer-test.bat")
    finally:
        os.remove(batch)


def unix_path(windows_path):
    drive, rest = windows_path.split(":", 1)
    assert drive.upper() == "C", windows_path
    return os.path.join(os.environ["WINEPREFIX"], "drive_c", *filter(None, rest.split("\\")))


def registry_values(key, value=None):
    """The values of KEY as {name: text} (REG_DWORD as an int), or None where the key is missing."""
    result = wine("reg", "query", key, *(["/v", value] if value else []))
    if result.returncode != 0:
        return None
    values = {}
    for line in result.stdout.splitlines():
        parts = line.strip().split("    ")
        if len(parts) == 3 and parts[1].startswith("REG_"):
            name, kind, data = parts
            values[name] = int(data, 16) if kind == "REG_DWORD" else data
    return values


def below(folder):
    """The files and the folders below FOLDER, as Windows paths relative to it (none where it is missing)."""
    files, folders = set(), set()
    for top, dir_names, file_names in os.walk(folder):
        for names, found in ((file_names, files), (dir_names, folders)):
            found.update(os.path.relpath(os.path.join(top, name), folder).replace(os.sep, "\\") for name in names)
    return files, folders


def files_below(folder):
    return below(folder)[0]


def expected_files():
    """The program's files as the build leaves them beside it (the CHM where it makes one, every file of ayuda\),
    and the uninstaller."""
    files = {"vindra.exe", UNINSTALLER} | {"ayuda\\" + page for page in files_below(os.path.join(BIN_DIR, "ayuda"))}
    if os.path.isfile(os.path.join(BIN_DIR, "vindra.chm")):
        files.add("vindra.chm")
    return files


class InstallerTest(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        programs = registry_values(SHELL_FOLDERS_KEY, "Common Programs")
        assert programs, "the prefix names no all-users Start-menu folder"
        cls.shortcut = os.path.join(unix_path(programs["Common Programs"]), "Vindra.lnk")

    def test_install_and_uninstall(self):
        for name, switches, folder, own_files in CASES:
            with self.subTest(name):
                try:
                    self.check_case(switches, folder, own_files)
                finally:
                    self.clean_up(folder)

    def test_files_it_cannot_write_fail_the_install(self):
        # A file named like the help folder: the pages cannot go in. A silent install has no one to tell but its
        # status, and must not leave an entry or a shortcut to a program without its help.
        folder = r"C:\VindraBloqueada"
        try:
            os.makedirs(unix_path(folder))
            with open(unix_path(folder + r"\ayuda"), "w") as out:
                out.write("mine\n")
            result = run_command_line(f'"{SETUP_EXE}" /S /D={folder}')
            self.assertNotEqual(result.returncode, 0, "the installer reported success")
            self.assertFalse(os.path.exists(self.shortcut), "a shortcut after a failed install")
            self.assertIsNone(registry_values(UNINSTALL_KEY), "an uninstall entry after a failed install")
        finally:
            self.clean_up(folder)

    def clean_up(self, folder):
        """Whatever a failed case left, so the next one starts from a machine without the program."""
        here = unix_path(folder)
        if os.path.isdir(here):
            remove_tree(here)
        if os.path.exists(self.shortcut):
            os.remove(self.shortcut)
        if registry_values(UNINSTALL_KEY) is not None:
            wine("reg", "delete", UNINSTALL_KEY, "/f")

    def check_case(self, switches, folder, own_files):
        here = unix_path(folder)
        self.assertFalse(os.path.exists(here), "a previous case left " + folder)
        for own in own_files:
            path = unix_path(folder + "\\" + own)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as out:
                out.write("mine\n")

        result = run_command_line(" ".join(filter(None, ['"' + SETUP_EXE + '"', "/S", switches])))
        self.assertEqual(result.returncode, 0, "installer: " + result.stdout + result.stderr)

        # Every file of the build, the help pages byte for byte (the executable goes in stripped).
        self.assertEqual(files_below(here), expected_files() | set(own_files))
        for relative in expected_files() - {"vindra.exe", UNINSTALLER}:
            with open(os.path.join(BIN_DIR, relative.replace("\\", os.sep)), "rb") as built, \
                    open(os.path.join(here, relative.replace("\\", os.sep)), "rb") as installed:
                self.assertEqual(built.read(), installed.read(), relative)
        with open(os.path.join(here, "vindra.exe"), "rb") as program:
            self.assertEqual(program.read(2), b"MZ")

        # The shortcut starts the installed program and shows its icon: both name its path.
        program_path = folder + "\\vindra.exe"
        self.assertTrue(os.path.isfile(self.shortcut), "no shortcut " + self.shortcut)
        with open(self.shortcut, "rb") as link:
            data = link.read()
        self.assertGreaterEqual(data.count(program_path.encode("utf-16-le")) + data.count(program_path.encode()), 1,
                                "the shortcut does not name " + program_path)

        entry = registry_values(UNINSTALL_KEY)
        self.assertIsNotNone(entry, "no uninstall entry")
        uninstaller = folder + "\\" + UNINSTALLER
        installed_kib = sum(os.path.getsize(os.path.join(here, f.replace("\\", os.sep)))
                            for f in expected_files() - {UNINSTALLER}) / 1024
        estimated = entry.pop("EstimatedSize", 0)
        # makensis counts each file in whole KiB.
        self.assertTrue(installed_kib <= estimated <= installed_kib + len(expected_files()),
                        f"EstimatedSize {estimated} KiB for {installed_kib:.0f} KiB of files")
        self.assertEqual(entry, {
            "DisplayName": "Vindra",
            "DisplayIcon": program_path + ",0",
            "DisplayVersion": VERSION,
            "Publisher": PUBLISHER,
            "InstallLocation": folder,
            "UninstallString": f'"{uninstaller}"',
            "QuietUninstallString": f'"{uninstaller}" /S',
            "NoModify": 1,
            "NoRepair": 1,
        })

        # The entry's own silent command, run in place (_?=) so it is over when it returns: otherwise the
        # uninstaller runs a copy of itself from %TEMP% and returns at once.
        result = run_command_line(entry["QuietUninstallString"] + " _?=" + folder)
        self.assertEqual(result.returncode, 0, "uninstaller: " + result.stdout + result.stderr)
        # Run in place it cannot remove itself, and so neither its folder; the user's files and the folders that
        # hold them stay.
        self.assertEqual(files_below(here) - {UNINSTALLER}, set(own_files), "left in " + folder)
        self.assertEqual(below(here)[1], {ntpath.dirname(own) for own in own_files} - {""},
                         "folders left in " + folder)
        self.assertFalse(os.path.exists(self.shortcut), "the shortcut is still there")
        self.assertIsNone(registry_values(UNINSTALL_KEY), "the uninstall entry is still there")


def remove_tree(folder):
    for top, dirs, names in os.walk(folder, topdown=False):
        for name in names:
            os.remove(os.path.join(top, name))
        for name in dirs:
            os.rmdir(os.path.join(top, name))
    os.rmdir(folder)


def main():
    global SETUP_EXE, BIN_DIR, PUBLISHER, VERSION
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    setup, BIN_DIR, PUBLISHER, VERSION = sys.argv[1:]
    if os.geteuid() != 0:
        print("SKIP: the installer runs under wine in a network namespace of its own, which needs root")
        return SKIP
    if not os.environ.get("VINDRA_WINE_NETNS") or not os.environ.get("WINEPREFIX"):
        return subprocess.call([WINE_SESSION, "run", sys.executable, *sys.argv])
    if not os.path.isfile(setup):
        print(f"no installer at {setup}: build the target installer", file=sys.stderr)
        return 1
    SETUP_EXE = "Z:" + os.path.abspath(setup).replace("/", "\\")
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(InstallerTest)
    return 0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
