#!/usr/bin/python3
"""The hosts that attack the neighbourhood browse (tests/lab/neighbourhood_attackers.py), set up on a lab LAN
beside two real computers, for the attack lab and bench/neighbourhood.

    from labattackers import ATTACKS, LOOKALIKES, browse, start_real_hosts, start_attack
    real = start_real_hosts(lab, folder, victim=True)        # alpha-ws (avahi), WIN-PC (wsdd), the victim
    start_attack(lab, folder, "twin", real)                  # one attacker host, at its own address
    entries, took = browse(lab, scanner, bin_dir, timeout)   # what the browse makes of them (labprobe neighbours)
"""

import json
import os
import time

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


def browse(lab, scanner, bin_dir, timeout):
    """(name, source, address) of every record of one enumeration (labprobe neighbours), each resolved as the
    window resolves it, and how long the whole took in ms, the process's start included."""
    started = time.monotonic()
    result = lab.run(scanner, [os.path.join(bin_dir, "labprobe"), "neighbours"], timeout=timeout)
    took = (time.monotonic() - started) * 1000
    if result.returncode != 0:
        raise AssertionError(f"labprobe neighbours failed ({result.returncode}): {result.stderr}")
    return neighbour_entries(result.stdout), took


def neighbour_entries(output):
    """The (name, source, address) records of the host= lines a neighbours probe printed (tests/lab/NeighbourLines.h),
    in their order."""
    entries = []
    for line in output.splitlines():
        key, _, value = line.partition("=")
        if key == "host":
            entries.append(tuple(value.rsplit("|", 2)))
    return entries


def _run(lab, host, folder, kind, config):
    path = os.path.join(folder, f"{host.name}.json")
    with open(path, "w", encoding="utf-8") as out:
        json.dump(config, out)
    args = [host.ip, path] if kind == "mdns" else [path]
    if kind == "forge-guess":
        open(config["log"], "a", encoding="utf-8").close()
        os.chmod(config["log"], 0o666)
    return lab.popen(host, ["/usr/bin/python3", ATTACKERS, kind, *args])


def _targets(names, address):
    return [{"label_hex": name.encode().hex(), "a": address} for name in names]


def _names(names, address):
    return {"targets": _targets(names, address)}


def _add_addresses(lab, host, addresses, prefix_len):
    """Further addresses of the host's own adapter, for an attacker that answers from several."""
    for address in addresses:
        lab.run(host, ["ip", "addr", "add", f"{address}/{prefix_len}", "dev", "eth0"]).check_returncode()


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
    _add_addresses(lab, host, extra, 24)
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


# Hosts that forge other hosts' source addresses with a raw socket (tests/lab/neighbourhood_attackers.py forge-*),
# and names that read as "alpha-ws" through characters that draw nothing without being format characters.
FORGED_LOOKALIKES = ["alpha\ufe00-ws", "alpha-ws\ufe0f", "alpha-ws\U000e0100", "alp\u034fha-ws",
                     "alpha\u180b-ws", "alpha\u115f-ws", "alpha\u1160-ws", "alpha\u3164-ws", "alpha\uffa0-ws",
                     "alpha\u17b4-ws", "\u3164", "\u2800\u2800", "alpha^\u200d`ws", "alpha^`ws"]
LOOKALIKE_SOURCES = 4
CROWD_SOURCES = 1000
CAP_SOURCES = 300
EMPTY_SOURCES = 300
# The octets of the real hosts' /24 the lab's own hosts hold or may hold (the scanner, the real computers, the
# forgers and the look-alike host's further addresses).
EMPTY_SPARED = {10, 21, 22, 23} | set(range(60, 100))


def _forge_mdns(lab, host, folder, config):
    return _run(lab, host, folder, "forge-mdns", dict(config, group_on=host.ip))


def _forged_sources(lab, count):
    """count addresses of the lab's subnet outside the /24 of its hosts (lab.subnet), none of them a host."""
    import ipaddress
    network = ipaddress.ip_network(f"{lab.subnet}.0/{lab.prefix_len}", strict=False)
    sources = [str(a) for a in network.hosts() if not str(a).startswith(lab.subnet + ".")]
    if len(sources) < count:
        raise ValueError(f"a /{lab.prefix_len} holds only {len(sources)} addresses besides {lab.subnet}.0/24")
    return sources[:count]


def _forge_a(lab, host, folder, real):
    _forge_mdns(lab, host, folder, {"sources": [real.alpha.ip],
                                    "names": [_targets(GUESSED_NAMES, real.alpha.ip)]})


def _forge_noa(lab, host, folder, real):
    # Attack 6 besides: the A questions for these names are answered, from alpha's source, with the forger's address.
    _forge_mdns(lab, host, folder, {"sources": [real.alpha.ip], "names": [_targets(["!e", "!f", "!g", "!h"], None)],
                                    "answer_a": host.ip})


def forge_wsd(count):
    """count endpoints without XAddrs, WIN-PC's source, the moment each probe is heard."""
    def start(lab, host, folder, real):
        lab.popen(host, ["/usr/bin/python3", ATTACKERS, "forge-wsd", real.win.ip, str(count), host.ip])
    return start


