"""Runs the stack-overflow probe in one of its cases and checks how each run ends.

overflow-8k, overflow-64k: the main thread overflows with frames of 8 KiB or 64 KiB, from code
without stack probes; every run writes the overflow report and aborts.
null-write: a fault outside every stack guard gets no report and ends the process as the fault
itself: the last fault delivered is the write's own (SEGV_MAPERR at address 0x10), and the process
ends by SIGSEGV.
"""

import argparse
import signal
import subprocess
import sys

OVERFLOW_REPORT = "\nthread 'main' overflowed its stack\n"
RUNS = 8
FRAME_SIZES = {"overflow-8k": "8192", "overflow-64k": "65536"}
NULL_WRITE_FAULT = "fault SIGSEGV code 1 address 0x10"
ENDED_BY_SEGV = "ended by signal %d" % signal.SIGSEGV
TIMEOUT = 60


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(command):
    return subprocess.run(command, capture_output=True, text=True, timeout=TIMEOUT)


def check_overflow(probe, frame_size):
    for attempt in range(1, RUNS + 1):
        result = run([probe, "overflow", frame_size])
        if result.returncode != -signal.SIGABRT or result.stderr != OVERFLOW_REPORT:
            fail("run %d of %d with %s-byte frames: status %d, standard error %r"
                 % (attempt, RUNS, frame_size, result.returncode, result.stderr))
    print("%d runs with %s-byte frames: each reported the overflow and aborted"
          % (RUNS, frame_size))


def check_null_write(probe, witness):
    result = run([witness, probe, "null-write"])
    lines = result.stdout.splitlines()
    faults = [line for line in lines if line.startswith("fault ")]
    print(result.stdout, end="")
    if result.stderr:
        fail("the probe wrote to standard error: %r" % result.stderr)
    if not faults or faults[-1] != NULL_WRITE_FAULT:
        fail("the last fault delivered is not the write's own: %r" % faults)
    if not lines or lines[-1] != ENDED_BY_SEGV:
        fail("the process did not end by SIGSEGV")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", required=True)
    parser.add_argument("--witness", required=True)
    parser.add_argument("case", choices=sorted(FRAME_SIZES) + ["null-write"])
    args = parser.parse_args()
    if args.case == "null-write":
        check_null_write(args.probe, args.witness)
    else:
        check_overflow(args.probe, FRAME_SIZES[args.case])


if __name__ == "__main__":
    main()
