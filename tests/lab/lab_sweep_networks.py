#!/usr/bin/python3
"""The sweep walks the LAN the user means on a desktop with a virtual switch and a VPN beside it.

The scanner has three adapters: eth0 on the LAN (a router and a PC, the default route through the router at metric
100), eth1 on a host-only virtual switch with one guest (as VirtualBox's host-only adapter or Hyper-V's Default
Switch), and a tun device that holds a full-tunnel VPN's default route at the lower metric 10. Its own name resolves
to the host-only address first, as Windows answers its own name with every adapter's address and the virtual ones as
often as not first. The real window (labwindow) sweeps: it must list the LAN's hosts and none of the switch's, and
its scan button's hover must name the LAN's range and adapter before the press.
"""

import os
import subprocess
import sys

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
BIN = os.environ.get("VINDRA_BIN_DIR", os.path.join(SOURCE, "build", "bin"))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lab_window_sweep import run_window, check_display_ended  # noqa: E402
from netlab import Lab, require_root  # noqa: E402

LAN = "198.18.53"
SWITCH = "198.18.54"
TUNNEL = "198.18.55.2"
SCANNER_NAME = "scanbox"


def mac_text(host):
    return host.mac.upper().replace(":", "-")


def own_name_answers(lab, scanner, name=SCANNER_NAME):
    """The resolver's IPv4 answers for the scanner's own name inside its namespace, in order, each once."""
    answers = []
    for line in lab.run(scanner, ["getent", "ahostsv4", name]).stdout.splitlines():
        address = line.split()[0] if line.split() else None
        if address and address not in answers:
            answers.append(address)
    return answers


def main():
    require_root()
    failures = []
    with Lab(subnet=LAN) as lan, Lab(subnet=SWITCH) as switch:
        router = lan.add_host("router", ip=1, mac="02:11:22:33:35:01")
        scanner = lan.add_host("scan", ip=10, mac="02:00:00:00:35:0a")
        pc = lan.add_host("pc", ip=20, mac="02:11:22:33:35:14")
        guest = switch.add_host("guest", ip=101, mac="02:11:22:33:36:65")
        host_only = switch.attach(scanner, ip=1, ifname="eth1", mac="02:00:00:00:36:01")
        lan.add_tunnel(scanner, TUNNEL)
        ns = scanner.ns
        subprocess.run(["ip", "-n", ns, "route", "add", "default", "dev", "tun0", "metric", "10"], check=True)
        subprocess.run(["ip", "-n", ns, "route", "add", "default", "via", router.ip, "dev", "eth0", "metric", "100"],
                       check=True)
        # The guest's gateway is the host's switch address, as a host-only network's guests have it.
        subprocess.run(["ip", "-n", guest.ns, "route", "add", "default", "via", host_only], check=True)
        lan.set_hosts(scanner, {host_only: SCANNER_NAME, scanner.ip: ["scanbox.lab", SCANNER_NAME],
                                TUNNEL: SCANNER_NAME, pc.ip: "pc.lab", guest.ip: "guest.lab"})
        lan.set_hostname(scanner, SCANNER_NAME)

        # The scene as the scanner sees it, and the fault's condition: the own name's first answer is the switch's.
        routes = lan.run(scanner, ["ip", "-4", "route"]).stdout
        links = lan.run(scanner, ["ip", "-br", "-4", "addr"]).stdout
        answers = own_name_answers(lan, scanner)
        print("routes:\n" + routes + "addresses:\n" + links + "own name:", answers)
        if not answers or answers[0] != host_only:
            failures.append(f"the own name's first answer is not the host-only switch's: {answers}")
        if "tun0" not in links or "UP" not in [line for line in links.splitlines() if line.startswith("tun0")][0]:
            failures.append("the tunnel is not up")

        lan.allow_ping_group(scanner)
        out = run_window(lan, scanner, user="nobody")
        check_display_ended(out, failures, "sweep")
        expected = [("Router/AP", router.ip, mac_text(router)), ("scanbox.lab", scanner.ip, mac_text(scanner)),
                    ("pc.lab", pc.ip, mac_text(pc))]
        print("sweep rows:")
        for row in out["rows"]:
            print("   ", " | ".join(row))
        if out["rows"] != expected:
            failures.append(f"sweep rows: expected {expected}, got {out['rows']}")
        tips = [line[9:] for line in out.get("stdout", "").splitlines() if line.startswith("SWEEPTIP ")]
        print("hover:", tips)
        wanted_tip = f"Recorre {LAN}.1 \u2013 {LAN}.255 (Ethernet eth0)"
        if tips != [wanted_tip]:
            failures.append(f"hover: expected {wanted_tip!r}, got {tips}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