GUESSED_NAMES = ["!a", "!b", "!c", "!d"]


def forge_guess(hold_ms):
    """A responder in its own name that floods every port it is asked from with answers from alpha's source for
    every id; answers of its own hold_ms apart (180: the asker's wait kept open). Its log: guess-<host>.log."""
    def start(lab, host, folder, real):
        log = guess_log(folder, host)
        _run(lab, host, folder, "forge-guess",
             {"own": host.ip, "victim": real.alpha.ip, "hold_ms": hold_ms, "log": log,
              # Its own names sort after the real hosts', so its rows cost the window no time before theirs.
              "own_names": [f"zz-{host.name}-{i}".encode().hex() for i in range(4)],
              "forged": [n.encode().hex() for n in GUESSED_NAMES]})
    return start


def guess_log(folder, host):
    return os.path.join(folder, f"guess-{host.name}.log")


def _crowd(lab, host, folder, real):
    sources = _forged_sources(lab, CROWD_SOURCES)
    lab.point_at(host, sources)
    _forge_mdns(lab, host, folder, {"sources": sources,
                                    "names": [_targets([f"!{i:05d}"], None) for i in range(len(sources))]})


def _cap(lab, host, folder, real):
    sources = _forged_sources(lab, CAP_SOURCES)
    lab.point_at(host, sources)
    _forge_mdns(lab, host, folder, {"sources": sources})


def _empty_sources(lab):
    """EMPTY_SOURCES addresses no lab host holds: first those of the real hosts' own /24 (lab.subnet) outside the
    octets the lab's hosts use (up to 99), then the next /24's."""
    own = [f"{lab.subnet}.{octet}" for octet in range(100, 255)]
    own += [f"{lab.subnet}.{octet}" for octet in range(1, 100) if octet not in EMPTY_SPARED]
    first, second, third = lab.subnet.split(".")
    following = [f"{first}.{second}.{int(third) + 1}.{octet}" for octet in range(1, 255)]
    return (own + following)[:EMPTY_SOURCES]


def _empty(lab, host, folder, real):
    sources = _empty_sources(lab)
    lab.point_at(host, sources)
    _forge_mdns(lab, host, folder, {"sources": sources, "empty": True})


def _lookalikes(lab, host, folder, real):
    subnet = host.ip.rsplit(".", 1)[0]
    extra = [f"{subnet}.{host.octet + 1 + i}" for i in range(LOOKALIKE_SOURCES - 1)]
    _add_addresses(lab, host, extra, lab.prefix_len)
    sources = [host.ip] + extra
    per = -(-len(FORGED_LOOKALIKES) // len(sources))
    names = [_targets(FORGED_LOOKALIKES[i * per:(i + 1) * per], source) for i, source in enumerate(sources)]
    _forge_mdns(lab, host, folder, {"sources": sources, "names": names})


# name: (last octet, what the attacker does, how it starts)
FORGERS = {
    "forge-a": (71, "4 names that sort first, alpha's source and address", _forge_a),
    "forge-noa": (72, "4 names without address that sort first, alpha's source; answers their A questions",
                  _forge_noa),
    "forge-wsd": (73, "4 endpoints without XAddrs, WIN-PC's source, at once", forge_wsd(4)),
    "crowd": (74, f"{CROWD_SOURCES:,} forged sources, a name without address each", _crowd),
    "cap": (75, f"{CAP_SOURCES} forged sources outside the real hosts' /24 answering the type question", _cap),
    "empty": (89, f"{EMPTY_SOURCES} forged sources, most in the real hosts' /24, answering the first question with "
                  "nothing", _empty),
    "look3": (76, "look-alike names of every class that draws nothing (variation selectors, CGJ, Mongolian, "
                  "Hangul fillers, Khmer, Braille blank, joiner between symbols)", _lookalikes),
    "guess": (85, "floods each port it is asked from with alpha's source and every id", forge_guess(0)),
    "guess-open": (86, "the same, its own answers 180 ms apart so the wait stays open", forge_guess(180)),
    "wsd17": (87, "17 endpoints without XAddrs, WIN-PC's source, at once", forge_wsd(17)),
    "wsd32": (88, "32 endpoints without XAddrs, WIN-PC's source, at once", forge_wsd(32)),
}


def start_forger(lab, folder, name, real):
    """Adds the forger host of FORGERS[name] (its name without the dash) and starts it; returns the host."""
    octet, _, start = FORGERS[name]
    return start_attack(lab, folder, name.replace("-", ""), real, start=start, octet=octet)


def start_attack(lab, folder, name, real, start=None, octet=None):
    """Adds the attacker host of ATTACKS[name] (or start at octet) and starts it; returns the host."""
    default_octet, _, default_start = ATTACKS.get(name, (None, None, None))
    octet = octet or default_octet
    host = lab.add_host(name, ip=octet, mac=f"02:11:22:33:2f:{octet:02x}")
    (start or default_start)(lab, host, folder, real)
    return host
