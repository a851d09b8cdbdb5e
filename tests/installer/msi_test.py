#!/usr/bin/python3
"""The MSI under wine, as a deployment tool runs it: `msiexec /i vindra.msi /qn` installs for every user, the next
version's MSI replaces it (one entry left, the next program, the user's own files where they were), and
`msiexec /x {ProductCode} /qn` leaves nothing of it; with the help open (hh.exe holding vindra.chm) it removes the rest,
queues the help for the restart and ends with 3010, and the restart leaves nothing.

Runs in the wine session of tools/wine-session, as installer_test.py does; as root outside one it starts one; without
root it skips (77).

    msi_test.py BUILD_DIR VERSION NEXT_VERSION
"""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import installer_test as session  # noqa: E402
import packages_test  # noqa: E402

BUILD = VERSION = NEXT_VERSION = ""
FOLDER = r"C:\Program Files\Vindra"
UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"


def product_code(msi):
    return dict(row[:2] for row in packages_test.msi_table(msi, "Property"))["ProductCode"]


def vindra_entries():
    """The uninstall entries named Vindra, by key."""
    result = session.wine("reg", "query", UNINSTALL)
    entries = {}
    for key in result.stdout.splitlines():
        key = key.strip()
        if key.upper().startswith("HKEY_LOCAL_MACHINE\\") and key.count("\\") > UNINSTALL.count("\\"):
            values = session.registry_values(key)
            if values and values.get("DisplayName") == "Vindra":
                entries[key.rsplit("\\", 1)[1]] = values
    return entries


class MsiTest(unittest.TestCase):
    maxDiff = None

    def msiexec(self, *args):
        result = session.wine("msiexec", *args)
        self.assertEqual(result.returncode, 0, f"msiexec {' '.join(args)}: {result.stdout}{result.stderr}")

    def test_install_upgrade_uninstall(self):
        here = session.unix_path(FOLDER)
        # Windows sets ProgramMenuFolder to every user's Start menu in a per-machine install (ALLUSERS=1); wine's
        # msi keeps the installing user's, so there the shortcut is looked for too.
        shortcuts = list(session.start_menu_shortcuts().values())
        msi, next_msi = os.path.join(BUILD, "vindra.msi"), os.path.join(BUILD, "next", "vindra.msi")
        code, next_code = product_code(msi), product_code(next_msi)
        expected = {name.replace("/", "\\") for name in packages_test.layout_files()}
        try:
            self.msiexec("/i", session.windows_path(msi), "/qn")
            self.assertEqual(session.files_below(here), expected)
            self.assertEqual(session.program_version(os.path.join(here, "vindra.exe")), VERSION)
            self.assertEqual(set(vindra_entries()), {code})
            self.assertEqual(vindra_entries()[code].get("DisplayVersion"), VERSION)
            made = [shortcut for shortcut in shortcuts if os.path.isfile(shortcut)]
            self.assertEqual(len(made), 1, "no shortcut, or two")
            with open(made[0], "rb") as link:
                self.assertEqual(session.read_shortcut(link.read())["target"], FOLDER + "\\vindra.exe")

            with open(os.path.join(here, "notas.txt"), "w") as out:
                out.write("mine\n")
            self.msiexec("/i", session.windows_path(next_msi), "/qn")
            self.assertEqual(session.files_below(here), expected | {"notas.txt"})
            self.assertEqual(session.program_version(os.path.join(here, "vindra.exe")), NEXT_VERSION)
            self.assertEqual(set(vindra_entries()), {next_code}, "not one entry of the next version")
            self.assertEqual(vindra_entries()[next_code].get("DisplayVersion"), NEXT_VERSION)

            self.msiexec("/x", next_code, "/qn")
            self.assertEqual(session.below(here), ({"notas.txt"}, set()), "left in " + FOLDER)
            self.assertEqual(vindra_entries(), {})
            self.assertFalse(any(os.path.exists(shortcut) for shortcut in shortcuts), "the shortcut is still there")
        finally:
            for product in (code, next_code):
                session.wine("msiexec", "/x", product, "/qn")
            if os.path.isdir(here):
                subprocess.run(["rm", "-rf", here], check=True)


    def test_uninstall_with_the_help_open(self):
        here = session.unix_path(FOLDER)
        msi = os.path.join(BUILD, "vindra.msi")
        code = product_code(msi)
        try:
            self.msiexec("/i", session.windows_path(msi), "/qn")
            viewer = session.HelpOpen(FOLDER)
            try:
                # Through a batch file, which tells msiexec's status whole. Windows Installer queues a file in use for
                # the next restart and ends with 3010 (its own doing: the package asks nothing of it); wine's msiexec
                # leaves the file, queues nothing and ends with 0. Everything else is gone either way.
                result = session.run_command_line(f"msiexec /x {code} /qn")
                self.assertIn(result.returncode, (session.ERROR_SUCCESS_REBOOT_REQUIRED, 0),
                              result.stdout + result.stderr)
                self.assertEqual(session.files_below(here), {"vindra.chm"})
                self.assertEqual(vindra_entries(), {})
                queued = FOLDER + r"\vindra.chm" in session.pending_removals()
                self.assertEqual(queued, result.returncode == session.ERROR_SUCCESS_REBOOT_REQUIRED)
            finally:
                viewer.close()
            if queued:
                session.simulated_restart()
                self.assertFalse(os.path.exists(here), "left after the restart: " + str(session.below(here)))
                self.assertEqual(session.pending_removals(), [])
        finally:
            session.wine("msiexec", "/x", code, "/qn")
            if os.path.isdir(here):
                subprocess.run(["rm", "-rf", here], check=True)


def main():
    global BUILD, VERSION, NEXT_VERSION
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    BUILD, VERSION, NEXT_VERSION = sys.argv[1:]
    packages_test.BUILD = BUILD
    status = session.run_on_a_screen()
    if status is not None:
        return status
    return session.run_in_session(MsiTest, "msiexec runs under wine in a network namespace of its own, which needs "
                                  "root")


if __name__ == "__main__":
    sys.exit(main())
