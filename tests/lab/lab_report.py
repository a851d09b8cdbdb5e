#!/usr/bin/python3
"""The report and help buttons of the real window after a subnet sweep in a namespace LAN, run as an ordinary user.

One sweep, then two presses of the report button. First press: the user's home folder holds an older, longer
report; the new one must replace it whole, in the report's layout, and be named and opened. Second press, with HOME
switched to a folder the user cannot write to, holding a report of its own: the window must say why it failed, open
nothing and leave that report as it was.
"""

import datetime
import os
import pwd
import re
import shutil
import sys
import tempfile

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
BIN = os.environ.get("VINDRA_BIN_DIR", os.path.join(SOURCE, "build", "bin"))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
from netlab import Lab, require_root  # noqa: E402

SUBNET = "198.18.57"
SCANNER_NAME = "scanbox"
USER = "nobody"
OLD_REPORT = b"old report\r\n" * 100
FOOTER = b"Quessel  ~  www.quessel.example/vindra\r\n"


def run_window(lab, scanner, program, home, second_home):
    """What the window showed and opened before and after the switch to the second home folder."""
    argv = ["env", "-u", "COMPUTERNAME", "QT_QPA_PLATFORM=offscreen", program, second_home]
    result = lab.run(scanner, argv, user=USER, env={"HOME": home}, timeout=260)
    first = {"code": result.returncode, "stderr": result.stderr, "messages": [], "opened": [], "button": None}
    second = {"messages": [], "opened": []}
    out = first
    for line in result.stdout.splitlines():
        kind, _, rest = line.partition(" ")
        if kind == "SECOND-HOME":
            out = second
        elif kind == "MESSAGE":
            out["messages"].append(tuple(rest.split("|", 1)))
        elif kind == "OPEN":
            out["opened"].append(rest)
        elif kind == "REPORT-BUTTON":
            out["button"] = rest
        elif kind == "TIMEOUT":
            first["timeout"] = rest
    return first, second


def check_help(out, failures, label, program_folder):
    chm = os.path.join(program_folder, "vindra.chm")
    if os.path.isfile(chm):
        if chm not in out["opened"]:
            failures.append(f"{label}: help file {chm} was not opened: {out['opened']}")
    elif not any(title == "  Falta un archivo" for title, _ in out["messages"]):
        failures.append(f"{label}: no message about the missing help file: {out['messages']}")


def check_date_line(line, failures):
    text = line.decode()
    years = {str(datetime.date.today().year), str(datetime.date.today().year % 100)}
    if not any(year in text for year in years) or (text.count(":") not in (0, 2)):
        failures.append(f"report date line looks wrong: {text!r}")


def main():
    require_root()
    failures = []
    base = tempfile.mkdtemp(prefix="vindra-report-")
    try:
        os.chmod(base, 0o755)
        user = pwd.getpwnam(USER)
        writable = os.path.join(base, "home")
        locked = os.path.join(base, "locked")
        os.mkdir(writable)
        os.chown(writable, user.pw_uid, user.pw_gid)
        os.mkdir(locked, 0o755)
        for folder in (writable, locked):
            with open(os.path.join(folder, "ip_macs.txt"), "wb") as old:
                old.write(OLD_REPORT)
        os.chown(os.path.join(writable, "ip_macs.txt"), user.pw_uid, user.pw_gid)

        with Lab(subnet=SUBNET) as lab:
            scanner = lab.add_host("scan", ip=2, mac="02:00:00:00:39:02")
            alpha = lab.add_host("alpha", ip=3, mac="02:11:22:33:39:03")
            plain = lab.add_host("plain", ip=5, mac="02:11:22:33:39:05")
            lab.set_hosts(scanner, {"127.0.1.1": SCANNER_NAME, scanner.ip: "scanbox.lab", alpha.ip: "alpha.lab"})
            lab.set_hostname(scanner, SCANNER_NAME)
            lab.allow_ping_group(scanner)

            def record(name, host):
                mac = host.mac.upper().replace(":", "-")
                return f"PcName:  {name}\r\nPcIp  :  {host.ip}\r\nPcMac :  {mac}\r\n\r\n".encode()

            expected_records = (record("scanbox.lab", scanner) + record("alpha.lab", alpha) +
                                record("Router/AP", plain))

            # The program and its help files as the user can reach them, wherever the build folder is.
            helps = [name for name in ("vindra.chm", "ayuda") if os.path.exists(os.path.join(BIN, name))]
            program_folder = lab.copy_for_anyone(BIN, "labreport", *helps)
            # First a home folder the user owns, with an older report in it; then one the user cannot write to.
            good, bad = run_window(lab, scanner, os.path.join(program_folder, "labreport"), writable, locked)
            path = os.path.join(writable, "ip_macs.txt")
            if good["code"] != 0:
                failures.append(f"run 1: labreport ended with {good['code']}: {good.get('timeout', '')} "
                                f"{good['stderr']}")
            if good["button"] != "enabled":
                failures.append(f"run 1: report button after the display: {good['button']}")
            with open(path, "rb") as report:
                data = report.read()
            print("report written in the lab (CR LF shown as \\r\\n):")
            for line in data.split(b"\r\n")[:-1]:
                print("   |" + line.decode() + "|\\r\\n")
            lines = data.split(b"\r\n")
            if not data.startswith(expected_records + b" \r\n\r\n") or not data.endswith(b"\r\n" + FOOTER):
                failures.append("run 1: report layout differs from the expected records and closing lines")
            if len(lines) != 12 + 4 + 1 or b"\n" in data.replace(b"\r\n", b""):
                failures.append(f"run 1: report has {len(lines) - 1} lines or a bare line feed")
            else:
                check_date_line(lines[14], failures)
            wanted = ("   Vindra", f"El reporte se ha creado como:\\r\\n\\r\\n{path}")
            if wanted not in good["messages"]:
                failures.append(f"run 1: no message naming the report: {good['messages']}")
            if path not in good["opened"]:
                failures.append(f"run 1: report not opened: {good['opened']}")
            if [name for name in os.listdir(writable)] != ["ip_macs.txt"]:
                failures.append(f"run 1: stray files beside the report: {os.listdir(writable)}")
            check_help(good, failures, "run 1", program_folder)
            print("run 1 messages:", good["messages"])
            print("run 1 opened:", good["opened"])

            # The old report in the folder the user cannot write to must survive untouched.
            path = os.path.join(locked, "ip_macs.txt")
            failed = [text for title, text in bad["messages"]
                      if title == "   Vindra" and text.startswith(f"No he podido crear el reporte:\\r\\n\\r\\n{path}")]
            if len(failed) != 1:
                failures.append(f"run 2: no failure message naming {path}: {bad['messages']}")
            if path in bad["opened"]:
                failures.append("run 2: the report that failed was opened")
            with open(path, "rb") as report:
                if report.read() != OLD_REPORT:
                    failures.append("run 2: the old report changed")
            print("run 2 messages:", bad["messages"])
            print("run 2 opened:", bad["opened"])
    finally:
        shutil.rmtree(base, ignore_errors=True)

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
