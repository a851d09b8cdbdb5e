#!/usr/bin/python3
"""The Windows installer under wine: silent installs for every user (/AllUsers, the default for an administrator)
and for one user (/CurrentUser), what each leaves on the machine (the folder's files, the Start-menu shortcut, the
uninstall entry) and that the one user's touches nothing of the machine's, then the silent uninstall its entry
names, and that nothing of it is left but what the user put into the folder; the next version installed over this
one, in either scope, leaving one entry, the next program and the user's files; both scopes side by side; and that
an install which cannot write its files fails.

wine counts every user as an administrator, so no install here runs without the rights: the one user's install is
shown to need none by writing nowhere that needs them (Program Files, HKLM, the common Start menu).

Runs in the wine session of tools/wine-session (ctest of build-windows under `tools/wine-session run`), whose prefix
is a throwaway one; as root outside a session it starts one for itself; without root it skips (77).

    installer_test.py SETUP_EXE BIN_DIR PUBLISHER VERSION NEXT_SETUP_EXE NEXT_VERSION
"""

import ntpath
import os
import shutil
import struct
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pe  # noqa: E402

SKIP = 77
SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WINE_SESSION = os.path.join(SOURCE, "tools", "wine-session")
WINE_RUN = os.path.join(SOURCE, "tools", "wine-run")
ICON = os.path.join(SOURCE, "window", "pictures", "vindra.ico")
UNINSTALL_KEYS = {scope: root + r"\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vindra"
                  for scope, root in (("machine", "HKLM"), ("user", "HKCU"))}
SHELL_FOLDERS_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders"
SESSION_MANAGER_KEY = r"HKLM\System\CurrentControlSet\Control\Session Manager"
ERROR_SUCCESS_REBOOT_REQUIRED = 3010
# wine's help viewer opens a CHM within seconds, a busy machine's wine start-up counted.
VIEWER_SECONDS = 90
# The display of the screen this test's own session was started with.
SCREEN_VARIABLE = "VINDRA_INSTALLER_DISPLAY"
UNINSTALLER = "desinstalar.exe"
# A hung installer (a dialog in a silent run) fails the case instead of the whole run.
COMMAND_TIMEOUT = 120
# How the test's batch file tells the status of what it ran.
STATUS_MARK = "installer-test-status="

DEFAULT_FOLDER = r"C:\Program Files\Vindra"
# The one user's folder, %LOCALAPPDATA%\Programs\Vindra, is known once the session is asked for it.
USER_FOLDER = "<user>"
# name, the installer's switches after /S for each run, the scope and the folder it must install into, files of the
# user's already there.
CASES = [
    ("folder named with /D=", [r"/D=C:\VindraPrueba"], "machine", r"C:\VindraPrueba", []),
    ("default folder, its name with a blank", [""], "machine", DEFAULT_FOLDER, []),
    ("every user, asked for", ["/AllUsers"], "machine", DEFAULT_FOLDER, []),
    # /D= takes the rest of the line as it is, blanks and all.
    ("folder with blanks and the user's files", [r"/D=C:\Datos de Vindra"], "machine", r"C:\Datos de Vindra",
     ["notas.txt", r"ayuda\mias.html"]),
    # Installing again goes over the installation, wherever it is.
    ("installed again without /D=", [r"/D=C:\VindraPrueba", ""], "machine", r"C:\VindraPrueba", []),
    ("one user", ["/CurrentUser"], "user", USER_FOLDER, []),
    ("one user, the user's files", ["/CurrentUser"], "user", USER_FOLDER, ["notas.txt", r"ieee-data\propio.csv"]),
    # An earlier installation for one user keeps the next one there, also for an administrator.
    ("one user, installed again without a switch", ["/CurrentUser", ""], "user", USER_FOLDER, []),
    ("one user, folder named with /D=", [r"/CurrentUser /D=C:\Vindra de Eva"], "user", r"C:\Vindra de Eva", []),
]

SETUP_EXE = BIN_DIR = STRIPPED_DIR = PUBLISHER = VERSION = NEXT_SETUP_EXE = NEXT_VERSION = NEXT_CERTIFICATE = ""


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
        out.write("@echo off\n" + line + "\necho " + STATUS_MARK + "%ERRORLEVEL%\nexit /b %ERRORLEVEL%\n")
    try:
        result = wine("cmd", "/c", r"C:\installer-test.bat")
    finally:
        os.remove(batch)
    # A process's status reaches Linux cut to its low byte (3010 arrives as 194): the batch's own line has it whole.
    for output_line in result.stdout.splitlines():
        if output_line.startswith(STATUS_MARK):
            result.returncode = int(output_line[len(STATUS_MARK):].strip())
            result.stdout = result.stdout.replace(output_line, "")
    return result


