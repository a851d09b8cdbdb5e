#!/usr/bin/python3
"""A host that leaves between back-to-back sweeps, the scanner's neighbour table left as it is (no flush).

The LAN: a router the scanner's default route goes through, a printer that stays, a camera that leaves and a PC
whose firewall drops echo but answers ARP. Two memories sweep side by side: one with --ausente-tras 1, one with the
default grace. After the first sweep the camera's link goes down; the scanner's table still holds its entry, which
the next sweep's echo moves to DELAY and PROBE before the kernel gives it up. The second sweep must list the camera in
neither memory, tell it "ausente" in the first only, and list the PC that drops echo without echo in both (its entry
is stale by then: the kernel asks it again five seconds after the echo). The third sweep of the default memory tells
the camera "ausente", since the end of the first, and the PC is still there. Beside it, the same sweep into a pipe
whose reader quits after one line ends quietly, and the help written to /dev/full ends with 3.
"""

import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from netlab import Lab, require_root  # noqa: E402
from lab_headless import program_argv  # noqa: E402

BIN = os.environ.get("VINDRA_BIN_DIR", os.path.join(SOURCE, "build", "bin"))
SUBNET = "198.18.76"
SWEEP_TIMEOUT_S = 150


def instant(text):
    """A JSON time as an instant: one without an offset is the machine's local time."""
    if not text:
        return None
    return datetime.datetime.fromisoformat(text.replace("Z", "+00:00")).astimezone()


def sweep_both(lab, scanner, folder, memories, name, failures):
    """Sweeps once per memory (its XDG data folder and extra arguments), side by side; their JSON documents."""
    runs = {}
    for memory, (home, extra) in memories.items():
        runs[memory] = lab.popen(scanner, program_argv(folder, "--recorrer", *extra, "--salida",
                                                       os.path.join(home, name)),
                                 user="nobody", env={"XDG_DATA_HOME": home}, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, text=True)
    documents = {}
    for memory, run in runs.items():
        out, err = run.communicate(timeout=SWEEP_TIMEOUT_S)
        print(f"{name} ({memory}): status {run.returncode} {err.strip()}")
        if run.returncode != 0 or out or err:
            failures.append(f"{name} ({memory}): status {run.returncode}, out {out!r}, err {err!r}")
        with open(os.path.join(memories[memory][0], name), encoding="utf-8") as file:
            documents[memory] = json.load(file)
    return documents


def rows_at(document, ip):
    return [row for row in document["equipos"] if row["direccion_ip"] == ip]


def changes_of(document):
    return sorted((change["tipo"], change["direccion_ip"]) for change in document["cambios"]["lista"])


def main():
    require_root()
    failures = []
    out = tempfile.mkdtemp(prefix="vindra-lab-leaver-")
    os.chmod(out, 0o1777)
    try:
        with Lab(subnet=SUBNET) as lab:
            lab.add_host("router", ip=1, mac="02:00:00:00:76:01")
            scanner = lab.add_host("scan", ip=2, mac="02:00:00:00:76:02", gateway=1)
            lab.add_host("impresora", ip=23, mac="02:00:00:00:76:23")
            camara = lab.add_host("camara", ip=77, mac="02:00:00:00:76:77")
            silencioso = lab.add_host("silencioso", ip=90, mac="02:00:00:00:76:90", echo_ignore=True)
            lab.allow_ping_group(scanner)
            folder = lab.copy_for_anyone(BIN, "vindra")
            memories = {}
            for memory, extra in (("tras1", ["--ausente-tras", "1"]), ("porOmision", [])):
                home = os.path.join(out, memory)
                os.mkdir(home)
                os.chmod(home, 0o1777)
                memories[memory] = (home, extra)

            first = sweep_both(lab, scanner, folder, memories, "uno.json", failures)
            for memory, document in first.items():
                if len(rows_at(document, camara.ip)) != 1:
                    failures.append(f"first sweep ({memory}) does not list the camera")

            # The camera leaves; the scanner's neighbour table keeps what it knew.
            subprocess.run(["ip", "-n", lab.ns(camara), "link", "set", "eth0", "down"], check=True)
            entry = subprocess.run(["ip", "-n", lab.ns(scanner), "neigh", "show", camara.ip], capture_output=True,
                                   text=True).stdout.strip()
            print("the camera's entry before the second sweep:", entry)
            if "lladdr" not in entry:
                failures.append(f"the table no longer holds the camera, so this lab proves nothing: {entry!r}")

            second = sweep_both(lab, scanner, folder, memories, "dos.json", failures)
            for memory, document in second.items():
                listed = rows_at(document, camara.ip)
                if listed:
                    failures.append(f"second sweep ({memory}) lists the camera that left: {listed}")
                silent = rows_at(document, silencioso.ip)
                if len(silent) != 1 or silent[0]["eco"] is not False:
                    failures.append(f"second sweep ({memory}) does not list the PC that drops echo without echo: "
                                    f"{silent}")
            if changes_of(second["tras1"]) != [("ausente", camara.ip)]:
                failures.append(f"--ausente-tras 1: expected the camera absent, got {changes_of(second['tras1'])}")
            if changes_of(second["porOmision"]) != []:
                failures.append(f"default grace: expected no change after one miss, got "
                                f"{changes_of(second['porOmision'])}")

            # The third sweep of the default memory, and beside it the same sweep into a pipe closed after a line.
            piped = lab.popen(scanner, ["bash", "-c", 'set -o pipefail; "$@" | head -1 > /dev/null', "piped",
                                        *program_argv(folder, "--recorrer", "--sin-memoria")],
                              user="nobody", stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            third = sweep_both(lab, scanner, folder, {"porOmision": memories["porOmision"]}, "tres.json", failures)
            piped_out, piped_err = piped.communicate(timeout=SWEEP_TIMEOUT_S)
            print(f"piped sweep: status {piped.returncode} {piped_err.strip()}")
            if piped.returncode != 0 or piped_err:
                failures.append(f"a sweep into a pipe closed after one line: status {piped.returncode}, "
                                f"err {piped_err!r}")
            document = third["porOmision"]
            if changes_of(document) != [("ausente", camara.ip)]:
                failures.append(f"default grace: expected the camera absent after two misses, got "
                                f"{changes_of(document)}")
            gone = [change for change in document["cambios"]["lista"] if change["tipo"] == "ausente"]
            # The memory keeps local times; "fin" carries the offset: the same instant either way.
            if gone and instant(gone[0].get("visto_ultima_vez")) != instant(first["porOmision"]["fin"]):
                failures.append(f"the camera's absence does not tell the first sweep's end: {gone[0]}")
            silent = rows_at(document, silencioso.ip)
            if len(silent) != 1 or silent[0]["eco"] is not False:
                failures.append(f"third sweep does not list the PC that drops echo without echo: {silent}")

            full = lab.run(scanner, ["sh", "-c", '"$@" > /dev/full', "full", *program_argv(folder, "--ayuda")],
                           user="nobody")
            print("help to /dev/full:", full.returncode, full.stderr.strip())
            if full.returncode != 3 or full.stderr.count("\n") != 1:
                failures.append(f"--ayuda > /dev/full: status {full.returncode}, err {full.stderr!r}")
    finally:
        shutil.rmtree(out, ignore_errors=True)

    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print("lab_leaver: OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
