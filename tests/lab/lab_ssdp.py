#!/usr/bin/python3
"""SSDP/UPnP names in the sweep: a TV that answers nothing but SSDP, named by its description in the sweep's report
and outputs, and hostile SSDP responders that change and delay nothing.

The LAN: a router the scanner's default route goes through; a TV (a scripted SSDP device serving its description)
that has no other name; a printer the scanner's hosts file names, which also answers SSDP under another name (the
hosts file's name stays); a hostile responder whose LOCATIONs point at the TV, at a DNS name, over https and at its
own server, which redirects to the TV; a flood of a thousand answers per search pointing at every address of the
subnet; and a description server that accepts and then sends a byte a second. The command line's program sweeps
twice: with every responder, then with the TV alone. The TV must be named by its friendlyName with the source
"SSDP/UPnP" in both; every other host keeps the name it has without SSDP; the TV's server must get exactly one GET
of its own description per sweep and nothing the hostile answers point at; the hostile sweep must take no longer
than the quiet one but for the browse's own budget.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
BIN = os.environ.get("VINDRA_BIN_DIR", os.path.join(SOURCE, "build", "bin"))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
from netlab import Lab, require_root  # noqa: E402

RESPONDERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ssdp_responders.py")
SUBNET = "198.18.81"
TV_NAME = "[TV] Sal\u00f3n"
SWEEP_TIMEOUT_S = 150
# The browse runs beside the sweep's first addresses within 1.5 s; the hostile sweep may take that much longer, and a
# second of the clock's rounding.
ALLOWED_EXTRA_S = 2.5


def start(lab, host, *args):
    process = lab.popen(host, ["/usr/bin/python3", RESPONDERS, *args], stdout=subprocess.PIPE, text=True)
    if process.stdout.readline().strip() != "ready":
        raise AssertionError(f"responder {args[0]} on {host.name} did not start")
    return process


def sweep(lab, scanner, folder, out, label):
    argv = ["env", "-u", "COMPUTERNAME", "-u", "DISPLAY", os.path.join(folder, "vindra"), "--recorrer",
            "--salida", f"{out}/{label}.txt", "--salida", f"{out}/{label}.json"]
    started = time.monotonic()
    result = lab.run(scanner, argv, user="nobody", timeout=SWEEP_TIMEOUT_S)
    seconds = time.monotonic() - started
    if result.returncode != 0:
        raise AssertionError(f"{label} sweep ended with {result.returncode}: {result.stdout} {result.stderr}")
    with open(f"{out}/{label}.json", encoding="utf-8") as file:
        hosts = {row["direccion_ip"]: (row["nombre"], row["origen_del_nombre"]) for row in json.load(file)["equipos"]}
    with open(f"{out}/{label}.txt", "rb") as file:
        report = file.read()
    print(f"{label}: {seconds:.1f} s, {hosts}")
    return seconds, hosts, report


def requests(log):
    try:
        with open(log) as file:
            return [line.strip() for line in file if line.strip()]
    except FileNotFoundError:
        return []


def main():
    require_root()
    out = tempfile.mkdtemp(prefix="vindra-lab-ssdp-")
    try:
        return run(out)
    finally:
        shutil.rmtree(out, ignore_errors=True)


def run(out):
    failures = []
    os.chmod(out, 0o1777)
    log = os.path.join(out, "tv-requests")
    with Lab(subnet=SUBNET) as lab:
        lab.add_host("router", ip=1, mac="02:00:00:00:51:01")
        scanner = lab.add_host("scan", ip=2, mac="02:00:00:00:51:02", gateway=1)
        tv = lab.add_host("tv", ip=20, mac="02:00:00:00:51:20")
        printer = lab.add_host("printer", ip=23, mac="02:00:00:00:51:23")
        forger = lab.add_host("forger", ip=51, mac="02:00:00:00:51:51")
        flooder = lab.add_host("flooder", ip=52, mac="02:00:00:00:51:52")
        slow = lab.add_host("slow", ip=53, mac="02:00:00:00:51:53")
        lab.allow_ping_group(scanner)
        lab.set_hosts(scanner, {f"{SUBNET}.23": "impresora"})
        folder = lab.copy_for_anyone(BIN, "vindra")

        start(lab, tv, "device", tv.ip, "49152", TV_NAME, log)
        start(lab, printer, "device", printer.ip, "49152", "Impresora UPnP", os.path.join(out, "printer-requests"))
        hostile = [start(lab, forger, "forged", forger.ip, "8080", tv.ip),
                   start(lab, flooder, "flood", flooder.ip, "1000"),
                   start(lab, slow, "slow", slow.ip, "49153")]

        expected = {f"{SUBNET}.1": ("Router/AP", None), f"{SUBNET}.20": (TV_NAME, "SSDP/UPnP"),
                    f"{SUBNET}.23": ("impresora", "archivo hosts o DNS"), f"{SUBNET}.51": ("Router/AP", None),
                    f"{SUBNET}.52": ("Router/AP", None), f"{SUBNET}.53": ("Router/AP", None)}
        hostile_seconds, hosts, report = sweep(lab, scanner, folder, out, "hostil")
        for address, (name, source) in expected.items():
            got = hosts.get(address)
            if got is None or got[0] != name or (source and got[1] != source):
                failures.append(f"hostile sweep: {address} is {got}, not {name} from {source}")
        if TV_NAME.encode("utf-8") not in report and TV_NAME.encode("cp1252") not in report:
            failures.append(f"the report does not name the TV: {report!r}")
        tv_requests = requests(log)
        if tv_requests != [f"{scanner.ip} GET /desc.xml HTTP/1.1"]:
            failures.append(f"the TV's server got {tv_requests} in the hostile sweep, not one GET of its description")

        for process in hostile:
            process.terminate()
            process.wait(timeout=10)
        quiet_seconds, hosts, _ = sweep(lab, scanner, folder, out, "tranquilo")
        for address in (f"{SUBNET}.20", f"{SUBNET}.23"):
            if hosts.get(address) != (expected[address][0], expected[address][1]):
                failures.append(f"quiet sweep: {address} is {hosts.get(address)}")
        if len(requests(log)) != 2:
            failures.append(f"the TV's server got {requests(log)} after two sweeps")
        print(f"hostile sweep {hostile_seconds:.1f} s, quiet sweep {quiet_seconds:.1f} s")
        if hostile_seconds > quiet_seconds + ALLOWED_EXTRA_S:
            failures.append(f"the hostile responders delayed the sweep: {hostile_seconds:.1f} s against "
                            f"{quiet_seconds:.1f} s")
    if failures:
        print("\n".join(failures))
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
