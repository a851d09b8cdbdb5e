#!/usr/bin/python3
"""What Windows reads from vindra.exe and its installer before either runs, read back from the files the build made:
the version resource (the project's version, the maker, the Spanish description), the application manifest (no
administrator rights, Windows 10 and 11, per-monitor DPI awareness as Qt sets it) and the icon; the next version's
build carries the next version. No wine needed: the files are read as bytes.

    resources_test.py VERSION PUBLISHER ICON PROGRAM SETUP NEXT_VERSION NEXT_PROGRAM NEXT_SETUP
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pe  # noqa: E402

VERSION = PUBLISHER = ICON = PROGRAM = SETUP = NEXT_VERSION = NEXT_PROGRAM = NEXT_SETUP = ""
WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
SPANISH_UTF16 = "0c0a04b0"


def read(path):
    with open(path, "rb") as file:
        return file.read()


def four(version):
    parts = [int(part) for part in version.split(".")]
    return tuple(parts + [0] * (4 - len(parts)))


class ProgramResources(unittest.TestCase):
    maxDiff = None

    def test_the_version_resource_is_the_projects_version(self):
        for program, version in ((PROGRAM, VERSION), (NEXT_PROGRAM, NEXT_VERSION)):
            with self.subTest(version):
                info = pe.version_info(read(program))
                self.assertIsNotNone(info, "no version resource in " + program)
                self.assertEqual(info["FileVersion"], four(version))
                self.assertEqual(info["ProductVersion"], four(version))
                self.assertEqual(info["translations"], [(0x0C0A, 1200)])
                self.assertEqual(info["strings"], {SPANISH_UTF16: {
                    "CompanyName": PUBLISHER,
                    "FileDescription": "Buscador de IP's y Mac's de la red local",
                    "FileVersion": version,
                    "InternalName": "vindra",
                    "LegalCopyright": "© " + PUBLISHER,
                    "OriginalFilename": "vindra.exe",
                    "ProductName": "Vindra",
                    "ProductVersion": version,
                }})

    def test_the_manifest_asks_for_no_rights_and_names_windows_10(self):
        root = pe.manifest(read(PROGRAM))
        self.assertIsNotNone(root, "no manifest in " + PROGRAM)
        self.assertEqual(pe.execution_level(root), "asInvoker")
        found = {element.tag.split("}")[1]: (element.get("Id") or element.text) for element in root.iter()
                 if element.tag.split("}")[1] in ("supportedOS", "dpiAware", "dpiAwareness")}
        self.assertEqual(found, {"supportedOS": WINDOWS_10_AND_11, "dpiAware": "true/pm",
                                 "dpiAwareness": "PerMonitorV2"})

    def test_the_icon_is_the_programs(self):
        self.assertTrue(pe.first_icon_group(read(PROGRAM)) == pe.ico_images(ICON),
                        "the first icon group is not " + ICON)


class InstallerResources(unittest.TestCase):
    def test_the_installer_carries_its_version_and_asks_rights_only_of_administrators(self):
        for setup, version in ((SETUP, VERSION), (NEXT_SETUP, NEXT_VERSION)):
            with self.subTest(version):
                data = read(setup)
                info = pe.version_info(data)
                self.assertEqual(info["ProductVersion"], four(version))
                (strings,) = info["strings"].values()
                self.assertEqual(strings["ProductVersion"], version)
                self.assertEqual(strings["CompanyName"], PUBLISHER)
                # Windows asks an administrator for consent; anyone else's installer runs with their own rights,
                # which the installation for one user needs, and is never refused.
                self.assertEqual(pe.execution_level(pe.manifest(data)), "highestAvailable")


def main():
    global VERSION, PUBLISHER, ICON, PROGRAM, SETUP, NEXT_VERSION, NEXT_PROGRAM, NEXT_SETUP
    if len(sys.argv) != 9:
        print(__doc__, file=sys.stderr)
        return 2
    VERSION, PUBLISHER, ICON, PROGRAM, SETUP, NEXT_VERSION, NEXT_PROGRAM, NEXT_SETUP = sys.argv[1:]
    suite = unittest.TestSuite(unittest.defaultTestLoader.loadTestsFromTestCase(case)
                               for case in (ProgramResources, InstallerResources))
    return 0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
