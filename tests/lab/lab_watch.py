#!/usr/bin/python3
"""The watch in one namespace LAN: two sweeps run as a scheduler runs them (no terminal, no display, a session bus
in the environment), with --avisar, against a scripted notification service on a private session bus
(dbus-daemon --session), and with the system log's socket (/dev/log, in a private mount namespace) read back.

The first sweep is the network's first: it tells no change, so no notice comes, and its log holds the summary
alone. Then a tablet joins; the second sweep must send exactly one notice, from "Vindra", whose one line names it,
and log one line for the change and the scan's summary under the source "Vindra"; `vindra --cambios` must list the
change afterwards. (A host that leaves is left out: when a device counts as gone is the presence rules' business.)
"""

import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import time

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
from netlab import Lab, require_root  # noqa: E402

BIN = os.environ.get("VINDRA_BIN_DIR", os.path.join(SOURCE, "build", "bin"))
SUBNET = "198.18.84"
SWEEP_TIMEOUT_S = 150


def scheduled_sweep(lab, scanner, folder, out, name, bus):
    """One sweep as the scheduler starts it, as nobody, its syslog messages caught in out/NAME.log."""
    log, ready = os.path.join(out, f"{name}.log"), os.path.join(out, f"{name}.ready")
    dev = os.path.join(out, f"{name}.dev")
    os.mkdir(dev)
    program = ["env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "COMPUTERNAME", "HOME=/tmp",
               f"DBUS_SESSION_BUS_ADDRESS=unix:path={bus}", os.path.join(folder, "vindra"), "--recorrer", "--avisar",
               "--salida", os.path.join(out, f"{name}.json")]
    # A private /dev with the devices the program needs and a /dev/log of the lab's own; the mounts go with the
    # namespace when the script ends.
    script = "\n".join([
        "set -e",
        f"mount --rbind /dev {shlex.quote(dev)}",
        "mount -t tmpfs -o mode=755 labdev /dev",
        f"for node in null zero full random urandom tty pts shm; do ln -s {shlex.quote(dev)}/$node /dev/$node; done",
        "ln -s /proc/self/fd /dev/fd",
        f"/usr/bin/python3 {shlex.quote(os.path.join(folder, 'syslog_socket.py'))} /dev/log {shlex.quote(log)} "
        f"{shlex.quote(ready)} &",
        "listener=$!",
        f"for _ in $(seq 100); do [ -e {shlex.quote(ready)} ] && break; sleep 0.1; done",
        "set +e",
        "setpriv --reuid=nobody --regid=nogroup --clear-groups -- " + " ".join(shlex.quote(a) for a in program)
        + " </dev/null",
        "status=$?",
        "sleep 0.3",  # the last datagrams read
        "kill $listener",
        "exit $status",
    ])
    result = lab.run(scanner, ["unshare", "--mount", "--propagation", "private", "--", "sh", "-c", script],
                     timeout=SWEEP_TIMEOUT_S)
    try:
        with open(log, encoding="utf-8") as file:
            lines = file.read().splitlines()
    except OSError:
        lines = []
    return result, lines


def vindra_lines(lines):
    """The messages of source "Vindra", without their priority, time and PID: "<13>...: text" -> (13, text)."""
    found = []
    for line in lines:
        if " Vindra[" not in line or not line.startswith("<"):
            continue
        priority = int(line[1:line.index(">")])
        found.append((priority, line.split("]: ", 1)[1]))
    return found


