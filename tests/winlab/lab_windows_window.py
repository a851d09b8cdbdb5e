#!/usr/bin/python3
"""The cross-built vindra.exe under wine in a namespace LAN, driven through its window on Xvfb as a user would.

The wine session (tools/wine-session) lives in the scanner's namespace. Before any probe the lab proves it: the
adapters a Windows program of the session sees are loopback and the lab address only, and the wineserver and every
service wineboot started are inside the scanner's namespace; otherwise it fails at once.

Then, with xdotool clicks at the controls' places in the window:
  - a sweep ("PC's  y AP's"): every host that answers echo, with its MAC and its name from the scanner's hosts file
    (one of them UTF-8), the scanner itself included, the host that ignores echo left out; read from the report.
    Two hosts have no reverse name anywhere but announce one, as in the Linux reverse-names lab: a Windows-like PC
    only over WS-Discovery (wsdd, no NetBIOS, no DNS record) and a host only through a DNS-SD service (a scripted
    responder that answers no reverse question). The sweep names them by the neighbourhood browse it runs beside its
    first addresses, the Windows platform's sockets and threads under wine; a host nothing names stays "Router/AP";
  - the report: the report file in the prefix's profile folder, CR LF, accents intact, opened with the program wine
    associates with text files; with no such program, the message says where it is;
  - the help: with vindra.chm beside the program a viewer starts; a copy of the program alone gets the message
    about the missing file;
  - a neighbourhood scan ("PC's  conectadas."): the avahi, wsdd and DNS-SD hosts that answer echo, with address and MAC,
    the avahi host's UTF-8 name intact (the browse's names reach the program as the protocol's UTF-8; the sweep's
    hosts-file name goes through wine's GetNameInfoW, which reads the resolver's bytes in the ANSI code page, so that
    one may arrive in wine's reading of it);
  - the report starts with UTF-8's byte-order mark, so every Notepad reads its names right.
Message boxes are real windows here: the lab reads their text through the clipboard (Ctrl+C) and closes them with
Return. Screenshots of the window after the sweep, during the blink and of the messages go to $VINDRA_LAB_SHOTS.
"""

import contextlib
import datetime
import os
import re
import shlex
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
BIN = os.environ.get("VINDRA_BIN_DIR", os.path.join(SOURCE, "build-windows", "bin"))
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
sys.path.insert(0, os.path.join(SOURCE, "tests", "lab"))
from labdaemons import start_avahi, start_wsdd  # noqa: E402
from lab_reverse_names import start_dnssd_only  # noqa: E402
from netlab import Lab, require_root  # noqa: E402
from xscreen import Screen  # noqa: E402

SUBNET = "198.18.66"
WINE_SESSION = os.path.join(SOURCE, "tools", "wine-session")
WINDOW_TITLE = "Buscador de IP's"
# Every message box of the program has one of these titles; other windows (the text editor, the help viewer) none.
MESSAGE_TITLES = re.compile(r"^ *(VINDRA|Vindra|Falta un archivo)$")
SWEEP_SECONDS = 240  # 255 addresses, 50 ms each and 200 ms more for each silent one: about a minute
NEIGHBOURHOOD_SECONDS = 90
FOOTER = "Quessel  ~  www.quessel.example/vindra"
BOM = b"\xef\xbb\xbf"

# Control centres in twips from the client area's top-left (window/principalForm.cpp); the options sit in Frame1 at
# 3525, 75 and are pressed over their round mark.
CLIENT_WIDTH_TWIPS = 5550
CLIENT_HEIGHT_TWIPS = 3150
CONTROLS = {
    "opc_pc": (3525 + 75 + 150, 75 + 75 + 120),
    "opc_ap": (3525 + 75 + 150, 75 + 375 + 120),
    "cmdMac": (4725 + 345, 1000 + 307),
    "cmdCopiar": (4725 + 345, 1690 + 307),
    "Command1": (4725 + 345, 2400 + 307),
}
# A point of ListIP below its few rows, where the list's back colour shows.
LIST_BACK_POINT = (1620 + 650, 1200 + 1700)
BLINK_COLOURS = {(255, 255, 0): "yellow", (0, 255, 0): "green"}


