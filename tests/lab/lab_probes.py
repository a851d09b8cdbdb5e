#!/usr/bin/python3
"""The real Linux probes on a namespace LAN: echo (both socket kinds), hardware addresses, reverse and forward names."""

import os
import subprocess
import sys
import time
import unittest

SOURCE_DIR = os.environ.get("VINDRA_SOURCE_DIR", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
BIN_DIR = os.environ.get("VINDRA_BIN_DIR", os.path.join(SOURCE_DIR, "build", "bin"))
sys.path.insert(0, os.path.join(SOURCE_DIR, "tools"))

from netlab import Lab, require_root  # noqa: E402

SUBNET = "198.18.7"
SCANNER_NAME = "scanbox"
UNUSED = f"{SUBNET}.99"  # no host has it: silence, and no neighbour entry ever completes
OFF_LAN = "198.19.200.1"  # no interface of the scanner reaches it


def parse(output):
    return dict(line.split("=", 1) for line in output.splitlines() if "=" in line)


class ProbesOnLan(unittest.TestCase):
    lab = None

    @classmethod
    def setUpClass(cls):
        cls.lab = Lab(subnet=SUBNET).open()
        try:
            lab = cls.lab
            cls.scanner = lab.add_host("scan", ip=10, mac="02:00:00:00:07:0a")
            cls.alpha = lab.add_host("alpha", ip=21, mac="02:11:22:33:44:21")
            cls.beta = lab.add_host("beta", ip=22, mac="02:11:22:33:44:22")
            cls.quiet = lab.add_host("quiet", ip=23, mac="02:11:22:33:44:23", echo_ignore=True)
            # Never pinged, so its neighbour entry exists only if the lookup makes the kernel resolve it.
            cls.gamma = lab.add_host("gamma", ip=24, mac="02:11:22:33:44:24")
            # As on Debian: the machine's own name maps to a loopback address.
            lab.set_hosts(cls.scanner, {f"{SUBNET}.21": "alpha.lab", f"{SUBNET}.22": "beta.lab",
                                        "127.0.1.1": SCANNER_NAME})
            lab.set_hostname(cls.scanner, SCANNER_NAME)
            # Some probes run as nobody, who may not be able to reach the build folder.
            cls.bin_dir = lab.copy_for_anyone(BIN_DIR, "labprobe")
        except BaseException:
            cls.lab.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.lab.close()

    def probe(self, *args, user=None):
        result = self.lab.run(self.scanner, [os.path.join(self.bin_dir, "labprobe"), *args], user=user, timeout=30)
        self.assertEqual(result.returncode, 0, f"labprobe {' '.join(args)}: {result.stderr}")
        return parse(result.stdout)

    def root(self, *argv):
        result = self.lab.run(self.scanner, list(argv))
        self.assertEqual(result.returncode, 0, f"{' '.join(argv)}: {result.stderr}")
        return result.stdout

    def check_echoes(self, path, user):
        cases = [
            ("neighbour", self.alpha.ip, True),
            ("second neighbour", self.beta.ip, True),
            ("the scanner itself", self.scanner.ip, True),
            ("host that ignores echoes", self.quiet.ip, False),
            ("unused address", UNUSED, False),
            ("neighbour again after silence", self.alpha.ip, True),
            ("off the LAN", OFF_LAN, False),
        ]
        for what, address, answers in cases:
            with self.subTest(path=path, host=what):
                out = self.probe("echo", address, user=user)
                self.assertEqual(out["path"], path)
                if answers:
                    self.assertEqual(out["result"], "0")
                    self.assertEqual(out["replies"], "1")
                    self.assertEqual(out["from"], address)
                    self.assertEqual(out["data"], "EchoThis")
                else:
                    self.assertNotEqual(out["result"], "0")
                    self.assertEqual(out["replies"], "0")
                    self.assertNotEqual(out["status"], "0")

    def test_echo_through_ping_socket_as_unprivileged_user(self):
        self.lab.allow_ping_group(self.scanner)
        try:
            self.check_echoes("datagram", "nobody")
        finally:
            self.lab.close_ping_group(self.scanner)

    def test_echo_through_raw_socket_as_root(self):
        self.lab.close_ping_group(self.scanner)
        self.check_echoes("raw", None)

    def test_a_flood_of_other_replies_leaves_the_raw_echo_its_answer(self):
        # A raw socket sees every echo reply that reaches the host: bursts of other replies, more than a receive
        # buffer holds in one probe window, must not push the probed host's reply out.
        flood = ("import socket, struct, sys, time\n"
                 "s = socket.socket(socket.AF_INET, socket.SOCK_RAW, socket.IPPROTO_ICMP)\n"
                 "def packet(i):\n"
                 "    body = struct.pack('!BBHHH', 0, 0, 0, (0x5000 + i) & 0xffff, i & 0xffff) + b'EchoThis'\n"
                 "    words = sum(struct.unpack('!%dH' % (len(body) // 2), body))\n"
                 "    words = (words & 0xffff) + (words >> 16)\n"
                 "    return body[:2] + struct.pack('!H', ~((words & 0xffff) + (words >> 16)) & 0xffff) + body[4:]\n"
                 "packets = [packet(i) for i in range(2000)]\n"
                 "end = time.monotonic() + float(sys.argv[2])\n"
                 "print('ready', flush=True)\n"
                 "while time.monotonic() < end:\n"
                 "    for p in packets:\n"
                 "        try:\n"
                 "            s.sendto(p, (sys.argv[1], 0))\n"
                 "        except OSError:\n"
                 "            pass\n")
        self.lab.close_ping_group(self.scanner)
        flooder = self.lab.popen(self.beta, ["/usr/bin/python3", "-c", flood, self.scanner.ip, "6"],
                                 stdout=subprocess.PIPE, text=True)
        try:
            self.assertEqual(flooder.stdout.readline().strip(), "ready")
            for attempt in range(5):
                with self.subTest(attempt=attempt):
                    out = self.probe("echo", self.alpha.ip)
                    self.assertEqual(out["path"], "raw")
                    self.assertEqual(out["result"], "0")
                    self.assertEqual(out["from"], self.alpha.ip)
        finally:
            flooder.terminate()
            flooder.wait()

    def test_silent_hosts_stay_silent_after_an_answer_in_the_same_record(self):
        # A sweep passes one echo record from host to host; a silent host must not inherit an answer.
        order = [self.alpha.ip, self.quiet.ip, self.beta.ip, UNUSED, self.scanner.ip, self.quiet.ip]
        out = self.probe("echoes", *order)
        self.assertEqual([out[a] == "0" for a in order[:5]], [True, False, True, False, True])
        self.assertNotEqual(out[self.quiet.ip], "0")

    def test_icmp_errors_about_our_request_end_the_wait_with_their_status(self):
        # alpha routes for the scanner: it has no route to one network and an unreachable route to another.
        self.lab.sysctl(self.alpha, "net.ipv4.ip_forward", "1")
        self.lab.sysctl(self.alpha, "net.ipv4.icmp_ratelimit", "0")
        self.lab.run(self.alpha, ["ip", "route", "add", "unreachable", "198.19.202.0/24"])
        for network in ("198.19.201.0/24", "198.19.202.0/24"):
            self.root("ip", "route", "add", network, "via", self.alpha.ip)
        cases = [("198.19.201.1", "11002"), ("198.19.202.1", "11003")]
        try:
            for path, user, opened in (("datagram", "nobody", True), ("raw", None, False)):
                if opened:
                    self.lab.allow_ping_group(self.scanner)
                else:
                    self.lab.close_ping_group(self.scanner)
                for address, status in cases:
                    with self.subTest(path=path, address=address):
                        out = self.probe("echo", address, user=user)
                        self.assertEqual(out["path"], path)
                        self.assertEqual(out["status"], status)
                        self.assertEqual(out["result"], "-" + status)
        finally:
            self.lab.close_ping_group(self.scanner)
            for network in ("198.19.201.0/24", "198.19.202.0/24"):
                self.lab.run(self.scanner, ["ip", "route", "del", network])
            self.lab.sysctl(self.alpha, "net.ipv4.ip_forward", "0")

    def test_echo_without_any_socket_reports_no_permission(self):
        self.lab.close_ping_group(self.scanner)
        out = self.probe("echo", self.alpha.ip, user="nobody")
        self.assertEqual(out["path"], "none")
        self.assertEqual(out["status"], "11009")
        self.assertNotEqual(out["result"], "0")

    def test_hardware_addresses(self):
        cases = [
            ("unresolved neighbour", self.gamma.ip, "02-11-22-33-44-24", "nobody"),
            ("neighbour", self.alpha.ip, "02-11-22-33-44-21", None),
            ("host that ignores echoes still answers ARP", self.quiet.ip, "02-11-22-33-44-23", None),
            ("the scanner's own address", self.scanner.ip, "02-00-00-00-07-0A", "nobody"),
            ("off the LAN", OFF_LAN, None, None),
        ]
        for what, address, mac, user in cases:
            with self.subTest(host=what):
                out = self.probe("arp", address, user=user)
                if mac:
                    self.assertEqual(out["found"], "true")
                    self.assertEqual(out["mac"], mac)
                else:
                    self.assertEqual(out["found"], "false")
                    self.assertNotIn("mac", out)

    def test_hardware_address_of_silent_address_is_not_found(self):
        started = time.monotonic()
        out = self.probe("arp", UNUSED)
        # The bounded wait is a figure for the benchmark, not something to assert on a loaded machine.
        print(f"lookup of a silent address took {time.monotonic() - started:.2f} s")
        self.assertEqual(out["found"], "false")
        self.assertEqual(out["code"], "67")

    def test_reverse_names(self):
        cases = [
            (self.alpha.ip, "alpha.lab"),
            (self.beta.ip, "beta.lab"),
            (self.quiet.ip, ""),
            (UNUSED, ""),
            ("not an address", ""),
        ]
        for address, name in cases:
            with self.subTest(address=address):
                self.assertEqual(self.probe("reverse", address)["name"], name)

    def test_forward_names(self):
        self.assertEqual(self.probe("hostname")["name"], SCANNER_NAME)
        # The resolver itself says loopback; the lookup must answer the LAN address instead.
        self.assertIn("127.0.1.1", self.root("getent", "ahostsv4", SCANNER_NAME))
        cases = [
            ("", self.scanner.ip),
            (SCANNER_NAME, self.scanner.ip),
            (SCANNER_NAME.upper(), self.scanner.ip),
            ("alpha.lab", self.alpha.ip),
            ("localhost", "127.0.0.1"),
            ("nosuchhost", ""),
        ]
        for name, address in cases:
            with self.subTest(name=name):
                self.assertEqual(self.probe("resolve", name)["address"], address)

    def test_own_name_without_any_entry_is_the_lan_address(self):
        self.lab.set_hostname(self.scanner, "nameless")
        try:
            self.assertEqual(self.lab.run(self.scanner, ["getent", "ahostsv4", "nameless"]).returncode, 2)
            self.assertEqual(self.probe("resolve", "")["address"], self.scanner.ip)
            self.assertEqual(self.probe("resolve", "nameless")["address"], self.scanner.ip)
            self.assertEqual(self.probe("resolve", "othername")["address"], "")
        finally:
            self.lab.set_hostname(self.scanner, SCANNER_NAME)

    def test_own_name_follows_the_default_route(self):
        # A second interface that carries the default route wins over the first LAN interface.
        self.root("ip", "link", "add", "uplink0", "type", "veth", "peer", "name", "uplink1")
        try:
            self.root("ip", "addr", "add", "198.19.5.7/24", "dev", "uplink0")
            self.root("ip", "link", "set", "uplink1", "up")
            self.root("ip", "link", "set", "uplink0", "up")
            self.root("ip", "route", "add", "default", "dev", "uplink0")
            self.assertEqual(self.probe("resolve", SCANNER_NAME)["address"], "198.19.5.7")
            self.root("ip", "route", "del", "default")
            self.assertEqual(self.probe("resolve", SCANNER_NAME)["address"], self.scanner.ip)
        finally:
            self.lab.run(self.scanner, ["ip", "link", "del", "uplink0"])


if __name__ == "__main__":
    require_root()
    if not os.access(os.path.join(BIN_DIR, "labprobe"), os.X_OK):
        print(f"labprobe not found in {BIN_DIR}; build first")
        sys.exit(1)
    outcome = unittest.main(exit=False, verbosity=2).result
    sys.exit(0 if outcome.wasSuccessful() else 1)