def unix_path(windows_path):
    drive, rest = windows_path.split(":", 1)
    assert drive.upper() == "C", windows_path
    return os.path.join(os.environ["WINEPREFIX"], "drive_c", *filter(None, rest.split("\\")))


def windows_path(path):
    """A file of this machine as wine names it, through its Z: drive."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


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
    """The program's files as the build leaves them beside it (the console program, the CHM where it makes one,
    every help page), and the uninstaller."""
    files = {"vindra.exe", "vindra.com", UNINSTALLER} | {"ayuda\\" + page for page in files_below(os.path.join(BIN_DIR, "ayuda"))}
    files |= {"ieee-data\\" + name for name in files_below(os.path.join(BIN_DIR, "ieee-data"))}
    if os.path.isfile(os.path.join(BIN_DIR, "vindra.chm")):
        files.add("vindra.chm")
    return files


def windows_variable(name):
    result = wine("cmd", "/c", "echo", f"%{name}%")
    value = result.stdout.strip()
    assert result.returncode == 0 and value and "%" not in value, f"no {name} in the session: {result.stdout}"
    return value


def start_menu_shortcuts():
    """Where the installers put the Start-menu shortcut: every user's menu ("machine") and the user's own ("user")."""
    programs = registry_values(SHELL_FOLDERS_KEY, "Common Programs")
    assert programs, "the prefix names no all-users Start-menu folder"
    return {
        "machine": os.path.join(unix_path(programs["Common Programs"]), "Vindra.lnk"),
        "user": unix_path(windows_variable("APPDATA") + r"\Microsoft\Windows\Start Menu\Programs\Vindra.lnk"),
    }


class HelpOpen:
    """The program's help shown by the HTML Help viewer, as a user leaves it open: hh.exe holds vindra.chm of FOLDER
    until it is closed. Only the viewer this starts is ended, by its PID."""

    def __init__(self, folder):
        self.chm = os.path.realpath(unix_path(folder + r"\vindra.chm"))
        self.viewer = subprocess.Popen([WINE_RUN, "hh.exe", folder + r"\vindra.chm"], env=wine_environment(),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + VIEWER_SECONDS
        while not self.holders():
            assert self.viewer.poll() is None, "hh.exe ended without opening " + self.chm
            assert time.monotonic() < deadline, "hh.exe never opened " + self.chm
            time.sleep(0.5)

    def holders(self):
        """The viewer's processes that hold the help file open (wineserver holds it too, and is no viewer). An open
        file is known by its device and inode, not by the path its link in /proc reads: the viewer runs in the mount
        namespace `ip netns exec` makes, and in a chroot (tools/fresh-check) that path is the machine's, outside it."""
        help_file = os.stat(self.chm)
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                    if b"hh.exe" not in cmdline.read().lower():
                        continue
                fds = f"/proc/{pid}/fd"
                if any(same_file(os.path.join(fds, fd), help_file) for fd in os.listdir(fds)):
                    found.append(int(pid))
            except OSError:
                continue
        return found

    def close(self):
        for pid in self.holders():
            os.kill(pid, 9)
        self.viewer.terminate()
        self.viewer.wait(timeout=30)


def same_file(path, status):
    """Whether PATH (followed, as /proc's fd links are, to the open file itself) is the file of STATUS (os.stat)."""
    try:
        found = os.stat(path)
    except OSError:
        return False
    return os.path.samestat(found, status)


def simulated_restart():
    """What Windows does at its next start with the files queued for it: wineboot --restart carries out
    PendingFileRenameOperations and empties it, as a start of Windows does."""
    subprocess.run(["wine", "wineboot", "--restart"], env=dict(wine_environment(), WINEDEBUG="-all"), check=True,
                   timeout=COMMAND_TIMEOUT, capture_output=True)


def pending_removals():
    """The files and folders queued for removal at the next restart, as Windows paths."""
    values = registry_values(SESSION_MANAGER_KEY, "PendingFileRenameOperations") or {}
    return [name[len("\\??\\"):] if name.startswith("\\??\\") else name
            for name in values.get("PendingFileRenameOperations", "").split("\\0") if name]