class Fault(Exception):
    """A check the rest of the lab cannot go on without."""


class Failures(list):
    """The failed checks, each printed as it happens so the log shows it beside what led to it."""

    def append(self, failure):
        print("FAIL:", failure, flush=True)
        super().append(failure)


def say(text):
    print(text, flush=True)


# ---- the wine session ---------------------------------------------------------------------------------------------

class WineSession:
    """tools/wine-session in the scanner's namespace, with the Xvfb display; stopped on every way out."""

    def __init__(self, lab, scanner, display):
        self.lab = lab
        self.scanner = scanner
        env = {k: v for k, v in os.environ.items() if not k.startswith(("WINE", "VINDRA_WINE"))}
        env.update(VINDRA_WINE_NETNS=scanner.ns, DISPLAY=display)
        started = time.monotonic()
        result = subprocess.run([WINE_SESSION, "start"], capture_output=True, text=True, env=env, timeout=120)
        if result.returncode != 0:
            raise Fault(f"wine-session start failed ({result.returncode}): {result.stderr.strip()}")
        for word in shlex.split(result.stdout.strip()):
            key, sep, value = word.partition("=")
            if sep:
                env[key] = value
        self.env = env
        self.prefix = env["WINEPREFIX"]
        say(f"wine session up in {time.monotonic() - started:.1f} s: {result.stderr.strip()}")

    def stop(self):
        result = subprocess.run([WINE_SESSION, "stop"], capture_output=True, text=True, env=self.env, timeout=60)
        if result.returncode != 0:
            say(f"wine-session stop: {result.returncode} {result.stderr.strip()}")

    def wine(self, *args, timeout=60, encoding="cp850"):
        """Runs a Windows program of the session inside the scanner's namespace, as every wine call here must.
        Windows' own console programs write the Spanish Windows' OEM code page, 850."""
        return self.lab.run(self.scanner, ["wine", *args], env=self.env, timeout=timeout, encoding=encoding)

    def start(self, program):
        return self.lab.popen(self.scanner, ["wine", program], env=self.env)

    def processes(self):
        """(pid, command line, namespace) of every process that runs with the session's prefix, wherever it is."""
        found = []
        wanted = f"WINEPREFIX={self.prefix}".encode()
        for name in os.listdir("/proc"):
            if not name.isdigit():
                continue
            try:
                with open(f"/proc/{name}/environ", "rb") as environ:
                    if wanted not in environ.read().split(b"\0"):
                        continue
                with open(f"/proc/{name}/cmdline", "rb") as cmdline:
                    command = cmdline.read().replace(b"\0", b" ").decode(errors="replace").strip()
            except OSError:
                continue
            ns = subprocess.run(["ip", "netns", "identify", name], capture_output=True, text=True).stdout.strip()
            found.append((int(name), command, ns))
        return found

    def profile_folder(self):
        users = os.path.join(self.prefix, "drive_c", "users")
        candidates = [name for name in os.listdir(users) if name not in ("Public", "public")]
        if len(candidates) != 1:
            raise Fault(f"no single user folder in {users}: {os.listdir(users)}")
        return os.path.join(users, candidates[0])


