#!/usr/bin/python3
"""A hostile LAN against the real window: a DNS server that moves the scanner's own name off the LAN, and names
built to forge report lines, from every source of names the program reads.

The scanner's own name is in no hosts file, and its resolver asks the lab's DNS server, which answers that name
with 198.19.129.77, an address off the LAN behind the scanner's default route. A listener on the router counts
every echo request that reaches it for an address outside the LAN: the sweep must send none, and must list the
LAN's hosts. Names carry CR LF, line and paragraph separators, NEL, bidi overrides and isolates, and invalid UTF-8:
from mDNS (reverse lookups and a DNS-SD browse), from NetBIOS node status, and from the scanner's hosts file.
Each scan's report, written by the real window's report button, must hold exactly one line per field, with every
such character shown as U+FFFD.
"""

import os
import pwd
import select
import subprocess
import sys
import tempfile

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
BIN = os.environ.get("VINDRA_BIN_DIR", os.path.join(SOURCE, "build", "bin"))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
from netlab import Lab, require_root  # noqa: E402

RESPONDERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hostile_responders.py")
SUBNET = "198.18.63"
SCANNER_NAME = "scanbox"
FOREIGN = "198.19.129.77"
USER = "nobody"
SWEEP_LIMIT_MS = 200000
R = "\ufffd"

# Raw name bytes as each responder sends them, and the text the report must show for them.
# No dot in the mDNS label: the neighbourhood scan resolves the name it lists, and only a dotless or .local name is
# asked over mDNS.
MDNS_NAME = b"mdns\r\nPcMac :  66-66\xe2\x80\xaeexe\xe2\x81\xa6\xc2\x85\xe2\x80\xa8\xff"
MDNS_SHOWN = f"mdns{R}{R}PcMac :  66-66{R}exe{R}{R}{R}{R}"
NETBIOS_NAME = b"NB\r\nPcIp:\x1b\x7f\xa5X"
NETBIOS_SHOWN = f"NB{R}{R}PcIp:{R}{R}\u00d1X"
FILED_NAME = b"filed\xe2\x80\xa9PcIp\xc2\x85\xe2\x80\xaegpj.exe\xe2\x81\xa9\xe2\x80\x8f\xc3"
FILED_SHOWN = f"filed{R}PcIp{R}{R}gpj.exe{R}{R}{R}"


def start(lab, host, *args):
    process = lab.popen(host, ["/usr/bin/python3", RESPONDERS, *args], stdout=subprocess.PIPE, text=True)
    if process.stdout.readline().strip() != "ready":
        raise AssertionError(f"responder {args[0]} on {host.name} did not start")
    return process


def read_line(process, seconds):
    """The next line the process prints, or None when none comes within seconds."""
    ready, _, _ = select.select([process.stdout], [], [], seconds)
    return process.stdout.readline().strip() if ready else None


def scan(lab, scanner, mode, home):
    program = os.path.join(lab.copy_for_anyone(BIN, "labwindow"), "labwindow")
    argv = ["env", "-u", "COMPUTERNAME", "QT_QPA_PLATFORM=offscreen", program,
            "--mode", mode, "--limit-ms", str(SWEEP_LIMIT_MS), "--report"]
    result = lab.run(scanner, argv, user=USER, env={"HOME": home}, timeout=SWEEP_LIMIT_MS / 1000 + 30)
    if result.returncode != 0:
        raise AssertionError(f"labwindow --mode {mode} ended with {result.returncode}: {result.stdout} "
                             f"{result.stderr}")
    for line in result.stdout.splitlines():
        if line.startswith("TIME scan-ms="):
            print(f"{mode} scan: {int(line.split('=')[1]) / 1000:.1f} s")
    path = os.path.join(home, "ip_macs.txt")
    if not os.path.exists(path):  # the report button does nothing when the scan listed no host
        return None
    with open(path, "rb") as report:
        return report.read()


def hidden(c):
    code = ord(c)
    return (code < 0x20 or 0x7F <= code <= 0x9F or code in (0x061C, 0x200E, 0x200F, 0x2028, 0x2029)
            or 0x202A <= code <= 0x202E or 0x2066 <= code <= 0x2069)


