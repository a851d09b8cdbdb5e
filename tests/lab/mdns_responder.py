#!/usr/bin/python3
"""A scripted mDNS responder for lab tests: answers legacy-unicast questions with the records it is given.

    mdns_responder.py ADDRESS CONFIG.json

CONFIG: {"targets": [{"target": "www\\\\.example\\\\.com.local.", "browse_a": null, "asked_a": "198.18.46.31"}, ...],
         "flood": 3000}
Every target is one _workstation._tcp instance whose SRV points at "target"; "browse_a" is an A record sent with
the SRV, "asked_a" the answer to an A question for the target. A target with "srv_direct": true has its SRV left out
of the browse answer and answers its SRV question only when it was sent to ADDRESS itself, not to the group. "flood" adds that many instances whose targets are
"!NNNN.local.". Answers go back to the asker's address and port with its id, split into datagrams of 40 records;
the long browse answer is built once, before "ready", so even the flood is answered at once.
"""

import json
import socket
import struct
import sys

import dns.message
import dns.name
import dns.rdataclass
import dns.rdatatype
import dns.rrset

from group_socket import group_socket

SERVICES = dns.name.from_text("_services._dns-sd._udp.local.")
WORKSTATION = dns.name.from_text("_workstation._tcp.local.")
PER_DATAGRAM = 40
IP_PKTINFO = 8  # Linux's value; Python 3.11's socket module does not name it


def rrset(owner, rdtype, *values):
    return dns.rrset.from_text(owner, 10, dns.rdataclass.IN, rdtype, *values)


def main():
    address, config_path = sys.argv[1], sys.argv[2]
    with open(config_path, encoding="utf-8") as config_file:
        config = json.load(config_file)
    targets = list(config.get("targets", []))
    targets += [{"target": f"!{i:04d}.local.", "browse_a": None, "asked_a": None} for i in range(config.get("flood", 0))]
    instances = {}
    for i, entry in enumerate(targets):
        instances[dns.name.from_text(f"{config_path.rsplit('/', 1)[-1]}-{i}", WORKSTATION)] = entry
    browse_records = []
    for instance, entry in instances.items():
        browse_records.append(rrset(WORKSTATION, "PTR", instance.to_text()))
        if not entry.get("srv_direct"):
            browse_records.append(rrset(instance, "SRV", f"0 0 9 {entry['target']}"))
        if entry.get("browse_a"):
            browse_records.append(rrset(dns.name.from_text(entry["target"]), "A", entry["browse_a"]))
    browse_query = dns.message.make_query(WORKSTATION, dns.rdatatype.PTR)
    browse_answers = []
    for start in range(0, len(browse_records), PER_DATAGRAM):
        response = dns.message.make_response(browse_query)
        response.flags |= 0x0400
        response.answer = browse_records[start:start + PER_DATAGRAM]
        browse_answers.append(response.to_wire())

    sock = group_socket("224.0.0.251", 5353, address)
    sock.setsockopt(socket.IPPROTO_IP, IP_PKTINFO, 1)
    print("ready", flush=True)
    while True:
        data, ancillary, _, peer = sock.recvmsg(9000, 64)
        # in_pktinfo: the interface index, the local address, then the destination the header names.
        direct = any(level == socket.IPPROTO_IP and kind == IP_PKTINFO and
                     socket.inet_ntoa(info[8:12]) == address for level, kind, info in ancillary)
        try:
            query = dns.message.from_wire(data)
        except Exception:  # noqa: BLE001 - anything unreadable is not ours to answer
            continue
        if not query.question:
            continue
        question = query.question[0]
        records = []
        if question.rdtype == dns.rdatatype.PTR and question.name == SERVICES:
            records.append(rrset(SERVICES, "PTR", WORKSTATION.to_text()))
        elif question.rdtype == dns.rdatatype.PTR and question.name == WORKSTATION:
            for answer in browse_answers:
                sock.sendto(struct.pack("!H", query.id) + answer[2:], peer)
        elif (question.rdtype == dns.rdatatype.SRV and question.name in instances and
              (direct or not instances[question.name].get("srv_direct"))):
            records.append(rrset(question.name, "SRV", f"0 0 9 {instances[question.name]['target']}"))
        elif question.rdtype == dns.rdatatype.A:
            for entry in targets:
                if dns.name.from_text(entry["target"]) == question.name and entry.get("asked_a"):
                    records.append(rrset(question.name, "A", entry["asked_a"]))
        for start in range(0, len(records), PER_DATAGRAM) if records else []:
            response = dns.message.make_response(query)
            response.flags |= 0x0400  # authoritative
            response.answer = records[start:start + PER_DATAGRAM]
            sock.sendto(response.to_wire(), peer)


if __name__ == "__main__":
    main()
