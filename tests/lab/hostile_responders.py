#!/usr/bin/python3
"""Hostile responders for lab tests, standard library only; each runs inside one lab host and prints "ready" once
it listens.

    hostile_responders.py dns OWN_NAME ANSWER        a DNS server (UDP 53) that answers A questions for OWN_NAME,
                                                     bare or qualified, with ANSWER, and every other question with
                                                     NXDOMAIN at once
    hostile_responders.py mdns ADDRESS NAME_HEX      an mDNS responder (UDP 5353, group joined on ADDRESS): the
                                                     reverse name of ADDRESS points at the label NAME_HEX (raw bytes)
                                                     under .local; it announces one _workstation._tcp instance whose
                                                     SRV target is that name, and answers every A question with
                                                     ADDRESS, whatever name it asks for
    hostile_responders.py netbios NAME_HEX           a NetBIOS node status responder (UDP 137) whose unique
                                                     workstation name is the 15 raw bytes NAME_HEX
    hostile_responders.py echoes LAN                 prints "ECHO <destination>" for every ICMP echo request that
                                                     eth0 receives for an address outside the /24 LAN (e.g. 198.18.63)

Every answer goes back to the asker's address and port with its transaction id; names are written without
compression, byte for byte as given, which no well-behaved responder would send.
"""

import ipaddress
import socket
import struct
import sys

TYPE_A = 1
TYPE_PTR = 12
TYPE_SRV = 33
TYPE_NBSTAT = 0x21
SERVICES = [b"_services", b"_dns-sd", b"_udp", b"local"]
WORKSTATION = [b"_workstation", b"_tcp", b"local"]
INSTANCE = [b"hostile"] + WORKSTATION


def read_question(data):
    """(id, flags, labels, type) of the first question of a DNS message, or None when it cannot be read."""
    if len(data) < 12 or struct.unpack("!H", data[4:6])[0] < 1:
        return None
    ident, flags = struct.unpack("!HH", data[:4])
    labels, pos = [], 12
    while pos < len(data) and data[pos] != 0:
        length = data[pos]
        if length > 63 or pos + 1 + length > len(data):
            return None
        labels.append(data[pos + 1:pos + 1 + length])
        pos += 1 + length
    if pos + 5 > len(data):
        return None
    qtype = struct.unpack("!H", data[pos + 1:pos + 3])[0]
    return ident, flags, labels, qtype


def name(labels):
    return b"".join(bytes([len(label)]) + label for label in labels) + b"\0"


def record(owner, rtype, rdata, cls=1):
    return name(owner) + struct.pack("!HHIH", rtype, cls, 60, len(rdata)) + rdata


def message(ident, flags, question, qtype, answers, rcode=0):
    header = struct.pack("!HHHHHH", ident, flags | rcode, 1, len(answers), 0, 0)
    return header + name(question) + struct.pack("!HH", qtype, 1) + b"".join(answers)


def same(a, b):
    return [label.lower() for label in a] == [label.lower() for label in b]


def udp_socket(port, group_on=None):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind(("0.0.0.0", port))
    if group_on:
        sock.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP,
                        socket.inet_aton("224.0.0.251") + socket.inet_aton(group_on))
    print("ready", flush=True)
    return sock


def serve_dns(own, answer):
    sock = udp_socket(53)
    own = own.encode().lower()
    while True:
        data, peer = sock.recvfrom(4096)
        question = read_question(data)
        if not question:
            continue
        ident, flags, labels, qtype = question
        reply_flags = 0x8000 | (flags & 0x0100) | 0x0080  # response, recursion desired as asked, available
        if qtype == TYPE_A and labels and labels[0].lower() == own:
            rdata = socket.inet_aton(answer)
            sock.sendto(message(ident, reply_flags, labels, qtype, [record(labels, TYPE_A, rdata)]), peer)
        else:
            sock.sendto(message(ident, reply_flags, labels, qtype, [], rcode=3), peer)


def serve_mdns(address, label):
    sock = udp_socket(5353, group_on=address)
    reverse = [part.encode() for part in reversed(address.split("."))] + [b"in-addr", b"arpa"]
    target = [label, b"local"]
    while True:
        data, peer = sock.recvfrom(9000)
        question = read_question(data)
        if not question or question[1] & 0x8000:
            continue
        ident, _, labels, qtype = question
        if qtype == TYPE_PTR and same(labels, reverse):
            answers = [record(labels, TYPE_PTR, name(target))]
        elif qtype == TYPE_PTR and same(labels, SERVICES):
            answers = [record(labels, TYPE_PTR, name(WORKSTATION))]
        elif qtype == TYPE_PTR and same(labels, WORKSTATION):
            answers = [record(labels, TYPE_PTR, name(INSTANCE))]
        elif qtype == TYPE_SRV and same(labels, INSTANCE):
            answers = [record(labels, TYPE_SRV, struct.pack("!HHH", 0, 0, 9) + name(target))]
        elif qtype == TYPE_A:
            answers = [record(labels, TYPE_A, socket.inet_aton(address))]
        else:
            continue
        sock.sendto(message(ident, 0x8400, labels, qtype, answers), peer)


def serve_netbios(raw_name):
    sock = udp_socket(137)
    entry = raw_name.ljust(15, b" ")[:15] + b"\x00" + struct.pack("!H", 0x0400)  # unique, active
    data_part = bytes([1]) + entry + bytes(46)
    while True:
        data, peer = sock.recvfrom(4096)
        if len(data) < 12:
            continue
        ident = struct.unpack("!H", data[:2])[0]
        wildcard = b"\x20CK" + b"A" * 30 + b"\x00"
        answer = (struct.pack("!HHHHHH", ident, 0x8400, 0, 1, 0, 0) + wildcard +
                  struct.pack("!HHIH", TYPE_NBSTAT, 1, 0, len(data_part)) + data_part)
        sock.sendto(answer, peer)


def watch_echoes(lan):
    network = ipaddress.ip_network(f"{lan}.0/24")
    sock = socket.socket(socket.AF_PACKET, socket.SOCK_DGRAM, socket.htons(0x0800))  # IP packets, no link header
    sock.bind(("eth0", 0))
    print("ready", flush=True)
    while True:
        frame = sock.recv(65535)
        if len(frame) < 20 or frame[0] >> 4 != 4 or frame[9] != 1:
            continue
        header = (frame[0] & 0x0F) * 4
        if len(frame) > header and frame[header] == 8:
            destination = ipaddress.ip_address(frame[16:20])
            if destination not in network:
                print(f"ECHO {destination}", flush=True)


def main():
    kind, args = sys.argv[1], sys.argv[2:]
    if kind == "dns":
        serve_dns(args[0], args[1])
    elif kind == "mdns":
        serve_mdns(args[0], bytes.fromhex(args[1]))
    elif kind == "netbios":
        serve_netbios(bytes.fromhex(args[0]))
    elif kind == "echoes":
        watch_echoes(args[0])
    else:
        sys.exit(f"unknown responder {kind}")


if __name__ == "__main__":
    main()