def program_version(path):
    with open(path, "rb") as program:
        info = pe.version_info(program.read())
    return info and info["strings"].get("0c0a04b0", {}).get("ProductVersion")


class InstallerTest(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.shortcuts = start_menu_shortcuts()
        cls.user_folder = windows_variable("LOCALAPPDATA") + r"\Programs\Vindra"

    def folder(self, folder):
        return self.user_folder if folder == USER_FOLDER else folder

    def test_install_and_uninstall(self):
        for name, runs, scope, folder, own_files in CASES:
            folder = self.folder(folder)
            with self.subTest(name):
                try:
                    self.check_case(runs, scope, folder, own_files)
                finally:
                    self.clean_up(folder)
                    self.clean_up(DEFAULT_FOLDER)

    def test_the_next_version_replaces_this_one(self):
        # The next version's installer, run as an upgrade is (no switch), finds the installation and goes over it:
        # one entry of the next version, the next program, the user's files where they were.
        for scope, switch in (("machine", "/AllUsers"), ("user", "/CurrentUser")):
            folder = DEFAULT_FOLDER if scope == "machine" else self.user_folder
            with self.subTest(scope):
                try:
                    self.install(SETUP_EXE, switch)
                    self.assertEqual(registry_values(UNINSTALL_KEYS[scope])["DisplayVersion"], VERSION)
                    self.add_own_files(folder, ["notas.txt"])
                    self.install(NEXT_SETUP_EXE, "")
                    self.assertEqual(files_below(unix_path(folder)), expected_files() | {"notas.txt"})
                    self.assertEqual(program_version(unix_path(folder + r"\vindra.exe")), NEXT_VERSION)
                    self.check_entry(scope, folder, NEXT_VERSION)
                    # The next version's build is signed (with a throwaway certificate): its uninstaller too, which
                    # the installer writes only when it runs.
                    verified = subprocess.run(["osslsigncode", "verify", "-in", unix_path(folder + "\\" + UNINSTALLER),
                                               "-CAfile", NEXT_CERTIFICATE], capture_output=True, text=True)
                    self.assertEqual(verified.returncode, 0, verified.stdout + verified.stderr)
                    self.assertIn("/CN=Vindra prueba/O=" + PUBLISHER, verified.stdout)
                    self.uninstall(scope, folder, ["notas.txt"])
                finally:
                    self.clean_up(folder)

    def test_both_scopes_side_by_side(self):
        # A user's own installation beside the machine's: each has its entry, folder and shortcut, and removing one
        # leaves the other as it was.
        try:
            self.install(SETUP_EXE, "/AllUsers")
            self.install(SETUP_EXE, "/CurrentUser")
            for scope, folder in (("machine", DEFAULT_FOLDER), ("user", self.user_folder)):
                self.check_entry(scope, folder, VERSION, alone=False)
            self.uninstall("user", self.user_folder, [])
            self.check_entry("machine", DEFAULT_FOLDER, VERSION)
            self.assertEqual(files_below(unix_path(DEFAULT_FOLDER)), expected_files())
            self.assertTrue(os.path.isfile(self.shortcuts["machine"]), "the machine's shortcut went with the user's")
            self.uninstall("machine", DEFAULT_FOLDER, [])
        finally:
            self.clean_up(self.user_folder)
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
            for scope in UNINSTALL_KEYS:
                self.assertFalse(os.path.exists(self.shortcuts[scope]), "a shortcut after a failed install")
                self.assertIsNone(registry_values(UNINSTALL_KEYS[scope]), "an uninstall entry after a failed install")
        finally:
            self.clean_up(folder)

    def test_uninstall_with_the_help_open(self):
        # hh.exe holds vindra.chm, which cannot be removed now. A silent uninstall removes the rest, queues the help
        # for the next restart and says so by its status (3010, as msiexec); after the restart nothing is left.
        folder = r"C:\Vindra con ayuda"
        here = unix_path(folder)
        try:
            self.install(SETUP_EXE, "/AllUsers /D=" + folder)
            viewer = HelpOpen(folder)
            try:
                entry = registry_values(UNINSTALL_KEYS["machine"])
                result = run_command_line(entry["QuietUninstallString"] + " _?=" + folder)
                self.assertEqual(result.returncode, ERROR_SUCCESS_REBOOT_REQUIRED, result.stdout + result.stderr)
                # Run in place, the uninstaller stays beside what waits for the restart.
                self.assertEqual(files_below(here), {"vindra.chm", UNINSTALLER})
                self.assertIn(folder + r"\vindra.chm", pending_removals())
                self.assertIsNone(registry_values(UNINSTALL_KEYS["machine"]), "the uninstall entry is still there")
                self.assertFalse(os.path.exists(self.shortcuts["machine"]), "the shortcut is still there")
            finally:
                viewer.close()
            simulated_restart()
            self.assertEqual(below(here), ({UNINSTALLER}, set()), "left after the restart in " + folder)
            self.assertEqual(pending_removals(), [])
        finally:
            self.clean_up(folder)

    def clean_up(self, folder):
        """Whatever a failed case left, so the next one starts from a machine without the program."""
        here = unix_path(folder)
        if os.path.isdir(here):
            shutil.rmtree(here)
        for scope, key in UNINSTALL_KEYS.items():
            if os.path.exists(self.shortcuts[scope]):
                os.remove(self.shortcuts[scope])
            if registry_values(key) is not None:
                wine("reg", "delete", key, "/f")

    def install(self, setup, switches):
        result = run_command_line(" ".join(filter(None, ['"' + setup + '"', "/S", switches])))
        self.assertEqual(result.returncode, 0, "installer: " + result.stdout + result.stderr)

    def add_own_files(self, folder, own_files):
        for own in own_files:
            path = unix_path(folder + "\\" + own)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as out:
                out.write("mine\n")

    def check_case(self, runs, scope, folder, own_files):
        here = unix_path(folder)
        self.assertFalse(os.path.exists(here), "a previous case left " + folder)
        self.add_own_files(folder, own_files)
        for switches in runs:
            self.install(SETUP_EXE, switches)
        if folder != DEFAULT_FOLDER:
            self.assertFalse(os.path.exists(unix_path(DEFAULT_FOLDER)), "installed into the default folder too")

        # Every file of the build, the help pages and the registry byte for byte; the two programs go in stripped, as
        # the build's setup folder holds them.
        self.assertEqual(files_below(here), expected_files() | set(own_files))
        for relative in expected_files() - {UNINSTALLER}:
            source = STRIPPED_DIR if relative in ("vindra.exe", "vindra.com") else BIN_DIR
            with open(os.path.join(source, relative.replace("\\", os.sep)), "rb") as built, \
                    open(os.path.join(here, relative.replace("\\", os.sep)), "rb") as installed:
                self.assertEqual(built.read(), installed.read(), relative)
        # The program carries its own icon (app/vindra.rc.in), which Explorer and the shortcut show: the first icon
        # group of its resources, the one Windows takes, holds the images of the .ico as they are in the file. (The
        # window's copy in the Qt resources is no icon to Windows.)
        with open(os.path.join(here, "vindra.exe"), "rb") as program:
            group = pe.first_icon_group(program.read())
        self.assertTrue(group == pe.ico_images(ICON),
                        f"the first icon group of vindra.exe ({len(group)} images) is not {ICON}")
        self.assertEqual(program_version(os.path.join(here, "vindra.exe")), VERSION)
        self.check_entry(scope, folder, VERSION)
        self.uninstall(scope, folder, own_files)

    def check_entry(self, scope, folder, version, alone=True):
        """The scope's shortcut and uninstall entry; when it is alone, nothing of the other scope's."""
        other = "user" if scope == "machine" else "machine"
        if alone:
            self.assertIsNone(registry_values(UNINSTALL_KEYS[other]), "an entry of the other scope's")
            self.assertFalse(os.path.exists(self.shortcuts[other]), "a shortcut in the other scope's Start menu")
        if scope == "user" and alone:
            # Nothing that needs an administrator's rights.
            self.assertIsNone(registry_values(UNINSTALL_KEYS["machine"]), "an entry of the machine's")
            self.assertFalse(os.path.exists(self.shortcuts["machine"]), "a shortcut in the common Start menu")
            self.assertFalse(os.path.exists(unix_path(DEFAULT_FOLDER)), "a folder in Program Files")

        # The shortcut starts the installed program in its folder and shows the program's own icon.
        program_path = folder + "\\vindra.exe"
        shortcut = self.shortcuts[scope]
        self.assertTrue(os.path.isfile(shortcut), "no shortcut " + shortcut)
        with open(shortcut, "rb") as link:
            self.assertEqual(read_shortcut(link.read()), {
                "target": program_path, "folder": folder, "arguments": "", "icon": program_path, "icon index": 0})

        entry = registry_values(UNINSTALL_KEYS[scope])
        self.assertIsNotNone(entry, "no uninstall entry")
        here = unix_path(folder)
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
            "DisplayVersion": version,
            "Publisher": PUBLISHER,
            "InstallLocation": folder,
            "UninstallString": f'"{uninstaller}"',
            "QuietUninstallString": f'"{uninstaller}" /S',
            "NoModify": 1,
            "NoRepair": 1,
        })

    def uninstall(self, scope, folder, own_files):
        # The entry's own silent command, run in place (_?=) so it is over when it returns: otherwise the
        # uninstaller runs a copy of itself from %TEMP% and returns at once.
        here = unix_path(folder)
        entry = registry_values(UNINSTALL_KEYS[scope])
        result = run_command_line(entry["QuietUninstallString"] + " _?=" + folder)
        self.assertEqual(result.returncode, 0, "uninstaller: " + result.stdout + result.stderr)
        # Run in place it cannot remove itself, and so neither its folder; the user's files and the folders that
        # hold them stay.
        self.assertEqual(files_below(here) - {UNINSTALLER}, set(own_files), "left in " + folder)
        self.assertEqual(below(here)[1], {ntpath.dirname(own) for own in own_files} - {""},
                         "folders left in " + folder)
        self.assertFalse(os.path.exists(self.shortcuts[scope]), "the shortcut is still there")
        self.assertIsNone(registry_values(UNINSTALL_KEYS[scope]), "the uninstall entry is still there")


