#!/usr/bin/python3
"""The command line's program (bin/vindra) in one namespace LAN: two sweeps with hosts joining, leaving and moving
between them, and the ways a run can end.

The LAN: a router the scanner's default route goes through, named hosts (the scanner's hosts file), one that drops
echo, one named "=2+3" and one whose name is a shell's command substitution. The first sweep runs beside the real
window's (labwindow --report) and its .txt must be the window's report byte for byte but for the date line; its .csv
is read back through LibreOffice with every cell as written and the "=" name a text; its .json parses and compares
with nothing yet. Then a host joins, one leaves and one moves to another address; the second sweep's changes must be
exactly those three, the host that drops echo listed without echo and never "ausente", and --al-cambiar must run
its program once with the path of the changes' JSON file, while the hostile name runs nothing. Last: wrong
arguments (1), Ctrl-C in the middle of a sweep (130, the rows so far written whole) and Ctrl-C with an output that
cannot be written (3, the other written), each leaving no file half-written; the running program has mapped no
display library and runs with no DISPLAY.
"""

import csv
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree
import zipfile

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
from netlab import Lab, require_root  # noqa: E402

BIN = os.environ.get("VINDRA_BIN_DIR", os.path.join(SOURCE, "build", "bin"))
SUBNET = "198.18.71"
SWEEP_TIMEOUT_S = 150
DISPLAY_LIBRARIES = ("libX11", "libxcb", "libEGL", "libGL", "libQt6Gui", "libQt6Widgets", "libwayland")
ODS = {"table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
       "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
       "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0"}


def program_argv(folder, *args):
    # No display, no Windows name to start from: the program finds its address as a scheduled task would.
    return ["env", "-u", "COMPUTERNAME", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", os.path.join(folder, "vindra"),
            *args]


def report_lines(path):
    with open(path, "rb") as file:
        return file.read().split(b"\r\n")


def ods_rows(path):
    """The rows of the first sheet of an .ods file: (value type, text) per cell; a date cell's text is its value
    (ISO 8601), whatever form the sheet shows it in."""
    with zipfile.ZipFile(path) as archive:
        root = ElementTree.fromstring(archive.read("content.xml"))
    rows = []
    table = root.find(".//table:table", ODS)
    for row in table.findall("table:table-row", ODS):
        cells = []
        for cell in row.findall("table:table-cell", ODS):
            repeat = int(cell.get(f"{{{ODS['table']}}}number-columns-repeated", "1"))
            kind = cell.get(f"{{{ODS['office']}}}value-type", "")
            text = "\n".join("".join(p.itertext()) for p in cell.findall("text:p", ODS))
            if kind == "date":
                text = cell.get(f"{{{ODS['office']}}}date-value", "")
            cells.extend([(kind, text)] * min(repeat, 16))
        while cells and cells[-1] == ("", ""):
            cells.pop()
        if cells:
            rows.append(cells)
    return rows


def check_spreadsheet(lab, scanner, out, name, failures):
    """The .csv converted by LibreOffice as Excel opens it in a Spanish locale (";" between cells, UTF-8, the
    language es-ES), then every cell compared with what was written, the times read as dates, and the "=" name kept
    as text."""
    with open(os.path.join(out, name), encoding="utf-8-sig", newline="") as file:
        written = list(csv.reader(file, delimiter=";"))
    profile = tempfile.mkdtemp(prefix="vindra-lab-office-")
    try:
        started = time.monotonic()
        result = lab.run(scanner, ["soffice", f"-env:UserInstallation=file://{profile}", "--headless",
                                   "--infilter=CSV:59,34,76,1,,3082", "--convert-to", "ods", "--outdir", out,
                                   os.path.join(out, name)], timeout=180)
        print(f"soffice: {time.monotonic() - started:.1f} s")
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    converted = os.path.join(out, name.replace(".csv", ".ods"))
    if result.returncode != 0 or not os.path.exists(converted):
        failures.append(f"soffice could not convert {name}: {result.stdout} {result.stderr}")
        return
    read = ods_rows(converted)
    # LibreOffice keeps no empty cells at a row's end: each row is padded back to the length written.
    texts = [[text for _, text in row] for row in read]
    # The times, written day first ("14/03/2026 10:00:00"), come back as dates: compared by their values.
    for i, row in enumerate(written[1:], start=1):
        for j, cell in enumerate(row):
            day = re.fullmatch(r"(\d\d)/(\d\d)/(\d{4}) (\d\d:\d\d:\d\d)", cell)
            if day:
                row[j] = f"{day.group(3)}-{day.group(2)}-{day.group(1)}T{day.group(4)}"
                if i < len(read) and j < len(read[i]) and read[i][j][0] != "date":
                    failures.append(f"{name}: the time {cell} is not read as a date: {read[i][j]}")
    padded = [row + [""] * (len(written[i]) - len(row)) if i < len(written) else row for i, row in enumerate(texts)]
    if padded != written:
        failures.append(f"{name}: LibreOffice read {padded}, written {written}")
    formula = [row for row in read if row and row[0][1].startswith("'=")]
    if len(formula) != 1 or formula[0][0][0] != "string":
        failures.append(f"{name}: the name starting with '=' is not one text cell: {formula}")


