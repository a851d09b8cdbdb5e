#!/usr/bin/python3
"""One /21 LAN, two real computers and the hosts that forge other hosts' source addresses with a raw socket, against
the browse and the real window.

Real: alpha-ws (avahi, DNS-SD) and WIN-PC (wsdd, WS-Discovery). Forgers (tools/labattackers.py FORGERS):
  forge-a    four names that sort first, written with alpha's source address and its address in their A records
  forge-noa  four more without A records, and answers to the A questions for them, from alpha's source, naming the
             forger's own address
  forge-wsd  four computer endpoints without XAddrs, written with WIN-PC's source the moment a probe is heard
  crowd      1,000 forged sources, one name without an address each, sorting first
  cap        300 forged sources outside the real hosts' /24, each answering the service-type question
  empty      300 forged sources, most of them in the real hosts' own /24, answering the first question with nothing
  look3      names that read "alpha-ws" through characters that draw nothing and are no format characters
  guess      a responder in its own name that, whenever it is asked at its own address, floods the port it was
             asked from with answers from alpha's source for every one of the 65,536 ids, naming forge-a's names
  guess-open the same, answering its own questions 180 ms apart so the wait for answers stays open
  wsd17/32   17 and 32 computer endpoints without XAddrs, written with WIN-PC's source the moment a probe is heard
In every run both real computers are listed with their own address (and in the window with their MAC) as the
first two names, so the window spends no time on anything before them (when their rows came is printed; the speed
goal of 2 s is bench/neighbourhood's); nothing written with their source takes their place or their address; no
name reads as another or as nothing.
"""

import os
import sys
import tempfile
import time

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
BIN = os.environ.get("VINDRA_BIN_DIR", os.path.join(SOURCE, "build", "bin"))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
from labattackers import FORGERS, browse, guess_log, start_forger, start_real_hosts  # noqa: E402
from labwindowrows import neighbourhood_rows  # noqa: E402
from netlab import Lab, require_root  # noqa: E402

SUBNET = "198.18.48"
PREFIX = 21
READY_SECONDS = 40
RUNS = int(os.environ.get("VINDRA_FORGER_RUNS", "2"))
WINDOW_LIMIT_MS = 200000
BROWSE_TIMEOUT = 300
UCD = "/usr/share/unicode"
R = "\ufffd"


def draws_nothing():
    """Default_Ignorable_Code_Point and the fillers and blank patterns, read from the Unicode database directly."""
    points = set()
    with open(os.path.join(UCD, "DerivedCoreProperties.txt"), encoding="utf-8") as source:
        for line in source:
            line = line.split("#", 1)[0].strip()
            if line.endswith("Default_Ignorable_Code_Point"):
                first, _, last = line.split(";")[0].strip().partition("..")
                points.update(range(int(first, 16), int(last or first, 16) + 1))
    points.update({0x2800, 0x3164, 0x115F, 0x1160, 0xFFA0})
    return points


NOTHING = draws_nothing()


def reads(name):
    """What a reader sees of a name: the characters that draw something, blanks aside, case folded."""
    return "".join(c for c in name if ord(c) not in NOTHING and not c.isspace()).casefold()


def check_names(what, entries, real, failures):
    """The checks every browse and every window run must pass; entries are (name, address) pairs in the list's
    order."""
    alpha, win = real.alpha, real.win
    first = sorted(entries[:2])
    if first != [("WIN-PC", win.ip), ("alpha-ws", alpha.ip)]:
        failures.append(f"{what}: the first names are {entries[:2]}, not alpha-ws and WIN-PC at their addresses")
    for host, name in ((alpha, "alpha-ws"), (win, "WIN-PC")):
        names_there = sorted({n for n, address in entries if address == host.ip})
        if names_there != [name]:
            failures.append(f"{what}: {host.ip} is listed as {names_there}, not as {name} alone")
    for name, address in entries:
        seen = reads(name)
        if not seen and R not in name:
            failures.append(f"{what}: a name that reads as nothing: {name.encode('unicode_escape')}")
        if name != "alpha-ws" and seen == "alpha-ws" and R not in name:
            failures.append(f"{what}: {name.encode('unicode_escape')} reads as alpha-ws")
    readings = {}
    for name, address in entries:
        if R not in name:
            readings.setdefault((reads(name), address), set()).add(name)
    for (seen, address), names in readings.items():
        if len(names) > 1:
            failures.append(f"{what}: {sorted(n.encode('unicode_escape') for n in names)} read alike")


