#!/usr/bin/python3
"""The neighbourhood as an office LAN shows it: WS-Discovery computers (Debian's wsdd) beside DNS-SD hosts (avahi),
and scripted responders that send what a hostile or broken host may send.

Hosts: an avahi workstation; a wsdd-only computer; a host announcing one name through both (wsdd upper-cases it);
a wsdd computer that ignores echo (listed by the browse, not by the window); a WS-Discovery responder whose XAddrs
points at another host (that host must get no request, and its name no row); a scripted mDNS responder announcing
localhost.local (A 127.0.0.1), a dotted label www\\.example\\.com.local (whose unicast DNS name the scanner's hosts
file maps elsewhere) and a name of two labels under .local, and another announcing a name whose mDNS answer is
127.0.0.1 and one whose address is off-link (neither listed: no machine anybody reaches); one that leaves the SRV
record out of its answer and answers the question for it only when it is sent to its own address (listed only when
the quiet time asks the host itself again, not the group); and a further scripted
responder announcing 3000 names beginning with "!" and no address, none of which reaches the list. The flood's burst overflows what a socket can hold, which is
why a host heard only in part is asked again: every run must still find every name.
The scanner runs `labprobe neighbours` (browse, then resolve each name as the window does) and the real window.
"""

import json
import os
import subprocess
import sys
import tempfile
import time

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
BIN = os.environ.get("VINDRA_BIN_DIR", os.path.join(SOURCE, "build", "bin"))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
from labdaemons import start_avahi, start_wsdd  # noqa: E402
from labwindowrows import check_neighbourhood_window, window_row  # noqa: E402
from netlab import Lab, require_root  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SUBNET = "198.18.46"
READY_SECONDS = 40
MEASURED_RUNS = 5
WINDOW_LIMIT_MS = 120000


def neighbours(lab, scanner, verb="neighbours"):
    """Names, with source and resolved address ("neighbours"), or names alone ("browse": nothing resolved)."""
    result = lab.run(scanner, [os.path.join(BIN, "labprobe"), verb], timeout=120)
    if result.returncode != 0:
        raise AssertionError(f"labprobe neighbours failed ({result.returncode}): {result.stderr}")
    fields, hosts = {}, {}
    for line in result.stdout.splitlines():
        key, _, value = line.partition("=")
        if key == "host":
            name, source, address = value.split("|")
            hosts[name] = (source, address)
        elif key == "name":
            hosts[value] = None
        else:
            fields[key] = value
    return int(fields["result"]), float(fields["ms"]), hosts


