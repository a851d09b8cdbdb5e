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
import shutil
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "lab"))
import lab_windows_window as winlab  # noqa: E402
from lab_windows_window import (BIN, Driver, Failures, Fault, WineSession, check_namespaces,  # noqa: E402
                                check_report, prove_network, read_report, record, report_without_editor, say, summary,
                                sweep)
from lab_sweep_networks import own_name_answers  # noqa: E402
from netlab import Lab, require_root  # noqa: E402
from xscreen import Screen  # noqa: E402

LAN = "198.18.56"
SWITCH = "198.18.57"
TUNNEL = "198.18.58.2"
# The wine session's computer name is this machine's host name, which the program's process sees too: the own
# name the hosts file answers with every adapter's address, the host-only switch's first.
SCANNER_NAME = socket.gethostname()


def main():
    require_root()
    program = os.path.join(BIN, "vindra.exe")
    if not os.path.isfile(program):
        print(f"FAIL: {program} is missing (build the target vindra of the Windows build)")
        return 1
    failures = Failures()
    started = time.monotonic()
    shots_wanted = os.environ.get("VINDRA_LAB_SHOTS")
    folder = tempfile.mkdtemp(prefix="vindra-winnets-")
    shots = os.path.abspath(shots_wanted) if shots_wanted else os.path.join(folder, "shots")
    os.makedirs(shots, exist_ok=True)
    screen = session = None
    try:
        with Lab(subnet=LAN) as lan, Lab(subnet=SWITCH) as switch:
            router = lan.add_host("router", ip=1, mac="02:11:22:33:38:01")
            scanner = lan.add_host("scan", ip=10, mac="02:00:00:00:38:0a")
            pc = lan.add_host("pc", ip=20, mac="02:11:22:33:38:14")
            guest = switch.add_host("guest", ip=101, mac="02:11:22:33:39:65")
            host_only_mac = "02:00:00:00:39:01"
            host_only = switch.attach(scanner, ip=1, ifname="eth1", mac=host_only_mac)
            lan.add_tunnel(scanner, TUNNEL)
            ns = scanner.ns
            subprocess.run(["ip", "-n", ns, "route", "add", "default", "dev", "tun0", "metric", "10"], check=True)
            subprocess.run(["ip", "-n", ns, "route", "add", "default", "via", router.ip, "dev", "eth0", "metric",
                            "100"], check=True)
            subprocess.run(["ip", "-n", guest.ns, "route", "add", "default", "via", host_only], check=True)
            lan.set_hosts(scanner, {host_only: SCANNER_NAME, scanner.ip: ["scanbox.lab", SCANNER_NAME],
                                    TUNNEL: SCANNER_NAME, pc.ip: "pc.lab", guest.ip: "guest.lab"})
            answers = own_name_answers(lan, scanner, SCANNER_NAME)
            say(f"the own name in the scanner's namespace: {answers}")
            if not answers or answers[0] != host_only:
                failures.append(f"the own name's first answer is not the host-only switch's: {answers}")

            screen = Screen()
            say(f"Xvfb {screen.display} (pid {screen.process.pid}); screenshots in {shots}")
            session = WineSession(lab=lan, scanner=scanner, display=screen.display)
            try:
                prove_network(session, scanner, others=[(host_only, host_only_mac), (TUNNEL, None)],
                              gateways=[router.ip])
                clipboard = os.path.join(session.prefix, "clipboard.exe")
                subprocess.run(["x86_64-w64-mingw32-gcc-posix", "-O2", "-static", os.path.join(HERE, "clipboard.c"),
                                "-o", clipboard], check=True)
                driver = Driver(screen, session, shots, clipboard)
                report = os.path.join(session.profile_folder(), "ip_macs.txt")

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
            finally:
                session.stop()
                session = None
                screen.close()
                screen = None
    except Fault as fault:
        failures.append(str(fault))
    finally:
        if session is not None:
            session.stop()
        if screen is not None:
            screen.close()
        shutil.rmtree(folder, ignore_errors=True)
    return summary(failures, started)


if __name__ == "__main__":
    sys.exit(main())