def forger_runs(real, forgers, folder, browse_once, window_once, failures):
    """Waits until the real computers and the forgers are heard, then RUNS browses (browse_once() gives the entries
    (name, source, address) and the ms they took) and RUNS window scans (window_once(shown) gives the exit code, the
    rows (name, address, MAC) and the error output, and fills shown), each checked by check_names; then whether the
    guessing forgers were asked and the look-alike host heard. The OS's lab gives the two runners."""
    deadline = time.monotonic() + READY_SECONDS
    while True:
        entries, _ = browse_once()
        names = {name for name, _, _ in entries}
        # Ready once the real computers and the forgers are heard: the look-alike host is one of the last, the
        # guessing forgers' names come confirmed.
        heard = [any(n.startswith("alpha^") for n in names)] if "look3" in forgers else []
        heard += [f"zz-{forgers[name].name}-0" in names for name in ("guess", "guess-open") if name in forgers]
        if ({"alpha-ws", "WIN-PC"} <= names and all(heard)) or time.monotonic() > deadline:
            break
        time.sleep(0.5)

    for run in range(RUNS):
        entries, took = browse_once()
        check_names(f"browse {run}", [(n, a) for n, _, a in entries], real, failures)
        print(f"browse {run}: {len(entries)} names in {took:.0f} ms (process start included)", flush=True)

    last_rows = []
    rows = []
    for run in range(RUNS):
        shown = {}
        code, rows, stderr = window_once(shown)
        if code != 0:
            failures.append(f"window {run}: exit {code}: {stderr[-300:]}")
        check_names(f"window {run}", [(row[0], row[1]) for row in rows], real, failures)
        for host in (real.alpha, real.win):
            if (host.ip, host.mac.upper().replace(":", "-")) not in {(row[1], row[2]) for row in rows}:
                failures.append(f"window {run}: no row for {host.ip} with its MAC: {rows}")
        last_rows.append(max((shown.get(host.ip, float("inf")) for host in (real.alpha, real.win))))
        places = ", ".join(f"{name} row {[row[1] for row in rows].index(host.ip) + 1} at {shown[host.ip]:.0f} ms"
                           for host, name in ((real.alpha, "alpha-ws"), (real.win, "WIN-PC"))
                           if host.ip in shown and host.ip in [row[1] for row in rows])
        print(f"window {run}: {len(rows)} rows, first row at {min(shown.values(), default=0):.0f} ms; {places}",
              flush=True)
    print(f"last real row after the press: {', '.join(f'{ms:.0f}' for ms in last_rows)} ms "
          f"(load average {os.getloadavg()[0]:.1f})")
    for name in ("guess", "guess-open"):
        if name not in forgers:
            continue
        with open(guess_log(folder, forgers[name]), encoding="utf-8") as log:
            floods = len(log.read().splitlines())
        print(f"{name}: {floods} floods of 65,536 guesses")
        if floods < RUNS:
            failures.append(f"{name} was asked at its own address in fewer runs than {RUNS}: nothing was guessed")
    if "look3" in forgers:
        shown_lookalikes = [row[0] for row in rows if reads(row[0]).startswith("alpha") and row[0] != "alpha-ws"]
        print(f"look-alikes as shown: {[n.encode('unicode_escape') for n in shown_lookalikes]}")
        if not shown_lookalikes:
            failures.append("the look-alike host was not heard: its names were never checked")


def main():
    require_root()
    failures = []
    with tempfile.TemporaryDirectory(prefix="lab-forgers-") as folder, Lab(subnet=SUBNET, prefix_len=PREFIX) as lab:
        os.chmod(folder, 0o755)
        scanner = lab.add_host("scan", ip=10, mac="02:00:00:00:30:0a")
        # Its answers to forged sources would keep every host of the machine from answering echoes.
        lab.mute_icmp_errors(scanner)
        real = start_real_hosts(lab, folder, victim=False)
        forgers = {name: start_forger(lab, folder, name, real) for name in FORGERS}
        lab.allow_ping_group(scanner)

        def window_once(shown):
            code, rows, _, stderr = neighbourhood_rows(lab, scanner, BIN, WINDOW_LIMIT_MS, shown)
            return code, rows, stderr

        forger_runs(real, forgers, folder, lambda: browse(lab, scanner, BIN, BROWSE_TIMEOUT), window_once, failures)

    if failures:
        print("FAIL:\n  " + "\n  ".join(failures))
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
