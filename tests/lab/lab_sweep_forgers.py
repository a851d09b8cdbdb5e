#!/usr/bin/python3
"""One LAN, the hosts a subnet sweep names and a host that forges answers in their name, against the sweep's reverse
lookups (labprobe reverse) and the real window's sweep.

Real: alpha-ws (avahi: answers for its own reverse name), WIN-PC (wsdd: named by WS-Discovery alone), NBSTATBOX
(nmbd: NetBIOS node status alone) and quiet (answers the echo and nothing else).
Forgers (tests/lab/neighbourhood_attackers.py), written with a raw socket:
  reverse   answers every reverse question it hears on the mDNS group from the address asked (its source port
            5353, the question as asked, the asker's id), naming it forged-<last octet>
  announce  DNS-SD announcements with WIN-PC's and quiet's source addresses, each naming a zz-forged- host at that
            address
Every host keeps its own name, RUNS reverse lookups each and SWEEPS window sweeps: alpha-ws, WIN-PC, NBSTATBOX and
"Router/AP" for quiet, never a forged name; the reverse forger hears no reverse question but the one about itself.
"""

import json
import os
import sys
import tempfile
import time

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
BIN = os.environ.get("VINDRA_BIN_DIR", os.path.join(SOURCE, "build", "bin"))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
from labdaemons import start_avahi, start_nmbd, start_wsdd  # noqa: E402
from netlab import Lab, require_root  # noqa: E402
from lab_reverse_names import reverse, window_sweep  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ATTACKERS = os.path.join(HERE, "neighbourhood_attackers.py")
SUBNET = "198.18.49"
RUNS = int(os.environ.get("VINDRA_SWEEP_FORGER_RUNS", "10"))
SWEEPS = int(os.environ.get("VINDRA_SWEEP_FORGER_SWEEPS", "1"))
READY_SECONDS = 30


def main():
    require_root()
    failures = []
    with tempfile.TemporaryDirectory(prefix="lab-sweep-forgers-") as folder, Lab(subnet=SUBNET) as lab:
        os.chmod(folder, 0o755)
        scanner = lab.add_host("scan", ip=10, mac="02:00:00:00:31:0a")
        # Its answers to forged sources would keep every host of the machine from answering echoes.
        lab.mute_icmp_errors(scanner)
        alpha = lab.add_host("alpha", ip=21, mac="02:11:22:33:31:21")
        win = lab.add_host("win", ip=22, mac="02:11:22:33:31:22")
        nb = lab.add_host("nb", ip=23, mac="02:11:22:33:31:23")
        quiet = lab.add_host("quiet", ip=24, mac="02:11:22:33:31:24")
        forger = lab.add_host("forger", ip=66, mac="02:11:22:33:31:66")
        announcer = lab.add_host("announce", ip=67, mac="02:11:22:33:31:67")
        start_avahi(lab, alpha, folder, "alpha-ws")
        start_wsdd(lab, win, "WIN-PC", "LABGROUP", 31)
        start_nmbd(lab, nb, folder, "NBSTATBOX")
        log = os.path.join(folder, "forged.log")
        open(log, "w", encoding="utf-8").close()
        os.chmod(log, 0o666)
        lab.popen(forger, ["/usr/bin/python3", ATTACKERS, "forge-reverse", forger.ip, log])
        announced = os.path.join(folder, "announce.json")
        with open(announced, "w", encoding="utf-8") as out:
            json.dump({"group_on": announcer.ip, "sources": [win.ip, quiet.ip],
                       "names": [[{"label_hex": b"zz-forged-win".hex(), "a": win.ip}],
                                 [{"label_hex": b"zz-forged-quiet".hex(), "a": quiet.ip}]]}, out)
        lab.popen(announcer, ["/usr/bin/python3", ATTACKERS, "forge-mdns", announced])

        def lookup(address):
            """The name labprobe reverse gives address and the service it says gave it."""
            name, _ = reverse(lab, scanner, address)
            return name, reverse.sources[address]

        expected = {alpha.ip: ("alpha-ws", "mdns"), win.ip: ("", "none"), nb.ip: ("NBSTATBOX", "netbios"),
                    quiet.ip: ("", "none")}
        # Ready once the daemons have claimed their names.
        deadline = time.monotonic() + READY_SECONDS
        while time.monotonic() < deadline:
            if lookup(alpha.ip)[0] and lookup(nb.ip)[0]:
                break
            time.sleep(0.5)
        kept = 0
        for run in range(RUNS):
            got = {address: lookup(address) for address in expected}
            wrong = {address: answer for address, answer in got.items() if answer != expected[address]}
            if wrong:
                failures.append(f"reverse run {run}: {wrong}, expected {expected}")
            else:
                kept += 1
        print(f"reverse lookups: every host its own name in {kept} of {RUNS} runs")

        lab.allow_ping_group(scanner)
        mac = {host.ip: host.mac.upper().replace(":", "-") for host in (alpha, win, nb, quiet)}
        wanted = {alpha.ip: "alpha-ws", win.ip: "WIN-PC", nb.ip: "NBSTATBOX", quiet.ip: "Router/AP"}
        for sweep in range(SWEEPS):
            rows, _ = window_sweep(lab, scanner)
            for row in rows:
                print("   ", " | ".join(row))
            listed = {address: (name, card) for name, address, card in rows}
            for address, name in wanted.items():
                if listed.get(address) != (name, mac[address]):
                    failures.append(f"sweep {sweep}: {address} listed as {listed.get(address)}, not {name}")
            # The forger may name itself: it is asked at its own address like any host.
            forged = [row for row in rows if "forged" in row[0] and row[1] != forger.ip]
            if forged:
                failures.append(f"sweep {sweep}: forged names listed: {forged}")
        with open(log, encoding="utf-8") as heard:
            forged_answers = [line for line in heard.read().splitlines() if line.split()[1] != forger.ip]
        print(f"reverse questions for other hosts the forger heard: {len(forged_answers)}")
        if forged_answers:
            failures.append(f"reverse questions went to the group: {forged_answers[:5]}")

    if failures:
        print("FAIL:\n  " + "\n  ".join(failures))
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
