#!/usr/bin/python3
"""The neighbourhood browse of the Windows platform under wine, on a /21 namespace LAN beside hosts that forge other
hosts' answers with a raw socket: the Linux forgers lab (tests/lab/lab_neighbourhood_forgers.py) with the forgers
that go for the Windows build's own sockets and threads.

Real: alpha-ws (avahi, DNS-SD) and WIN-PC (wsdd, WS-Discovery). Forgers (tools/labattackers.py FORGERS):
  guess      a responder in its own name that, whenever it is asked at its own address, floods the port it was
             asked from with answers from alpha's source for every one of the 65,536 ids, naming forged names
  guess-open the same, answering its own questions 180 ms apart so the wait for answers stays open
  wsd17/32   17 and 32 computer endpoints without XAddrs, written with WIN-PC's source the moment a probe is heard
The wine session lives in the scanner's namespace and is proven to see the lab alone, its wineserver and services
inside, before anything is sent. Then $VINDRA_FORGER_RUNS (2) browses through the Windows platform, each name
resolved as the window resolves it (labneighbours.exe), and as many scans of the real window on the Windows platform,
drawn offscreen (the Linux lab's labwindow, built for Windows): the checks of the Linux lab, both real computers the
first two names at their own addresses (in the window with their MACs), no name forged with their source, none read
as another. When the real rows came is printed.
"""

import os
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "lab"))
from lab_windows_window import check_namespaces, lab_folder, run_lab, say, wine_desktop  # noqa: E402
from lab_neighbourhood_forgers import forger_runs  # noqa: E402
from labattackers import neighbour_entries, start_forger, start_real_hosts  # noqa: E402
from labwindowrows import window_lines  # noqa: E402
from netlab import Lab  # noqa: E402

SUBNET = "198.18.72"
PREFIX = 21
FORGERS = ("guess", "guess-open", "wsd17", "wsd32")
WINDOW_LIMIT_MS = 60000
PROBE_SECONDS = 120


def forgers_lab(built, failures):
    neighbours, window = built
    with lab_folder("vindra-winforgers-") as (_, shots), tempfile.TemporaryDirectory(prefix="lab-forgers-") as folder, \
            Lab(subnet=SUBNET, prefix_len=PREFIX) as lab:
        os.chmod(folder, 0o755)
        scanner = lab.add_host("scan", ip=10, mac="02:00:00:00:48:0a")
        real = start_real_hosts(lab, folder, victim=False)
        forgers = {name: start_forger(lab, folder, name, real) for name in FORGERS}
        with wine_desktop(lab, scanner, shots) as (session, _, _, _):
            # wine hands no QT_* variable to a Windows program: the session's wine-env.exe sets the fonts' folder.
            qt = [os.path.join(session.prefix, "wine-env.exe"), f"QT_QPA_FONTDIR={session.env['QT_QPA_FONTDIR']}",
                  "--"]

            def browse_once():
                started = time.monotonic()
                result = session.wine(neighbours, timeout=PROBE_SECONDS, encoding="utf-8")
                took = (time.monotonic() - started) * 1000
                if result.returncode != 0:
                    raise AssertionError(f"labneighbours failed ({result.returncode}): {result.stderr[-300:]}")
                return neighbour_entries(result.stdout), took

            def window_once(shown):
                result = session.wine(*qt, window, "--mode", "pc", "--limit-ms", str(WINDOW_LIMIT_MS),
                                      timeout=WINDOW_LIMIT_MS / 1000 + PROBE_SECONDS, encoding="utf-8")
                rows, _ = window_lines(result.stdout, shown)
                return result.returncode, rows, result.stderr

            forger_runs(real, forgers, folder, browse_once, window_once, failures)
            say(f"the wine session's processes after the runs, all in {scanner.ns}:")
            check_namespaces(session, scanner)


def main():
    return run_lab(["labneighbours.exe", "labwindow.exe"], "the targets labneighbours and labwindow", forgers_lab)


if __name__ == "__main__":
    sys.exit(main())
