#!/usr/bin/python3
"""Own names and the window of known devices with the real program on a namespace LAN, driven through its window.

Three sweeps of one LAN (router, scanner, a printer named in the scanner's hosts file, a laptop and a phone), each
stopped a few seconds in, past the hosts:
  - the first lists every host and is the network's baseline;
  - the phone leaves (its link down) and the laptop stops answering the echo (found by the neighbour table alone,
    so not listed). The second sweep's window then takes a right click on the printer's row, "Nombre propio…", the
    name typed with an accent, Aceptar: the row's hover starts "Nombre propio: ..." and the lists keep the network's
    names. A right click, "Equipos conocidos…": the table lists every device the memory knows on this network, the
    laptop present without echo and the phone absent from this scan; "Exportar…" writes the rows through the real
    file dialog, and the file read back holds them, the own name in its column;
  - a third sweep by a new program finds the own name in the memory: the printer's hover starts with it.
The memory lives in the lab's own data folder, which goes with the lab. $VINDRA_LAB_SHOTS keeps the pictures of
the window, the menu, the dialog, the hover, the known-devices window and the file dialog.
"""

import csv
import io
import os
import shutil
import subprocess
import sys

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lab_window_sweep import run_window  # noqa: E402
from netlab import Lab, require_root  # noqa: E402

SUBNET = "198.18.74"
LIMIT_MS = 90000
STOP_AFTER_MS = "3000"
OWN_NAME = "impresora de recepción"
HEADER = ["Nombre", "Dirección IP", "MAC", "Fabricante de la tarjeta", "Origen del nombre", "Contestó al eco",
          "Estado", "Visto por primera vez", "Visto por última vez", "Nombre propio", "MAC privada"]


def mac_text(host):
    return host.mac.upper().replace(":", "-")


def lines_of(out, kind):
    return [line[len(kind) + 1:] for line in out["lines"] if line.startswith(kind + " ")]


def sweep(lab, scanner, failures, label, *args):
    out = run_window(lab, scanner, "--stop-after-ms", STOP_AFTER_MS, *args, user="nobody", limit_ms=LIMIT_MS)
    print(f"{label}: rows {out['rows']}")
    if out["code"] != 0:
        failures.append(f"{label}: labwindow ended with {out['code']}: {lines_of(out, 'FAIL')} {out['stderr'][-500:]}")
    return out


