#!/usr/bin/python3
"""The demo LAN that tools/lab shows and bench/ measures: a scanner and nine hosts of a small home network.

Names come from every source the program asks: the scanner's hosts file, mDNS (avahi-daemon, which also
announces a _workstation._tcp service for the neighbourhood browse) and NetBIOS (nmbd). One host ignores
echo requests, and the router and a camera have no name at all, so the sweep lists them as "Router/AP".
"""

import os
import subprocess
import time
from dataclasses import dataclass

from labdaemons import start_avahi, start_nmbd

SCANNER_NAME = "escritorio"


@dataclass(frozen=True)
class DemoHost:
    name: str             # the lab host (namespace) name
    octet: int
    mac: str
    hosts_name: str = ""  # written to the scanner's hosts file
    mdns_name: str = ""   # avahi-daemon host name; also announced as a workstation
    netbios_name: str = ""
    echo: bool = True

    def sweep_name(self):
        """The name a sweep should list: the hosts file first, then mDNS, then NetBIOS; none gives "Router/AP"."""
        if self.hosts_name:
            return self.hosts_name
        if self.mdns_name:
            return self.mdns_name
        return self.netbios_name or "Router/AP"


HOSTS = [
    DemoHost("router", 1, "00:1d:7e:4a:10:01"),
    DemoHost("servidor", 20, "b8:27:eb:12:34:56", hosts_name="servidor.casa"),
    DemoHost("impresora", 23, "00:80:77:a1:b2:23", hosts_name="impresora.casa"),
    DemoHost("nas", 31, "00:11:32:0c:4d:31", netbios_name="NASSALON"),
    DemoHost("portatil", 42, "3c:22:fb:5e:77:42", mdns_name="portatil-ana"),
    DemoHost("sobremesa", 57, "d4:be:d9:01:02:57", mdns_name="sobremesa-luis"),
    DemoHost("tablet", 64, "f0:d1:a9:3e:8c:64", mdns_name="tablet-eva"),
    DemoHost("camara", 77, "00:12:12:9a:bc:77"),
    DemoHost("silencioso", 90, "02:42:ac:11:00:5a", mdns_name="silencioso", echo=False),
]
SCANNER_OCTET = 10
SCANNER_MAC = "02:00:00:00:00:0a"


@dataclass
class DemoLan:
    lab: object
    scanner: object
    hosts: dict  # lab host name -> (DemoHost, netlab Host)

    def address(self, name):
        return self.hosts[name][1].ip

    def answering(self):
        """The hosts a sweep should list, in address order."""
        return [(demo, host) for demo, host in self.hosts.values() if demo.echo]

    def workstation_names(self):
        """The names the neighbourhood browse should find: the announced hosts, without their ".local"."""
        return sorted(demo.mdns_name for demo, _ in self.hosts.values() if demo.mdns_name)


def build(lab, folder):
    """Adds the scanner and the hosts to an open Lab and starts their name daemons; folder keeps their files."""
    scanner = lab.add_host("scan", ip=SCANNER_OCTET, mac=SCANNER_MAC)
    lab.set_hostname(scanner, SCANNER_NAME)
    hosts = {}
    for demo in HOSTS:
        host = lab.add_host(demo.name, ip=demo.octet, mac=demo.mac, echo_ignore=not demo.echo)
        hosts[demo.name] = (demo, host)
        if demo.mdns_name:
            start_avahi(lab, host, folder, demo.mdns_name, publish_workstation=True)
        if demo.netbios_name:
            start_nmbd(lab, host, folder, demo.netbios_name)
    # The scanner's own name resolves to its LAN address, as on a machine whose hosts file names it.
    names = {scanner.ip: SCANNER_NAME}
    names.update({host.ip: demo.hosts_name for demo, host in hosts.values() if demo.hosts_name})
    lab.set_hosts(scanner, names)
    return DemoLan(lab=lab, scanner=scanner, hosts=hosts)


def _labprobe(lan, bin_dir, *args):
    tool = os.path.join(bin_dir, "labprobe")
    result = lan.lab.run(lan.scanner, [tool, *args], timeout=30)
    return [line.split("=", 1) for line in result.stdout.splitlines() if "=" in line]


def wait_for_names(lan, bin_dir, seconds=40):
    """Waits until the daemons have claimed their names, as the scanner sees them; True when all have.

    Without the labprobe tool (a build without the lab tests) it just gives the daemons a few seconds."""
    if not os.access(os.path.join(bin_dir, "labprobe"), os.X_OK):
        time.sleep(8)
        return False
    wanted = set(lan.workstation_names())
    netbios = [(demo, host) for demo, host in lan.hosts.values() if demo.netbios_name]
    deadline = time.monotonic() + seconds
    while True:
        try:
            found = {value for key, value in _labprobe(lan, bin_dir, "browse") if key == "name"}
            named = all(dict(_labprobe(lan, bin_dir, "reverse", host.ip)).get("name") == demo.netbios_name
                        for demo, host in netbios)
        except subprocess.TimeoutExpired:
            found, named = set(), False
        if wanted <= found and named:
            return True
        if time.monotonic() > deadline:
            return False
        time.sleep(1)
