#!/usr/bin/python3
"""Writes the winget manifest of one version of Vindra (schema 1.6: the version, installer and default-locale files)
with the SHA256 of the very installer and MSI the build made.

    winget-manifest.py OUT_DIR VERSION PUBLISHER SETUP_EXE MSI PRODUCT_CODE UPGRADE_CODE

The files go to OUT_DIR/manifests/q/Quessel/Vindra/VERSION/, the layout of winget's community repository, from
where `winget validate` and `winget install --manifest` take them. The installers are named at the maker's download
address, where they are to be published as they are: the hashes are theirs.
"""

import hashlib
import os
import sys

SCHEMA = "1.6.0"
DOWNLOADS = "https://www.quessel.example/vindra/descargas"
LOCALE = "es-ES"
DESCRIPTION = "Buscador de IP's y Mac's: los equipos de la red local con su nombre, su dirección IP y su MAC"


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest().upper()


def quoted(text):
    """A YAML scalar in single quotes, which keep every character but the quote itself as it is."""
    return "'" + text.replace("'", "''") + "'"


def main():
    if len(sys.argv) != 8:
        print(__doc__, file=sys.stderr)
        return 2
    out, version, publisher, setup, msi, product_code, upgrade_code = sys.argv[1:]
    identifier = f"{publisher}.Vindra"
    folder = os.path.join(out, "manifests", identifier[0].lower(), publisher, "Vindra", version)
    os.makedirs(folder, exist_ok=True)
    head = lambda kind: (f"# yaml-language-server: $schema=https://aka.ms/winget-manifest.{kind}.{SCHEMA}.schema.json\n"
                         f"# Written by the build (tools/winget-manifest.py).\n\n"
                         f"PackageIdentifier: {identifier}\nPackageVersion: {quoted(version)}\n")
    entry = (f"    - DisplayName: Vindra\n      Publisher: {quoted(publisher)}\n"
             f"      DisplayVersion: {quoted(version)}\n")
    setup_url = f"{DOWNLOADS}/{version}/vindra-setup.exe"
    msi_url = f"{DOWNLOADS}/{version}/vindra.msi"
    installers = []
    # The NSIS installer: one file, two scopes, chosen by its switch; its entry's key is "Vindra" in either root.
    for scope, switch in (("machine", "/AllUsers"), ("user", "/CurrentUser")):
        installers.append(
            f"  - Architecture: x64\n    InstallerType: nullsoft\n    Scope: {scope}\n"
            f"    InstallerUrl: {setup_url}\n    InstallerSha256: {sha256(setup)}\n"
            f"    InstallerSwitches:\n      Silent: /S\n      SilentWithProgress: /S\n      Custom: {switch}\n"
            f"    UpgradeBehavior: install\n    ProductCode: Vindra\n    AppsAndFeaturesEntries:\n{entry}")
    installers.append(
        f"  - Architecture: x64\n    InstallerType: msi\n    Scope: machine\n"
        f"    InstallerUrl: {msi_url}\n    InstallerSha256: {sha256(msi)}\n"
        f"    InstallerSwitches:\n      Silent: /qn\n      SilentWithProgress: /qb!\n"
        f"    UpgradeBehavior: install\n    ProductCode: {quoted(product_code)}\n    AppsAndFeaturesEntries:\n"
        f"{entry}      ProductCode: {quoted(product_code)}\n      UpgradeCode: {quoted(upgrade_code)}\n")
    files = {
        f"{identifier}.yaml": head("version") + f"DefaultLocale: {LOCALE}\nManifestType: version\n",
        f"{identifier}.installer.yaml": head("installer") +
        # vindra.com beside vindra.exe answers `vindra` on the command line.
        "MinimumOSVersion: 10.0.0.0\nCommands:\n  - vindra\nInstallers:\n" + "".join(installers) +
        "ManifestType: installer\n",
        f"{identifier}.locale.{LOCALE}.yaml": head("defaultLocale") +
        f"PackageLocale: {LOCALE}\nPublisher: {quoted(publisher)}\n"
        f"PublisherUrl: https://www.quessel.example/vindra\nPackageName: Vindra\n"
        f"PackageUrl: https://www.quessel.example/vindra\nLicense: Propietaria\n"
        f"ShortDescription: {quoted(DESCRIPTION)}\n"
        f"Moniker: vindra\nTags:\n  - red\n  - lan\n  - ip\n  - mac\n  - escaner\n"
        f"ManifestType: defaultLocale\n",
    }
    for name, text in files.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as file:
            file.write(text + f"ManifestVersion: {SCHEMA}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
