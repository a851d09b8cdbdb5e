#!/usr/bin/python3
"""A virtual X server (Xvfb) for tools/lab and bench/, started and ended by PID, with the xdotool and
ImageMagick calls that drive and photograph windows on it. Nothing here touches the network: Xvfb listens
on its Unix socket only.
"""

import os
import subprocess
import time


class Screen:
    """A virtual X server started and ended by PID, and the xdotool and import calls against it."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                                         "-nolisten", "tcp"], pass_fds=(write_end,),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.close()
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}"

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def run(self, *argv, timeout=30):
        return subprocess.run(argv, capture_output=True, text=True, timeout=timeout,
                              env={**os.environ, "DISPLAY": self.display})

    def windows(self, title):
        result = self.run("xdotool", "search", "--onlyvisible", "--name", title)
        return [line for line in result.stdout.split() if line.isdigit()]

    def wait_window(self, title, seconds, exclude=()):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            found = [w for w in self.windows(title) if w not in exclude]
            if found:
                return found[0]
            time.sleep(0.2)
        return None

    def geometry(self, window):
        result = self.run("xdotool", "getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in result.stdout.splitlines() if "=" in line)
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def click(self, window, x, y):
        self.run("xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1")

    def press_return(self, window):
        self.run("xdotool", "windowfocus", "--sync", window)
        self.run("xdotool", "key", "Return")

    def shoot(self, path, window="root"):
        self.run("/usr/bin/import", "-window", window, path, timeout=60)
        return path

    def watch_maps(self):
        """An xev on the root window, printing a MapNotify line the moment any top-level window is shown.

        The caller ends it by PID (terminate) when done."""
        return subprocess.Popen(["xev", "-root", "-event", "substructure"], stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True, env={**os.environ, "DISPLAY": self.display})
