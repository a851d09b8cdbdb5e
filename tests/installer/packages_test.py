#!/usr/bin/python3
"""The Windows packages as files, read back on this machine (no wine): the MSI's product, upgrade and version; the
portable zip's folder; the winget manifest against the very files it names; and the signatures: unsigned by default,
every file of the next version's build signed with the throwaway certificate the build made for it.

    packages_test.py BUILD_DIR VERSION NEXT_VERSION PUBLISHER UPGRADE_CODE
"""

import hashlib
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

import yaml

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import help_pages  # noqa: E402
import pe  # noqa: E402

BUILD = VERSION = NEXT_VERSION = PUBLISHER = UPGRADE_CODE = ""
SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
MARKER = "Vindra/portable.txt"


def builds():
    """(version, folder of its packages, signed) of both builds."""
    return ((VERSION, BUILD, False), (NEXT_VERSION, os.path.join(BUILD, "next"), True))


def msi_table(msi, table):
    """The rows of one table of an MSI as lists of fields (msiinfo, msitools)."""
    out = subprocess.run(["msiinfo", "export", msi, table], capture_output=True, text=True, check=True).stdout
    return [line.split("\t") for line in out.splitlines()[3:]]


def sha256(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest().upper()


def verify(path, certificate):
    return subprocess.run(["osslsigncode", "verify", "-in", path, "-CAfile", certificate],
                          capture_output=True, text=True, errors="replace")


def layout_files():
    """The program's folder as the build leaves it: the window and the console program, the CHM where it makes one,
    the help pages and the registry files."""
    names = {"vindra.exe", "vindra.com"}
    for sub in ("ayuda", "ieee-data"):
        names |= {f"{sub}/{name}" for name in os.listdir(os.path.join(BUILD, "bin", sub))}
    if os.path.isfile(os.path.join(BUILD, "bin", "vindra.chm")):
        names.add("vindra.chm")
    return names


class Msi(unittest.TestCase):
    def test_each_version_is_a_product_of_its_own_under_one_upgrade_code(self):
        codes = set()
        for version, folder, _ in builds():
            with self.subTest(version):
                properties = dict(row[:2] for row in msi_table(os.path.join(folder, "vindra.msi"), "Property"))
                self.assertEqual(properties["ProductVersion"], version)
                self.assertEqual(properties["ProductName"], "Vindra")
                self.assertEqual(properties["Manufacturer"], PUBLISHER)
                self.assertEqual(properties["UpgradeCode"].upper(), "{" + UPGRADE_CODE + "}")
                self.assertEqual(properties["ALLUSERS"], "1")
                codes.add(properties["ProductCode"])
                # The older versions of the upgrade code are found and removed before the files go in.
                upgrade = msi_table(os.path.join(folder, "vindra.msi"), "Upgrade")
                self.assertIn(["{" + UPGRADE_CODE + "}", "", version, "", "1", "", "WIX_UPGRADE_DETECTED"], upgrade)
                sequence = {row[0]: int(row[2]) for row in msi_table(os.path.join(folder, "vindra.msi"),
                                                                     "InstallExecuteSequence")}
                self.assertLess(sequence["RemoveExistingProducts"], sequence["InstallFiles"])
        self.assertEqual(len(codes), 2, "both versions carry one ProductCode")


class PortableZip(unittest.TestCase):
    def test_the_zip_holds_the_programs_folder(self):
        for version, folder, _ in builds():
            with self.subTest(version), zipfile.ZipFile(os.path.join(folder, "vindra-portable.zip")) as archive:
                names = {name for name in archive.namelist() if not name.endswith("/")}
                # The marker that makes it the portable copy, which keeps its data beside itself.
                self.assertEqual(names, {"Vindra/" + name for name in layout_files()} | {MARKER})
                with open(os.path.join(SOURCE, "app", "portable.txt"), "rb") as marker:
                    self.assertEqual(archive.read(MARKER), marker.read())
                names.remove(MARKER)
                for executable in ("vindra.exe", "vindra.com"):
                    program = archive.read("Vindra/" + executable)
                    with open(os.path.join(folder, "setup", executable), "rb") as stripped:
                        self.assertEqual(program, stripped.read(), f"the zip's {executable} is not the packages'")
                    strings = pe.version_info(program)["strings"]["0c0a04b0"]
                    self.assertEqual(strings["ProductVersion"], version, executable)
                    self.assertEqual(strings["OriginalFilename"], executable)
                for name in names - {"Vindra/vindra.exe", "Vindra/vindra.com"}:
                    with open(os.path.join(BUILD, "bin", name[len("Vindra/"):]), "rb") as built:
                        self.assertEqual(archive.read(name), built.read(), name)


    def test_only_the_zip_is_the_portable_copy(self):
        files = [row[2] for row in msi_table(os.path.join(BUILD, "vindra.msi"), "File")]
        self.assertTrue(files and not any("portable" in name.lower() for name in files), files)
        with open(os.path.join(BUILD, "installer-files.nsh"), encoding="utf-8") as listed:
            self.assertNotIn("portable", listed.read())


class WindowsHelp(unittest.TestCase):
    """The zip and the MSI carry the Windows help, with no Linux path or command (the installer takes the same files,
    which its test finds installed)."""

    def test_the_packages_help_speaks_of_windows(self):
        with tempfile.TemporaryDirectory() as out:
            with zipfile.ZipFile(os.path.join(BUILD, "vindra-portable.zip")) as archive:
                archive.extractall(os.path.join(out, "zip"))
            help_pages.check(self, "windows", os.path.join(out, "zip", "Vindra"))
            subprocess.run(["msiextract", "-C", os.path.join(out, "msi"), os.path.join(BUILD, "vindra.msi")],
                           check=True, capture_output=True)
            folders = [top for top, _, names in os.walk(os.path.join(out, "msi")) if "vindra.exe" in names]
            self.assertEqual(len(folders), 1, folders)
            help_pages.check(self, "windows", folders[0])


class Winget(unittest.TestCase):
    maxDiff = None

    def test_the_manifest_names_the_files_as_they_are(self):
        for version, folder, _ in builds():
            with self.subTest(version):
                self.check(version, folder)

    def check(self, version, folder):
        identifier = PUBLISHER + ".Vindra"
        here = os.path.join(folder, "winget", "manifests", PUBLISHER[0].lower(), PUBLISHER, "Vindra", version)
        manifests = {}
        for name in sorted(os.listdir(here)):
            with open(os.path.join(here, name), encoding="utf-8") as file:
                text = file.read()
            self.assertTrue(text.startswith("# yaml-language-server: $schema=https://aka.ms/winget-manifest."), name)
            manifests[name] = yaml.safe_load(text)
        self.assertEqual(set(manifests), {f"{identifier}.yaml", f"{identifier}.installer.yaml",
                                          f"{identifier}.locale.es-ES.yaml"})
        kinds = set()
        for name, manifest in manifests.items():
            self.assertEqual(manifest["PackageIdentifier"], identifier, name)
            self.assertEqual(manifest["PackageVersion"], version, name)
            self.assertEqual(manifest["ManifestVersion"], "1.6.0", name)
            kinds.add(manifest["ManifestType"])
        self.assertEqual(kinds, {"version", "installer", "defaultLocale"})
        # The console program answers `vindra` in cmd.exe and PowerShell.
        self.assertEqual(manifests[f"{identifier}.installer.yaml"]["Commands"], ["vindra"])
        self.assertEqual(manifests[f"{identifier}.yaml"]["DefaultLocale"], "es-ES")
        locale = manifests[f"{identifier}.locale.es-ES.yaml"]
        for field in ("Publisher", "PackageName", "License", "ShortDescription"):
            self.assertTrue(locale.get(field), field)

        properties = dict(row[:2] for row in msi_table(os.path.join(folder, "vindra.msi"), "Property"))
        entry = {"DisplayName": "Vindra", "Publisher": PUBLISHER, "DisplayVersion": version}
        installers = manifests[f"{identifier}.installer.yaml"]["Installers"]
        found = {}
        for installer in installers:
            file = os.path.join(folder, os.path.basename(installer["InstallerUrl"]))
            self.assertTrue(installer["InstallerUrl"].startswith("https://"))
            self.assertEqual(installer["InstallerSha256"], sha256(file), installer["InstallerUrl"])
            self.assertEqual(installer["Architecture"], "x64")
            found[(installer["InstallerType"], installer["Scope"])] = (
                installer["InstallerSwitches"], installer["ProductCode"], installer["AppsAndFeaturesEntries"])
        self.assertEqual(found, {
            ("nullsoft", "machine"): ({"Silent": "/S", "SilentWithProgress": "/S", "Custom": "/AllUsers"},
                                      "Vindra", [entry]),
            ("nullsoft", "user"): ({"Silent": "/S", "SilentWithProgress": "/S", "Custom": "/CurrentUser"},
                                   "Vindra", [entry]),
            ("msi", "machine"): ({"Silent": "/qn", "SilentWithProgress": "/qb!"}, properties["ProductCode"],
                                 [dict(entry, ProductCode=properties["ProductCode"],
                                       UpgradeCode="{" + UPGRADE_CODE + "}")]),
        })


class Signatures(unittest.TestCase):
    def test_signed_with_a_certificate_and_unsigned_without(self):
        certificate = os.path.join(BUILD, "next", "certificate", "prueba.pem")
        for version, folder, signed in builds():
            for name in ("setup/vindra.exe", "setup/vindra.com", "vindra-setup.exe", "vindra.msi"):
                with self.subTest(f"{version} {name}"):
                    result = verify(os.path.join(folder, name), certificate)
                    if signed:
                        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                        self.assertIn("/CN=Vindra prueba/O=" + PUBLISHER, result.stdout)
                    else:
                        self.assertNotEqual(result.returncode, 0, "signed without a certificate: " + name)


def main():
    global BUILD, VERSION, NEXT_VERSION, PUBLISHER, UPGRADE_CODE
    if len(sys.argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    BUILD, VERSION, NEXT_VERSION, PUBLISHER, UPGRADE_CODE = sys.argv[1:]
    suite = unittest.TestSuite(unittest.defaultTestLoader.loadTestsFromTestCase(case)
                               for case in (Msi, PortableZip, WindowsHelp, Winget, Signatures))
    return 0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