def prove_network(session, scanner, others=(), gateways=()):
    """The session sees the lab and nothing else, and all of it runs in the scanner's namespace; Fault otherwise.
    others are the scanner's further adapters of the lab, as (address, hardware address or None); gateways the lab
    routers its routes name."""
    result = session.wine("ipconfig", "/all")
    text = result.stdout
    say("wine ipconfig /all in the session:")
    for line in text.splitlines():
        if line.strip():
            say("    " + line.rstrip())
    if result.returncode != 0:
        raise Fault(f"wine ipconfig /all failed ({result.returncode}): {result.stderr.strip()}")
    # Adapter headings are the lines that start at the margin; their fields are indented.
    adapters = [line.strip() for line in text.splitlines() if line.strip() and not line[0].isspace()]
    addresses = set(re.findall(r"\b(?:\d{1,3}\.){3}\d{1,3}\b", text))
    addresses = {a for a in addresses if not a.startswith("255.") and a != "0.0.0.0"}  # masks, if shown
    macs = set(re.findall(r"\b(?:[0-9A-Fa-f]{2}-){5}[0-9A-Fa-f]{2}\b", text))
    wanted_addresses = {"127.0.0.1", scanner.ip} | {address for address, _ in others} | set(gateways)
    wanted_macs = {mac.upper().replace(":", "-") for mac in [scanner.mac] + [mac for _, mac in others] if mac}
    if len(adapters) != 2 + len(others) or addresses != wanted_addresses or macs != wanted_macs:
        raise Fault(f"the session does not see the lab alone: adapters {adapters}, addresses {sorted(addresses)}, "
                    f"hardware addresses {sorted(macs)} (wanted loopback and {sorted(wanted_addresses)} "
                    f"{sorted(wanted_macs)} only)")
    check_namespaces(session, scanner, need=("wineserver", "services.exe", "winedevice.exe"))


def check_namespaces(session, scanner, need=()):
    processes = session.processes()
    for pid, command, ns in processes:
        say(f"    pid {pid:>7} in {ns or '(the root namespace)'}: {command[:90]}")
    outside = [(pid, command, ns) for pid, command, ns in processes if ns != scanner.ns]
    if outside:
        raise Fault(f"session processes outside {scanner.ns}: {outside}")
    for name in need:
        if not any(name in command for _, command, _ in processes):
            raise Fault(f"no {name} among the session's processes")


# ---- the screen -----------------------------------------------------------------------------------------------------

def xwd_pixel(data, x, y):
    """The (r, g, b) of one pixel of an xwd dump of a 24- or 32-bit TrueColor window."""
    fields = struct.unpack(">25I", data[:100])
    header_size, byte_order, bits_per_pixel, bytes_per_line = fields[0], fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask, colours = fields[14], fields[15], fields[16], fields[19]
    step = bits_per_pixel // 8
    offset = header_size + colours * 12 + y * bytes_per_line + x * step
    value = int.from_bytes(data[offset:offset + step], "little" if byte_order == 0 else "big")

    def channel(mask):
        shift = (mask & -mask).bit_length() - 1
        return (value & mask) >> shift
    return channel(red_mask), channel(green_mask), channel(blue_mask)