def run_on_a_screen(variable=SCREEN_VARIABLE):
    """hh.exe, which the uninstalls with the help open leave running, is a window program: wine runs it only with a
    display, and a session's desktop keeps the display it found first (the portable program's window likewise). So
    as root, outside such a session, this runs the calling script again in a wine session of its own on a screen of
    its own, which VARIABLE names inside it, and gives its status; inside it, None."""
    if os.geteuid() != 0 or os.environ.get(variable):
        return None
    sys.path.insert(0, os.path.join(SOURCE, "tools"))
    from xscreen import Screen
    screen = Screen()
    try:
        env = {key: value for key, value in os.environ.items() if not key.startswith(("WINE", "VINDRA_WINE", "QT_"))}
        env.update({"DISPLAY": screen.display, variable: screen.display})
        return subprocess.call([WINE_SESSION, "run", sys.executable, *sys.argv], env=env)
    finally:
        screen.close()


def run_in_session(test_case, skip_reason, before=None):
    """Runs the tests of TEST_CASE in the wine session, whose network namespace keeps wine off the real network:
    without root they skip, telling SKIP_REASON; as root outside a session this script runs again inside a new one.
    BEFORE, where given, is called in the session ahead of the tests; a status it returns ends the run with it."""
    if os.geteuid() != 0:
        print("SKIP: " + skip_reason)
        return SKIP
    if not os.environ.get("VINDRA_WINE_NETNS") or not os.environ.get("WINEPREFIX"):
        return subprocess.call([WINE_SESSION, "run", sys.executable, *sys.argv])
    status = before() if before else None
    if status is not None:
        return status
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(test_case)
    return 0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1


def main():
    global SETUP_EXE, BIN_DIR, STRIPPED_DIR, PUBLISHER, VERSION, NEXT_SETUP_EXE, NEXT_VERSION, NEXT_CERTIFICATE
    if len(sys.argv) != 7:
        print(__doc__, file=sys.stderr)
        return 2
    setup, BIN_DIR, PUBLISHER, VERSION, next_setup, NEXT_VERSION = sys.argv[1:]
    SETUP_EXE = windows_path(setup)
    STRIPPED_DIR = os.path.join(os.path.dirname(os.path.abspath(setup)), "setup")
    NEXT_SETUP_EXE = windows_path(next_setup)
    NEXT_CERTIFICATE = os.path.join(os.path.dirname(os.path.abspath(next_setup)), "certificate", "prueba.pem")

    def missing_installer():
        for path in (setup, next_setup):
            if not os.path.isfile(path):
                print(f"no installer at {path}: build the targets installer and next_packages", file=sys.stderr)
                return 1
        return None

    status = run_on_a_screen()
    if status is not None:
        return status
    return run_in_session(InstallerTest, "the installer runs under wine in a network namespace of its own, which "
                          "needs root", missing_installer)


if __name__ == "__main__":
    sys.exit(main())
