#!/usr/bin/python3
"""Name daemons for namespace labs (tools/netlab.py): avahi-daemon, nmbd and wsdd, each private to one lab host.

Each daemon gets its own configuration file in a folder the caller owns, binds only the host's eth0, and
runs with a fresh /run (private_run), so none of them ever touches the machine's own /run or real network.

    from labdaemons import start_avahi, start_nmbd
    start_avahi(lab, host, folder, "mdnsbox", publish_workstation=True)
    start_nmbd(lab, host, folder, "NBSTATBOX")
    start_wsdd(lab, host, "WINBOX", "WORKGROUP", 21)
"""

import os


def avahi_config(folder, host_name, interface="eth0", publish_workstation=False):
    """Writes an avahi-daemon.conf for one host: IPv4 only, no D-Bus, bound to interface."""
    path = os.path.join(folder, f"avahi-{host_name}.conf")
    with open(path, "w", encoding="utf-8") as out:
        out.write(f"""[server]
host-name={host_name}
domain-name=local
use-ipv4=yes
use-ipv6=no
allow-interfaces={interface}
enable-dbus=no
[wide-area]
enable-wide-area=no
[publish]
publish-addresses=yes
publish-hinfo=no
publish-workstation={"yes" if publish_workstation else "no"}
publish-aaaa-on-ipv4=no
[reflector]
enable-reflector=no
""")
    return path


def nmbd_config(folder, netbios_name, interface="eth0"):
    """Writes an smb.conf for one nmbd, with every state folder under folder."""
    base = os.path.join(folder, f"nmbd-{netbios_name}")
    for sub in ("lock", "state", "cache", "pid", "private", "ncalrpc"):
        os.makedirs(os.path.join(base, sub), exist_ok=True)
    path = os.path.join(base, "smb.conf")
    with open(path, "w", encoding="utf-8") as out:
        out.write(f"""[global]
netbios name = {netbios_name}
workgroup = LABGROUP
interfaces = {interface}
bind interfaces only = yes
disable netbios = no
lock directory = {base}/lock
state directory = {base}/state
cache directory = {base}/cache
pid directory = {base}/pid
private dir = {base}/private
ncalrpc dir = {base}/ncalrpc
log file = {base}/log.%m
""")
    return path


def start_avahi(lab, host, folder, host_name, publish_workstation=False):
    """Starts avahi-daemon inside host; publish_workstation also announces a _workstation._tcp service."""
    config = avahi_config(folder, host_name, publish_workstation=publish_workstation)
    return lab.popen(host, ["sh", "-c", 'mkdir -p /run/avahi-daemon && exec avahi-daemon --no-chroot --no-drop-root '
                            '--no-rlimits --no-proc-title -f "$0"', config], private_run=True)


def start_nmbd(lab, host, folder, netbios_name):
    """Starts nmbd inside host, answering NetBIOS node status for netbios_name."""
    config = nmbd_config(folder, netbios_name)
    # nmbd keeps its packet socket under /run/samba, which private_run makes a fresh tmpfs.
    return lab.popen(host, ["sh", "-c", 'mkdir -p /run/samba && exec nmbd -F --no-process-group -s "$0"', config],
                     private_run=True)


def start_wsdd(lab, host, name, workgroup, uuid_tail):
    """Starts Debian's wsdd inside host as a WS-Discovery computer name/workgroup on eth0, IPv4 only.

    Every namespace shares the machine id wsdd derives its endpoint from, so each gets its own -U (uuid_tail
    makes it unique within a lab)."""
    endpoint = f"11111111-2222-3333-4444-{uuid_tail:012d}"
    return lab.popen(host, ["/usr/bin/python3", "/usr/sbin/wsdd", "-4", "-i", "eth0", "-n", name, "-w", workgroup,
                            "-U", endpoint, "-p"])
