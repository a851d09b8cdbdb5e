"""The one socket a scripted lab responder listens and answers on: a group's port, joined on the host's address."""

import socket


def group_socket(group, port, address):
    """A UDP socket bound to port on every address, member of group through the interface holding address."""
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind(("0.0.0.0", port))
    sock.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, socket.inet_aton(group) + socket.inet_aton(address))
    return sock
