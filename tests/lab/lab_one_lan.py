#!/usr/bin/python3
"""One LAN is one network in the memory, whatever the scanner's neighbour table holds of its router.

The scanner's default route goes through a router host that announces nothing and answers no echo, so nothing but
the scan's own traffic puts its MAC in the scanner's neighbour table; the table is flushed (ip neigh flush) before
every scan, as the system empties it in time on its own. A neighbourhood baseline, a sweep, a host that joins found
by the next neighbourhood scan (in bold, alone), and a last sweep with nothing new: the memory then holds one network,
keyed by the router's MAC, with the router's address beside it.

A host whose firewall drops the echo but answers ARP (icmp_echo_ignore_all) is never listed in the window, yet each
sweep records it as found without echo; its entry in the scanner's table after a sweep is printed, as a firewalled
host looks to the system.
"""

import os
import sqlite3
import sys
import tempfile
import time

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from labdaemons import start_avahi  # noqa: E402
from lab_window_sweep import run_window  # noqa: E402
from netlab import Lab, require_root  # noqa: E402

SUBNET = "198.18.59"
LIMIT_MS = 60000
READY_SECONDS = 40


def scan(lab, scanner, mode):
    """One scan through the real window after a flush of the scanner's neighbour table: (exit code, addresses of
    the rows, addresses in bold, error output). The sweep is stopped 2.5 s in, past the lab's last host."""
    lab.run(scanner, ["ip", "neigh", "flush", "all"])
    args = ["--mode", mode] + (["--stop-after-ms", "2500"] if mode == "ap" else [])
    out = run_window(lab, scanner, *args, user="nobody", limit_ms=LIMIT_MS)
    rows = [row[1] for row in out["rows"]]
    return out["code"], rows, [rows[i] for i in out["bold"]], out["stderr"]


def announced(lab, scanner, names):
    """Waits until the scanner's avahi-less browse (a neighbourhood scan's) would find every name: the window's own
    scan is the judge, so this polls with labprobe browse."""
    program = os.path.join(os.environ.get("VINDRA_BIN_DIR", os.path.join(SOURCE, "build", "bin")), "labprobe")
    deadline = time.monotonic() + READY_SECONDS
    while time.monotonic() < deadline:
        result = lab.run(scanner, [program, "browse"], timeout=30)
        found = {line[5:] for line in result.stdout.splitlines() if line.startswith("name=")}
        if set(names) <= found:
            return True
        time.sleep(0.5)
    return False


def main():
    require_root()
    failures = []
    with tempfile.TemporaryDirectory(prefix="lab-one-lan-") as folder, Lab(subnet=SUBNET) as lab:
        os.chmod(folder, 0o755)
        router = lab.add_host("router", ip=1, mac="02:00:00:00:3b:01", echo_ignore=True)
        scanner = lab.add_host("scan", ip=2, mac="02:00:00:00:3b:02", gateway=1)
        alpha = lab.add_host("alpha", ip=3, mac="02:00:00:00:3b:03")
        quiet = lab.add_host("quiet", ip=6, mac="02:00:00:00:3b:06", echo_ignore=True)
        lab.allow_ping_group(scanner)
        start_avahi(lab, alpha, folder, "alpha-ws", publish_workstation=True)
        if not announced(lab, scanner, ["alpha-ws"]):
            failures.append("alpha-ws was never announced")

        runs = [("neighbourhood baseline", "pc", [alpha.ip], [])]
        code, rows, bold, err = scan(lab, scanner, "pc")
        results = [(code, rows, bold, err)]
        # The first sweep of a network the neighbourhood has seen: what that scan did not list is new to it.
        runs.append(("first sweep", "ap", [scanner.ip, alpha.ip], [scanner.ip]))
        results.append(scan(lab, scanner, "ap"))
        neighbours = lab.run(scanner, ["ip", "neigh", "show", quiet.ip]).stdout.strip()
        print(f"the firewalled host in the table after a sweep: {neighbours}")
        beta = lab.add_host("beta", ip=4, mac="02:00:00:00:3b:04")
        start_avahi(lab, beta, folder, "beta-ws", publish_workstation=True)
        if not announced(lab, scanner, ["alpha-ws", "beta-ws"]):
            failures.append("beta-ws was never announced")
        runs.append(("a host joined", "pc", [alpha.ip, beta.ip], [beta.ip]))
        results.append(scan(lab, scanner, "pc"))
        runs.append(("last sweep", "ap", [scanner.ip, alpha.ip, beta.ip], []))
        results.append(scan(lab, scanner, "ap"))

        for (name, _mode, listed, expected_bold), (code_, rows_, bold_, err_) in zip(runs, results):
            print(f"{name}: rows {rows_}, bold {bold_}")
            if code_ != 0:
                failures.append(f"{name}: labwindow ended with {code_}: {err_}")
            if sorted(rows_) != sorted(listed):
                failures.append(f"{name}: expected rows {listed}, got {rows_}")
            if bold_ != expected_bold:
                failures.append(f"{name}: expected {expected_bold} in bold, got {bold_}")

        store = os.path.join(lab.data_home(), "vindra", "equipos.sqlite")
        db = sqlite3.connect(f"file:{store}?mode=ro", uri=True)
        try:
            networks = db.execute("SELECT subnet, gateway, gateway_address FROM networks").fetchall()
            quiet_rows = db.execute(
                "SELECT s.mode, d.echo FROM scan_devices d JOIN scans s ON s.id = d.scan "
                "JOIN devices v ON v.id = d.device WHERE v.mac = ? ORDER BY s.id",
                (quiet.mac.upper().replace(":", "-"),)).fetchall()
        finally:
            db.close()
        print(f"networks: {networks}; the firewalled host's scans (mode, echo): {quiet_rows}")
        wanted = [(f"{SUBNET}.0/24", router.mac.upper().replace(":", "-"), router.ip)]
        if networks != wanted:
            failures.append(f"expected one network {wanted}, got {networks}")
        # Found without echo by both sweeps (mode 0), never by the neighbourhood (it announces nothing).
        if quiet_rows != [(0, 0), (0, 0)]:
            failures.append(f"expected the firewalled host in both sweeps without echo, got {quiet_rows}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
