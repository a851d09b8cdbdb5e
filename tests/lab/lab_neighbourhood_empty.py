#!/usr/bin/python3
"""A /22 LAN where 300 forged senders, most of them in the real computers' own /24, answer the browse's first
question with nothing, against the browse.

Real: alpha-ws (avahi, DNS-SD) and WIN-PC (wsdd, WS-Discovery). Forger (tools/labattackers.py FORGERS "empty"): 300
sources with a raw socket, those of alpha's /24 that no lab host holds first, then the next /24's, each answering the
service-type question with an answer that holds no record, at once. The senders fill the browse's responders before
alpha's answer comes; alpha, which answers as asked, must still be listed, with its own address, in every one of
$VINDRA_EMPTY_RUNS (10) browses, and WIN-PC beside it.
"""

import os
import sys
import tempfile
import time

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
BIN = os.environ.get("VINDRA_BIN_DIR", os.path.join(SOURCE, "build", "bin"))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
from labattackers import browse, start_forger, start_real_hosts  # noqa: E402
from netlab import Lab, require_root  # noqa: E402

SUBNET = "198.18.88"
PREFIX = 22
RUNS = int(os.environ.get("VINDRA_EMPTY_RUNS", "10"))
READY_SECONDS = 40
BROWSE_TIMEOUT = 120


def main():
    require_root()
    failures = []
    with tempfile.TemporaryDirectory(prefix="lab-empty-") as folder, Lab(subnet=SUBNET, prefix_len=PREFIX) as lab:
        os.chmod(folder, 0o755)
        scanner = lab.add_host("scan", ip=10, mac="02:00:00:00:4c:0a")
        # Its answers to forged sources would keep every host of the machine from answering echoes.
        lab.mute_icmp_errors(scanner)
        real = start_real_hosts(lab, folder, victim=False)
        # The real computers first: avahi takes a few seconds to claim its name.
        deadline = time.monotonic() + READY_SECONDS
        while time.monotonic() < deadline:
            entries, _ = browse(lab, scanner, BIN, BROWSE_TIMEOUT)
            if {"alpha-ws", "WIN-PC"} <= {name for name, _, _ in entries}:
                break
            time.sleep(0.5)
        start_forger(lab, folder, "empty", real)
        time.sleep(2)  # the forger joins the group
        wanted = {("alpha-ws", real.alpha.ip), ("WIN-PC", real.win.ip)}
        listed = 0
        for run in range(RUNS):
            entries, took = browse(lab, scanner, BIN, BROWSE_TIMEOUT)
            found = {(name, address) for name, _, address in entries}
            print(f"browse {run}: {len(entries)} names in {took:.0f} ms: {sorted(found)}", flush=True)
            if wanted <= found:
                listed += 1
            else:
                failures.append(f"browse {run}: {sorted(wanted - found)} missing")
        print(f"both real computers listed in {listed} of {RUNS} browses")

    if failures:
        print("FAIL:\n  " + "\n  ".join(failures))
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
