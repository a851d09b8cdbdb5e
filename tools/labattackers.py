#!/usr/bin/python3
"""The hosts that attack the neighbourhood browse (tests/lab/neighbourhood_attackers.py), set up on a lab LAN
beside two real computers, for the attack lab and bench/neighbourhood.

    from labattackers import ATTACKS, LOOKALIKES, start_real_hosts, start_attack
    real = start_real_hosts(lab, folder, victim=True)      # alpha-ws (avahi), WIN-PC (wsdd), the victim
    start_attack(lab, folder, "twin", real)                # one attacker host, at its own address
"""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ATTACKERS = os.path.join(os.path.dirname(HERE), "tests", "lab", "neighbourhood_attackers.py")
WIN_ENDPOINT = "urn:uuid:11111111-2222-3333-4444-000000000022"  # what start_wsdd gives WIN-PC
# Names that read "alpha-ws" through format characters, and a name of no-break spaces only.
LOOKALIKES = ["alpha\u200b-ws", "alpha\u200d-ws", "\ufeffalpha-ws", "alpha\u2060-ws", "alpha\u00ad-ws",
              "alpha-ws\U000e0041"]
NO_BREAK_ONLY = "\u00a0\u00a0\u00a0"
CLAIMS = (" alpha-ws", "ALPHA-WS", "alpha-ws")
MANY_SOURCES = 32


class RealHosts:
    def __init__(self, alpha, win, victim):
        self.alpha, self.win, self.victim = alpha, win, victim
        self.victim_log = None


def start_real_hosts(lab, folder, victim=True):
    from labdaemons import start_avahi, start_wsdd
    alpha = lab.add_host("alpha", ip=21, mac="02:11:22:33:2f:21")
    win = lab.add_host("win", ip=22, mac="02:11:22:33:2f:22")
    start_avahi(lab, alpha, folder, "alpha-ws", publish_workstation=True)
    start_wsdd(lab, win, "WIN-PC", "LABGROUP", 22)
    real = RealHosts(alpha, win, None)
    if victim:
        real.victim = lab.add_host("victim", ip=23, mac="02:11:22:33:2f:23")
        real.victim_log = os.path.join(folder, "victim.log")
        lab.popen(real.victim, ["sh", "-c", f'exec /usr/bin/python3 -m http.server 80 --bind {real.victim.ip} 2>"$0"',
                                real.victim_log])
    return real


def _run(lab, host, folder, kind, config):
    path = os.path.join(folder, f"{host.name}.json")
    with open(path, "w", encoding="utf-8") as out:
        json.dump(config, out)
    args = [host.ip, path] if kind == "mdns" else [path]
    return lab.popen(host, ["/usr/bin/python3", ATTACKERS, kind, *args])


def _names(names, address):
    return {"targets": [{"label_hex": name.encode().hex(), "a": address} for name in names]}


def _types(lab, host, folder, real):
    _run(lab, host, folder, "mdns", {"types": 256})


def _bare(lab, host, folder, real):
    _run(lab, host, folder, "mdns", {"bare": 600})


def _claim(lab, host, folder, real):
    _run(lab, host, folder, "mdns", _names(CLAIMS, host.ip))


def _twin(lab, host, folder, real):
    _run(lab, host, folder, "wsd", {"sources": [host.ip], "per_source": 1, "name": "EVIL-TWIN",
                                    "endpoints": [WIN_ENDPOINT]})


def _many(lab, host, folder, real):
    subnet = host.ip.rsplit(".", 1)[0]
    extra = [f"{subnet}.{100 + i}" for i in range(MANY_SOURCES)]
    for address in extra:
        lab.run(host, ["ip", "addr", "add", f"{address}/24", "dev", "eth0"]).check_returncode()
    _run(lab, host, folder, "wsd", {"sources": [host.ip] + extra, "per_source": 4, "name": None})


def _forge(lab, host, folder, real):
    lab.popen(host, ["/usr/bin/python3", ATTACKERS, "forge", real.victim.ip,
                     f"http://{real.victim.ip}:80/cgi-bin/admin?x=1"])


def flood(count):
    """An attack of count names that sort first and have no address."""
    def start(lab, host, folder, real):
        _run(lab, host, folder, "mdns", _names([f"!{i:05d}" for i in range(count)], None))
    return start


def _look1(lab, host, folder, real):
    _run(lab, host, folder, "mdns", _names(LOOKALIKES[:4], host.ip))


def _look2(lab, host, folder, real):
    _run(lab, host, folder, "mdns", _names(LOOKALIKES[4:] + [NO_BREAK_ONLY], host.ip))


# name: (last octet, what the attacker does, how it starts)
ATTACKS = {
    "types": (61, "256 bogus service types", _types),
    "bare": (62, "600 instances without SRV", _bare),
    "claim": (5, "claims alpha-ws from a lower address, with a blank and in upper case", _claim),
    "twin": (64, "claims WIN-PC's endpoint at once, as EVIL-TWIN", _twin),
    "many": (65, f"{MANY_SOURCES + 1} addresses x 4 computer endpoints", _many),
    "forge": (66, "forged source aiming the metadata fetch at the victim's port 80", _forge),
    "slow": (67, "1,022 names without address that sort first", flood(1022)),
    "look1": (68, "look-alike names (zero-width space and joiner, BOM, word joiner)", _look1),
    "look2": (69, "look-alike names (soft hyphen, tag character) and no-break spaces only", _look2),
}


def start_attack(lab, folder, name, real, start=None, octet=None):
    """Adds the attacker host of ATTACKS[name] (or start at octet) and starts it; returns the host."""
    default_octet, _, default_start = ATTACKS.get(name, (None, None, None))
    octet = octet or default_octet
    host = lab.add_host(name, ip=octet, mac=f"02:11:22:33:2f:{octet:02x}")
    (start or default_start)(lab, host, folder, real)
    return host
