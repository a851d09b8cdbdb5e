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
import shutil
import struct
import subprocess
import sys
import unittest

SKIP = 77
SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WINE_SESSION = os.path.join(SOURCE, "tools", "wine-session")
WINE_RUN = os.path.join(SOURCE, "tools", "wine-run")
ICON = os.path.join(SOURCE, "window", "pictures", "vindra.ico")
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vindra"
SHELL_FOLDERS_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders"
UNINSTALLER = "desinstalar.exe"
# A hung installer (a dialog in a silent run) fails the case instead of the whole run.
COMMAND_TIMEOUT = 120

DEFAULT_FOLDER = r"C:\Program Files\Vindra"
# name, the installer's switches after /S for each run, the folder it must install into, files of the user's already
# there.
CASES = [
    ("folder named with /D=", [r"/D=C:\VindraPrueba"], r"C:\VindraPrueba", []),
    ("default folder, its name with a blank", [""], DEFAULT_FOLDER, []),
    # /D= takes the rest of the line as it is, blanks and all.
    ("folder with blanks and the user's files", [r"/D=C:\Datos de Vindra"], r"C:\Datos de Vindra",
     ["notas.txt", r"ayuda\mias.html"]),
    # Installing again goes over the installation, wherever it is.
    ("installed again without /D=", [r"/D=C:\VindraPrueba", ""], r"C:\VindraPrueba", []),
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


def icon_images(path):
    """The images of a .ico file, each as its bytes."""
    with open(path, "rb") as icon:
        data = icon.read()
    _, _, count = struct.unpack_from("<3H", data)
    images = []
    for number in range(count):
        size, offset = struct.unpack_from("<2I", data, 6 + 16 * number + 8)
        images.append(data[offset:offset + size])
    return images


RT_ICON = 3
RT_GROUP_ICON = 14


def first_icon_group(executable):
    """The images of the first icon group in a PE file's resources, in the group's order; [] without one."""
    header = struct.unpack_from("<I", executable, 0x3C)[0]
    if executable[header:header + 4] != b"PE\0\0":
        return []
    sections, optional_size = struct.unpack_from("<H12xH", executable, header + 6)
    optional = header + 24
    # The resource table's entry among the data directories (PE32+ and PE32 keep them at different offsets).
    directories = optional + (112 if struct.unpack_from("<H", executable, optional)[0] == 0x20B else 96)
    resources_rva = struct.unpack_from("<I", executable, directories + 2 * 8)[0]
    if not resources_rva:
        return []

    def file_offset(rva):
        for number in range(sections):
            size, address, _, raw = struct.unpack_from("<4I", executable, optional + optional_size + 40 * number + 8)
            if address <= rva < address + max(size, 1):
                return raw + rva - address
        raise ValueError(f"no section holds {rva:#x}")

    base = file_offset(resources_rva)

    def entries(offset):
        named, numbered = struct.unpack_from("<2H", executable, base + offset + 12)
        for number in range(named + numbered):
            name, target = struct.unpack_from("<2I", executable, base + offset + 16 + 8 * number)
            yield name, target

    def leaves(type_id):
        """(name, data) of every resource of one type, in the table's order (named before numbered)."""
        for name, target in entries(0):
            if name == type_id and target & 0x80000000:
                for item_name, languages in entries(target & 0x7FFFFFFF):
                    for _, leaf in entries(languages & 0x7FFFFFFF):
                        rva, size = struct.unpack_from("<2I", executable, base + leaf)
                        yield item_name, executable[file_offset(rva):file_offset(rva) + size]
                        break

    groups = [data for _, data in leaves(RT_GROUP_ICON)]
    if not groups:
        return []
    icons = dict(leaves(RT_ICON))
    _, _, count = struct.unpack_from("<3H", groups[0])
    return [icons.get(struct.unpack_from("<H", groups[0], 6 + 14 * number + 12)[0]) for number in range(count)]


def read_shortcut(data):
    """What a .lnk file says (the Shell Link format): the target's local path, and its working folder, arguments
    and icon where the file has them."""
    (position,) = struct.unpack_from("<I", data)
    (flags,) = struct.unpack_from("<I", data, 0x14)
    found = {"icon index": struct.unpack_from("<i", data, 0x38)[0]}
    if flags & 0x1:  # the target as a list of shell items: skipped, the link information names the path
        position += 2 + struct.unpack_from("<H", data, position)[0]
    if flags & 0x2:
        size, _, info_flags, _, base_offset, _, suffix_offset = struct.unpack_from("<7I", data, position)
        if info_flags & 0x1:  # a path on a local volume: its base and the suffix that follows it
            found["target"] = "".join(
                data[position + offset:data.index(b"\0", position + offset)].decode("latin-1")
                for offset in (base_offset, suffix_offset))
        position += size
    wide = flags & 0x80
    for flag, name in ((0x4, "description"), (0x8, "relative path"), (0x10, "folder"), (0x20, "arguments"),
                       (0x40, "icon")):
        if flags & flag:
            count = struct.unpack_from("<H", data, position)[0] * (2 if wide else 1)
            text = data[position + 2:position + 2 + count].decode("utf-16-le" if wide else "latin-1")
            found[name] = text.rstrip("\0")
            position += 2 + count
    found.pop("description", None)
    found.pop("relative path", None)
    return found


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
    """The program's files as the build leaves them beside it (the CHM where it makes one, every help page),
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
        for name, runs, folder, own_files in CASES:
            with self.subTest(name):
                try:
                    self.check_case(runs, folder, own_files)
                finally:
                    self.clean_up(folder)
                    self.clean_up(DEFAULT_FOLDER)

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
            shutil.rmtree(here)
        if os.path.exists(self.shortcut):
            os.remove(self.shortcut)
        if registry_values(UNINSTALL_KEY) is not None:
            wine("reg", "delete", UNINSTALL_KEY, "/f")

    def check_case(self, runs, folder, own_files):
        here = unix_path(folder)
        self.assertFalse(os.path.exists(here), "a previous case left " + folder)
        for own in own_files:
            path = unix_path(folder + "\\" + own)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as out:
                out.write("mine\n")

        for switches in runs:
            result = run_command_line(" ".join(filter(None, ['"' + SETUP_EXE + '"', "/S", switches])))
            self.assertEqual(result.returncode, 0, "installer: " + result.stdout + result.stderr)
        if folder != DEFAULT_FOLDER:
            self.assertFalse(os.path.exists(unix_path(DEFAULT_FOLDER)), "installed into the default folder too")

        # Every file of the build, the help pages byte for byte (the executable goes in stripped).
        self.assertEqual(files_below(here), expected_files() | set(own_files))
        for relative in expected_files() - {"vindra.exe", UNINSTALLER}:
            with open(os.path.join(BIN_DIR, relative.replace("\\", os.sep)), "rb") as built, \
                    open(os.path.join(here, relative.replace("\\", os.sep)), "rb") as installed:
                self.assertEqual(built.read(), installed.read(), relative)
        # The program carries its own icon (app/vindra.rc), which Explorer and the shortcut show: the first icon
        # group of its resources, the one Windows takes, holds the images of the .ico as they are in the file. (The
        # window's copy in the Qt resources is no icon to Windows.)
        with open(os.path.join(here, "vindra.exe"), "rb") as program:
            group = first_icon_group(program.read())
        self.assertTrue(group == icon_images(ICON),
                        f"the first icon group of vindra.exe ({len(group)} images) is not {ICON}")

        # The shortcut starts the installed program in its folder and shows the program's own icon.
        program_path = folder + "\\vindra.exe"
        self.assertTrue(os.path.isfile(self.shortcut), "no shortcut " + self.shortcut)
        with open(self.shortcut, "rb") as link:
            self.assertEqual(read_shortcut(link.read()), {
                "target": program_path, "folder": folder, "arguments": "", "icon": program_path, "icon index": 0})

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
