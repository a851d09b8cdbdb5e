#!/usr/bin/python3
"""A simulated LAN made of network namespaces, for tests that run the real network code.

Nothing is created in the root namespace but /etc/netns/<name> folders: the bridge lives in its own
"switch" namespace and each host is a namespace with one veth into it. Everything is removed when the
Lab closes, also on an exception, SIGINT or SIGTERM; labs left by a killed process are swept by the next one.

    from netlab import Lab, require_root
    require_root()
    with Lab(subnet="198.18.7") as lab:
        scanner = lab.add_host("scan", ip=10, mac="02:00:00:00:07:0a")
        alpha = lab.add_host("alpha", ip=21, mac="02:11:22:33:44:21")
        lab.set_hosts(scanner, {"198.18.7.21": "alpha.lab"})
        bin_dir = lab.copy_for_anyone("/path/to/build/bin", "program")
        lab.run(scanner, [os.path.join(bin_dir, "program"), "arg"], user="nobody")
"""

import atexit
import ipaddress
import itertools
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass

ETC_NETNS = "/etc/netns"
# Every namespace of a lab is named "vl<pid><letter>-<role>", so a sweep can tell whose it is.
NAME_PATTERN = re.compile(r"^vl(\d+)([a-z]+)-")
# The lab's folder of file copies in the temporary folder: "vl<pid><letter>-shared".
SHARED_SUFFIX = "-shared"
_lab_letters = itertools.count()


def require_root():
    """Exits 77 (the skip code of the lab tests) with a clear message when not running as root."""
    if os.geteuid() != 0:
        print("SKIP: lab tests need root (network namespaces)")
        sys.exit(77)


class LabError(RuntimeError):
    pass


@dataclass
class Host:
    name: str
    ns: str
    ip: str  # dotted address, e.g. 198.18.7.21
    mac: str
    octet: int
    prefix_len: int = 24
    hostname: str | None = None
    gateway: str | None = None
    port: str = ""  # the bridge port of this host in the switch namespace

    def __str__(self):
        return self.ns


def _ip(*args, check=True):
    return _cmd(["ip", *args], check=check)


def _cmd(argv, check=True, input_text=None):
    result = subprocess.run(argv, capture_output=True, text=True, input=input_text)
    if check and result.returncode != 0:
        raise LabError(f"{' '.join(argv)} failed ({result.returncode}): {result.stderr.strip()}")
    return result


def _private_queue(ns, ifname):
    """Gives the veth end ifname in ns a receive queue of its own.

    A veth hands what it receives to the machine's per-CPU backlog (net.core.netdev_max_backlog packets, shared by
    every namespace) unless its receiving end polls a ring of its own, which it does with GRO on and the sender's TSO
    off. Without it a lab that floods its LAN (the attackers, the raw echo flood) filled the backlog and another lab
    running beside it lost its echo replies and answers: the labs were one network as far as that queue went."""
    _cmd(["ip", "netns", "exec", ns, "ethtool", "-K", ifname, "gro", "on", "tso", "off"])


def _list_namespaces():
    result = _ip("netns", "list", check=False)
    return [line.split()[0] for line in result.stdout.splitlines() if line.strip()]


def _pid_alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    return True


def _kill_namespace_processes(ns):
    """Ends, by PID, whatever still runs inside one of our namespaces (daemons that forked away)."""
    result = _ip("netns", "pids", ns, check=False)
    pids = [int(p) for p in result.stdout.split() if p.isdigit() and int(p) != os.getpid()]
    for sig in (signal.SIGTERM, signal.SIGKILL):
        for pid in pids:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        if sig == signal.SIGTERM and pids:
            deadline = time.monotonic() + 1.0
            while time.monotonic() < deadline and any(_pid_alive(p) for p in pids):
                time.sleep(0.05)
            pids = [p for p in pids if _pid_alive(p)]


def _remove_namespace(ns):
    _kill_namespace_processes(ns)
    _ip("netns", "del", ns, check=False)
    shutil.rmtree(os.path.join(ETC_NETNS, ns), ignore_errors=True)


