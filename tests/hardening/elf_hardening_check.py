"""Checks the hardening that a program's ELF file shows, read with readelf.

A position-independent executable; read-only relocations (a GNU_RELRO segment) bound at start
(BIND_NOW); the stack protector's failure call; with --fortified also the fortified library calls.
Stack clash and control-flow protection leave no mark to read: the C start files of the system are
built without the latter, so the linked program carries no IBT or SHSTK property.
"""

import argparse
import re
import subprocess
import sys


def readelf(option, binary):
    return subprocess.run(["readelf", "-W", option, binary], capture_output=True, text=True,
                          check=True).stdout


def dynamic_flags(dynamic, tag):
    match = re.search(r"\(%s\)\s+(?:Flags:)?\s*([A-Z_ ]+)" % tag, dynamic)
    return match.group(1).split() if match else []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--fortified", action="store_true")
    args = parser.parse_args()

    header = readelf("-h", args.binary)
    segments = readelf("-l", args.binary)
    dynamic = readelf("-d", args.binary)
    symbols = readelf("--dyn-syms", args.binary)
    flags = dynamic_flags(dynamic, "FLAGS")
    flags_1 = dynamic_flags(dynamic, "FLAGS_1")

    checks = [
        ("position-independent executable",
         re.search(r"Type:\s+DYN\b", header) is not None and "PIE" in flags_1),
        ("read-only relocations (GNU_RELRO)", re.search(r"^\s*GNU_RELRO\b", segments, re.M)
         is not None),
        ("bound at start (BIND_NOW)",
         "(BIND_NOW)" in dynamic or "BIND_NOW" in flags or "NOW" in flags_1),
        ("stack protector (__stack_chk_fail)", "__stack_chk_fail" in symbols),
    ]
    if args.fortified:
        checks.append(("fortified library calls (__*_chk)",
                       re.search(r"\b__\w+_chk\b", symbols) is not None))
    failed = [name for name, passed in checks if not passed]
    for name, passed in checks:
        print("%s: %s" % ("ok" if passed else "MISSING", name))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