def stage_changes(lab, scanner, leaving, moving, joining_mac):
    """Between two sweeps: a host joins at .64, leaving's link goes down, moving goes to .43 with the same card;
    and, as after a while, the scanner's neighbour table forgets the card that left."""
    subnet = scanner.ip.rsplit(".", 1)[0]
    lab.add_host("tablet", ip=64, mac=joining_mac)
    subprocess.run(["ip", "-n", lab.ns(leaving), "link", "set", "eth0", "down"], check=True)
    subprocess.run(["ip", "-n", lab.ns(moving), "addr", "del", f"{moving.ip}/24", "dev", "eth0"], check=True)
    subprocess.run(["ip", "-n", lab.ns(moving), "addr", "add", f"{subnet}.43/24", "dev", "eth0"], check=True)
    subprocess.run(["ip", "-n", lab.ns(scanner), "neigh", "flush", "all"], check=True)


def check_changes(document, leaving, silent_host, failures):
    """The second sweep's JSON document tells exactly what stage_changes staged, and lists the host that drops echo
    without echo, never as "ausente"."""
    subnet = leaving.ip.rsplit(".", 1)[0]
    changes = sorted((change["tipo"], change["direccion_ip"]) for change in document["cambios"]["lista"])
    staged = sorted([("nuevo", f"{subnet}.64"), ("ausente", leaving.ip), ("cambia de dirección", f"{subnet}.43")])
    print("changes:", changes)
    if changes != staged:
        failures.append(f"expected the changes {staged}, got {changes}")
    silent = [row for row in document["equipos"] if row["direccion_ip"] == silent_host.ip]
    if len(silent) != 1 or silent[0]["eco"] is not False:
        failures.append(f"the host that drops echo is not listed without echo: {silent}")


