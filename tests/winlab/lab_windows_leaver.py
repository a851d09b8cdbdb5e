#!/usr/bin/python3
"""A host that leaves between back-to-back sweeps of vindra.com under wine, the scanner's neighbour table left as it is
(no flush).

The LAN: a router, a printer that stays, a camera that leaves and a PC whose firewall drops echo but answers ARP. The
first sweep lists the PC without echo: its entry appeared with the sweep's echo. Then the camera's link goes down; the
scanner's table still holds its entry. The second sweep with --ausente-tras 1 must not list the camera and tell it
"ausente"; with the default grace a third memory's second sweep tells nothing yet. Wine reads the table from
/proc/net/arp, which keeps no confirmation time and shows every resolved entry as reachable: a PC silent to the echo
whose entry is still there from the first sweep is no evidence there (Windows' own table says when the host last
confirmed it), so this lab asks nothing of it after the first sweep.
"""

import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "lab"))
from lab_windows_window import BIN, lab_folder, run_lab, say, wine_desktop, check_namespaces  # noqa: E402
from lab_windows_command_line import batch  # noqa: E402
from netlab import Lab  # noqa: E402

SUBNET = "198.18.78"


def rows_at(document, ip):
    return [row for row in document["equipos"] if row["direccion_ip"] == ip]


def changes_of(document):
    return sorted((change["tipo"], change["direccion_ip"]) for change in document["cambios"]["lista"])


def leaver_lab(built, failures):
    with lab_folder("vindra-winleaver-") as (_, shots), Lab(subnet=SUBNET) as lab:
        router = lab.add_host("router", ip=1, mac="02:00:00:00:78:01")
        scanner = lab.add_host("scan", ip=2, mac="02:00:00:00:78:02", gateway=1)
        lab.add_host("impresora", ip=23, mac="02:00:00:00:78:23")
        camara = lab.add_host("camara", ip=77, mac="02:00:00:00:78:77")
        silencioso = lab.add_host("silencioso", ip=90, mac="02:00:00:00:78:90", echo_ignore=True)
        with wine_desktop(lab, scanner, shots, gateways=[router.ip]) as (session, _, _, _):
            folder = os.path.join(session.prefix, "drive_c", "vindra")
            os.makedirs(folder)
            for path in built:
                shutil.copy(path, folder)
            shutil.copytree(os.path.join(BIN, "ieee-data"), os.path.join(folder, "ieee-data"))
            # Two memories: the user's, and a portable copy's beside it (its memory in its own folder) for
            # --ausente-tras 1.
            portable = os.path.join(session.prefix, "drive_c", "vindra", "portable")
            os.makedirs(portable)
            for path in built:
                shutil.copy(path, portable)
            with open(os.path.join(portable, "portable.txt"), "w") as marker:
                marker.write("portable\n")

            for name, line in (("uno.cmd", "vindra --recorrer --salida uno.json"),
                               ("uno-tras1.cmd", "portable\\vindra --recorrer --ausente-tras 1 --salida uno-tras1.json")):
                output, status = batch(session, name, [line])
                if status != 0:
                    failures.append(f"{name}: status {status}: {output}")
            with open(os.path.join(folder, "uno.json"), encoding="utf-8") as file:
                first = json.load(file)
            if len(rows_at(first, camara.ip)) != 1:
                failures.append("the first sweep does not list the camera")
            silent = rows_at(first, silencioso.ip)
            if len(silent) != 1 or silent[0]["eco"] is not False:
                failures.append(f"the first sweep does not list the PC that drops echo without echo: {silent}")

            subprocess.run(["ip", "-n", lab.ns(camara), "link", "set", "eth0", "down"], check=True)
            entry = subprocess.run(["ip", "-n", lab.ns(scanner), "neigh", "show", camara.ip], capture_output=True,
                                   text=True).stdout.strip()
            say(f"the camera's entry before the second sweep: {entry}")
            if "lladdr" not in entry:
                failures.append(f"the table no longer holds the camera, so this lab proves nothing: {entry!r}")

            for name, line in (("dos.cmd", "vindra --recorrer --salida dos.json"),
                               ("dos-tras1.cmd", "portable\\vindra --recorrer --ausente-tras 1 --salida dos-tras1.json")):
                output, status = batch(session, name, [line])
                if status != 0:
                    failures.append(f"{name}: status {status}: {output}")
            for name, expected in (("dos.json", []), ("dos-tras1.json", [("ausente", camara.ip)])):
                with open(os.path.join(folder, name), encoding="utf-8") as file:
                    document = json.load(file)
                if rows_at(document, camara.ip):
                    failures.append(f"{name} lists the camera that left")
                told = [change for change in changes_of(document) if change[1] == camara.ip]
                if told != expected:
                    failures.append(f"{name}: the camera's changes are {told}, expected {expected}")

            check_namespaces(session, scanner)


def main():
    return run_lab(["vindra.com", "vindra.exe"], "the targets vindra and vindra_console", leaver_lab)


if __name__ == "__main__":
    sys.exit(main())
