#!/usr/bin/python3
"""The console program vindra.com under wine, in cmd.exe, inside the scanner's namespace of a namespace LAN.

The wine session is proven to see the lab alone before anything is sent. In the program's folder cmd.exe runs
`vindra` from batch files, as a user types it: cmd finds vindra.com before vindra.exe (PATHEXT), waits for it and
holds its status in %ERRORLEVEL%.
  - the first sweep writes .json, .csv and .txt: status 0; the report is the window's (its records, UTF-8 with the
    byte-order mark, CR LF); the spreadsheet file starts with the byte-order mark; the JSON compares with nothing yet;
  - a host joins, one leaves and one moves to another address; the second sweep's table, redirected to a file,
    ends with the change summary, and --al-cambiar's program (a .cmd) copies the changes' file: exactly the three
    staged, the host that drops echo listed without echo and never "ausente";
  - wrong arguments end with 1; vindra.exe with the same arguments scans without a window (a scheduled task's
    way); a plain `vindra` starts the window program and returns at once.
"""

import json
import os
import shutil
import signal
import socket
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "lab"))
from lab_windows_window import (BIN, BOM, check_namespaces, check_report, lab_folder, new_process,  # noqa: E402
                                read_report, record, run_lab, say, wine_desktop)
from lab_headless import check_changes, stage_changes  # noqa: E402
from netlab import Lab  # noqa: E402

SUBNET = "198.18.72"
SCANNER_NAME = socket.gethostname()
FOLDER = r"C:\vindra"
SWEEP_SECONDS = 240


def batch(session, name, lines, leaves_a_window=False):
    """Writes a batch file into the program's folder, CR LF, and runs it with cmd.exe: (its output, status).
    leaves_a_window: the batch starts a program that outlives it; wine's loader gives every process it starts its
    own standard error (wine's messages) whatever Windows handles the program has, so that one is not read here,
    or reading it would last as long as the window."""
    path = os.path.join(session.prefix, "drive_c", "vindra", name)
    with open(path, "w", newline="\r\n") as file:
        file.write("@echo off\ncd /d " + FOLDER + "\n" + "\n".join(lines) + "\necho ESTADO=%ERRORLEVEL%\n")
    if leaves_a_window:
        process = session.lab.popen(session.scanner, ["wine", "cmd", "/c", FOLDER + "\\" + name], env=session.env,
                                    stdout=subprocess.PIPE)
        stdout = process.communicate(timeout=SWEEP_SECONDS)[0].decode("utf-8", errors="replace")
        stderr = ""
    else:
        result = session.wine("cmd", "/c", FOLDER + "\\" + name, timeout=SWEEP_SECONDS, encoding="utf-8")
        stdout, stderr = result.stdout, result.stderr
    say(f"{name}: {stdout.strip()} {stderr.strip()[-300:]}")
    status = [line for line in stdout.splitlines() if line.startswith("ESTADO=")]
    return stdout, int(status[-1][len("ESTADO="):]) if status else None


def maps_image(pid, name):
    """Whether the process runs the program file name of the session's program folder."""
    try:
        with open(f"/proc/{pid}/maps") as maps:
            return any(line.rstrip().lower().endswith("/drive_c/vindra/" + name) for line in maps)
    except OSError:
        return False


