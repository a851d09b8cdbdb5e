#!/usr/bin/python3
"""The memory of known devices with the real program: sweeps of one namespace LAN, with a host added between two.

The scanner's default route goes through a router host, whose MAC keys the network. The first sweep is the
network's baseline and marks nothing; after a host joins, the next sweep draws it, and only it, in bold; the sweep
after that marks nothing again. Each sweep is stopped a few seconds in (a stopped scan is remembered like any
other), past the last host. The memory lives in the lab's own data folder (XDG_DATA_HOME), which goes with the lab;
its file must pass SQLite's integrity check and hold each device once.
"""

import os
import sqlite3
import sys

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lab_window_sweep import run_window  # noqa: E402
from netlab import Lab, require_root  # noqa: E402

SUBNET = "198.18.58"
LIMIT_MS = 60000


def sweep(lab, scanner):
    """A sweep stopped 2.5 s in: exit code, the rows' addresses, the addresses in bold, error output."""
    out = run_window(lab, scanner, "--stop-after-ms", "2500", user="nobody", limit_ms=LIMIT_MS)
    rows = [row[1] for row in out["rows"]]
    return out["code"], rows, [rows[i] for i in out["bold"]], out["stderr"]


def main():
    require_root()
    failures = []
    with Lab(subnet=SUBNET) as lab:
        router = lab.add_host("router", ip=1, mac="02:00:00:00:3a:01")
        scanner = lab.add_host("scan", ip=2, mac="02:00:00:00:3a:02", gateway=1)
        alpha = lab.add_host("alpha", ip=3, mac="02:00:00:00:3a:03")
        lab.allow_ping_group(scanner)

        runs = []
        code, rows, bold, err = sweep(lab, scanner)
        runs.append(("baseline", rows, bold, []))
        beta = lab.add_host("beta", ip=4, mac="02:00:00:00:3a:04")
        code2, rows2, bold2, err2 = sweep(lab, scanner)
        runs.append(("a host joined", rows2, bold2, [beta.ip]))
        code3, rows3, bold3, err3 = sweep(lab, scanner)
        runs.append(("again", rows3, bold3, []))
        for name, code_, error in (("baseline", code, err), ("joined", code2, err2), ("again", code3, err3)):
            if code_ != 0:
                failures.append(f"{name}: labwindow ended with {code_}: {error}")
        for name, rows_, bold_, expected in runs:
            print(f"{name}: rows {rows_}, bold {bold_}")
            if bold_ != expected:
                failures.append(f"{name}: expected {expected} in bold, got {bold_}")
        for host in (router, scanner, alpha, beta):
            if host.ip not in rows2:
                failures.append(f"the sweep did not list {host.ip}: {rows2}")

        store = os.path.join(lab.data_home(), "vindra", "equipos.sqlite")
        if not os.path.exists(store):
            failures.append(f"no memory at {store}")
        else:
            db = sqlite3.connect(store)
            check = db.execute("PRAGMA integrity_check").fetchone()[0]
            devices = db.execute("SELECT count(*), count(DISTINCT mac) FROM devices").fetchone()
            networks = db.execute("SELECT subnet, gateway, scans FROM networks").fetchall()
            db.close()
            print("integrity:", check, "devices:", devices, "networks:", networks)
            if check != "ok":
                failures.append(f"integrity check: {check}")
            if devices != (4, 4):
                failures.append(f"expected four devices, each once: {devices}")
            if networks != [(f"{SUBNET}.0/24", "02-00-00-00-3A-01", 3)]:
                failures.append(f"expected one network keyed by the router's MAC, scanned three times: {networks}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
