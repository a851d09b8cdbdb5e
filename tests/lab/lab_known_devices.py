#!/usr/bin/python3
"""The memory of known devices with the real program: sweeps of one namespace LAN, with a host added between two.

The scanner's default route goes through a router host, whose MAC keys the network. The first sweep is the
network's baseline and marks nothing; after a host joins, the next sweep draws it, and only it, in bold; the sweep
after that marks nothing again. Each sweep is stopped a few seconds in (a stopped scan is remembered like any
other), past the last host. The memory lives in the lab's own data folder (XDG_DATA_HOME), which goes with the lab;
its file must pass SQLite's integrity check and hold each device once.

Then a host joins and the next sweep is killed (SIGKILL) the moment its write, its rollback journal filled, changes
the store's file, until one kill leaves the journal behind, hot: the program died inside its transaction. The sweep after it opens
the store as it was before that write: the host that joined is still new, so it alone is bold, and the file is whole.
"""

import os
import signal
import sqlite3
import subprocess
import sys
import time

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lab_window_sweep import BIN, run_window  # noqa: E402
from netlab import Lab, require_root  # noqa: E402

SUBNET = "198.18.58"
LIMIT_MS = 60000
# A kill lands between the journal's creation and the write's end nearly every time; a write that beats it is
# recorded, and the next try needs no new host to kill it again.
KILL_ATTEMPTS = 5


def sweep(lab, scanner):
    """A sweep stopped 2.5 s in: exit code, the rows' addresses, the addresses in bold, error output."""
    out = run_window(lab, scanner, "--stop-after-ms", "2500", user="nobody", limit_ms=LIMIT_MS)
    rows = [row[1] for row in out["rows"]]
    return out["code"], rows, [rows[i] for i in out["bold"]], out["stderr"]


def scans_recorded(store):
    """The scans the store holds for the lab's one network, read without writing anything."""
    db = sqlite3.connect(f"file:{store}?mode=ro", uri=True)
    try:
        return sum(row[0] for row in db.execute("SELECT scans FROM networks"))
    finally:
        db.close()


def file_state(path):
    """(modification time, size) of a file, or (0, 0) when it is not there."""
    try:
        info = os.stat(path)
    except FileNotFoundError:
        return 0, 0
    return info.st_mtime_ns, info.st_size


def killed_mid_write(lab, scanner, store):
    """Sweeps stopped 2.5 s in, each killed by its PID the moment its write changes the store's file with the journal
    there and filled, until a kill leaves the journal behind: killed inside its write. Returns (whether one did, the writes that finished
    before their kill, what the program said)."""
    journal = store + "-journal"
    program = os.path.join(lab.copy_for_anyone(BIN, "labwindow"), "labwindow")
    argv = ["env", "-u", "COMPUTERNAME", "QT_QPA_PLATFORM=offscreen", program, "--mode", "ap", "--limit-ms",
            str(LIMIT_MS), "--stop-after-ms", "2500"]
    finished, said = 0, []
    for _ in range(KILL_ATTEMPTS):
        before = scans_recorded(store)
        unchanged = file_state(store)
        process = lab.popen(scanner, argv, user="nobody", stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + LIMIT_MS / 1000
        # A tight look, no sleep: the write with its syncs lasts milliseconds. Killed as soon as the journal is
        # created, the program would leave an empty one, which is no transaction at all.
        while process.poll() is None and time.monotonic() < deadline:
            if file_state(journal)[1] > 0 and file_state(store) != unchanged:
                break
        if process.poll() is None:
            os.kill(process.pid, signal.SIGKILL)
        said.append(process.communicate(timeout=30)[0].decode(errors="replace"))
        if file_state(journal)[1] > 0:
            return True, finished, said
        finished += scans_recorded(store) - before
    return False, finished, said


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
        gamma = lab.add_host("gamma", ip=5, mac="02:00:00:00:3a:05")
        killed, finished, said = killed_mid_write(lab, scanner, store)
        print(f"killed inside its write: {killed}; writes that beat the kill: {finished}")
        if not killed:
            failures.append(f"no kill landed inside the write in {KILL_ATTEMPTS} tries: {said}")
        code4, rows4, bold4, err4 = sweep(lab, scanner)
        print(f"after the kill: rows {rows4}, bold {bold4}")
        if code4 != 0:
            failures.append(f"after the kill: labwindow ended with {code4}: {err4}")
        if os.path.exists(store + "-journal"):
            failures.append("the journal is still there after the next sweep")
        expected = [] if finished else [gamma.ip]
        if gamma.ip not in rows4 or bold4 != expected:
            failures.append(f"after the kill: expected {gamma.ip} listed and {expected} in bold, got {rows4}, {bold4}")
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
            if devices != (5, 5):
                failures.append(f"expected five devices, each once: {devices}")
            scans = 4 + finished
            if networks != [(f"{SUBNET}.0/24", "02-00-00-00-3A-01", scans)]:
                failures.append(f"expected one network keyed by the router's MAC, scanned {scans} times (the killed "
                                f"write not counted): {networks}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
