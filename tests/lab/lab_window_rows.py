#!/usr/bin/python3
"""Rows that stay paired: the real window sweeps a namespace LAN of 24 hosts, more than its lists show at once,
then each list is scrolled in turn (wheel, keys, scroll bar) and every list must show the same host at its top.
The hover text of each row must name its host, and with Debian's ieee-data installed the maker of a known card
(MA-L, MA-M and MA-S blocks) or the note that an address is locally administered.

To stay short the sweep is stopped a few seconds in, well after the 24 hosts at the start of the subnet; the
scanner sits at the far end, where the stopped sweep never gets.
"""

import os
import sys
import time

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
BIN = os.environ.get("VINDRA_BIN_DIR", os.path.join(SOURCE, "build", "bin"))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
from netlab import Lab, require_root  # noqa: E402

SUBNET = "198.18.54"
HOSTS = 24
STOP_AFTER_MS = 12000  # the 24 hosts take about 3 s; a busy machine may need several times that
LIMIT_MS = 60000
REGISTRY = "/usr/share/ieee-data/oui.csv"

# Cards whose makers the registry names, one of each block length; the other hosts have random-style addresses.
KNOWN_CARDS = {
    3: ("b8:27:eb:12:34:03", "Raspberry Pi Foundation"),   # MA-L
    8: ("20:85:93:b0:00:08", "IOG Products LLC"),          # MA-M 20-85-93-B
    13: ("70:b3:d5:f2:f0:13", "TELEPLATFORMS"),            # MA-S 70-B3-D5-F2-F
    17: ("00:80:77:a1:b2:17", "Brother industries, LTD."),  # MA-L
}


def mac_text(mac):
    return mac.upper().replace(":", "-")


def main():
    require_root()
    failures = []
    with Lab(subnet=SUBNET) as lab:
        scanner = lab.add_host("scan", ip=250, mac="02:00:00:00:36:fa")
        hosts = []
        for octet in range(1, HOSTS + 1):
            mac = KNOWN_CARDS.get(octet, (f"02:11:22:33:36:{octet:02x}", ""))[0]
            hosts.append(lab.add_host(f"h{octet}", ip=octet, mac=mac))
        # Every host but the last has a name in the scanner's hosts file; the last is "Router/AP".
        names = {host.ip: f"equipo-{host.octet:02d}.lab" for host in hosts[:-1]}
        lab.set_hosts(scanner, {"127.0.1.1": "scanbox", scanner.ip: "scanbox.lab", **names})
        lab.set_hostname(scanner, "scanbox")
        lab.allow_ping_group(scanner)

        program = os.path.join(lab.copy_for_anyone(BIN, "labwindow"), "labwindow")
        argv = ["env", "-u", "COMPUTERNAME", "QT_QPA_PLATFORM=offscreen", program,
                "--mode", "ap", "--stop-after-ms", str(STOP_AFTER_MS), "--limit-ms", str(LIMIT_MS), "--scroll"]
        result = lab.run(scanner, argv, user="nobody", timeout=LIMIT_MS / 1000 + 30)
        if result.returncode != 0:
            failures.append(f"labwindow ended with {result.returncode}: {result.stderr}")
        lines = result.stdout.splitlines()
        rows = [tuple(line[4:].split("|")) for line in lines if line.startswith("ROW ")]
        expected = [(names.get(host.ip, "Router/AP"), host.ip, mac_text(host.mac)) for host in hosts]
        if rows != expected:
            failures.append(f"rows: expected {expected}, got {rows}")
        by_address = {row[1]: row for row in expected}

        tops = [line[4:] for line in lines if line.startswith("TOP ")]
        if len(tops) != 9:
            failures.append(f"expected 9 scroll reports, got {tops}")
        for top in tops:
            moved, cells = top.split("|", 1)
            cells = [cell.split("=", 1) for cell in cells.split("|")]
            indices = {int(index) for index, _ in cells}
            texts = tuple(text for _, text in cells)
            print(f"{moved:20} top rows {sorted(indices)}: {' | '.join(texts)}")
            if len(indices) != 1 or indices == {0}:
                failures.append(f"{moved}: the lists show different top rows or none scrolled: {top}")
            elif by_address.get(texts[1]) != texts:
                failures.append(f"{moved}: the top rows are not one host's: {texts}")

        tips = dict(line[4:].split("|", 1) for line in lines if line.startswith("TIP "))
        registry = os.path.exists(REGISTRY)
        for index, host in enumerate(hosts):
            tip = tips.get(str(index), "").split("\\n")
            name = names.get(host.ip, "Router/AP")
            source = "archivo hosts o DNS" if host.ip in names else "ninguno: ningún servicio dio su nombre"
            maker_lines = [line for line in tip if line.startswith("Fabricante de la tarjeta: ")]
            if host.octet in KNOWN_CARDS:
                want = [f"Fabricante de la tarjeta: {KNOWN_CARDS[host.octet][1]}"] if registry else []
            else:
                want = ["Fabricante de la tarjeta: ninguno: MAC administrada localmente (los teléfonos y portátiles "
                        "la eligen al azar para cada red)"]
            expected_tip = [f"Nombre: {name}", f"Dirección IP: {host.ip}", f"MAC: {mac_text(host.mac)}", *want,
                            f"Origen del nombre: {source}"]
            # The memory of known devices adds when the card was first seen: this lab's own first scan, today.
            seen = f"Visto por primera vez: {time.strftime('%d/%m/%Y')} "
            if tip[len(expected_tip):len(expected_tip) + 1] and tip[len(expected_tip)].startswith(seen):
                expected_tip.append(tip[len(expected_tip)])
            if tip != expected_tip:
                failures.append(f"hover over row {index}: expected {expected_tip}, got {tip}")
            if host.octet in KNOWN_CARDS:
                print(f"row {index:2} {host.ip:14} {' / '.join(maker_lines) or '(no registry: no maker line)'}")
        if not registry:
            print(f"SKIP part: {REGISTRY} is missing (ieee-data), so no maker lines were checked")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