class Driver:
    """Clicks, messages and photographs of the program's windows."""

    def __init__(self, screen, session, shots, clipboard):
        self.screen = screen
        self.session = session
        self.shots = shots
        self.clipboard = clipboard
        self.window = None

    def find_window(self, seconds=60):
        """Waits for a new window of the program, laid out at its fixed size, and takes it for the clicks."""
        deadline = time.monotonic() + seconds
        window = self.screen.wait_window(WINDOW_TITLE, seconds)
        while window and time.monotonic() < deadline:
            width, height = self.screen.geometry(window)
            if width and abs(height / width - CLIENT_HEIGHT_TWIPS / CLIENT_WIDTH_TWIPS) < 0.02:
                time.sleep(1)  # mapped before it has drawn and taken input
                self.window = window
                return window
            time.sleep(0.2)
        raise Fault("the program's window did not appear at its size")

    def end_program(self, process):
        """Ends the program by its PID and waits until its window is gone."""
        end_by_pid(process)
        deadline = time.monotonic() + 10
        while self.screen.windows(WINDOW_TITLE) and time.monotonic() < deadline:
            time.sleep(0.2)
        self.window = None

    def press(self, control):
        width, _ = self.screen.geometry(self.window)
        scale = width / CLIENT_WIDTH_TWIPS
        x, y = CONTROLS[control]
        self.screen.click(self.window, round(x * scale), round(y * scale))

    def twips_point(self, point):
        width, _ = self.screen.geometry(self.window)
        scale = width / CLIENT_WIDTH_TWIPS
        return round(point[0] * scale), round(point[1] * scale)

    def dump(self, window):
        which = ["-root"] if window == "root" else ["-id", window]
        return subprocess.run(["xwd", "-silent", *which], capture_output=True, timeout=30,
                              env={**os.environ, "DISPLAY": self.screen.display}).stdout

    def save(self, data, name):
        """An xwd dump as a PNG in the shots folder."""
        path = os.path.join(self.shots, name)
        subprocess.run(["/usr/bin/convert", "xwd:-", path], input=data, check=True, timeout=60)
        return path

    def shoot(self, name, window=None):
        return self.save(self.dump(window or self.window), name)

    def message(self):
        """The open message box of the program, as (window, title), or None."""
        for window in self._candidates():
            if window == self.window:
                continue
            title = self.screen.run("xdotool", "getwindowname", window).stdout.rstrip("\n")
            if MESSAGE_TITLES.match(title):
                return window, title
        return None

    def _candidates(self):
        result = self.screen.run("xdotool", "search", "--onlyvisible", "--name", "ndra|VINDRA|Falta")
        return [w for w in result.stdout.split() if w.isdigit()]

    def wait_message(self, seconds, on_wait=None):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            found = self.message()
            if found:
                return found
            if on_wait:
                on_wait()
            time.sleep(0.25)
        return None

    def read_and_close(self, found, shot=None):
        """The message's text (through Ctrl+C and the clipboard), after an optional screenshot; then Return."""
        window, title = found
        time.sleep(0.4)  # drawn
        if shot:
            self.shoot(shot, window)
        self.session.wine(self.clipboard, "empty")
        self.screen.run("xdotool", "windowfocus", "--sync", window)
        self.screen.run("xdotool", "key", "--clearmodifiers", "ctrl+c")
        text = ""
        for _ in range(10):
            result = self.session.wine(self.clipboard, encoding="utf-8")
            if result.returncode == 0 and result.stdout:
                text = result.stdout
                break
            time.sleep(0.2)
        self.screen.press_return(window)
        # Gone before the next look, as X hands a closed window's id to the next window of a new client.
        deadline = time.monotonic() + 5
        while window in self.screen.windows(".") and time.monotonic() < deadline:
            time.sleep(0.1)
        return title, message_body(text, title)

    def all_messages(self, first_wait, shot_stem=None):
        """Reads and closes message boxes as they come, until none comes for a while."""
        messages = []
        wait = first_wait
        while True:
            found = self.wait_message(wait)
            if not found:
                return messages
            shot = f"{shot_stem}-{len(messages) + 1}.png" if shot_stem else None
            messages.append(self.read_and_close(found, shot))
            wait = 3


def message_body(copied, title):
    """The text of a message box from what its Ctrl+C copied: dashed lines around the title, text and buttons."""
    text = copied.replace("\r\n", "\n")
    parts = [part.strip("\n") for part in re.split(r"^-{5,}$", text, flags=re.M)]
    parts = [part for part in parts if part]
    if len(parts) >= 2 and parts[0].strip() == title.strip():
        return parts[1]
    return text


# ---- the checks ---------------------------------------------------------------------------------------------------

def mac_text(host):
    return host.mac.upper().replace(":", "-")


def record(name, host):
    return f"PcName:  {name}\r\nPcIp  :  {host.ip}\r\nPcMac :  {mac_text(host)}\r\n\r\n"


def read_report(path, failures, label):
    """The report's text and which encoding it came in: UTF-8 after a byte-order mark, else the ANSI code page
    (1252 in this lab's wine). A report that is missing or not CR LF is a failure."""
    if not os.path.isfile(path):
        failures.append(f"{label}: no report at {path}")
        return "", "missing"
    with open(path, "rb") as report:
        data = report.read()
    if data.startswith(BOM):
        encoding = "a UTF-8 byte-order mark, UTF-8"
        try:
            text = data[len(BOM):].decode("utf-8")
        except UnicodeDecodeError as error:
            failures.append(f"{label}: a byte-order mark before text that is not UTF-8: {error}")
            text = data[len(BOM):].decode("utf-8", errors="replace")
    else:
        # Without the mark Notepad would read the ANSI code page, and most of the world's names would not fit it.
        failures.append(f"{label}: no UTF-8 byte-order mark at the start of the report")
        encoding = "no byte-order mark, the ANSI code page 1252"
        text = data.decode("cp1252", errors="replace")
    if "\n" in text.replace("\r\n", ""):
        failures.append(f"{label}: a bare line feed in the report")
    say(f"{label}: report {path} ({len(data)} bytes, {encoding}), CR LF shown as \\r\\n:")
    for line in text.split("\r\n")[:-1]:
        say(f"    |{line}|\\r\\n")
    return text, encoding