def sweep_stale_labs():
    """Removes namespaces (and their /etc/netns folders) and file copies of labs whose process is gone."""
    names = set(_list_namespaces())
    if os.path.isdir(ETC_NETNS):
        names.update(os.listdir(ETC_NETNS))
    for ns in sorted(names):
        match = NAME_PATTERN.match(ns)
        if match and not _pid_alive(int(match.group(1))):
            _remove_namespace(ns)
    temp = tempfile.gettempdir()
    for name in os.listdir(temp):
        match = NAME_PATTERN.match(name)
        if match and name.endswith(SHARED_SUFFIX) and not _pid_alive(int(match.group(1))):
            shutil.rmtree(os.path.join(temp, name), ignore_errors=True)


def _open_to_everyone(folder):
    """Read (and run, where the owner may) for every user, write for the owner alone."""
    for parent, folders, files in os.walk(folder):
        os.chmod(parent, 0o755)
        for name in files:
            path = os.path.join(parent, name)
            os.chmod(path, 0o755 if os.stat(path).st_mode & 0o100 else 0o644)


class Lab:
    """One simulated /24 LAN: a switch namespace with a bridge, and one namespace per host."""

    def __init__(self, subnet="198.18.7", prefix_len=24):
        network = ipaddress.ip_network(f"{subnet}.0/{prefix_len}", strict=False)
        if not ipaddress.ip_network("198.18.0.0/15").supernet_of(network):
            raise LabError(f"lab subnets must lie in 198.18.0.0/15, not {network}")
        self.subnet = subnet
        self.prefix_len = prefix_len
        letters = next(_lab_letters)
        tag = ""
        while True:
            tag = chr(ord("a") + letters % 26) + tag
            letters //= 26
            if letters == 0:
                break
        self.prefix = f"vl{os.getpid()}{tag}"
        self.switch = f"{self.prefix}-switch"
        self.hosts = {}
        self._namespaces = []
        self._processes = []
        self._ports = itertools.count(1)
        self._old_handlers = {}
        self._open = False
        self._shared = None
        self._data = None

    # ---- life cycle -------------------------------------------------------------------------

    def __enter__(self):
        self.open()
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def open(self):
        if self._open:
            return self
        self._install_signal_handlers()
        # A script that exits without closing the lab (sys.exit in a test, say) still takes it down.
        atexit.register(self.close)
        self._open = True
        try:
            sweep_stale_labs()
            self._add_namespace(self.switch)
            _ip("-n", self.switch, "link", "add", "br0", "type", "bridge",
                "stp_state", "0", "forward_delay", "0", "mcast_snooping", "0")
            _ip("-n", self.switch, "link", "set", "br0", "up")
        except BaseException:
            self.close()
            raise
        return self

    def close(self):
        """Ends the processes started through the lab, then removes every namespace, /etc/netns folder and copy."""
        if not self._open and not self._namespaces and not self._shared and not self._data:
            return
        # A second Ctrl-C must not cut the clean-up short.
        for sig in self._old_handlers:
            signal.signal(sig, signal.SIG_IGN)
        for process in self._processes:
            if process.poll() is None:
                try:
                    process.terminate()
                    process.wait(timeout=3)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
                except ProcessLookupError:
                    pass
        self._processes.clear()
        for ns in reversed(self._namespaces):
            _remove_namespace(ns)
        self._namespaces.clear()
        if self._shared:
            shutil.rmtree(self._shared, ignore_errors=True)
            self._shared = None
        if self._data:
            shutil.rmtree(self._data, ignore_errors=True)
            self._data = None
        self._restore_signal_handlers()
        atexit.unregister(self.close)
        self._open = False

    def _install_signal_handlers(self):
        def handler(signum, _frame):
            # Unwinds through the with-block so close() runs, then ends like the signal would have.
            raise SystemExit(128 + signum)
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            try:
                self._old_handlers[sig] = signal.signal(sig, handler)
            except ValueError:  # not the main thread
                pass

    def _restore_signal_handlers(self):
        for sig, old in self._old_handlers.items():
            signal.signal(sig, old)
        self._old_handlers.clear()

    def _add_namespace(self, ns):
        _ip("netns", "add", ns)
        self._namespaces.append(ns)
        _ip("-n", ns, "link", "set", "lo", "up")

    # ---- building -------------------------------------------------------------------------

    def add_host(self, name, ip, mac=None, echo_ignore=False, gateway=None):
        """A host at <subnet>.<ip> with hardware address mac; gateway (a last octet) adds a default route."""
        if not self._open:
            raise LabError("open the lab first (use it in a with-block)")
        if name in self.hosts:
            raise LabError(f"host {name} exists")
        if not re.fullmatch(r"[a-z0-9]+", name):
            raise LabError("host names are lower-case letters and digits")
        octet = int(ip)
        mac = mac or "02:00:5e:%02x:%02x:%02x" % (len(self.hosts) + 1, os.getpid() % 256, octet)
        ns = f"{self.prefix}-{name}"
        port = f"p{next(self._ports)}"
        host = Host(name=name, ns=ns, ip=f"{self.subnet}.{octet}", mac=mac.lower(), octet=octet,
                    prefix_len=self.prefix_len, port=port)
        self._add_namespace(ns)
        self.hosts[name] = host
        self._plug(ns, "eth0", host.ip, host.mac, port)
        if gateway is not None:
            host.gateway = f"{self.subnet}.{int(gateway)}"
            _ip("-n", ns, "route", "add", "default", "via", host.gateway, "dev", "eth0")
        if echo_ignore:
            self.sysctl(host, "net.ipv4.icmp_echo_ignore_all", "1")
        # Name lookups must never leave the lab: a resolver on the host's own loopback, where nothing listens.
        self.write_etc(host, "resolv.conf", "nameserver 127.0.0.1\noptions timeout:1 attempts:1\n")
        self.set_hosts(host, {})
        return host

    def attach(self, host, ip, ifname="eth1", mac=None):
        """A second adapter for a host of another lab: a veth from this lab's bridge into the host's namespace, at
        <subnet>.<ip>, as a virtual switch's or a second card's adapter sits beside a desktop's LAN. It goes with
        either lab's namespaces. Returns the address."""
        if not self._open:
            raise LabError("open the lab first (use it in a with-block)")
        if not re.fullmatch(r"eth[0-9]+", ifname):
            raise LabError("adapter names are eth<digits>")
        address = f"{self.subnet}.{int(ip)}"
        self._plug(host.ns, ifname, address, mac, f"p{next(self._ports)}")
        return address

    def _plug(self, ns, ifname, address, mac, port):
        """A veth from port on this lab's bridge to ifname in namespace ns, with hardware address mac (when given)
        and address on this lab's subnet. Everything the namespace sends on it goes to the bridge, nowhere else."""
        _ip("-n", self.switch, "link", "add", port, "type", "veth", "peer", "name", ifname, "netns", ns)
        _ip("-n", self.switch, "link", "set", port, "master", "br0")
        _ip("-n", self.switch, "link", "set", port, "up")
        if mac:
            _ip("-n", ns, "link", "set", ifname, "address", mac.lower())
        _ip("-n", ns, "addr", "add", f"{address}/{self.prefix_len}", "dev", ifname)
        for where, name in ((self.switch, port), (ns, ifname)):
            _private_queue(where, name)
        _ip("-n", ns, "link", "set", ifname, "up")

    def add_tunnel(self, host, address, prefix_len=24, ifname="tun0"):
        """A tun device at address in the host's namespace, held open by a process of the lab so it has carrier,
        as a VPN client's is; whatever is routed into it is read and dropped. address must lie in 198.18.0.0/15."""
        if not ipaddress.ip_network("198.18.0.0/15").supernet_of(ipaddress.ip_network(f"{address}/32")):
            raise LabError(f"lab addresses must lie in 198.18.0.0/15, not {address}")
        if not re.fullmatch(r"tun[0-9]+", ifname):
            raise LabError("tunnel names are tun<digits>")
        ns = self.ns(host)
        _ip("-n", ns, "tuntap", "add", "dev", ifname, "mode", "tun")
        holder = (
            "import fcntl, os, struct, sys\n"
            "fd = os.open('/dev/net/tun', os.O_RDWR)\n"
            f"fcntl.ioctl(fd, 0x400454ca, struct.pack('16sH', b'{ifname}', 0x0001 | 0x1000))\n"  # TUNSETIFF, TUN|NO_PI
            "print('held', flush=True)\n"
            "while os.read(fd, 65536): pass\n")
        process = self.popen(host, ["/usr/bin/python3", "-c", holder], stdout=subprocess.PIPE, text=True)
        if process.stdout.readline().strip() != "held":
            raise LabError(f"could not hold {ifname} open in {ns}")
        _ip("-n", ns, "addr", "add", f"{address}/{prefix_len}", "dev", ifname)
        _ip("-n", ns, "link", "set", ifname, "up")
        return process

    def ns(self, host):
        """The namespace name of a host (for `ip netns exec`)."""
        return self._host(host).ns

    def host(self, name):
        return self.hosts[name]

    def point_at(self, host, addresses):
        """Every other host of the lab (those there now) reaches addresses at host's hardware address, by permanent
        neighbour entries: for a host that sends from addresses nobody holds (a forger's sources).

        Without them what the others send back there, above all the port-unreachable errors their kernels answer
        forged datagrams with, waits on an ARP request nobody answers, a few seconds each. ICMP errors wait in the
        kernel's ICMP socket, which every namespace of the machine shares: a forger's flood filled it, and echo
        replies failed (IcmpOutErrors) in every other lab running beside it. Sent to the forger they leave at once
        and end there (it forwards nothing)."""
        owner = self._host(host)
        commands = "".join(f"neigh replace {address} lladdr {owner.mac} nud permanent dev eth0\n"
                           for address in addresses)
        for other in self.hosts.values():
            if other is not owner:
                _cmd(["ip", "-n", other.ns, "-batch", "-"], input_text=commands)

    def sysctl(self, host, key, value):
        _cmd(["ip", "netns", "exec", self.ns(host), "sysctl", "-q", "-w", f"{key}={value}"])

    def allow_ping_group(self, host, low=0, high=2147483647):
        """Opens net.ipv4.ping_group_range in the host's namespace, so anyone may use ICMP datagram sockets."""
        self.sysctl(host, "net.ipv4.ping_group_range", f"{low} {high}")

    def close_ping_group(self, host):
        self.sysctl(host, "net.ipv4.ping_group_range", "1 0")

    def mute_icmp_errors(self, host):
        """The host sends no ICMP errors (port unreachable and the like), as a host that hears from forged sources
        must not in a lab. Every namespace's kernel sends its ICMP through one socket per CPU; an error to a forged
        address waits in the neighbour queue for the ARP answer that never comes, seconds long, and a few hundred of
        them fill that socket's send buffer: until they are dropped no namespace can send ICMP on that CPU, so the
        lab's hosts (and those of labs beside it) stop answering echoes. Separate machines share no such socket."""
        self.sysctl(host, "net.ipv4.icmp_msgs_per_sec", "0")
        self.sysctl(host, "net.ipv4.icmp_msgs_burst", "0")

    def etc_folder(self, host):
        """The folder `ip netns exec` lays over /etc, file by file, for this host."""
        folder = os.path.join(ETC_NETNS, self.ns(host))
        os.makedirs(folder, exist_ok=True)
        return folder

    def write_etc(self, host, name, text):
        """Writes /etc/<name> as the host's programs see it (name is a file directly under /etc)."""
        if "/" in name:
            raise LabError("write_etc takes a file directly under /etc (folders would hide the real ones)")
        path = os.path.join(self.etc_folder(host), name)
        with open(path, "w") as out:
            out.write(text)
        os.chmod(path, 0o644)
        return path

    def set_hosts(self, host, names):
        """Writes the host's /etc/hosts: localhost plus {address: name or [names]}."""
        lines = ["127.0.0.1\tlocalhost", "::1\tlocalhost ip6-localhost ip6-loopback"]
        for address, entry in names.items():
            entry = entry if isinstance(entry, str) else " ".join(entry)
            lines.append(f"{address}\t{entry}")
        self.write_etc(host, "hosts", "\n".join(lines) + "\n")

    def set_hostname(self, host, name):
        """The host name that programs started with run/popen see (each runs in its own UTS namespace)."""
        self._host(host).hostname = name

    def copy_for_anyone(self, folder, *names):
        """Copies the named files and folders of folder into the lab's own folder, which every user can enter and
        read, and returns that folder; it is removed with the lab.

        A program run as another user (nobody) straight from a build folder fails with "Permission denied" when a
        folder above it is closed to that user, as in a clone under a `mktemp -d` folder or a private home folder.
        """
        if not self._open:
            raise LabError("open the lab first (use it in a with-block)")
        if self._shared is None:
            self._shared = os.path.join(tempfile.gettempdir(), self.prefix + SHARED_SUFFIX)
            os.mkdir(self._shared, 0o700)
        for name in names:
            source = os.path.join(folder, name)
            target = os.path.join(self._shared, name)
            if os.path.isdir(source):
                shutil.copytree(source, target, dirs_exist_ok=True)
            else:
                shutil.copy(source, target)
        _open_to_everyone(self._shared)
        return self._shared

    # ---- running --------------------------------------------------------------------------

    def command(self, host, argv, user=None, private_run=False):
        """The full argv that runs argv inside the host's namespaces, as user when given."""
        host = self._host(host)
        prefix = ["ip", "netns", "exec", host.ns]
        steps = []
        if host.hostname or private_run:
            flags = ["--uts"] if host.hostname else []
            if private_run:
                flags.append("--mount")
            prefix += ["unshare", *flags, "--"]
            if host.hostname:
                steps.append('hostname "$LAB_HOSTNAME"')
            if private_run:
                steps.append("mount -t tmpfs -o mode=755 labrun /run")
        if user is not None:
            tail = ["setpriv", f"--reuid={user}", f"--regid={self._group_of(user)}", "--clear-groups",
                    "--", *argv]
        else:
            tail = list(argv)
        if steps:
            script = " && ".join(steps) + ' && exec "$@"'
            return prefix + ["sh", "-c", script, "lab-sh", *tail]
        return prefix + tail

    def data_home(self):
        """The XDG data folder of every program the lab runs, which any user may write to: the program's memory of
        known devices starts empty in each lab, stays out of the real user's, and goes with the lab."""
        if self._data is None:
            self._data = os.path.join(tempfile.gettempdir(), self.prefix + "-data" + SHARED_SUFFIX)
            os.mkdir(self._data)
            os.chmod(self._data, 0o1777)
        return self._data

    def _environment(self, host, env, user):
        full = dict(os.environ)
        if user is not None:
            full["HOME"] = "/tmp"
        full["XDG_DATA_HOME"] = self.data_home()
        if env:
            full.update(env)
        hostname = self._host(host).hostname
        if hostname:
            full["LAB_HOSTNAME"] = hostname
        return full

    @staticmethod
    def _group_of(user):
        import grp
        import pwd
        try:
            entry = pwd.getpwnam(user) if isinstance(user, str) else pwd.getpwuid(int(user))
        except KeyError:
            raise LabError(f"no user {user}")
        try:
            return grp.getgrgid(entry.pw_gid).gr_name
        except KeyError:
            return str(entry.pw_gid)

    def run(self, host, argv, user=None, env=None, timeout=60, private_run=False, input=None, encoding=None):
        """Runs argv inside the host and returns its CompletedProcess (text). env adds to the current environment;
        encoding names the output's when it is not the locale's (a Windows console's code page)."""
        return subprocess.run(self.command(host, argv, user, private_run), capture_output=True, text=True,
                              encoding=encoding, errors="replace" if encoding else None,
                              env=self._environment(host, env, user), timeout=timeout, input=input)

    def popen(self, host, argv, user=None, env=None, private_run=False, **kwargs):
        """Starts argv inside the host; the lab terminates it (by PID) when it closes."""
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        kwargs.setdefault("stdin", subprocess.DEVNULL)
        process = subprocess.Popen(self.command(host, argv, user, private_run),
                                   env=self._environment(host, env, user), **kwargs)
        self._processes.append(process)
        return process

    def _host(self, host):
        if isinstance(host, Host):
            return host
        if host in self.hosts:
            return self.hosts[host]
        for candidate in self.hosts.values():
            if candidate.ns == host:
                return candidate
        raise LabError(f"no host {host}")


def _demo():
    """Builds a small LAN and waits, so it can be looked at with `ip netns exec`."""
    require_root()
    with Lab(subnet="198.18.7") as lab:
        scanner = lab.add_host("scan", ip=10, mac="02:00:00:00:07:0a")
        lab.add_host("alpha", ip=21, mac="02:11:22:33:44:21")
        lab.add_host("beta", ip=22, mac="02:11:22:33:44:22")
        lab.add_host("quiet", ip=23, mac="02:11:22:33:44:23", echo_ignore=True)
        lab.set_hosts(scanner, {"198.18.7.21": "alpha.lab", "198.18.7.22": "beta.lab"})
        for host in lab.hosts.values():
            print(f"{host.name:6} {host.ip:14} {host.mac}  ip netns exec {host.ns} ...")
        try:
            input("Press Enter to take the lab down. ")
        except EOFError:
            pass


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "sweep":
        require_root()
        sweep_stale_labs()
    elif len(sys.argv) > 1 and sys.argv[1] == "demo":
        _demo()
    else:
        print(f"usage: {sys.argv[0]} demo | sweep")
        sys.exit(2)
