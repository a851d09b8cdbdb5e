#!/usr/bin/python3
"""Own names and the window of known devices of vindra.exe under wine, in a namespace LAN, driven through its window on
Xvfb with the mouse and the keyboard as a user would.

Two sweeps stopped a few seconds in (past the lab's hosts at the start of the range): the first with every host, the
second after the phone has left (its link down). Then:
  - the printer's hover, its row found by the address list's ink, photographed; a right click on the row, "Nombre
    propio…", the name pasted (it has an accent) and Enter: the hover has one line more, the own name, and the dialog
    opened again, with the menu key on the chosen row, starts from the name (read back through the clipboard);
  - a right click, "Equipos conocidos…": the window, photographed; Tab to "Exportar…", the desktop's save dialog
    answered with a path: the file read back holds every device the memory knows on the network, the phone too,
    without an echo, and the printer's own name;
  - the same window at 144 dpi: wine's screen resolution raised, the program started again, the window opened from
    an empty list's menu: its size grows with the resolution, photographed.
The store lives in the session's %LOCALAPPDATA%\\Vindra, with the window's settings in vindra.ini beside it.
"""

import collections
import csv
import io
import os
import struct
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "lab"))
from lab_windows_window import (Fault, check_namespaces, lab_folder, run_lab, say,  # noqa: E402
                                wine_desktop)
from lab_windows_known_devices import (ink_bands, list_bands, luminance, press_and_stop,  # noqa: E402
                                       program_pid, read_lists, start_program)
from netlab import Lab  # noqa: E402

SUBNET = "198.18.75"
OWN_NAME = "impresora de recepción"
HEADER = ["Nombre", "Dirección IP", "MAC", "Fabricante de la tarjeta", "Origen del nombre", "Contestó al eco",
          "Estado", "Visto por primera vez", "Visto por última vez", "Nombre propio", "MAC privada"]
# The name list in twips from the client area's top-left (window/principalForm.cpp).
LIST_MACH = (75, 1200, 75 + 1545, 1200 + 1815)
HOVER_SECONDS = 2.5
WINDOW_SECONDS = 20
# A tip's text is ink where it is this much darker than the tip's own background: the desktop picks the tip's colours
# (wine draws its text in its grey of 166 on white, Windows black), and either way its lines stand out from the paper.
TIP_CONTRAST = 60


def clipboard(session, driver, text=None):
    """Sets the session's clipboard to text, or reads it back when no text is given."""
    if text is None:
        result = session.wine(driver.clipboard, encoding="utf-8")
        return result.stdout if result.returncode == 0 else None
    result = session.lab.run(session.scanner, ["wine", driver.clipboard, "set"], env=session.env, input=text,
                             encoding="utf-8")
    if result.returncode != 0:
        raise Fault(f"the clipboard could not be set ({result.returncode}): {result.stderr.strip()}")
    return text


def key(screen, window, *keys):
    screen.run("xdotool", "windowfocus", "--sync", window)
    screen.run("xdotool", "key", "--clearmodifiers", *keys)


def row_point(driver, frame, row):
    """The middle of a row of the name list, in the window, from the rows of ink the address list shows."""
    bands = list_bands(driver, frame)
    if row >= len(bands):
        raise Fault(f"the address list shows {len(bands)} rows, not row {row}")
    left, _ = driver.twips_point(LIST_MACH[:2])
    return left + 30, (bands[row][0] + bands[row][1]) // 2


def pixel_rows(dump):
    """An xwd dump's pixel area: (where it starts, bytes per line, bytes per pixel)."""
    fields = struct.unpack(">25I", dump[:100])
    return fields[0] + fields[19] * 12, fields[12], fields[11] // 8


