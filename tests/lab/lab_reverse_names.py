#!/usr/bin/python3
"""Reverse names in a namespace LAN: the hosts file first, then mDNS (avahi-daemon), then NetBIOS (nmbd).

Hosts: one answering mDNS reverse lookups, one answering NetBIOS node status, one answering both (mDNS wins),
one refusing both and one ignoring both (empty names: the window lists them as "Router/AP"), and one with an entry in the
scanner's hosts file that also runs nmbd under another name (the hosts file wins). Two more have no reverse name
anywhere but announce one: a Windows-like PC only over WS-Discovery (wsdd: no NetBIOS, no DNS record) and a host
only through a DNS-SD service (a scripted responder that answers no reverse question); the sweep names them by the
neighbourhood browse it runs beside its first addresses, and their hovers say so. The scanner asks with
`labprobe reverse <ip>`, then (when labwindow is built) the real window sweeps the lab and must list every
name. Afterwards nmap -sn --system-dns runs in the scanner namespace and both name lists are printed side by side.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
BIN = os.environ.get("VINDRA_BIN_DIR", os.path.join(SOURCE, "build", "bin"))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
from labdaemons import start_avahi, start_nmbd, start_wsdd  # noqa: E402
from netlab import Lab, require_root  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SUBNET = "198.18.41"
SCANNER_NAME = "scanbox"
# A /24 sweep spends 255 pauses of 50 ms and up to 200 ms of echo per silent address.
SWEEP_LIMIT_MS = 200000
# Daemons need a few seconds to claim their names; an answer is waited for at most this long.
READY_SECONDS = 30


def swallow_udp(lab, host):
    """Holds ports 137 and 5353 open on host without ever answering, so both questions wait to the end."""
    script = ("import socket, time\n"
              "held = []\n"
              "for port in (137, 5353):\n"
              "    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
              "    s.bind(('', port))\n"
              "    held.append(s)\n"
              "print('ready', flush=True)\n"
              "time.sleep(3600)\n")
    process = lab.popen(host, ["/usr/bin/python3", "-c", script], stdout=subprocess.PIPE, text=True)
    if process.stdout.readline().strip() != "ready":
        raise AssertionError("the silent host could not hold its ports")


def reverse(lab, scanner, address):
    started = time.monotonic()
    result = lab.run(scanner, [os.path.join(BIN, "labprobe"), "reverse", address], timeout=30)
    elapsed = (time.monotonic() - started) * 1000
    if result.returncode != 0:
        raise AssertionError(f"labprobe reverse {address} failed: {result.stderr}")
    fields = dict(line.split("=", 1) for line in result.stdout.splitlines() if "=" in line)
    reverse.sources[address] = fields.get("source", "")
    return fields.get("name", ""), elapsed


reverse.sources = {}  # address -> the service the last lookup says gave its name


def wait_for_name(lab, scanner, address):
    """The first non-empty answer, asked again until the daemon behind address has claimed its name."""
    deadline = time.monotonic() + READY_SECONDS
    while True:
        name, elapsed = reverse(lab, scanner, address)
        if name or time.monotonic() > deadline:
            return name, elapsed
        time.sleep(0.5)


def window_sweep(lab, scanner):
    """The rows (name, address, MAC) of one subnet sweep of the real window and each row's hover, by row; None when
    labwindow is not built."""
    if not os.path.exists(os.path.join(BIN, "labwindow")):
        return None, None
    # Run as nobody, who may not be able to reach the build folder; --scroll prints every row's hover.
    program = os.path.join(lab.copy_for_anyone(BIN, "labwindow"), "labwindow")
    argv = ["env", "-u", "COMPUTERNAME", "QT_QPA_PLATFORM=offscreen", program,
            "--mode", "ap", "--limit-ms", str(SWEEP_LIMIT_MS), "--scroll"]
    result = lab.run(scanner, argv, user="nobody", timeout=SWEEP_LIMIT_MS / 1000 + 30)
    if result.returncode != 0:
        raise AssertionError(f"labwindow ended with {result.returncode}: {result.stdout} {result.stderr}")
    for line in result.stdout.splitlines():
        if line.startswith("TIME scan-ms="):
            print(f"window sweep: {int(line.split('=')[1]) / 1000:.1f} s")
    lines = result.stdout.splitlines()
    tips = {int(row): tip for row, tip in (line[4:].split("|", 1) for line in lines if line.startswith("TIP "))}
    return [tuple(line[4:].split("|")) for line in lines if line.startswith("ROW ")], tips


def start_dnssd_only(lab, host, folder, target):
    """A responder that announces one workstation service whose SRV names target and answers the A question for it,
    and answers nothing else: no reverse name, so only the browse can name the host."""
    config = os.path.join(folder, "dnssd-only.json")
    with open(config, "w", encoding="utf-8") as out:
        json.dump({"targets": [{"target": f"{target}.local.", "browse_a": None, "asked_a": host.ip}]}, out)
    responder = lab.popen(host, ["/usr/bin/python3", os.path.join(HERE, "mdns_responder.py"), host.ip, config],
                          stdout=subprocess.PIPE, text=True)
    if responder.stdout.readline().strip() != "ready":
        raise AssertionError("the DNS-SD responder did not start")


def nmap_names(lab, scanner):
    """{address: name} as nmap -sn reports it from the scanner namespace; None when nmap is missing."""
    if not shutil.which("nmap"):
        return None
    # --system-dns: nmap's own resolver would spend ~13 s on the lab's dead name server for the same answers.
    result = lab.run(scanner, ["nmap", "-sn", "--system-dns", f"{SUBNET}.0/24"], timeout=120)
    names = {}
    for line in result.stdout.splitlines():
        if not line.startswith("Nmap scan report for "):
            continue
        rest = line[len("Nmap scan report for "):]
        if rest.endswith(")") and " (" in rest:
            name, address = rest[:-1].split(" (", 1)
            names[address] = name
        else:
            names[rest] = ""
    return names


def main():
    require_root()
    failures = []
    with tempfile.TemporaryDirectory(prefix="lab-names-") as folder, Lab(subnet=SUBNET) as lab:
        os.chmod(folder, 0o755)
        scanner = lab.add_host("scan", ip=10, mac="02:00:00:00:29:0a")
        hosts = {
            "mdns": lab.add_host("mdns", ip=21, mac="02:11:22:33:29:21"),
            "netbios": lab.add_host("netbios", ip=22, mac="02:11:22:33:29:22"),
            "both": lab.add_host("both", ip=23, mac="02:11:22:33:29:23"),
            "plain": lab.add_host("plain", ip=24, mac="02:11:22:33:29:24"),
            "filed": lab.add_host("filed", ip=25, mac="02:11:22:33:29:25"),
            "silent": lab.add_host("silent", ip=26, mac="02:11:22:33:29:26"),
            "wsd": lab.add_host("wsd", ip=27, mac="02:11:22:33:29:27"),
            "dnssd": lab.add_host("dnssd", ip=28, mac="02:11:22:33:29:28"),
        }
        # The scanner's own name maps to 127.0.1.1 as on Debian; its LAN address has a name of its own.
        lab.set_hosts(scanner, {"127.0.1.1": SCANNER_NAME, scanner.ip: "scanbox.lab", hosts["filed"].ip: "filed.lab"})
        lab.set_hostname(scanner, SCANNER_NAME)
        swallow_udp(lab, hosts["silent"])
        start_avahi(lab, hosts["mdns"], folder, "mdnsbox")
        start_nmbd(lab, hosts["netbios"], folder, "NBSTATBOX")
        start_avahi(lab, hosts["both"], folder, "bothmdns")
        start_nmbd(lab, hosts["both"], folder, "BOTHNB")
        start_nmbd(lab, hosts["filed"], folder, "FILEDNB")
        start_wsdd(lab, hosts["wsd"], "PC-CONTABILIDAD", "OFICINA", 27)
        start_dnssd_only(lab, hosts["dnssd"], folder, "impresora-sala")

        expected = {"mdns": "mdnsbox", "netbios": "NBSTATBOX", "both": "bothmdns", "filed": "filed.lab"}
        expected_sources = {"mdns": "mdns", "netbios": "netbios", "both": "mdns", "filed": "hosts-or-dns"}
        ours = {scanner.ip: reverse(lab, scanner, scanner.ip)[0]}
        for role, name in expected.items():
            got, elapsed = wait_for_name(lab, scanner, hosts[role].ip)
            ours[hosts[role].ip] = got
            source = reverse.sources[hosts[role].ip]
            print(f"{role:8} {hosts[role].ip:14} name={got!r} source={source} ({elapsed:.0f} ms incl. process start)")
            if got != name:
                failures.append(f"{role}: expected {name!r}, got {got!r}")
            if source != expected_sources[role]:
                failures.append(f"{role}: expected the name from {expected_sources[role]}, got {source}")
        # Asked again now that nmbd has surely claimed its name too, so mDNS did not win only by starting first.
        got, _ = reverse(lab, scanner, hosts["both"].ip)
        if got != "bothmdns":
            failures.append(f"both, asked again: expected 'bothmdns', got {got!r}")

        # Figures only: "plain" refuses both ports at once, "silent" lets both questions run to the bound; the
        # announcing hosts have no reverse name either.
        for role in ("plain", "silent", "wsd", "dnssd"):
            got, elapsed = reverse(lab, scanner, hosts[role].ip)
            ours[hosts[role].ip] = got
            print(f"{role:8} {hosts[role].ip:14} name={got!r} ({elapsed:.0f} ms incl. process start)")
            if got or reverse.sources[hosts[role].ip] != "none":
                failures.append(f"{role}: expected no name, got {got!r} from {reverse.sources[hosts[role].ip]}")
        # Off-link addresses are not asked at all.
        got, elapsed = reverse(lab, scanner, "198.18.99.7")
        print(f"{'offlink':8} {'198.18.99.7':14} name={got!r} ({elapsed:.0f} ms incl. process start)")
        if got:
            failures.append(f"off-link: expected no name, got {got!r}")

        lab.allow_ping_group(scanner)
        rows, tips = window_sweep(lab, scanner)
        if rows is not None:
            def row(name, host):
                return (name, host.ip, host.mac.upper().replace(":", "-"))
            expected_rows = [row("scanbox.lab", scanner), row("mdnsbox", hosts["mdns"]),
                             row("NBSTATBOX", hosts["netbios"]), row("bothmdns", hosts["both"]),
                             row("Router/AP", hosts["plain"]), row("filed.lab", hosts["filed"]),
                             row("Router/AP", hosts["silent"]), row("PC-CONTABILIDAD", hosts["wsd"]),
                             row("impresora-sala", hosts["dnssd"])]
            for got in rows:
                print("   ", " | ".join(got))
            if rows != expected_rows:
                failures.append(f"window sweep: expected {expected_rows}, got {rows}")
            # The hover tells where each name came from, the browse's names as the neighbourhood's rows tell theirs.
            origins = {"mdns": "mDNS", "netbios": "NetBIOS", "filed": "archivo hosts o DNS",
                       "plain": "ninguno: ningún servicio dio su nombre", "wsd": "WS-Discovery",
                       "dnssd": "exploración DNS-SD"}
            for role, origin in origins.items():
                at = next((i for i, got in enumerate(rows) if got[1] == hosts[role].ip), None)
                tip = tips.get(at, "")
                if "Origen del nombre: " + origin not in tip.split("\\n"):
                    failures.append(f"{role}: expected the hover to say the name came from {origin!r}, got {tip!r}")

        nmap = nmap_names(lab, scanner)
        if nmap is not None:
            swept = {address: name for name, address, _ in rows or []}
            print("\naddress          labprobe        window sweep    nmap -sn --system-dns")
            for host in [scanner, *hosts.values()]:
                print(f"{host.ip:16} {ours.get(host.ip, '?') or '-':15} {swept.get(host.ip, '?'):15} "
                      f"{nmap.get(host.ip) or '-'}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
