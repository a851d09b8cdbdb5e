#!/usr/bin/python3
"""Scripted SSDP/UPnP devices for the labs, each run inside one namespace host; prints "ready" once listening.

  device ADDRESS PORT NAME LOG   answers every M-SEARCH as a root device (three answers: rootdevice, its uuid, its
                                 type) with LOCATION http://ADDRESS:PORT/desc.xml, and serves that description with
                                 friendlyName NAME; every HTTP request line it gets is appended to LOG
  forged ADDRESS PORT VICTIM     answers with LOCATIONs at VICTIM, at a DNS name, over https, and at its own
                                 server, which answers with a redirect to VICTIM
  flood ADDRESS COUNT            answers every M-SEARCH with COUNT answers, their LOCATIONs at every address of the
                                 subnet and its own
  slow ADDRESS PORT              answers with its own LOCATION; its server accepts, then sends a byte a second
"""

import http.server
import socket
import socketserver
import struct
import sys
import threading
import time

GROUP = "239.255.255.250"

DESCRIPTION = """<?xml version="1.0"?>
<root xmlns="urn:schemas-upnp-org:device-1-0">
<specVersion><major>1</major><minor>0</minor></specVersion>
<device>
<deviceType>urn:schemas-upnp-org:device:MediaRenderer:1</deviceType>
<friendlyName>{name}</friendlyName>
<manufacturer>Lab Electronics</manufacturer>
<modelName>LT-55</modelName>
<UDN>uuid:5a1e0000-0000-0000-0000-000000000001</UDN>
</device>
</root>
"""


def answer(location, target, usn):
    return (f"HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=1800\r\nEXT:\r\nLOCATION: {location}\r\n"
            f"SERVER: Linux/6.1 UPnP/1.0 LabTV/1.0\r\nST: {target}\r\nUSN: {usn}\r\n\r\n").encode()


def search_socket(address):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind(("", 1900))
    sock.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP,
                    struct.pack("4s4s", socket.inet_aton(GROUP), socket.inet_aton(address)))
    return sock


def serve_http(port, handler):
    class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
        daemon_threads = True
        allow_reuse_address = True
    server = Server(("", port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()


def answers_loop(sock, make_answers):
    print("ready", flush=True)
    while True:
        data, peer = sock.recvfrom(65536)
        if not data.startswith(b"M-SEARCH"):
            continue
        for datagram in make_answers():
            sock.sendto(datagram, peer)


def device(address, port, name, log):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            with open(log, "a") as file:
                file.write(f"{self.client_address[0]} {self.requestline}\n")
            body = DESCRIPTION.format(name=name).encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/xml")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass
    serve_http(port, Handler)
    location = f"http://{address}:{port}/desc.xml"
    udn = "uuid:5a1e0000-0000-0000-0000-000000000001"
    answers_loop(search_socket(address), lambda: [
        answer(location, "upnp:rootdevice", f"{udn}::upnp:rootdevice"),
        answer(location, udn, udn),
        answer(location, "urn:schemas-upnp-org:device:MediaRenderer:1",
               f"{udn}::urn:schemas-upnp-org:device:MediaRenderer:1")])


def forged(address, port, victim):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            self.send_response(301)
            self.send_header("Location", f"http://{victim}/evil-redirect")
            self.send_header("Content-Length", "0")
            self.end_headers()

        def log_message(self, *args):
            pass
    serve_http(port, Handler)
    answers_loop(search_socket(address), lambda: [
        answer(f"http://{victim}:49152/evil-other-address", "upnp:rootdevice", "uuid:f0::upnp:rootdevice"),
        answer("http://tv.lan:49152/evil-name", "upnp:rootdevice", "uuid:f1::upnp:rootdevice"),
        answer(f"https://{address}:{port}/evil-https", "upnp:rootdevice", "uuid:f2::upnp:rootdevice"),
        answer(f"http://{address}:{port}/redirect", "upnp:rootdevice", "uuid:f3::upnp:rootdevice")])


def flood(address, count):
    prefix = address.rsplit(".", 1)[0]
    answers_loop(search_socket(address), lambda: [
        answer(f"http://{prefix}.{i % 254 + 1}:{1024 + i}/flood{i}.xml", "upnp:rootdevice", f"uuid:{i}::x")
        for i in range(count)] + [answer(f"http://{address}:9/own.xml", "upnp:rootdevice", "uuid:own::x")])


def slow(address, port):
    class Handler(socketserver.BaseRequestHandler):
        def handle(self):
            self.request.settimeout(60)
            try:
                self.request.recv(4096)
                for byte in b"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n":
                    self.request.sendall(bytes([byte]))
                    time.sleep(1)
            except OSError:
                pass

    class Server(socketserver.ThreadingMixIn, socketserver.TCPServer):
        daemon_threads = True
        allow_reuse_address = True
    server = Server(("", port), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    location = f"http://{address}:{port}/desc.xml"
    answers_loop(search_socket(address), lambda: [answer(location, "upnp:rootdevice", "uuid:slow::upnp:rootdevice")])


def main():
    mode, args = sys.argv[1], sys.argv[2:]
    if mode == "device":
        device(args[0], int(args[1]), args[2], args[3])
    elif mode == "forged":
        forged(args[0], int(args[1]), args[2])
    elif mode == "flood":
        flood(args[0], int(args[1]))
    elif mode == "slow":
        slow(args[0], int(args[1]))
    else:
        sys.exit(f"unknown mode {mode}")


if __name__ == "__main__":
    main()