def wine_reading(name):
    """The name as wine's GetNameInfoW gives it: the resolver's UTF-8 bytes read in the ANSI code page (1252)."""
    return name.encode("utf-8").decode("cp1252")


def check_names(text, name, failures, label):
    """The report must carry name intact. Under wine it may carry wine's reading of it instead, which is wine's
    doing and noted as such; any other form (the program converting it once more, say) is a failure. Returns the
    text with wine's reading put back to the name."""
    if name in text:
        say(f"{label}: {name!r} intact")
        return text
    if wine_reading(name) in text:
        say(f"{label}: {name!r} arrived as {wine_reading(name)!r}: wine's GetNameInfoW reads the resolver's UTF-8 "
            f"name in the ANSI code page (on Windows the name comes whole)")
        return text.replace(wine_reading(name), name)
    twice = wine_reading(wine_reading(name))
    if twice in text:
        failures.append(f"{label}: {name!r} arrived as {twice!r}: read in the ANSI code page once by wine's "
                        f"GetNameInfoW and once more by the program")
    else:
        failures.append(f"{label}: {name!r} is not in the report, whole or as wine reads it")
    return text


def check_report(text, records, failures, label):
    lines = text.split("\r\n")
    if not text.startswith("".join(records) + " \r\n\r\n") or not text.endswith("\r\n" + FOOTER + "\r\n"):
        failures.append(f"{label}: report lines differ from {records!r} and the closing lines")
    elif len(lines) != 4 * len(records) + 5:
        failures.append(f"{label}: report has {len(lines) - 1} lines")
    else:
        # The date and time in the system's short form, whatever its order: this year, and hours with minutes and
        # seconds.
        stamp = lines[4 * len(records) + 2]
        year = datetime.date.today().year
        if not any(str(y) in stamp for y in (year, year % 100)) or stamp.count(":") != 2:
            failures.append(f"{label}: report date line looks wrong: {stamp!r}")


