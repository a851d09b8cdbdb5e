#!/usr/bin/python3
"""A WS-Discovery responder for lab tests whose matches point at another host's metadata.

    wsd_redirect.py ADDRESS XADDR

Answers every Probe and Resolve on ADDRESS with a computer endpoint whose XAddrs is XADDR.
"""

import re
import sys
import uuid

from group_socket import group_socket

ENDPOINT = "urn:uuid:99999999-8888-7777-6666-555555555555"
ANSWER = ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://www.w3.org/2003/05/soap-envelope" '
          'xmlns:wsa="http://schemas.xmlsoap.org/ws/2004/08/addressing" '
          'xmlns:wsd="http://schemas.xmlsoap.org/ws/2005/04/discovery" '
          'xmlns:wsdp="http://schemas.xmlsoap.org/ws/2006/02/devprof" '
          'xmlns:pub="http://schemas.microsoft.com/windows/pub/2005/07"><soap:Header>'
          '<wsa:To>http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous</wsa:To>'
          '<wsa:Action>http://schemas.xmlsoap.org/ws/2005/04/discovery/{kind}</wsa:Action>'
          '<wsa:MessageID>urn:uuid:{id}</wsa:MessageID><wsa:RelatesTo>{relates}</wsa:RelatesTo></soap:Header>'
          '<soap:Body><wsd:{kind}><wsd:{item}><wsa:EndpointReference><wsa:Address>{endpoint}</wsa:Address>'
          '</wsa:EndpointReference><wsd:Types>wsdp:Device pub:Computer</wsd:Types><wsd:XAddrs>{xaddr}</wsd:XAddrs>'
          '<wsd:MetadataVersion>1</wsd:MetadataVersion></wsd:{item}></wsd:{kind}></soap:Body></soap:Envelope>')


def main():
    address, xaddr = sys.argv[1], sys.argv[2]
    sock = group_socket("239.255.255.250", 3702, address)
    print("ready", flush=True)
    while True:
        data, peer = sock.recvfrom(65535)
        text = data.decode("utf-8", "replace")
        message_id = re.search(r"<wsa:MessageID>([^<]+)</wsa:MessageID>", text)
        if not message_id:
            continue
        if "discovery/Probe</wsa:Action>" in text:
            kind, item = "ProbeMatches", "ProbeMatch"
        elif "discovery/Resolve</wsa:Action>" in text:
            kind, item = "ResolveMatches", "ResolveMatch"
        else:
            continue
        sock.sendto(ANSWER.format(kind=kind, item=item, id=uuid.uuid4(), relates=message_id.group(1),
                                  endpoint=ENDPOINT, xaddr=xaddr).encode(), peer)


if __name__ == "__main__":
    main()