def main():
    require_root()
    failures = []
    out = tempfile.mkdtemp(prefix="vindra-lab-watch-")
    os.chmod(out, 0o1777)
    try:
        with Lab(subnet=SUBNET) as lab:
            lab.add_host("router", ip=1, mac="02:00:00:00:84:01")
            scanner = lab.add_host("scan", ip=2, mac="02:00:00:00:84:02", gateway=1)
            lab.add_host("impresora", ip=23, mac="02:00:00:00:84:23")
            lab.add_host("camara", ip=77, mac="02:00:00:00:84:77")
            lab.allow_ping_group(scanner)
            lab.set_hosts(scanner, {f"{SUBNET}.23": "impresora", f"{SUBNET}.77": "camara", f"{SUBNET}.64": "tablet"})
            folder = lab.copy_for_anyone(BIN, "vindra")
            lab.copy_for_anyone(os.path.join(SOURCE, "tests", "lab"), "notification_service.py", "syslog_socket.py")

            bus = os.path.join(out, "bus")
            daemon = lab.popen(scanner, ["dbus-daemon", "--session", f"--address=unix:path={bus}", "--nofork",
                                         "--print-address=1"], user="nobody", stdout=subprocess.PIPE, text=True)
            print("session bus:", daemon.stdout.readline().strip())
            notices = os.path.join(out, "avisos.jsonl")
            service = lab.popen(scanner, ["/usr/bin/python3", os.path.join(folder, "notification_service.py"),
                                          notices, "body"], user="nobody",
                                env={"DBUS_SESSION_BUS_ADDRESS": f"unix:path={bus}"}, stdout=subprocess.PIPE,
                                text=True)
            if service.stdout.readline().strip() != "ready":
                failures.append("the scripted notification service did not start")

            first, first_log = scheduled_sweep(lab, scanner, folder, out, "uno", bus)
            print("first sweep:", first.returncode, first.stdout.strip(), first.stderr.strip())
            print("first log:", first_log)
            if first.returncode != 0 or first.stdout or first.stderr:
                failures.append(f"first sweep: status {first.returncode}, out {first.stdout!r}, err {first.stderr!r}")
            if os.path.exists(notices):
                failures.append("the network's first sweep sent a notice")
            # The scan's times with the local offset, as README says.
            try:
                with open(os.path.join(out, "uno.json"), encoding="utf-8") as file:
                    document = json.load(file)
                times = [document["inicio"], document["fin"]]
            except (OSError, ValueError, KeyError) as error:
                times = [str(error)]
            if not all(re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d([+-]\d\d:\d\d|Z)", str(t)) for t in times):
                failures.append(f"the JSON's times have no offset: {times}")
            # The router, the printer, the camera and the scanner itself.
            if vindra_lines(first_log) != [(13, f"Búsqueda en {SUBNET}.0/24 (recorrido): 4 equipos; primera "
                                                "búsqueda de esta red en este modo")]:
                failures.append(f"the first sweep's log: {first_log}")

            lab.add_host("tablet", ip=64, mac="02:00:00:00:84:64")

            second, second_log = scheduled_sweep(lab, scanner, folder, out, "dos", bus)
            print("second sweep:", second.returncode, second.stderr.strip())
            print("second log:", second_log)
            if second.returncode != 0 or second.stdout or second.stderr:
                failures.append(f"second sweep: status {second.returncode}, out {second.stdout!r}, "
                                f"err {second.stderr!r}")
            time.sleep(0.5)
            try:
                with open(notices, encoding="utf-8") as file:
                    received = [json.loads(line) for line in file]
            except OSError:
                received = []
            print("notices:", received)
            if len(received) != 1:
                failures.append(f"expected one notice, got {len(received)}: {received}")
            elif (received[0]["app_name"], received[0]["summary"], received[0]["body"]) != (
                    "Vindra", f"Vindra: cambios en {SUBNET}.0/24",
                    f"1 nuevo: tablet {SUBNET}.64"):
                failures.append(f"the notice: {received[0]}")
            told = vindra_lines(second_log)
            if len(told) != 2 or told[0] != (
                    13, f"Cambio en {SUBNET}.0/24 (recorrido): nuevo: tablet {SUBNET}.64 02-00-00-00-84-64") or \
                    not told[1][1].startswith(f"Búsqueda en {SUBNET}.0/24 (recorrido): 5 equipos; 1 nuevo desde el "):
                failures.append(f"the second sweep's log: {told}")

            # Read back later from the memory.
            listed = lab.run(scanner, [os.path.join(folder, "vindra"), "--cambios", "--salida",
                                       os.path.join(out, "cambios.json")], user="nobody")
            try:
                with open(os.path.join(out, "cambios.json"), encoding="utf-8") as file:
                    kept = [(entry["tipo"], entry["direccion_ip"]) for entry in json.load(file)]
            except (OSError, ValueError) as error:
                kept = [str(error)]
            if listed.returncode != 0 or kept != [("nuevo", f"{SUBNET}.64")]:
                failures.append(f"vindra --cambios: {listed.returncode} {listed.stderr!r}: {kept}")
    finally:
        subprocess.run(["rm", "-rf", out], check=False)
    for failure in failures:
        print("FAIL:", failure)
    print("PASS" if not failures else f"{len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