def new_process(session, before, wanted, seconds=20):
    """(pid, command line, namespace) of the first process of the session, not among the PIDs before, whose command
    line wanted accepts, within seconds; None when none came."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for pid, command, ns in session.processes():
            if pid not in before and wanted(command):
                return pid, command, ns
        time.sleep(0.25)
    return None


def photograph_and_end(session, driver, process, label, shot, failures, settle):
    """A program the window started (pid, command line, namespace): it must run in the scanner's namespace; its
    screen is photographed once it had settle seconds to draw, then it is ended by its PID."""
    pid, command, ns = process
    say(f"{label} pid {pid} in {ns}: {command}")
    if ns != session.scanner.ns:
        failures.append(f"{label} runs outside {session.scanner.ns}: {process}")
    time.sleep(settle)
    driver.shoot(shot, "root")
    os.kill(pid, signal.SIGTERM)


def check_help_viewer(session, driver, failures):
    """The help button with vindra.chm beside the program: a viewer process starts; it is ended by its PID."""
    before = {pid for pid, _, _ in session.processes()}
    driver.press("Command1")
    viewer = new_process(session, before, lambda command: re.search(r"(?i)\bhh(\.exe)?\b", command))
    if viewer is None:
        messages = driver.all_messages(2)
        failures.append(f"help: no viewer started for vindra.chm; messages {messages}")
        return
    photograph_and_end(session, driver, viewer, "help: viewer", "5-help-viewer.png", failures, 1.5)
    messages = driver.all_messages(1)
    if messages:
        failures.append(f"help: messages besides the viewer: {messages}")


def missing_help(session, driver, folder, failures):
    """A copy of the program alone in a folder: the help button says the help file is missing."""
    alone = os.path.join(folder, "solo")
    os.makedirs(alone)
    shutil.copy(os.path.join(BIN, "vindra.exe"), alone)
    program = session.start(os.path.join(alone, "vindra.exe"))
    try:
        driver.find_window(60)
        driver.press("Command1")
        messages = driver.all_messages(10, "6-help-missing")
        if not messages:
            driver.shoot("6-help-missing-none.png", "root")
        say(f"help without vindra.chm: {messages}")
        wanted = ("  Falta un archivo",
                  "No encuentro el archivo de ayuda!\n\nDescarge el programa completo de  www.quessel.example/vindra")
        if messages != [wanted]:
            failures.append(f"help without vindra.chm: expected {[wanted]}, got {messages}")
    finally:
        driver.end_program(program)


def end_by_pid(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def sweep(driver, failures):
    """Starts the sweep, keeps the last frames of the window, and finds one of the blink among them."""
    driver.press("opc_ap")
    driver.press("cmdMac")
    started = time.monotonic()
    frames = []
    x, y = driver.twips_point(LIST_BACK_POINT)

    def keep_frame():
        frames.append(driver.dump(driver.window))
        del frames[:-16]
    time.sleep(3)
    driver.shoot("1-sweep-running.png")
    found = driver.wait_message(SWEEP_SECONDS, on_wait=keep_frame)
    elapsed = time.monotonic() - started
    if not found:
        driver.shoot("2-sweep-timeout.png", "root")
        raise Fault(f"no message within {SWEEP_SECONDS} s of the sweep's start")
    say(f"sweep: message after {elapsed:.1f} s")
    blink = []
    for frame in frames:
        try:
            colour = BLINK_COLOURS.get(xwd_pixel(frame, x, y))
        except (struct.error, ValueError):
            colour = None
        if colour:
            blink.append((colour, frame))
    say(f"blink: {[colour for colour, _ in blink]} in the last {len(frames)} frames")
    if blink:
        driver.save(blink[len(blink) // 2][1], "2-sweep-blink.png")
    else:
        failures.append("sweep: no frame of the window showed the blinking lists")
    title, text = driver.read_and_close(found, "2-sweep-message.png")
    say(f"sweep message: {title!r}: {text!r}")
    if title != "  VINDRA" or not text.startswith("Red procesada..."):
        failures.append(f"sweep: expected the duration message, got {title!r}: {text!r}")
    time.sleep(0.5)
    driver.shoot("3-sweep-done.png")
    return elapsed


def first_report(session, driver, path, failures):
    """The report button with wine's text editor associated: the message names the file, then the editor opens it."""
    before = {pid for pid, _, _ in session.processes()}
    driver.press("cmdCopiar")
    found = driver.wait_message(15)
    if not found:
        failures.append("report: no message after the report button")
        return
    title, text = driver.read_and_close(found, "4-report-message.png")
    say(f"report message: {title!r}: {text!r}")
    windows_path = "C:\\users\\" + os.path.basename(os.path.dirname(path)) + "\\ip_macs.txt"
    if title != "   Vindra" or not text.startswith("El reporte se ha creado como:\n\n") or \
            text.split("\n")[-1].replace("/", "\\").lower() != windows_path.lower():
        failures.append(f"report: expected a message naming {windows_path}, got {title!r}: {text!r}")
    editor = new_process(session, before, lambda command: "notepad" in command.lower())
    if editor is None:
        started = [(pid, command) for pid, command, _ in session.processes() if pid not in before]
        failures.append(f"report: no editor opened it; messages {driver.all_messages(2)}; new processes {started}")
        return
    photograph_and_end(session, driver, editor, "report: editor", "4-report-editor.png", failures, 1)


def report_without_editor(session, driver, path, failures, label, stem):
    """The report button once no program is associated with text files: two messages, the second says where."""
    driver.press("cmdCopiar")
    messages = driver.all_messages(15, stem)
    say(f"{label}: messages {messages}")
    windows_path = "C:\\users\\" + os.path.basename(os.path.dirname(path)) + "\\ip_macs.txt"
    titles = [title for title, _ in messages]
    if titles != ["   Vindra", "   Vindra"]:
        failures.append(f"{label}: expected two messages, got {messages}")
        return
    where = messages[1][1]
    if not where.startswith("No he podido abrir el reporte con ningún programa. Está en:\n\n") or \
            windows_path.lower() not in where.replace("/", "\\").lower():
        failures.append(f"{label}: the second message does not say where the report is: {where!r}")