def main():
    require_root()
    failures = []
    shots = os.environ.get("VINDRA_LAB_SHOTS")
    with Lab(subnet=SUBNET) as lab:
        router = lab.add_host("router", ip=1, mac="02:00:00:00:4a:01")
        scanner = lab.add_host("scan", ip=2, mac="02:00:00:00:4a:02", gateway=1)
        printer = lab.add_host("printer", ip=3, mac="02:00:00:00:4a:03")
        laptop = lab.add_host("laptop", ip=4, mac="02:00:00:00:4a:04")
        phone = lab.add_host("phone", ip=5, mac="02:00:00:00:4a:05")
        lab.set_hosts(scanner, {printer.ip: "impresora.lab", laptop.ip: "portatil.lab", phone.ip: "telefono.lab"})
        lab.allow_ping_group(scanner)
        hosts = [router, scanner, printer, laptop, phone]

        first = sweep(lab, scanner, failures, "baseline")
        if [row[1] for row in first["rows"]] != [host.ip for host in hosts]:
            failures.append(f"baseline: expected every host listed, got {first['rows']}")

        subprocess.run(["ip", "-n", phone.ns, "link", "set", "eth0", "down"], check=True)
        # Gone long since, as between two sweeps minutes apart: the scanner's neighbour table no longer holds it.
        subprocess.run(["ip", "-n", scanner.ns, "neigh", "flush", "to", phone.ip], check=True)
        # The laptop stays but stops answering the echo: present by the ARP answer the next echo asks of it. Its
        # entry of a few seconds ago, still reachable, would have the stack ask nothing (and tell nothing of this
        # sweep); between sweeps minutes apart the table no longer holds it.
        lab.sysctl(laptop, "net.ipv4.icmp_echo_ignore_all", "1")
        subprocess.run(["ip", "-n", scanner.ns, "neigh", "flush", "to", laptop.ip], check=True)
        # nobody writes the export and the pictures: a folder of the lab's data, open to every user.
        export = os.path.join(lab.data_home(), "equipos.csv")
        pictures = os.path.join(lab.data_home(), "shots")
        os.mkdir(pictures)
        os.chmod(pictures, 0o777)
        second = sweep(lab, scanner, failures, "named", "--own-name", f"{printer.ip}={OWN_NAME}",
                       "--known-devices", export, "--shots", pictures)
        if shots:
            os.makedirs(shots, exist_ok=True)
            for name in os.listdir(pictures):
                shutil.copy(os.path.join(pictures, name), shots)
            print(f"screenshots in {shots}: {sorted(os.listdir(pictures))}")

        # The hover: the own name first, then what it said before; the lists as the network named them.
        dialog = lines_of(second, "DIALOG")
        if dialog != ["Nombre propio|"]:
            failures.append(f"the dialog: expected its title and an empty line, got {dialog}")
        tips = [tip.split("\\n") for tip in lines_of(second, "OWNTIP")]
        print(f"hover after naming: {tips}")
        if not tips or tips[0][:3] != [f"{printer.ip}|Nombre propio: {OWN_NAME}", "Nombre: impresora.lab",
                                        f"Dirección IP: {printer.ip}"]:
            failures.append(f"the printer's hover does not start with its own name: {tips}")
        named_rows = [row[0] for row in second["rows"]]
        if "impresora.lab" not in named_rows or any(OWN_NAME in name for name in named_rows):
            failures.append(f"the lists must keep the network's names: {second['rows']}")
        if [row[1] for row in second["rows"]] != [router.ip, scanner.ip, printer.ip]:
            failures.append(f"the lists must hold the hosts that answered the echo alone: {second['rows']}")

        # The table: every device of this network, the phone absent from this scan.
        known = [row.split("|") for row in lines_of(second, "KNOWN")]
        for row in known:
            print("known:", row)
        by_address = {row[2]: row for row in known}
        if sorted(by_address) != sorted(host.ip for host in hosts):
            failures.append(f"the known devices: expected {[h.ip for h in hosts]}, got {sorted(by_address)}")
        else:
            for host in hosts:
                row = by_address[host.ip]
                presence = {phone.ip: "no", laptop.ip: "sin eco"}.get(host.ip, "con eco")
                scans = "1" if host is phone else "2"
                if row[3] != mac_text(host) or row[7] != presence or row[8] != scans:
                    failures.append(f"{host.ip}: expected MAC {mac_text(host)}, {presence}, {scans} scans: {row}")
            if by_address[printer.ip][0] != OWN_NAME:
                failures.append(f"the printer's own name is not in the table: {by_address[printer.ip]}")
        print("status:", lines_of(second, "KNOWNSTATUS"), "export:", lines_of(second, "EXPORTED"))

        # The export, read back as a spreadsheet would.
        try:
            with open(export, "rb") as file:
                data = file.read()
        except OSError as error:
            failures.append(f"no export at {export}: {error}")
            data = b""
        if data and not data.startswith(b"\xef\xbb\xbf"):
            failures.append("the export does not start with UTF-8's byte order mark")
        rows = list(csv.reader(io.StringIO(data[3:].decode("utf-8"), newline=""), delimiter=";"))
        if data and (not rows or rows[0] != HEADER + ["Escaneos"]):
            failures.append(f"the export's header: {rows[:1]}")
        exported = {row[1]: row for row in rows[1:]}
        if data and sorted(exported) != sorted(host.ip for host in hosts):
            failures.append(f"the export: expected every device, got {rows}")
        elif data:
            if exported[printer.ip][9] != OWN_NAME or exported[printer.ip][0] != "impresora.lab":
                failures.append(f"the export's printer row: {exported[printer.ip]}")
            if exported[phone.ip][5] != "no escaneado" or exported[laptop.ip][5] != "no" or \
                    exported[printer.ip][5] != "sí":
                failures.append(f"the export's echo column: {exported[phone.ip]}, {exported[laptop.ip]}")

        # A new program: the own name comes back from the memory.
        third = sweep(lab, scanner, failures, "again", "--scroll")
        tips = {tip.split("|", 1)[0]: tip.split("|", 1)[1].split("\\n") for tip in lines_of(third, "TIP")}
        printer_rows = [index for index, row in enumerate(third["rows"]) if row[1] == printer.ip]
        hover = tips.get(str(printer_rows[0]), []) if printer_rows else []
        print(f"hover in a new program: {hover}")
        if hover[:2] != [f"Nombre propio: {OWN_NAME}", "Nombre: impresora.lab"]:
            failures.append(f"a new program's hover over the printer: {hover}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
