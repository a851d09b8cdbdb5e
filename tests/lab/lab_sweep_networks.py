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
MAC_BYTE = 0x35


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


def host_only_mac(mac_byte):
    """The hardware address of the scanner's host-only adapter in desktop_scene."""
    return f"02:00:00:00:{mac_byte + 1:02x}:01"


def desktop_scene(lan, switch, tunnel, mac_byte, scanner_name):
    """The desktop above: on lan a router (.1), the scanner (.10) and a PC (.20); on switch, a host-only
    virtual switch, one guest (.101) and the scanner's eth1 (.1); the tunnel's address on the scanner's tun0, its
    default route at metric 10 before the router's at 100; the scanner's hosts file answering scanner_name with the
    switch's address first. Hardware addresses have mac_byte as their fifth octet on the LAN, the next one on the
    switch. Returns (router, scanner, pc, guest, the host-only address)."""
    router = lan.add_host("router", ip=1, mac=f"02:11:22:33:{mac_byte:02x}:01")
    scanner = lan.add_host("scan", ip=10, mac=f"02:00:00:00:{mac_byte:02x}:0a")
    pc = lan.add_host("pc", ip=20, mac=f"02:11:22:33:{mac_byte:02x}:14")
    guest = switch.add_host("guest", ip=101, mac=f"02:11:22:33:{mac_byte + 1:02x}:65")
    host_only = switch.attach(scanner, ip=1, ifname="eth1", mac=host_only_mac(mac_byte))
    lan.add_tunnel(scanner, tunnel)
    ns = scanner.ns
    subprocess.run(["ip", "-n", ns, "route", "add", "default", "dev", "tun0", "metric", "10"], check=True)
    subprocess.run(["ip", "-n", ns, "route", "add", "default", "via", router.ip, "dev", "eth0", "metric", "100"],
                   check=True)
    # The guest's gateway is the host's switch address, as a host-only network's guests have it.
    subprocess.run(["ip", "-n", guest.ns, "route", "add", "default", "via", host_only], check=True)
    lan.set_hosts(scanner, {host_only: scanner_name, scanner.ip: ["scanbox.lab", scanner_name],
                            tunnel: scanner_name, pc.ip: "pc.lab", guest.ip: "guest.lab"})
    return router, scanner, pc, guest, host_only


def main():
    require_root()
    failures = []
    with Lab(subnet=LAN) as lan, Lab(subnet=SWITCH) as switch:
        router, scanner, pc, guest, host_only = desktop_scene(lan, switch, TUNNEL, MAC_BYTE, SCANNER_NAME)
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
        tips = out["tips"]
        print("hover:", tips)
        wanted_tip = f"Recorre {LAN}.1 \u2013 {LAN}.255 (Ethernet eth0)"
        if tips != [wanted_tip]:
            failures.append(f"hover: expected {wanted_tip!r}, got {tips}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
