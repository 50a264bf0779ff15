#!/usr/bin/env python3
"""Checks that the fixed loopback ports of the given addresses lie outside the kernel's
ephemeral port range, from which any outgoing socket of another test may take a port at random.
An address without a port names none and passes.
"""
import sys
import urllib.parse

EPHEMERAL_RANGE_FILE = "/proc/sys/net/ipv4/ip_local_port_range"


def main():
    with open(EPHEMERAL_RANGE_FILE) as range_file:
        low, high = (int(bound) for bound in range_file.read().split())
    clashes = []
    for address in sys.argv[1:]:
        port = urllib.parse.urlsplit(address).port
        if port is not None and low <= port <= high:
            clashes.append("%s: port %d lies in the ephemeral range %d-%d" % (address, port, low, high))
    for clash in clashes:
        print(clash, file=sys.stderr)
    return 1 if clashes else 0


if __name__ == "__main__":
    sys.exit(main())
