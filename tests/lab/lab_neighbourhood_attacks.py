#!/usr/bin/python3
"""One LAN, two real computers and the hosts that attack the neighbourhood browse, against the browse and the real
window.

Real: alpha-ws (avahi, DNS-SD) and WIN-PC (wsdd, WS-Discovery); victim, a web server no one should ask.
Attackers (tests/lab/neighbourhood_attackers.py), one per way a host has been seen to fool the browse:
  types   answers the service-type question with 256 bogus types
  bare    answers _workstation._tcp with 600 instances and no SRV
  claim   from an address below alpha's, claims " alpha-ws", "ALPHA-WS" and "alpha-ws" with its own address
  twin    answers the probe at once claiming WIN-PC's endpoint, named EVIL-TWIN
  many    answers from 33 addresses with 4 computer endpoints each
  forge   answers the probe with a source forged to be the victim's and a metadata address on the victim's port 80
  slow    announces 1022 names that sort first and have no address
  look1/2 announce names that read "alpha-ws" through format characters, and one of no-break spaces only
Every real computer must be listed with its own address; every claim stays with the address of the host that made
it; no name reads as another; the victim gets no request; the slow host brings the window no more than a few names.
"""

import os
import subprocess
import sys
import tempfile
import time
import unicodedata

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
BIN = os.environ.get("VINDRA_BIN_DIR", os.path.join(SOURCE, "build", "bin"))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
from labattackers import ATTACKS, CLAIMS, LOOKALIKES, browse, start_attack, start_real_hosts  # noqa: E402
from labwindowrows import neighbourhood_rows, window_row  # noqa: E402
from netlab import Lab, require_root  # noqa: E402

SUBNET = "198.18.47"
READY_SECONDS = 40
WINDOW_LIMIT_MS = 150000
FEW_NAMES = 4
R = "\ufffd"


def names_browsed(lab, scanner):
    """(name, source, address) of every record of one enumeration, each resolved as the window resolves it."""
    try:
        entries, _ = browse(lab, scanner, BIN, 120)
    except subprocess.TimeoutExpired:
        raise AssertionError("resolving the browsed names took over 120 s: a flood costs the window minutes")
    return entries


def reads_as_alpha(name):
    """True when what a reader sees is alpha-ws: format characters and blanks draw nothing."""
    seen = "".join(c for c in name if unicodedata.category(c) != "Cf" and not c.isspace())
    return seen.casefold() == "alpha-ws"


def main():
    require_root()
    failures = []
    with tempfile.TemporaryDirectory(prefix="lab-attacks-") as folder, Lab(subnet=SUBNET) as lab:
        os.chmod(folder, 0o755)
        scanner = lab.add_host("scan", ip=10, mac="02:00:00:00:2f:0a")
        real = start_real_hosts(lab, folder)
        alpha, win = real.alpha, real.win
        attackers = {name: start_attack(lab, folder, name, real) for name in ATTACKS}
        claim, twin, look1, look2 = (attackers[name] for name in ("claim", "twin", "look1", "look2"))

        # Ready once the real computers and the last attackers to start are heard.
        deadline = time.monotonic() + READY_SECONDS
        while True:
            entries = names_browsed(lab, scanner)
            names = {name for name, _, _ in entries}
            if {"alpha-ws", "WIN-PC", "EVIL-TWIN"} <= names or time.monotonic() > deadline:
                break
            time.sleep(0.5)

        for run in range(3):
            entries = names_browsed(lab, scanner)
            by_name = {}
            for name, source, address in entries:
                by_name.setdefault(name, set()).add((source, address))
            if ("dnssd", alpha.ip) not in by_name.get("alpha-ws", set()):
                failures.append(f"run {run}: alpha-ws is not listed with its own address: {by_name.get('alpha-ws')}")
            if by_name.get("WIN-PC") != {("wsd", win.ip)}:
                failures.append(f"run {run}: WIN-PC is not listed once with its own address: {by_name.get('WIN-PC')}")
            claims = {address for name, _, address in entries if name.strip().casefold() == "alpha-ws"} - {alpha.ip}
            if claims != {claim.ip}:
                failures.append(f"run {run}: the claims on alpha-ws resolve to {claims}, not to the claimer alone")
            if by_name.get("EVIL-TWIN", set()) - {("wsd", twin.ip)}:
                failures.append(f"run {run}: EVIL-TWIN stands for another host: {by_name['EVIL-TWIN']}")
            flood = [name for name, _, _ in entries if name.startswith("!")]
            if len(flood) > FEW_NAMES:
                failures.append(f"run {run}: one host brought {len(flood)} names")
            lookalikes = [name for name, _, _ in entries if reads_as_alpha(name) and R not in name
                          and name.strip().casefold() != "alpha-ws"]
            if lookalikes or any(not name.strip() for name, _, _ in entries):
                failures.append(f"run {run}: names that read as another or as nothing: "
                                f"{[n.encode('unicode_escape') for n, _, _ in entries if reads_as_alpha(n) or not n.strip()]}")
            print(f"run {run}: {len(entries)} names; {len(flood)} from the slow host")

        lab.allow_ping_group(scanner)
        code, rows, times, stderr = neighbourhood_rows(lab, scanner, BIN, WINDOW_LIMIT_MS)
        print(f"window: {len(rows)} rows, scan {times.get('scan-ms', '?')} ms")
        expected = [window_row("alpha-ws", alpha), window_row("WIN-PC", win), window_row("EVIL-TWIN", twin)]
        # One host's "ALPHA-WS" and "alpha-ws" are one name: the row keeps the spelling that sorts first.
        expected += [window_row(name, claim) for name in CLAIMS[:2]]
        shown = [name.replace("\u200b", R).replace("\u200d", R).replace("\ufeff", R).replace("\u2060", R)
                 .replace("\u00ad", R).replace("\U000e0041", R) for name in LOOKALIKES]
        expected += [window_row(name, look1) for name in shown[:4]] + [window_row(name, look2) for name in shown[4:]]
        # One host's names that read alike after cleaning are one row.
        expected = sorted(set(expected))
        if code != 0 or sorted(rows) != expected:
            failures.append(f"window: expected {expected}, got {sorted(rows)} (exit {code}: {stderr[-300:]})")

        with open(real.victim_log, encoding="utf-8", errors="replace") as log:
            requests = log.read().strip()
        if requests:
            failures.append(f"the victim was asked: {requests}")

    if failures:
        print("FAIL:\n  " + "\n  ".join(failures))
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