def main():
    require_root()
    failures = []
    with tempfile.TemporaryDirectory(prefix="lab-wsd-") as folder, Lab(subnet=SUBNET) as lab:
        os.chmod(folder, 0o755)
        scanner = lab.add_host("scan", ip=10, mac="02:00:00:00:2e:0a")
        alpha = lab.add_host("alpha", ip=21, mac="02:11:22:33:2e:21")
        wsonly = lab.add_host("wsonly", ip=22, mac="02:11:22:33:2e:22")
        both = lab.add_host("both", ip=23, mac="02:11:22:33:2e:23")
        quiet = lab.add_host("quiet", ip=24, mac="02:11:22:33:2e:24", echo_ignore=True)
        redirect = lab.add_host("redir", ip=25, mac="02:11:22:33:2e:25")
        victim = lab.add_host("victim", ip=26, mac="02:11:22:33:2e:26")
        odd = lab.add_host("odd", ip=31, mac="02:11:22:33:2e:31")
        flood = lab.add_host("flood", ip=32, mac="02:11:22:33:2e:32")
        odder = lab.add_host("odder", ip=33, mac="02:11:22:33:2e:33")
        direct = lab.add_host("direct", ip=34, mac="02:11:22:33:2e:34")
        # Were www.example.com ever asked of the system resolver, this is the answer it would get.
        lab.set_hosts(scanner, {f"{SUBNET}.99": "www.example.com"})

        start_avahi(lab, alpha, folder, "alpha-ws", publish_workstation=True)
        start_avahi(lab, both, folder, "both-pc", publish_workstation=True)
        start_wsdd(lab, wsonly, "WSONLY-PC", "LABGROUP", 22)
        start_wsdd(lab, both, "BOTH-PC", "LABGROUP", 23)
        start_wsdd(lab, quiet, "QUIET-WS", "LABGROUP", 24)
        lab.popen(redirect, ["/usr/bin/python3", os.path.join(HERE, "wsd_redirect.py"), redirect.ip,
                             f"http://{victim.ip}:5357/stolen"])
        victim_log = os.path.join(folder, "victim.log")
        lab.popen(victim, ["sh", "-c", f'exec /usr/bin/python3 -m http.server 5357 --bind {victim.ip} 2>"$0"',
                           victim_log])
        odd_config = os.path.join(folder, "odd.json")
        with open(odd_config, "w", encoding="utf-8") as out:
            json.dump({"targets": [
                {"target": "localhost.local.", "browse_a": "127.0.0.1", "asked_a": "127.0.0.1"},
                {"target": "www\\.example\\.com.local.", "browse_a": None, "asked_a": odd.ip},
                {"target": "deep.sub.local.", "browse_a": None, "asked_a": odd.ip},
            ]}, out)
        odder_config = os.path.join(folder, "odder.json")
        with open(odder_config, "w", encoding="utf-8") as out:
            json.dump({"targets": [
                {"target": "loop.local.", "browse_a": None, "asked_a": "127.0.0.1"},
                {"target": "far.local.", "browse_a": "198.18.143.30", "asked_a": "198.18.143.30"},
            ]}, out)
        direct_config = os.path.join(folder, "direct.json")
        with open(direct_config, "w", encoding="utf-8") as out:
            json.dump({"targets": [{"target": "asked-again.local.", "browse_a": None, "asked_a": direct.ip,
                                    "srv_direct": True}]}, out)
        flood_config = os.path.join(folder, "flood.json")
        with open(flood_config, "w", encoding="utf-8") as out:
            json.dump({"flood": 3000}, out)
        lab.popen(odd, ["/usr/bin/python3", os.path.join(HERE, "mdns_responder.py"), odd.ip, odd_config])
        lab.popen(odder, ["/usr/bin/python3", os.path.join(HERE, "mdns_responder.py"), odder.ip, odder_config])
        lab.popen(direct, ["/usr/bin/python3", os.path.join(HERE, "mdns_responder.py"), direct.ip, direct_config])
        flooder = lab.popen(flood, ["/usr/bin/python3", os.path.join(HERE, "mdns_responder.py"), flood.ip, flood_config],
                            stdout=subprocess.PIPE, text=True)
        # It builds its answer before it listens; its names never reach the list (none has an address).
        if flooder.stdout.readline().strip() != "ready":
            raise AssertionError("the flood responder did not start")

        expected = {
            "alpha-ws": ("dnssd", alpha.ip),
            "WSONLY-PC": ("wsd", wsonly.ip),
            "both-pc": ("dnssd", both.ip),  # one row: avahi's and wsdd's "BOTH-PC" are one name
            "QUIET-WS": ("wsd", quiet.ip),
            "www.example.com": ("dnssd", odd.ip),
            "deep.sub": ("dnssd", odd.ip),
            "asked-again": ("dnssd", direct.ip),
        }
        # localhost, loop and far have no address on the link, from the browse or from their responder: no machine
        # anybody reaches, so the enumeration hands the window none of them.
        deadline = time.monotonic() + READY_SECONDS
        while True:
            result, ms, hosts = neighbours(lab, scanner, "browse")
            ready = set(expected) <= set(hosts)
            if ready or time.monotonic() > deadline:
                break
            time.sleep(0.5)

        # The flood's names are only browsed here; the window's check below runs once the flood has stopped.
        times = []
        for run in range(MEASURED_RUNS):
            result, ms, hosts = neighbours(lab, scanner, "browse")
            times.append(ms)
            flooded = sum(1 for name in hosts if name.startswith("!"))
            # The flood's names have no address: however many, the window gets none of them.
            if result != 0 or not set(expected) <= set(hosts) or len(hosts) != len(expected) or flooded != 0:
                failures.append(f"run {run}: result {result}, {len(hosts)} names ({flooded} from the flood), "
                                f"missing {sorted(set(expected) - set(hosts))}")
            if any(name.casefold() == "both-pc" and name != "both-pc" for name in hosts) or "STOLEN" in hosts:
                failures.append(f"run {run}: a second row for one name, or a fetched redirect: {sorted(hosts)[-12:]}")
        print(f"with the flood: enumeration times (ms) {', '.join(f'{t:.0f}' for t in times)}; "
              f"median {sorted(times)[len(times) // 2]:.0f}")
        with open(victim_log, encoding="utf-8", errors="replace") as log:
            requests = log.read().strip()
        if requests:
            failures.append(f"the host the redirecting XAddrs named was asked: {requests}")

        flooder.terminate()
        flooder.wait()
        times = []
        for run in range(MEASURED_RUNS):
            result, ms, hosts = neighbours(lab, scanner)
            times.append(ms)
            if hosts != expected:
                failures.append(f"without the flood, run {run}: expected {expected}, got {hosts}")
        print(f"enumeration times (ms) {', '.join(f'{t:.0f}' for t in times)}; "
              f"median {sorted(times)[len(times) // 2]:.0f}")

        check_neighbourhood_window(lab, scanner, BIN, WINDOW_LIMIT_MS,
                                   [window_row("alpha-ws", alpha), window_row("asked-again", direct),
                                    window_row("both-pc", both),
                                    window_row("deep.sub", odd), window_row("WSONLY-PC", wsonly),
                                    window_row("www.example.com", odd)], failures)

    if failures:
        print("FAIL:\n  " + "\n  ".join(failures))
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
