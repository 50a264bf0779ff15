#!/usr/bin/env python3
"""Checks the X server that the end-to-end tests run on: a client that connects just as the
server's last client leaves is served (run inside the same xvfb-run command as the tests).

An X server that resets when its last client disconnects drops every connection still being set
up at that moment. In the tests that is the shell's first connection while an xdotool search
leaves, or a web process's while the shell ends, and the case fails with "cannot open display".
Several short-lived clients side by side meet that moment often.
"""
import subprocess
import sys
import threading

LOOPS = 4
CONNECTIONS_PER_LOOP = 200


def connect_repeatedly(refused):
    for _ in range(CONNECTIONS_PER_LOOP):
        done = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True)
        if done.returncode != 0:
            refused.append(done.stderr.decode(errors="replace").strip())


def main():
    refused = []
    loops = [threading.Thread(target=connect_repeatedly, args=(refused,)) for _ in range(LOOPS)]
    for loop in loops:
        loop.start()
    for loop in loops:
        loop.join()
    if refused:
        print("FAIL: %d of %d connections were refused, the first: %r"
              % (len(refused), LOOPS * CONNECTIONS_PER_LOOP, refused[0]))
        sys.exit(1)
    print("ok: all %d connections were served" % (LOOPS * CONNECTIONS_PER_LOOP))


if __name__ == "__main__":
    main()
