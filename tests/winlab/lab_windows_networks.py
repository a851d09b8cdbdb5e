#!/usr/bin/python3
"""vindra.exe under wine sweeps the LAN the user means on a desktop with a virtual switch and a VPN beside it.

The scanner has three adapters: eth0 on the LAN (a router and a PC, the default route through the router at metric
100), eth1 on a host-only virtual switch with one guest, and a tun device that holds a full-tunnel VPN's default
route at the lower metric 10. Its own name resolves to the host-only address first, as Windows answers its own name
with every adapter's address. The wine session lives in the scanner's namespace and is proven to see these adapters
alone before anything is sent. A sweep through the window must list the LAN's hosts and none of the switch's; the
report tells the rows. The hover over the scan button is photographed for a look ($VINDRA_LAB_SHOTS).
"""

import os
import socket
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "lab"))
import lab_windows_window as winlab  # noqa: E402
from lab_windows_window import (check_namespaces, check_report, lab_folder, read_report, record,  # noqa: E402
                                report_without_editor, run_lab, say, sweep, wine_desktop)
from lab_sweep_networks import desktop_scene, host_only_mac, own_name_answers  # noqa: E402
from netlab import Lab  # noqa: E402

LAN = "198.18.56"
SWITCH = "198.18.57"
TUNNEL = "198.18.58.2"
MAC_BYTE = 0x38
# The wine session's computer name is this machine's host name, which the program's process sees too: the own
# name the hosts file answers with every adapter's address, the host-only switch's first.
SCANNER_NAME = socket.gethostname()


def networks_lab(built, failures):
    """The sweep on a desktop with a host-only switch and a VPN tunnel beside the LAN."""
    program = built[0]
    with lab_folder("vindra-winnets-") as (_, shots), Lab(subnet=LAN) as lan, Lab(subnet=SWITCH) as switch:
        router, scanner, pc, guest, host_only = desktop_scene(lan, switch, TUNNEL, MAC_BYTE, SCANNER_NAME)
        answers = own_name_answers(lan, scanner, SCANNER_NAME)
        say(f"the own name in the scanner's namespace: {answers}")
        if not answers or answers[0] != host_only:
            failures.append(f"the own name's first answer is not the host-only switch's: {answers}")

        with wine_desktop(lan, scanner, shots, others=[(host_only, host_only_mac(MAC_BYTE)), (TUNNEL, None)],
                          gateways=[router.ip]) as (session, screen, driver, report):
            vindra = session.start(program)
            driver.find_window(60)
            # The hover, for a look: the sweep chosen, the pointer resting on the scan button.
            driver.press("opc_ap")
            width, _ = screen.geometry(driver.window)
            x, y = winlab.CONTROLS["cmdMac"]
            scale = width / winlab.CLIENT_WIDTH_TWIPS
            screen.run("xdotool", "mousemove", "--window", driver.window, str(round(x * scale)),
                       str(round(y * scale)))
            time.sleep(2.5)
            driver.shoot("0-sweep-hover.png", "root")

            elapsed = sweep(driver, failures)
            report_without_editor(session, driver, report, failures, "sweep report", None)
            text, _ = read_report(report, failures, "sweep")
            check_report(text, [record("Router/AP", router), record("scanbox.lab", scanner),
                                record("pc.lab", pc)], failures, "sweep")
            if guest.ip in text or host_only in text:
                failures.append("the sweep walked the host-only switch")
            driver.end_program(vindra)
            check_namespaces(session, scanner)
            say(f"sweep {elapsed:.0f} s")


def main():
    return run_lab(["vindra.exe"], "the target vindra", networks_lab)


if __name__ == "__main__":
    sys.exit(main())
