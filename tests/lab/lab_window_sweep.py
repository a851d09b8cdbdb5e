#!/usr/bin/python3
"""The real program's subnet sweep in a namespace LAN, driven through its window by labwindow.

The scanner's hosts file names two neighbours and the scanner's own LAN address, and maps the scanner's own
name to 127.0.1.1 as Debian does, so the sweep's start goes through the loopback mend. One neighbour has no
name ("Router/AP"), one ignores echoes and must not be listed, and every other address is unused.
A second run presses the scan button again during the sweep and reports how long the stop took.
"""

import os
import sys

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
BIN = os.environ.get("VINDRA_BIN_DIR", os.path.join(SOURCE, "build", "bin"))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
from netlab import Lab, require_root  # noqa: E402

SUBNET = "198.18.52"
SCANNER_NAME = "scanbox"
# A /24 sweep spends 255 pauses of 50 ms and up to 200 ms of echo per silent address.
SWEEP_LIMIT_MS = 200000


def run_window(lab, scanner, *args, user=None, limit_ms=SWEEP_LIMIT_MS):
    """One sweep through the real window: its rows, the indexes of the rows in bold, its messages, the scan button's
    hovers before the press, its TIME fields, exit code, error output and every line it printed."""
    # A copy that nobody can reach, wherever the build folder is.
    program = os.path.join(lab.copy_for_anyone(BIN, "labwindow"), "labwindow")
    argv = ["env", "-u", "COMPUTERNAME", "QT_QPA_PLATFORM=offscreen", program,
            "--mode", "ap", "--limit-ms", str(limit_ms), *args]
    result = lab.run(scanner, argv, user=user, timeout=limit_ms / 1000 + 30)
    out = {"rows": [], "bold": [], "messages": [], "tips": [], "times": {}, "code": result.returncode,
           "stderr": result.stderr, "lines": result.stdout.splitlines()}
    for line in result.stdout.splitlines():
        kind, _, rest = line.partition(" ")
        if kind == "ROW":
            out["rows"].append(tuple(rest.split("|")))
        elif kind == "BOLD":
            out["bold"].append(int(rest))
        elif kind == "SWEEPTIP":
            out["tips"].append(rest)
        elif kind == "MESSAGE":
            out["messages"].append(tuple(rest.split("|", 1)))
        elif kind == "TIME":
            key, _, value = rest.partition("=")
            out["times"][key] = int(value)
        elif kind == "TIMEOUT":
            out["timeout"] = rest
    return out


def check_display_ended(out, failures, label):
    if out["code"] != 0:
        failures.append(f"{label}: labwindow ended with {out['code']} ({out.get('timeout', '')}): {out['stderr']}")
    done = [m for m in out["messages"] if m[0] == "  VINDRA" and m[1].startswith("Red procesada...\\r\\n\\r\\n")]
    if len(done) != 1:
        failures.append(f"{label}: expected one duration message, got {out['messages']}")


def main():
    require_root()
    failures = []
    with Lab(subnet=SUBNET) as lab:
        scanner = lab.add_host("scan", ip=2, mac="02:00:00:00:34:02")
        alpha = lab.add_host("alpha", ip=3, mac="02:11:22:33:34:03")
        beta = lab.add_host("beta", ip=4, mac="02:11:22:33:34:04")
        plain = lab.add_host("plain", ip=5, mac="02:11:22:33:34:05")
        lab.add_host("quiet", ip=6, mac="02:11:22:33:34:06", echo_ignore=True)
        lab.set_hosts(scanner, {"127.0.1.1": SCANNER_NAME, scanner.ip: "scanbox.lab",
                                alpha.ip: "alpha.lab", beta.ip: "beta.lab"})
        lab.set_hostname(scanner, SCANNER_NAME)

        def mac_text(host):
            return host.mac.upper().replace(":", "-")

        expected = [
            ("scanbox.lab", scanner.ip, mac_text(scanner)),
            ("alpha.lab", alpha.ip, mac_text(alpha)),
            ("beta.lab", beta.ip, mac_text(beta)),
            ("Router/AP", plain.ip, mac_text(plain)),
        ]

        # As a desktop user would run it: no privileges, ICMP through the datagram socket.
        lab.allow_ping_group(scanner)
        full = run_window(lab, scanner, user="nobody")
        check_display_ended(full, failures, "sweep")
        if full["rows"] != expected:
            failures.append(f"sweep rows: expected {expected}, got {full['rows']}")
        print("sweep rows:")
        for row in full["rows"]:
            print("   ", " | ".join(row))
        print("sweep messages:", full["messages"])
        print("sweep times:", full["times"])

        # A stop press a few addresses past the last host: the sweep ends after its current address.
        stopped = run_window(lab, scanner, "--stop-after-ms", "3000", user="nobody")
        check_display_ended(stopped, failures, "stopped sweep")
        if stopped["rows"] != full["rows"][:len(stopped["rows"])]:
            failures.append(f"stopped sweep rows are no prefix of the full sweep's: {stopped['rows']}")
        print("stopped sweep rows:", len(stopped["rows"]), "times:", stopped["times"])

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