def command_line_lab(built, failures):
    with lab_folder("vindra-wincli-") as (_, shots), Lab(subnet=SUBNET) as lab:
        router = lab.add_host("router", ip=1, mac="02:00:00:00:48:01")
        scanner = lab.add_host("scan", ip=2, mac="02:00:00:00:48:02", gateway=1)
        impresora = lab.add_host("impresora", ip=23, mac="02:00:00:00:48:23")
        camara = lab.add_host("camara", ip=77, mac="02:00:00:00:48:77")
        portatil = lab.add_host("portatil", ip=42, mac="02:00:00:00:48:42")
        silencioso = lab.add_host("silencioso", ip=90, mac="02:00:00:00:48:90", echo_ignore=True)
        lab.set_hosts(scanner, {scanner.ip: SCANNER_NAME, impresora.ip: "impresora", portatil.ip: "portatil",
                                f"{SUBNET}.43": "portatil", silencioso.ip: "silencioso", f"{SUBNET}.64": "tablet"})
        with wine_desktop(lab, scanner, shots, gateways=[router.ip]) as (session, _, _, _):
            folder = os.path.join(session.prefix, "drive_c", "vindra")
            os.makedirs(folder)
            for path in built:
                shutil.copy(path, folder)
            shutil.copytree(os.path.join(BIN, "ieee-data"), os.path.join(folder, "ieee-data"))
            with open(os.path.join(folder, "aviso.cmd"), "w", newline="\r\n") as file:
                file.write(f'@copy "%~1" {FOLDER}\\aviso.json >nul\n')

            output, status = batch(session, "uno.cmd",
                                   ["vindra --recorrer --salida uno.json --salida uno.csv --salida uno.txt"])
            if status != 0:
                failures.append(f"first sweep: status {status}: {output}")
            text, _ = read_report(os.path.join(folder, "uno.txt"), failures, "first sweep")
            check_report(text, [record("Router/AP", router), record(SCANNER_NAME, scanner),
                                record("impresora", impresora), record("portatil", portatil),
                                record("Router/AP", camara)], failures, "first sweep")
            with open(os.path.join(folder, "uno.csv"), "rb") as file:
                if not file.read().startswith(BOM + '"Nombre";"Dirección IP";'.encode()):
                    failures.append("the spreadsheet file does not start with the byte-order mark and its header")
            with open(os.path.join(folder, "uno.json"), encoding="utf-8") as file:
                if json.load(file)["cambios"] != {"desde": None, "lista": []}:
                    failures.append("the first sweep of the network tells changes")

            stage_changes(lab, scanner, camara, portatil, "02:00:00:00:48:64")

            # One missed sweep tells the leaver gone.
            output, status = batch(session, "dos.cmd", [f"vindra --recorrer --ausente-tras 1 --al-cambiar "
                                                        f"{FOLDER}\\aviso.cmd > tabla.txt"])
            if status != 0:
                failures.append(f"second sweep: status {status}: {output}")
            with open(os.path.join(folder, "tabla.txt"), "rb") as file:
                table = file.read().decode("utf-8", errors="replace")
            say("the redirected table:\n" + table)
            if not table.startswith("Nombre ") or "\r\nCambios desde el " not in table or "1 nuevo" not in table:
                failures.append("the redirected output holds no table and change summary")
            try:
                with open(os.path.join(folder, "aviso.json"), encoding="utf-8") as file:
                    document = json.load(file)
                check_changes(document, camara, silencioso, failures)
            except (OSError, ValueError, KeyError) as error:
                failures.append(f"--al-cambiar's program did not get the changes' file: {error}")

            output, status = batch(session, "mal.cmd", ["vindra --recorrer --salida x.xls"])
            if status != 1:
                failures.append(f"wrong arguments: status {status}: {output}")
            output, status = batch(session, "tarea.cmd", ['start "" /wait vindra.exe --vecindario --sin-memoria '
                                                          "--salida tarea.json"])
            if status != 0 or not os.path.exists(os.path.join(folder, "tarea.json")):
                failures.append(f"vindra.exe did not scan without a window: status {status}: {output}")
            before = {pid for pid, _, _ in session.processes()}
            # The window program holds none of the console program's streams: cmd.exe's output ends at once.
            output, status = batch(session, "ventana.cmd", ["vindra"], leaves_a_window=True)
            # The window program gets the command line as typed ("vindra"); what it runs is vindra.exe's image.
            window = new_process(session, before, lambda command: command.split()[:1] == ["vindra"] or
                                 command.lower().endswith("vindra.exe"))
            if window is not None and not maps_image(window[0], "vindra.exe"):
                window = None
            if status != 0 or window is None:
                failures.append(f"a plain vindra did not start the window program: status {status}, {window}")
            else:
                os.kill(window[0], signal.SIGTERM)  # the window program this lab started, by its PID
            check_namespaces(session, scanner)


def main():
    return run_lab(["vindra.com", "vindra.exe"], "the targets vindra and vindra_console", command_line_lab)


if __name__ == "__main__":
    sys.exit(main())