def main():
    require_root()
    failures = []
    out = tempfile.mkdtemp(prefix="vindra-lab-headless-")
    os.chmod(out, 0o1777)
    try:
        with Lab(subnet=SUBNET) as lab:
            lab.add_host("router", ip=1, mac="02:00:00:00:47:01")
            scanner = lab.add_host("scan", ip=2, mac="02:00:00:00:47:02", gateway=1)
            lab.add_host("impresora", ip=23, mac="02:00:00:00:47:23")
            camara = lab.add_host("camara", ip=77, mac="02:00:00:00:47:77")
            portatil = lab.add_host("portatil", ip=42, mac="02:00:00:00:47:42")
            silencioso = lab.add_host("silencioso", ip=90, mac="02:00:00:00:47:90", echo_ignore=True)
            lab.add_host("formula", ip=50, mac="02:00:00:00:47:50")
            lab.add_host("hostil", ip=51, mac="02:00:00:00:47:51")
            lab.allow_ping_group(scanner)
            hostile = f"$(touch${{IFS}}{out}/ran)`touch${{IFS}}{out}/ran2`;touch${{IFS}}{out}/ran3"
            lab.set_hosts(scanner, {f"{SUBNET}.23": "impresora", f"{SUBNET}.42": "portatil",
                                    f"{SUBNET}.43": "portatil", f"{SUBNET}.90": "silencioso",
                                    f"{SUBNET}.50": "=2+3", f"{SUBNET}.51": hostile, f"{SUBNET}.64": "tablet"})
            folder = lab.copy_for_anyone(BIN, "vindra", "vindra-ventana", "labwindow")
            hook = os.path.join(folder, "aviso")
            with open(hook, "w") as script:
                # Appends: a second run would leave a second line.
                script.write(f'#!/bin/sh\nprintf "%s\\n" "$#" "$@" >> {out}/aviso-argumentos\n'
                             f'cp "$1" {out}/aviso.json\n')
            os.chmod(hook, 0o755)

            # The first sweep, beside the window's, which keeps a memory of its own.
            window_home = os.path.join(out, "ventana")
            os.mkdir(window_home)
            os.chmod(window_home, 0o1777)
            window = lab.popen(scanner, ["env", "-u", "COMPUTERNAME", "QT_QPA_PLATFORM=offscreen",
                                         os.path.join(folder, "labwindow"), "--mode", "ap", "--limit-ms", "120000",
                                         "--report"], user="nobody",
                               env={"HOME": window_home, "XDG_DATA_HOME": window_home},
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            first = lab.run(scanner, program_argv(folder, "--recorrer", "--salida", f"{out}/uno.txt", "--salida",
                                                  f"{out}/uno.csv", "--salida", f"{out}/uno.json"),
                            user="nobody", timeout=SWEEP_TIMEOUT_S)
            window_out, window_err = window.communicate(timeout=SWEEP_TIMEOUT_S)
            print("first sweep:", first.returncode, first.stderr.strip())
            if first.returncode != 0 or first.stdout or first.stderr:
                failures.append(f"first sweep: status {first.returncode}, out {first.stdout!r}, err {first.stderr!r}")
            if window.returncode != 0:
                failures.append(f"labwindow ended with {window.returncode}: {window_err}")
            ours, theirs = report_lines(f"{out}/uno.txt"), report_lines(f"{window_home}/ip_macs.txt")
            # The date line is the time of writing: the one line that may differ.
            if len(ours) != len(theirs) or ours[:-3] + ours[-2:] != theirs[:-3] + theirs[-2:]:
                failures.append(f"the .txt is not the window's report:\n{ours}\n{theirs}")
            if f"{silencioso.ip}".encode() in b"\r\n".join(ours):
                failures.append("the .txt lists the host that drops echo, which the window does not")
            with open(f"{out}/uno.json", encoding="utf-8") as file:
                one = json.load(file)
            if one["cambios"] != {"desde": None, "lista": []}:
                failures.append(f"the first sweep of the network tells changes: {one['cambios']}")
            check_spreadsheet(lab, scanner, out, "uno.csv", failures)

            stage_changes(lab, scanner, camara, portatil, "02:00:00:00:47:64")

            # One missed sweep tells the leaver gone (lab_leaver tells the default grace).
            second = lab.run(scanner, program_argv(folder, "--recorrer", "--ausente-tras", "1", "--salida",
                                                   f"{out}/dos.json", "--al-cambiar", hook),
                             user="nobody", timeout=SWEEP_TIMEOUT_S)
            print("second sweep:", second.returncode, second.stderr.strip())
            if second.returncode != 0:
                failures.append(f"second sweep: status {second.returncode}: {second.stderr}")
            with open(f"{out}/dos.json", encoding="utf-8") as file:
                two = json.load(file)
            check_changes(two, camara, silencioso, failures)
            try:
                with open(f"{out}/aviso-argumentos") as file:
                    hook_args = file.read().splitlines()
                with open(f"{out}/aviso.json", encoding="utf-8") as file:
                    hook_json = json.load(file)
                if (len(hook_args) != 2 or hook_args[0] != "1" or not hook_args[1].endswith(".json")
                        or hostile in hook_args[1]):
                    failures.append(f"--al-cambiar got {hook_args}")
                if hook_json["cambios"] != two["cambios"]:
                    failures.append(f"--al-cambiar's file holds {hook_json['cambios']}")
            except (OSError, ValueError, IndexError) as error:
                failures.append(f"--al-cambiar did not run its program with the changes: {error}")
            names = [row["nombre"] for row in two["equipos"]]
            if hostile not in names or "=2+3" not in names:
                failures.append(f"the hostile names are not listed as they are: {names}")
            ran = [name for name in ("ran", "ran2", "ran3") if os.path.exists(os.path.join(out, name))]
            if ran:
                failures.append(f"a host name ran a command: {ran}")

            # Wrong arguments: nothing sent, nothing written.
            wrong = lab.run(scanner, program_argv(folder, "--recorrer", "--salida", f"{out}/x.xls"), user="nobody")
            if wrong.returncode != 1 or "Uso: vindra" not in wrong.stderr or wrong.stdout:
                failures.append(f"wrong arguments: status {wrong.returncode}, {wrong.stdout!r}, {wrong.stderr!r}")

            # Ctrl-C in the middle of a sweep, then with an output that cannot be written.
            for label, outputs, status in (
                    ("Ctrl-C", [f"{out}/tres.json", f"{out}/tres.csv"], 130),
                    ("Ctrl-C, an unwritable output", [f"{out}/no/hay/cuatro.csv", f"{out}/cuatro.json"], 3)):
                argv = program_argv(folder, "--recorrer", *[arg for path in outputs for arg in ("--salida", path)])
                process = lab.popen(scanner, argv, user="nobody", stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                time.sleep(6)  # some hosts in
                with open(f"/proc/{process.pid}/maps") as maps:
                    mapped = maps.read()
                shown = [name for name in DISPLAY_LIBRARIES if name in mapped]
                if shown:
                    failures.append(f"{label}: the program mapped display libraries: {shown}")
                os.kill(process.pid, signal.SIGINT)
                stdout, stderr = process.communicate(timeout=30)
                print(f"{label}: status {process.returncode}, {stderr.decode().strip()}")
                if process.returncode != status:
                    failures.append(f"{label}: status {process.returncode}, expected {status}: {stderr}")
                json_path = [path for path in outputs if path.endswith(".json")][0]
                try:
                    with open(json_path, encoding="utf-8") as file:
                        stopped = json.load(file)
                    if stopped["detenido"] is not True:
                        failures.append(f"{label}: the stopped sweep's document: {stopped}")
                except (OSError, ValueError) as error:
                    failures.append(f"{label}: no whole JSON: {error}")
                leftovers = [name for name in os.listdir(out) if name.startswith(".") or "~" in name]
                if leftovers:
                    failures.append(f"{label}: files half-written: {leftovers}")
            if os.path.exists(f"{out}/no"):
                failures.append("an unwritable output's folder was made")

            linked = subprocess.run(["ldd", os.path.join(BIN, "vindra")], capture_output=True, text=True).stdout
            shown = [name for name in DISPLAY_LIBRARIES if name in linked]
            if shown:
                failures.append(f"bin/vindra links display libraries: {shown}")
    finally:
        shutil.rmtree(out, ignore_errors=True)

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