def associate_text_editor(session, associated):
    """Gives .txt files to wine's notepad, as Windows does (a new wine prefix has the txtfile class but maps no
    extension to it), or takes that away, as on a Windows where no program is associated with them."""
    if associated:
        result = session.wine("reg", "add", "HKCR\\.txt", "/ve", "/d", "txtfile", "/f")
    else:
        result = session.wine("reg", "delete", "HKCR\\.txt", "/f")
    if result.returncode != 0:
        raise Fault(f"wine reg for .txt failed ({result.returncode}): {result.stderr.strip()}")


# ---- the set-up every Windows lab shares ----------------------------------------------------------------------------

@contextlib.contextmanager
def lab_folder(prefix):
    """A temporary folder for the lab's files, and the folder the screenshots go to: $VINDRA_LAB_SHOTS, or one in
    the temporary folder. Yields (folder, shots); the temporary folder goes on every way out."""
    folder = tempfile.mkdtemp(prefix=prefix)
    try:
        shots_wanted = os.environ.get("VINDRA_LAB_SHOTS")
        shots = os.path.abspath(shots_wanted) if shots_wanted else os.path.join(folder, "shots")
        os.makedirs(shots, exist_ok=True)
        yield folder, shots
        if shots_wanted:
            say(f"screenshots: {', '.join(sorted(os.listdir(shots)))}")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


@contextlib.contextmanager
def wine_desktop(lab, scanner, shots, **prove_args):
    """Xvfb and the wine session in the scanner's namespace, proven (prove_network with prove_args) to see the lab
    alone before anything else runs in it; then the clipboard reader and the driver. Yields (session, screen,
    driver, the report's path). Entered inside the lab's block: the session ends, then the screen, on every way
    out, before the namespace goes."""
    screen = Screen()
    try:
        say(f"Xvfb {screen.display} (pid {screen.process.pid}); screenshots in {shots}")
        session = WineSession(lab, scanner, screen.display)
        try:
            prove_network(session, scanner, **prove_args)
            clipboard = os.path.join(session.prefix, "clipboard.exe")
            subprocess.run(["x86_64-w64-mingw32-gcc-posix", "-O2", "-static", os.path.join(HERE, "clipboard.c"),
                            "-o", clipboard], check=True)
            driver = Driver(screen, session, shots, clipboard)
            report = os.path.join(session.profile_folder(), "ip_macs.txt")
            yield session, screen, driver, report
        finally:
            session.stop()
    finally:
        screen.close()


def built_files(names, targets):
    """The paths of names in the Windows build's program folder; None, once it has said which is missing."""
    paths = [os.path.join(BIN, name) for name in names]
    for path in paths:
        if not os.path.isfile(path):
            print(f"FAIL: {path} is missing (build {targets} of the Windows build)")
            return None
    return paths


def run_lab(names, targets, body):
    """A Windows lab as a whole: root, the built files it needs, then body(their paths, failures), whose Fault is one
    failure more; prints the lab's time and its failures, and returns the exit code."""
    require_root()
    built = built_files(names, targets)
    if not built:
        return 1
    failures = Failures()
    started = time.monotonic()
    try:
        body(built, failures)
    except Fault as fault:
        failures.append(str(fault))
    return summary(failures, started)


def summary(failures, started):
    """Prints the lab's time and its failed checks, or PASS; the exit code."""
    say(f"lab took {time.monotonic() - started:.0f} s")
    if failures:
        print(f"{len(failures)} check(s) failed:")
        for failure in failures:
            print("    " + failure)
    else:
        print("PASS")
    return 1 if failures else 0


