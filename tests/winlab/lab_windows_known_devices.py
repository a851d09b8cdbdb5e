#!/usr/bin/python3
"""The portable copy's memory of known devices under wine, in a namespace LAN, driven through its window on Xvfb.

The portable zip is unpacked to C:\\Portable and its vindra.exe run from there, so the memory lives beside it, in
datos\\, and nothing of Vindra goes under the profile's AppData or into the registry (checked at the end, after the
sweeps and a neighbourhood scan).

The scanner's default route goes through the lab's router, whose MAC keys the network. Sweeps stopped a few seconds
in (past the lab's hosts, which sit at the start of the range; a stopped scan is remembered like any other):
  - the first is the network's baseline: no row in bold;
  - a host joins, and the next sweep draws it, and only it, in bold;
  - another host joins, and the next sweep is killed (SIGKILL, by PID) the moment its write, its rollback journal
    filled, changes the store's file, until one kill leaves the journal behind: the program died inside its
    transaction;
  - the program started again, its sweep finds the store as it was before that write: the host that joined last is
    still new, so it alone is bold; the file passes SQLite's integrity check and holds each device once.
Bold is read from the window's pixels: the rows of the address list all hold addresses of the same length, and a
bold row's strokes are wider, so its ink runs longer.
"""

import os
import signal
import sqlite3
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "lab"))
sys.path.insert(0, os.path.join(HERE, "..", "installer"))
from lab_windows_window import (Fault, check_namespaces, lab_folder, run_lab, say, wine_desktop,  # noqa: E402
                                xwd_pixel)
from lab_known_devices import file_state, scans_recorded  # noqa: E402
from netlab import Lab  # noqa: E402
from portable_test import user_registry  # noqa: E402

SUBNET = "198.18.68"
# Where the portable zip is unpacked, as Windows and as this machine name it.
PORTABLE = r"C:\Portable"
ROUTER_MAC = "02:00:00:00:44:01"
# Long enough for the lab's few hosts at the range's start, short of the silent rest of it.
SWEEP_SECONDS = 8
MESSAGE_SECONDS = 60
KILL_ATTEMPTS = 4
# The address list in twips from the client area's top-left (window/principalForm.cpp), its border left out.
LIST_IP = (1620, 1200, 1620 + 1305, 1200 + 1815)
BORDER_PX = 3
# Ink: the text's dark core, not its smoothed edge or the list's back colours (white, the blink's yellow or green).
INK_LUMINANCE = 110
# Mean ink run of a row of the address list as drawn here: regular 1.52 to 1.54 px, bold 1.80 to 1.85 px.
BOLD_STROKE = 1.67


def luminance(frame, x, y):
    r, g, b = xwd_pixel(frame, x, y)
    return 0.299 * r + 0.587 * g + 0.114 * b


def ink_bands(frame, left, top, right, bottom, below=INK_LUMINANCE):
    """The text lines inside a box of a dump, top to bottom, as [first y, last y, ink pixels, ink runs]: the rows
    of pixels with ink (darker than below), grouped where they touch."""
    bands, current = [], None
    for y in range(top, bottom):
        ink = runs = 0
        inside = False
        for x in range(left, right):
            dark = luminance(frame, x, y) < below
            ink += dark
            runs += dark and not inside
            inside = dark
        if ink:
            current = current or [y, y, 0, 0]
            current[1] = y
            current[2] += ink
            current[3] += runs
        elif current:
            bands.append(current)
            current = None
    if current:
        bands.append(current)
    return bands


def list_bands(driver, frame, box=LIST_IP):
    """The text rows of a list (the address list unless another box in twips is given) in a dump of the window."""
    left, top = driver.twips_point(box[:2])
    right, bottom = driver.twips_point(box[2:])
    return ink_bands(frame, left + BORDER_PX, top + BORDER_PX, right - BORDER_PX, bottom - BORDER_PX)


def list_rows(driver, frame):
    """The text rows of the address list in a dump of the window, top to bottom, as (ink pixels, mean stroke)."""
    return [(ink, ink / runs) for _, _, ink, runs in list_bands(driver, frame)]


def bold_rows(rows):
    return [index for index, (_, stroke) in enumerate(rows) if stroke >= BOLD_STROKE]


def press_and_stop(driver):
    driver.press("opc_ap")
    driver.press("cmdMac")
    time.sleep(SWEEP_SECONDS)
    driver.press("cmdMac")


def read_lists(driver, name):
    """After a stop press: the duration message read and closed, then the address list's rows and those in bold."""
    found = driver.wait_message(MESSAGE_SECONDS)
    if not found:
        driver.shoot(f"{name}-timeout.png", "root")
        raise Fault(f"{name}: no message within {MESSAGE_SECONDS} s of the stop")
    title, text = driver.read_and_close(found)
    if title != "  VINDRA" or not text.startswith("Red procesada..."):
        raise Fault(f"{name}: expected the duration message, got {title!r}: {text!r}")
    time.sleep(0.5)
    frame = driver.dump(driver.window)
    driver.save(frame, f"{name}.png")
    rows = list_rows(driver, frame)
    say(f"{name}: rows (ink, stroke) {[(ink, round(stroke, 2)) for ink, stroke in rows]}, bold {bold_rows(rows)}")
    return rows


def program_pid(session):
    found = [pid for pid, command, _ in session.processes() if command.lower().endswith("vindra.exe")]
    if len(found) != 1:
        raise Fault(f"expected one vindra.exe among the session's processes: {session.processes()}")
    return found[0]


