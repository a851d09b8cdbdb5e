#!/usr/bin/python3
"""The portable zip under wine: unpacked into a folder of its own, its vindra.exe starts from there and shows its
window, and writes nothing anywhere (no file beside it or in the user's profile, no registry key, Qt's own included)
while nothing is scanned: its memory goes beside it, into datos\, only after a scan (the Windows memory lab sweeps
the unpacked zip in a lab LAN and checks that), and the report only when asked. The window shows on an Xvfb screen of
its own (the program carries Qt's Windows platform only) and nobody presses its scan button, so it sends nothing.

Runs in a wine session of tools/wine-session of its own, started with that screen as its display: wine's desktop,
which the first window of a session starts, takes the display it finds then for every later window, and in the
shared session of the other tests it may have started with none. Without root it skips (77).

    portable_test.py ZIP
"""

import os
import shutil
import subprocess
import sys
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import installer_test as session  # noqa: E402

ZIP = ""
FOLDER = r"C:\Portable"
# What wine itself keeps changing in a prefix while a program runs.
WINE_OWN = ("windows", os.path.join("users", "root", "AppData", "Local", "Temp"))
# wine starts its desktop with the first window: several seconds on a busy machine.
WINDOW_SECONDS = 90
# The display of the screen this test's own session was started with.
SCREEN_VARIABLE = "VINDRA_PORTABLE_DISPLAY"


def files_of_prefix():
    """Every file of drive_c outside wine's own folders, with its size and time."""
    root = os.path.join(os.environ["WINEPREFIX"], "drive_c")
    found = {}
    for top, folders, names in os.walk(root):
        relative = os.path.relpath(top, root)
        folders[:] = [name for name in folders if os.path.normpath(os.path.join(relative, name)) not in WINE_OWN]
        for name in names:
            path = os.path.join(top, name)
            info = os.lstat(path)
            found[os.path.relpath(path, root)] = (info.st_size, info.st_mtime_ns)
    return found


def user_registry(wine=session.wine):
    """The user's registry where a program keeps its settings, outside what Windows (wine) keeps there itself: wine
    writes its desktop's and fonts' keys under Microsoft and Wine when the first window opens. wine runs a Windows
    program of the session."""
    kept, own = [], True
    for line in wine("reg", "query", r"HKCU\Software", "/s").stdout.splitlines():
        if line.startswith("HKEY_"):
            own = not line.upper().startswith((r"HKEY_CURRENT_USER\SOFTWARE\MICROSOFT",
                                               r"HKEY_CURRENT_USER\SOFTWARE\WINE"))
        if own:
            kept.append(line)
    return kept


class PortableTest(unittest.TestCase):
    maxDiff = None

    def test_runs_from_its_folder_and_writes_nothing(self):
        here = session.unix_path(FOLDER)
        try:
            with zipfile.ZipFile(ZIP) as archive:
                archive.extractall(here)
            before, registry_before = files_of_prefix(), user_registry()
            display = os.environ[SCREEN_VARIABLE]
            env = {key: value for key, value in os.environ.items() if not key.startswith("QT_")}
            env["DISPLAY"] = display
            # Started in its folder, as Explorer starts it: a file written by a relative name would land there.
            program = subprocess.Popen([session.WINE_RUN, "vindra.exe"], cwd=session.unix_path(FOLDER + r"\Vindra"),
                                       env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            try:
                deadline = time.monotonic() + WINDOW_SECONDS
                while not subprocess.run(["xdotool", "search", "--name", "Buscador de IP"], capture_output=True,
                                         text=True, timeout=30, env=env).stdout.strip():
                    if program.poll() is not None:
                        self.fail("vindra.exe ended by itself: " + program.stdout.read().decode(errors="replace"))
                    self.assertLess(time.monotonic(), deadline, "no window of vindra.exe")
                    time.sleep(0.5)
                # A moment with the window up, as a user would look at it before closing.
                time.sleep(2)
                self.assertIsNone(program.poll(), "vindra.exe ended by itself")
            finally:
                program.terminate()
                try:
                    program.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    program.kill()
                    program.wait()
            self.assertEqual(files_of_prefix(), before)
            self.assertEqual(user_registry(), registry_before)
        finally:
            shutil.rmtree(here, ignore_errors=True)


def main():
    global ZIP
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    ZIP = os.path.abspath(sys.argv[1])
    status = session.run_on_a_screen(SCREEN_VARIABLE)
    if status is not None:
        return status
    return session.run_in_session(PortableTest, "the program runs under wine in a network namespace of its own, which "
                                  "needs root")


if __name__ == "__main__":
    sys.exit(main())