def changed_box(before, after, left, top, right, bottom):
    """The smallest box of the screen, within the one given, that holds every pixel that differs between two dumps
    of it; None when nothing differs."""
    start, line, step = pixel_rows(after)
    found = None
    for y in range(top, bottom):
        row = start + y * line
        a, b = before[row + left * step:row + right * step], after[row + left * step:row + right * step]
        if a == b:
            continue
        xs = [x for x in range(right - left) if a[x * step:(x + 1) * step] != b[x * step:(x + 1) * step]]
        box = (left + xs[0], y, left + xs[-1], y)
        found = box if not found else (min(found[0], box[0]), found[1], max(found[2], box[2]), y)
    return found


def hover_lines(driver, screen, point, shot):
    """Rests the pointer on point of the window and counts the lines of the tip that appears below it: what changed
    on the screen there against the screen with the pointer away, and the bands of ink inside. 0 when no tip came."""
    window = driver.window
    screen.run("xdotool", "mousemove", "--window", window, "2", "2")
    time.sleep(1.0)
    before = driver.dump("root")
    screen.run("xdotool", "mousemove", "--window", window, str(point[0]), str(point[1]))
    time.sleep(HOVER_SECONDS)
    during = driver.dump("root")
    driver.save(during, shot)
    location = dict(line.split("=", 1) for line in screen.run("xdotool", "getmouselocation", "--shell").stdout.split())
    x, y = int(location["X"]), int(location["Y"])
    width, height = screen_size(screen)
    screen.run("xdotool", "mousemove", "--window", window, "2", "2")
    time.sleep(0.5)
    # A tip opens below the pointer, clear of the row the pointer rests on (which the list may draw as hovered), and
    # as far left as it must to fit the screen when it is wide.
    box = changed_box(before, during, 0, min(height, y + 12), width, min(height, y + 320))
    if not box:
        return 0
    left, top, right, bottom = box
    paper = tip_paper(during, left + 2, top + 2, right - 1, bottom - 1)
    lines = len(ink_bands(during, left + 2, top + 2, right - 1, bottom - 1, below=paper - TIP_CONTRAST))
    say(f"{shot}: a tip at {left},{top} to {right},{bottom} with {lines} lines")
    return lines


def tip_paper(dump, left, top, right, bottom):
    """The luminance most of a tip's inside has: its background, around the text."""
    counts = collections.Counter(round(luminance(dump, x, y)) for y in range(top, bottom) for x in range(left, right))
    return counts.most_common(1)[0][0]


def screen_size(screen):
    width, height = screen.run("xdotool", "getdisplaygeometry").stdout.split()
    return int(width), int(height)


def right_click(screen, window, point):
    screen.run("xdotool", "mousemove", "--window", window, str(point[0]), str(point[1]), "click", "3")
    time.sleep(0.8)


def wait_closed(screen, title):
    """Waits until no window titled title is shown: what the next step finds is then the window below it."""
    deadline = time.monotonic() + WINDOW_SECONDS
    while screen.windows(title):
        if time.monotonic() > deadline:
            raise Fault(f"the window {title!r} stayed open")
        time.sleep(0.2)


def wait_window(screen, title):
    found = screen.wait_window(title, WINDOW_SECONDS)
    if not found:
        raise Fault(f"no window titled {title!r}")
    time.sleep(0.8)  # drawn and taking keys
    return found


def name_printer(session, screen, driver, point):
    """"Nombre propio…" from the printer row's menu; the own name pasted and kept with Enter."""
    right_click(screen, driver.window, point)
    key(screen, driver.window, "Down", "Return")
    dialog = wait_window(screen, "Nombre propio")
    clipboard(session, driver, OWN_NAME)
    key(screen, dialog, "ctrl+a", "ctrl+v")
    time.sleep(0.4)
    driver.shoot("4-own-name-dialog.png", dialog)
    key(screen, dialog, "Return")
    wait_closed(screen, "Nombre propio")


