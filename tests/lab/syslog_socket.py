#!/usr/bin/python3
"""Stands in for the system log in a lab: binds a datagram socket at PATH (the /dev/log of a private mount
namespace), writes each message it receives to OUT as one line, and creates READY once it listens.

    syslog_socket.py PATH OUT READY
"""

import os
import socket
import sys


def main():
    path, out, ready = sys.argv[1:4]
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
    listener.bind(path)
    os.chmod(path, 0o666)
    open(ready, "w").close()
    with open(out, "a", encoding="utf-8", errors="replace") as file:
        while True:
            message = listener.recv(65536)
            file.write(message.decode("utf-8", errors="replace").replace("\n", "\\n") + "\n")
            file.flush()


if __name__ == "__main__":
    main()
