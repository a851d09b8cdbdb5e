#!/usr/bin/python3
"""The real window's neighbourhood scan in a namespace lab (tests/lab/labwindow --mode pc), for the lab tests.

    from labwindowrows import neighbourhood_rows
    code, rows, times, stderr = neighbourhood_rows(lab, scanner, bin_dir, limit_ms)
    shown = {}  # also filled, when given: address -> ms from the press until that address's row was whole
    code, rows, times, stderr = neighbourhood_rows(lab, scanner, bin_dir, limit_ms, shown)
    rows, times = window_lines(output, shown)  # the same from labwindow's output run otherwise (under wine)
"""

import os


def neighbourhood_rows(lab, scanner, bin_dir, limit_ms, shown=None):
    """Runs the scan as a desktop user; returns the exit code, the (name, address, MAC) rows, the TIME fields and
    the error output. A shown dict is filled with when each address's row was first whole (ms after the press)."""
    # nobody may not enter the build folder (a clone under a private folder): it runs a copy.
    program = os.path.join(lab.copy_for_anyone(bin_dir, "labwindow"), "labwindow")
    argv = ["env", "-u", "COMPUTERNAME", "QT_QPA_PLATFORM=offscreen", program,
            "--mode", "pc", "--limit-ms", str(limit_ms)]
    result = lab.run(scanner, argv, user="nobody", timeout=limit_ms / 1000 + 30)
    rows, times = window_lines(result.stdout, shown)
    return result.returncode, rows, times, result.stderr


def window_lines(output, shown=None):
    """The (name, address, MAC) rows and the TIME fields labwindow printed; shown, when given, filled with when each
    address's row was first whole (ms after the press)."""
    rows, times = [], {}
    for line in output.splitlines():
        kind, _, rest = line.partition(" ")
        if kind == "ROW":
            rows.append(tuple(rest.split("|")))
        elif kind == "TIME":
            key, _, value = rest.partition("=")
            times[key] = value
        elif kind == "SHOWN" and shown is not None:
            address, _, ms = rest.partition("|")
            shown.setdefault(address, float(ms))
    return rows, times


def window_row(name, host):
    """The row the window shows for a lab host listed under name: name, address, MAC in the window's form."""
    return (name, host.ip, host.mac.upper().replace(":", "-"))


def check_neighbourhood_window(lab, scanner, bin_dir, limit_ms, wanted, failures):
    """The window's first press in neighbourhood mode must list exactly wanted; a difference goes to failures.
    Left out, with a note, when labwindow is not built."""
    if not os.path.exists(os.path.join(bin_dir, "labwindow")):
        print("labwindow not built: window check left out")
        return
    lab.allow_ping_group(scanner)
    code, rows, times, stderr = neighbourhood_rows(lab, scanner, bin_dir, limit_ms)
    print(f"window rows: {rows} (scan {times.get('scan-ms', '?')} ms)")
    if code != 0 or rows != wanted:
        failures.append(f"window: expected {wanted}, got {rows} (exit {code}: {stderr.strip()[-300:]})")