def dialog_starts_from(session, screen, driver, point):
    """The dialog opened again, from the keyboard this time (the row chosen, then the menu key): the text its line
    starts with, through the clipboard; then closed with Escape."""
    screen.click(driver.window, point[0], point[1])
    time.sleep(0.5)
    key(screen, driver.window, "Menu")
    time.sleep(0.8)
    key(screen, driver.window, "Down", "Return")
    dialog = wait_window(screen, "Nombre propio")
    session.wine(driver.clipboard, "empty")
    key(screen, dialog, "ctrl+a", "ctrl+c")
    time.sleep(0.4)
    text = clipboard(session, driver)
    key(screen, dialog, "Escape")
    wait_closed(screen, "Nombre propio")
    return text


def export_known_devices(session, screen, driver, point, path):
    """"Equipos conocidos…" from a row's menu, photographed; "Exportar…" reached by Tab, the save dialog answered with
    path. Returns the window's size."""
    right_click(screen, driver.window, point)
    key(screen, driver.window, "Down", "Down", "Return")
    known = wait_window(screen, "Equipos conocidos")
    driver.shoot("6-known-devices.png", known)
    size = screen.geometry(known)
    key(screen, known, "Tab", "space")  # from the table to "Exportar…"
    dialog = wait_window(screen, "Exportar equipos conocidos")
    driver.shoot("7-export-dialog.png", dialog)
    key(screen, dialog, "ctrl+a")
    screen.run("xdotool", "type", "--delay", "40", "--window", dialog, path)
    key(screen, dialog, "Return")
    deadline = time.monotonic() + WINDOW_SECONDS
    while not os.path.exists(path) and time.monotonic() < deadline:
        time.sleep(0.3)
    time.sleep(0.5)
    driver.shoot("8-known-devices-exported.png", known)
    key(screen, known, "Escape")
    wait_closed(screen, "Equipos conocidos")
    return size


def read_export(path, failures):
    try:
        with open(path, "rb") as file:
            data = file.read()
    except OSError as error:
        failures.append(f"no export at {path}: {error}")
        return {}
    if not data.startswith(b"\xef\xbb\xbf"):
        failures.append("the export does not start with UTF-8's byte order mark")
    rows = list(csv.reader(io.StringIO(data[3:].decode("utf-8", errors="replace"), newline=""), delimiter=";"))
    say(f"export: {rows}")
    if not rows or rows[0] != HEADER + ["Escaneos"]:
        failures.append(f"the export's header: {rows[:1]}")
        return {}
    return {row[1]: row for row in rows[1:]}


def windows_path(path):
    """A Linux path as the session's programs name it, through wine's drive Z:."""
    return "Z:" + path.replace("/", "\\")


