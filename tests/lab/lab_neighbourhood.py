#!/usr/bin/python3
"""The neighbourhood browse in a namespace LAN: real avahi-daemon responders announce their workstations.

Hosts: the scanner (running its own avahi-daemon too, so the browse must share the link with a daemon that holds
port 5353, and lists the scanner's own name), two announcing hosts that answer echo, one that announces but
ignores echo (the browse lists it; only the window's loop drops it), one without any responder, and one that
announces from an address outside the scanner's subnet (RFC 6762 section 11: its answers must not count).
A host whose only interface is down gets the failure code and no names.
The scanner runs `labprobe browse` and `labprobe resolve <name>` (the mDNS forward fallback). Prints the
enumeration times measured inside labprobe.
"""

import os
import sys
import tempfile
import time

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
BIN = os.environ.get("VINDRA_BIN_DIR", os.path.join(SOURCE, "build", "bin"))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
from labdaemons import start_avahi  # noqa: E402
from netlab import Lab, require_root  # noqa: E402

SUBNET = "198.18.43"
OFF_LINK = "198.18.143.30"
# avahi-daemon probes its names for a few seconds before it answers; the browse is retried until then.
READY_SECONDS = 40
MEASURED_RUNS = 5
WINDOW_LIMIT_MS = 60000


def labprobe(lab, scanner, *args):
    result = lab.run(scanner, [os.path.join(BIN, "labprobe"), *args], timeout=30)
    if result.returncode != 0:
        raise AssertionError(f"labprobe {' '.join(args)} failed ({result.returncode}): {result.stderr}")
    fields, names = {}, []
    for line in result.stdout.splitlines():
        key, _, value = line.partition("=")
        if key == "name":
            names.append(value)
        else:
            fields[key] = value
    return fields, names


def browse(lab, scanner):
    fields, names = labprobe(lab, scanner, "browse")
    return int(fields["result"]), names, float(fields["ms"])


def window_rows(lab, scanner):
    """The rows the real window lists after a neighbourhood scan (labwindow --mode pc), run as a desktop user."""
    program = os.path.join(lab.copy_for_anyone(BIN, "labwindow"), "labwindow")
    argv = ["env", "-u", "COMPUTERNAME", "QT_QPA_PLATFORM=offscreen", program,
            "--mode", "pc", "--limit-ms", str(WINDOW_LIMIT_MS)]
    result = lab.run(scanner, argv, user="nobody", timeout=WINDOW_LIMIT_MS / 1000 + 30)
    rows, times = [], {}
    for line in result.stdout.splitlines():
        kind, _, rest = line.partition(" ")
        if kind == "ROW":
            rows.append(tuple(rest.split("|")))
        elif kind == "TIME":
            key, _, value = rest.partition("=")
            times[key] = value
    return result.returncode, rows, times, result.stderr


def main():
    require_root()
    failures = []
    with tempfile.TemporaryDirectory(prefix="lab-neighbourhood-") as folder, Lab(subnet=SUBNET) as lab:
        os.chmod(folder, 0o755)
        scanner = lab.add_host("scan", ip=10, mac="02:00:00:00:2b:0a")
        alpha = lab.add_host("alpha", ip=21, mac="02:11:22:33:2b:21")
        beta = lab.add_host("beta", ip=22, mac="02:11:22:33:2b:22")
        quiet = lab.add_host("quiet", ip=23, mac="02:11:22:33:2b:23", echo_ignore=True)
        lab.add_host("plain", ip=24, mac="02:11:22:33:2b:24")
        outsider = lab.add_host("outsider", ip=30, mac="02:11:22:33:2b:30")
        lonely = lab.add_host("lonely", ip=31, mac="02:11:22:33:2b:31")
        lab.run(lonely, ["ip", "link", "set", "eth0", "down"])
        # Same wire, foreign subnet: multicast reaches it and it can answer, but not from our subnet.
        lab.run(outsider, ["ip", "addr", "flush", "dev", "eth0"])
        lab.run(outsider, ["ip", "addr", "add", f"{OFF_LINK}/24", "dev", "eth0"])
        lab.run(outsider, ["ip", "route", "add", f"{SUBNET}.0/24", "dev", "eth0"])

        # With no interface up nothing can be asked: a failure code and no names.
        result, names, ms = browse(lab, lonely)
        print(f"no interface up: result={result} names={names} ({ms:.0f} ms)")
        if result == 0 or names:
            failures.append(f"no interface up: expected a failure code and no names, got {result} {names}")

        # Before any responder runs the browse succeeds (a query went out) and finds nobody.
        result, names, ms = browse(lab, scanner)
        print(f"empty LAN: result={result} names={names} ({ms:.0f} ms)")
        if result != 0 or names:
            failures.append(f"empty LAN: expected result 0 and no names, got {result} {names}")

        start_avahi(lab, scanner, folder, "scanbox", publish_workstation=True)
        start_avahi(lab, alpha, folder, "alpha-ws", publish_workstation=True)
        start_avahi(lab, beta, folder, "Bèta", publish_workstation=True)
        start_avahi(lab, quiet, folder, "quietbox", publish_workstation=True)
        start_avahi(lab, outsider, folder, "outsider", publish_workstation=True)
        expected = sorted(["scanbox", "alpha-ws", "Bèta", "quietbox"], key=str.casefold)

        deadline = time.monotonic() + READY_SECONDS
        while True:
            result, names, ms = browse(lab, scanner)
            if set(expected) <= set(names) or time.monotonic() > deadline:
                break
            time.sleep(0.5)
        print(f"ready: result={result} names={names}")

        times = []
        for run in range(MEASURED_RUNS):
            result, names, ms = browse(lab, scanner)
            times.append(ms)
            if result != 0 or names != expected:
                failures.append(f"browse run {run}: expected result 0 and {expected}, got {result} {names}")
        print("enumeration times (ms): " + ", ".join(f"{t:.0f}" for t in times) +
              f"; median {sorted(times)[len(times) // 2]:.0f}")

        for name, address in (("alpha-ws", alpha.ip), ("quietbox", quiet.ip), ("Bèta.local", beta.ip),
                              ("ghost", ""), ("outsider", "")):
            started = time.monotonic()
            fields, _ = labprobe(lab, scanner, "resolve", name)
            elapsed = (time.monotonic() - started) * 1000
            got = fields.get("address", "")
            print(f"resolve {name!r}: {got!r} ({elapsed:.0f} ms incl. process start)")
            if got != address:
                failures.append(f"resolve {name}: expected {address!r}, got {got!r}")

        # The window's first press (neighbourhood mode): announcing hosts that answer echo, with address and MAC.
        if os.path.exists(os.path.join(BIN, "labwindow")):
            lab.allow_ping_group(scanner)

            def mac_text(host):
                return host.mac.upper().replace(":", "-")

            wanted = [("alpha-ws", alpha.ip, mac_text(alpha)), ("Bèta", beta.ip, mac_text(beta)),
                      ("scanbox", scanner.ip, mac_text(scanner))]
            code, rows, times, stderr = window_rows(lab, scanner)
            print(f"window rows: {rows} (scan {times.get('scan-ms', '?')} ms)")
            if code != 0 or rows != wanted:
                failures.append(f"window: expected {wanted}, got {rows} (exit {code}: {stderr.strip()})")
        else:
            print("labwindow not built: window check left out")

    if failures:
        print("FAIL:\n  " + "\n  ".join(failures))
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