def report_records(data, label, failures):
    """The (name, address, MAC) records of a report, after checking that every field has exactly its own line."""
    if data is None:
        failures.append(f"{label}: no report was written")
        return []
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        failures.append(f"{label}: the report is no valid UTF-8: {error}")
        return []
    print(f"{label} report (CR LF shown as \\r\\n):")
    lines = text.split("\r\n")
    for line in lines[:-1]:
        print("   |" + line.encode("unicode_escape").decode() + "|\\r\\n")
    if lines[-1] != "" or len(lines) < 5 or (len(lines) - 5) % 4:
        failures.append(f"{label}: {len(lines) - 1} report lines, not 4 per host and 4 closing ones")
        return []
    for line in lines:
        if any(hidden(c) for c in line):
            failures.append(f"{label}: a control, separator or bidi character in report line {line!r}")
    records = []
    for k in range((len(lines) - 5) // 4):
        name, address, mac, blank = lines[4 * k:4 * k + 4]
        if not (name.startswith("PcName:  ") and address.startswith("PcIp  :  ") and mac.startswith("PcMac :  ")
                and blank == ""):
            failures.append(f"{label}: record {k} is not the four lines of one host: {lines[4 * k:4 * k + 4]}")
            continue
        records.append((name[9:], address[9:], mac[9:]))
    if lines[-5:-3] != [" ", ""]:
        failures.append(f"{label}: the closing lines do not follow the last record: {lines[-5:]}")
    return records


def main():
    require_root()
    failures = []
    with tempfile.TemporaryDirectory(prefix="lab-hostile-") as folder, Lab(subnet=SUBNET) as lab:
        os.chmod(folder, 0o755)
        user = pwd.getpwnam(USER)
        scanner = lab.add_host("scan", ip=10, mac="02:00:00:00:3f:0a", gateway=1)
        router = lab.add_host("router", ip=1, mac="02:11:22:33:3f:01")
        dns = lab.add_host("dns", ip=53, mac="02:11:22:33:3f:35")
        mdns = lab.add_host("mdns", ip=21, mac="02:11:22:33:3f:15")
        netbios = lab.add_host("netbios", ip=22, mac="02:11:22:33:3f:16")
        filed = lab.add_host("filed", ip=23, mac="02:11:22:33:3f:17")
        lab.set_hostname(scanner, SCANNER_NAME)
        lab.set_hosts(scanner, {})
        with open(os.path.join(lab.etc_folder(scanner), "hosts"), "ab") as hosts:
            hosts.write(filed.ip.encode() + b"\t" + FILED_NAME + b"\n")
        lab.write_etc(scanner, "resolv.conf", f"nameserver {dns.ip}\noptions timeout:1 attempts:1\n")
        lab.allow_ping_group(scanner)

        echoes = start(lab, router, "echoes", SUBNET)
        start(lab, dns, "dns", SCANNER_NAME, FOREIGN)
        start(lab, mdns, "mdns", mdns.ip, MDNS_NAME.hex())
        start(lab, netbios, "netbios", NETBIOS_NAME.hex())

        # The listener must see an echo request that does leave the LAN, or its silence would prove nothing.
        lab.run(scanner, ["ping", "-c", "1", "-W", "1", FOREIGN], timeout=10)
        seen = read_line(echoes, 5)
        if seen != f"ECHO {FOREIGN}":
            failures.append(f"the router's listener did not see the scanner's test echo: {seen!r}")

        def row(name, host):
            return (name, host.ip, host.mac.upper().replace(":", "-"))

        homes = {}
        for mode in ("ap", "pc"):
            homes[mode] = os.path.join(folder, mode)
            os.mkdir(homes[mode])
            os.chown(homes[mode], user.pw_uid, user.pw_gid)
        sweep = report_records(scan(lab, scanner, "ap", homes["ap"]), "sweep", failures)
        expected = [row("Router/AP", router), row("Router/AP", scanner), row(MDNS_SHOWN, mdns),
                    row(NETBIOS_SHOWN, netbios), row(FILED_SHOWN, filed), row("Router/AP", dns)]
        if sweep != expected:
            failures.append(f"sweep records: expected {expected}, got {sweep}")

        neighbourhood = report_records(scan(lab, scanner, "pc", homes["pc"]), "neighbourhood", failures)
        expected = [row(MDNS_SHOWN, mdns)]
        if neighbourhood != expected:
            failures.append(f"neighbourhood records: expected {expected}, got {neighbourhood}")

        echoes.terminate()
        left = [line.strip() for line in echoes.stdout.read().splitlines() if line.strip()]
        print(f"echo requests that left the LAN during the scans: {len(left)}")
        if left:
            failures.append(f"echo requests left the LAN: {left[:5]}{' ...' if len(left) > 5 else ''}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