def window_lab(built, failures):
    """The sweep, the report, the help and the neighbourhood scan through the window."""
    program = built[0]
    with lab_folder("vindra-winlab-") as (folder, shots), Lab(subnet=SUBNET) as lab:
        scanner = lab.add_host("scan", ip=2, mac="02:00:00:00:42:02")
        alpha = lab.add_host("alpha", ip=3, mac="02:11:22:33:42:03")
        beta = lab.add_host("beta", ip=4, mac="02:11:22:33:42:04")
        plain = lab.add_host("plain", ip=5, mac="02:11:22:33:42:05")
        quiet = lab.add_host("quiet", ip=6, mac="02:11:22:33:42:06", echo_ignore=True)
        # Named by the browse alone: no hosts-file entry, no DNS, mDNS reverse or NetBIOS name.
        wsd = lab.add_host("wsd", ip=7, mac="02:11:22:33:42:07")
        dnssd = lab.add_host("dnssd", ip=8, mac="02:11:22:33:42:08")
        lab.set_hosts(scanner, {scanner.ip: "scanbox.lab", alpha.ip: "café-ñandú", beta.ip: "beta.lab",
                                quiet.ip: "quiet.lab"})
        # Started now, so they have announced themselves long before the neighbourhood scan.
        start_avahi(lab, alpha, folder, "alpha-ñandú", publish_workstation=True)
        start_avahi(lab, quiet, folder, "quietbox", publish_workstation=True)
        start_wsdd(lab, beta, "WINBETA", "LABGROUP", 4)
        start_wsdd(lab, wsd, "PC-CONTABILIDAD", "OFICINA", 7)
        start_dnssd_only(lab, dnssd, folder, "impresora-sala")

        with wine_desktop(lab, scanner, shots) as (session, screen, driver, report):
            vindra = session.start(program)
            driver.find_window(60)
            driver.shoot("0-start.png")

            # The sweep and its report.
            elapsed = sweep(driver, failures)
            associate_text_editor(session, True)
            first_report(session, driver, report, failures)
            text, encoding = read_report(report, failures, "sweep")
            text = check_names(text, "café-ñandú", failures, "sweep")
            check_report(text, [record("scanbox.lab", scanner), record("café-ñandú", alpha),
                                record("beta.lab", beta), record("Router/AP", plain),
                                record("PC-CONTABILIDAD", wsd), record("impresora-sala", dnssd)], failures, "sweep")
            associate_text_editor(session, False)
            report_without_editor(session, driver, report, failures, "report without an editor", "4-report-where")

            check_help_viewer(session, driver, failures)

            # The neighbourhood: the avahi, wsdd and DNS-SD hosts that answer echo, in the list's order; quietbox does
            # not answer echo.
            driver.press("opc_pc")
            driver.press("cmdMac")
            scan_started = time.monotonic()
            found = driver.wait_message(NEIGHBOURHOOD_SECONDS)
            if not found:
                driver.shoot("7-neighbourhood-timeout.png", "root")
                raise Fault(f"no message within {NEIGHBOURHOOD_SECONDS} s of the neighbourhood scan's start")
            say(f"neighbourhood: message after {time.monotonic() - scan_started:.1f} s")
            title, body = driver.read_and_close(found, "7-neighbourhood-message.png")
            if title != "  VINDRA" or not body.startswith("Red procesada..."):
                failures.append(f"neighbourhood: expected the duration message, got {title!r}: {body!r}")
            time.sleep(0.5)
            driver.shoot("7-neighbourhood.png")
            report_without_editor(session, driver, report, failures, "neighbourhood report", None)
            text, _ = read_report(report, failures, "neighbourhood")
            check_report(text, [record("alpha-ñandú", alpha), record("impresora-sala", dnssd),
                                record("PC-CONTABILIDAD", wsd), record("WINBETA", beta)], failures, "neighbourhood")

            driver.end_program(vindra)
            missing_help(session, driver, folder, failures)

            say("session processes at the end:")
            check_namespaces(session, scanner)
            say(f"sweep {elapsed:.0f} s; report {encoding}")


def main():
    return run_lab(["vindra.exe", "vindra.chm"], "the targets vindra and help_files", window_lab)


if __name__ == "__main__":
    sys.exit(main())