def set_dpi(session, dpi):
    result = session.wine("reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                          "/d", str(dpi), "/f")
    if result.returncode != 0:
        raise Fault(f"wine reg for the screen's resolution failed ({result.returncode}): {result.stderr.strip()}")


def own_names_lab(built, failures):
    program = built[0]
    with lab_folder("vindra-winown-") as (folder, shots), Lab(subnet=SUBNET) as lab:
        router = lab.add_host("router", ip=1, mac="02:00:00:00:4b:01")
        scanner = lab.add_host("scan", ip=2, mac="02:00:00:00:4b:02", gateway=1)
        printer = lab.add_host("printer", ip=3, mac="02:00:00:00:4b:03")
        phone = lab.add_host("phone", ip=4, mac="02:00:00:00:4b:04")
        lab.set_hosts(scanner, {scanner.ip: "scanbox.lab", printer.ip: "impresora.lab", phone.ip: "telefono.lab"})
        hosts = [router, scanner, printer, phone]
        with wine_desktop(lab, scanner, shots, gateways=[router.ip]) as (session, screen, driver, _):
            vindra = start_program(session, driver, program)
            press_and_stop(driver)
            first = read_lists(driver, "1-baseline")
            if len(first) != len(hosts):
                failures.append(f"baseline: expected {len(hosts)} rows, got {first}")
            subprocess.run(["ip", "-n", phone.ns, "link", "set", "eth0", "down"], check=True)
            # Gone long since, as between two sweeps minutes apart: the scanner's neighbour table no longer holds it
            # (the Linux lab does the same), so the echo column tells a device absent from the last scan.
            subprocess.run(["ip", "-n", scanner.ns, "neigh", "flush", "to", phone.ip], check=True)
            press_and_stop(driver)
            read_lists(driver, "2-phone-gone")

            frame = driver.dump(driver.window)
            point = row_point(driver, frame, hosts.index(printer))
            lines_before = hover_lines(driver, screen, point, "3-hover-before.png")
            name_printer(session, screen, driver, point)
            # Under wine no tip comes after the dialog closes until the window takes a click (measured: none in 3 s
            # of rest; Qt's own activation of the window at the dialog's end did not bring it back, a click does): the
            # row clicked first, as a user choosing it.
            screen.click(driver.window, point[0], point[1])
            time.sleep(0.5)
            lines_after = hover_lines(driver, screen, point, "5-hover-named.png")
            say(f"the printer's hover: {lines_before} lines before its own name, {lines_after} after")
            if lines_before < 4 or lines_after != lines_before + 1:
                failures.append(f"the hover should gain one line, the own name: {lines_before} then {lines_after}")
            starts = dialog_starts_from(session, screen, driver, point)
            if starts != OWN_NAME:
                failures.append(f"the dialog opened again should start from {OWN_NAME!r}, not {starts!r}")

            export = os.path.join(folder, "equipos.csv")
            size96 = export_known_devices(session, screen, driver, point, windows_path(export))
            exported = read_export(export, failures)
            if exported and sorted(exported) != sorted(host.ip for host in hosts):
                failures.append(f"the export: expected every device the memory knows, got {sorted(exported)}")
            elif exported:
                if exported[printer.ip][9] != OWN_NAME:
                    failures.append(f"the printer's own name is not in the export: {exported[printer.ip]}")
                if exported[phone.ip][5] != "no escaneado" or exported[router.ip][5] != "sí":
                    failures.append(f"the echo column: phone {exported[phone.ip]}, router {exported[router.ip]}")
            pid = program_pid(session)
            driver.end_program(vindra)
            say(f"vindra.exe (pid {pid}) ended")
            settings = os.path.join(session.profile_folder(), "AppData", "Local", "Vindra", "vindra.ini")
            if not os.path.exists(settings):
                failures.append(f"the window's settings are not beside the memory: no {settings}")

            # 144 dpi: the window grows with the resolution.
            set_dpi(session, 144)
            vindra = start_program(session, driver, program)
            left, top = driver.twips_point(LIST_MACH[:2])
            right_click(screen, driver.window, (left + 30, top + 60))  # an empty list: the one item
            key(screen, driver.window, "Down", "Return")
            known = wait_window(screen, "Equipos conocidos")
            driver.shoot("9-known-devices-144dpi.png", known)
            size144 = screen.geometry(known)
            say(f"the known-devices window: {size96} at 96 dpi, {size144} at 144 dpi")
            # Up to the nine tenths of the screen the window never passes: on this 1024-pixel screen the 96-dpi
            # window is as wide as that already, so only its height has room to show the growth.
            room = [side * 9 // 10 for side in screen_size(screen)]
            if any(size144[i] < min(size96[i] * 1.3, room[i]) for i in (0, 1)):
                failures.append(f"at 144 dpi the window should grow with the resolution: {size96} then {size144}")
            key(screen, known, "Escape")
            wait_closed(screen, "Equipos conocidos")
            driver.end_program(vindra)
            set_dpi(session, 96)
            check_namespaces(session, scanner)


def main():
    return run_lab(["vindra.exe"], "the target vindra", own_names_lab)


if __name__ == "__main__":
    sys.exit(main())