def start_program(session, driver, program):
    process = session.start(program)
    driver.find_window(60)
    return process


def killed_mid_write(session, driver, program, store):
    """Stopped sweeps, each killed the moment its write changes the store with the journal there and filled, until a
    kill leaves the journal behind. Returns (whether one did, the writes that finished before their kill)."""
    journal = store + "-journal"
    finished = 0
    for attempt in range(KILL_ATTEMPTS):
        before, unchanged = scans_recorded(store), file_state(store)
        process = start_program(session, driver, program)
        pid = program_pid(session)
        press_and_stop(driver)
        deadline = time.monotonic() + MESSAGE_SECONDS
        # A tight look, no sleep: the write with its syncs lasts milliseconds.
        while time.monotonic() < deadline:
            if file_state(journal)[1] > 0 and file_state(store) != unchanged:
                break
        os.kill(pid, signal.SIGKILL)
        driver.end_program(process)
        if file_state(journal)[1] > 0:
            say(f"killed inside the write at try {attempt + 1}: journal of {file_state(journal)[1]} bytes left")
            return True, finished
        finished += scans_recorded(store) - before
    return False, finished


def vindra_in_profile(session):
    """Whatever of Vindra is under the profile's AppData (its local, roaming and low folders)."""
    appdata = os.path.join(session.profile_folder(), "AppData")
    return sorted(os.path.relpath(os.path.join(top, name), appdata) for top, folders, files in os.walk(appdata)
                  for name in folders + files if "vindra" in name.lower())


def memory_lab(built, failures):
    """The portable copy: sweeps with hosts joining, one killed inside its write, a neighbourhood scan, and the store
    read back from beside the program; nothing of it in the profile or the registry."""
    with lab_folder("vindra-winknown-") as (_, shots), Lab(subnet=SUBNET) as lab:
        router = lab.add_host("router", ip=1, mac=ROUTER_MAC)
        scanner = lab.add_host("scan", ip=2, mac="02:00:00:00:44:02", gateway=1)
        lab.add_host("alpha", ip=3, mac="02:00:00:00:44:03")
        with wine_desktop(lab, scanner, shots, gateways=[router.ip]) as (session, screen, driver, _):
            unpacked = os.path.join(session.prefix, "drive_c", "Portable")
            with zipfile.ZipFile(built[0]) as archive:
                archive.extractall(unpacked)
            program = PORTABLE + r"\Vindra\vindra.exe"
            store = os.path.join(unpacked, "Vindra", "datos", "equipos.sqlite")
            registry_before = user_registry(session.wine)
            vindra = start_program(session, driver, program)
            press_and_stop(driver)
            baseline = read_lists(driver, "1-baseline")
            lab.add_host("beta", ip=4, mac="02:00:00:00:44:04")
            press_and_stop(driver)
            joined = read_lists(driver, "2-joined")
            driver.end_program(vindra)
            for name, rows, count, bold in (("baseline", baseline, 3, []), ("a host joined", joined, 4, [3])):
                if len(rows) != count or bold_rows(rows) != bold:
                    failures.append(f"{name}: expected {count} rows, {bold} in bold; got {rows}")

            lab.add_host("gamma", ip=5, mac="02:00:00:00:44:05")
            killed, finished = killed_mid_write(session, driver, program, store)
            if not killed:
                failures.append(f"no kill landed inside the write in {KILL_ATTEMPTS} tries")
            vindra = start_program(session, driver, program)
            press_and_stop(driver)
            after = read_lists(driver, "3-after-the-kill")
            # A neighbourhood scan too: nothing in the lab announces itself, so it lists nothing and says nothing.
            driver.press("opc_pc")
            driver.press("cmdMac")
            time.sleep(SWEEP_SECONDS)
            driver.end_program(vindra)
            expected = [] if finished else [4]
            if len(after) != 5 or bold_rows(after) != expected:
                failures.append(f"after the kill: expected 5 rows, {expected} in bold; got {after}")
            if file_state(store + "-journal")[1]:
                failures.append("the journal is still there after the next sweep")

            db = sqlite3.connect(f"file:{store}?mode=ro", uri=True)
            try:
                check = db.execute("PRAGMA integrity_check").fetchone()[0]
                devices = db.execute("SELECT count(*), count(DISTINCT mac) FROM devices").fetchone()
                networks = db.execute("SELECT subnet, gateway, scans FROM networks").fetchall()
            finally:
                db.close()
            say(f"integrity: {check}; devices {devices}; networks {networks}")
            scans = 3 + finished
            gateway = ROUTER_MAC.upper().replace(":", "-")
            if check != "ok" or devices != (5, 5) or networks != [(f"{SUBNET}.0/24", gateway, scans)]:
                failures.append(f"the store: expected a whole file, five devices each once, one network keyed "
                                f"by the router's MAC scanned {scans} times; got {check}, {devices}, {networks}")
            if vindra_in_profile(session):
                failures.append(f"the portable copy wrote into the profile: {vindra_in_profile(session)}")
            if user_registry(session.wine) != registry_before:
                failures.append("the portable copy wrote into the registry: "
                                f"{sorted(set(user_registry(session.wine)) - set(registry_before))}")
            check_namespaces(session, scanner)


def main():
    return run_lab([os.path.join("..", "vindra-portable.zip")], "the target installer", memory_lab)


if __name__ == "__main__":
    sys.exit(main())
