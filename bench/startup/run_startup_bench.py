#!/usr/bin/env python3
"""Start-up and settled-memory benchmark: the shell against a bare WebKitGTK window on the same
local page, with the shell's update check answered by a local release host (204, no update) and
with the release host unreachable.

The build is a Release build whose start address and update endpoint are on loopback and which
trusts the test certificate authority of its fixtures folder:
    tests/fixtures/make-fixtures build/bench/fixtures
    cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release \\
        -DZELVO_START_URL=http://127.0.0.1:27810/listings \\
        -DZELVO_UPDATE_ENDPOINT='https://127.0.0.1:27811/storage/v1/object/public/desktop-releases/latest-{{target}}.json' \\
        -DZELVO_UPDATE_PUBKEY="$(cat build/bench/fixtures/signing.pub.b64)" \\
        -DZELVO_EXTRA_CA_FILE="$PWD/build/bench/fixtures/ca.pem"
    cmake --build build/bench -j4 --target zelvo minimal_webkit
Run it under the port lock and a virtual display:
    flock /tmp/zelvo-ports.lock xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" \\
        python3 bench/startup/run_startup_bench.py build/bench [--runs N]
The programs run on a session bus of the benchmark's own, as in a desktop session: without one,
every start tries to launch one through dbus-launch, and the bare window's start to load event
varied twice as much (standard deviation 87 ms against 34 ms over 15 starts).

Each round starts the bare window, the shell with the release host answering 204 and the shell
with nothing listening on the release port, in an order that rotates from round to round. For
each start it measures, from just before the process is started:
- start to response: until the page's response began to arrive (performance.timing.responseStart),
- start to load event: until the page's load event has ended (performance.timing.loadEventEnd),
and, 0.5 s after the load event and once the update check has ended (the release host logged the
request, or the shell wrote its failure line), from /proc/PID/smaps_rollup:
- main private: the memory that is the program's own process's, Private_Dirty + Swap,
- tree private: the same summed over the program and its web-engine child processes,
- tree PSS: their proportional set sizes summed,
- main resident, tree resident: their resident set sizes.
Resident and proportional sizes count clean file pages, shared libraries' text among them, that
belong to the page cache: dropping them frees nothing. A `sync` comes before the memory is read,
so that file pages not yet written back (a freshly linked binary's text) are not counted as
private. The two private figures come first, as the headline ratios; they and the load event
are printed with the shell's goals beside their ratios.
Medians over the rounds are printed side by side, with the ratios shell / bare window, and for the
load event also the median of each round's own ratio and a 95 % interval of the ratio of the
medians, from resampling the rounds: the starts vary by some 10 %, so a ratio within a few per cent
of a goal says little without it.
"""
import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests/e2e"))
from page_server import PAGE_PORT, PageServer  # noqa: E402

RELEASE_PORT = 27811
PAGE_PATH = "/listings"
PAGE_URL = "http://127.0.0.1:%d%s" % (PAGE_PORT, PAGE_PATH)
MANIFEST_PATH = "/storage/v1/object/public/desktop-releases/latest-linux.json"
CHECK_FAILED_LINE = "update check failed: "
UPDATE_LINE_PREFIXES = ("updater unavailable: ", CHECK_FAILED_LINE, "update install failed: ")
SETTLE_SECONDS = 0.5
LOAD = "start to load event"
# The shell's goals, as ratios to the bare window.
GOALS = {"main private": 1.06, "tree private": 1.04, LOAD: 1.03}
DEADLINE = 60.0
RESAMPLES = 2000
INTERVAL = 0.95
RELEASE_SERVER = os.path.join(SOURCE_DIR, "tests/support/release_server.py")

PAGE = b"""<!doctype html><html><head><title>listings</title></head><body><h1>Listings</h1>
<script>
window.addEventListener("load", function () {
  setTimeout(function () {
    var t = performance.timing;
    fetch("/results", { method: "POST",
      body: JSON.stringify({ started: t.responseStart, load: t.loadEventEnd }) });
  }, 0);
});
</script></body></html>"""


def own_memory_mib(pid):
    """The process's memory from /proc/PID/smaps_rollup, in MiB: resident, proportional (each
    shared page divided among the processes that map it) and private (dirty pages no other
    process maps, and swapped-out pages). Zeros for a process that has ended."""
    fields = {}
    try:
        with open("/proc/%d/smaps_rollup" % pid) as rollup:
            for line in rollup:
                name, _, rest = line.partition(":")
                if rest.rstrip().endswith(" kB"):
                    fields[name] = int(rest.split()[0])
    except (FileNotFoundError, ProcessLookupError):
        pass
    private = fields.get("Private_Dirty", 0) + fields.get("Swap", 0)
    return {"resident": fields.get("Rss", 0) / 1024.0,
            "proportional": fields.get("Pss", 0) / 1024.0, "private": private / 1024.0}


def descendants(pid):
    found = []
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as children:
            for child in children.read().split():
                found.append(int(child))
                found.extend(descendants(int(child)))
    except FileNotFoundError:
        pass
    return found


def read_text(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as source:
            return source.read()
    except FileNotFoundError:
        return ""


def update_lines(errors):
    return [line for line in errors.splitlines() if line.startswith(UPDATE_LINE_PREFIXES)]


def ratio_interval(shell, bare):
    """The interval that holds INTERVAL of the ratios median(shell) / median(bare) over rounds drawn
    again with replacement, each round's starts kept together."""
    generator = random.Random(0)
    rounds = range(len(bare))
    ratios = []
    for _ in range(RESAMPLES):
        picks = [generator.choice(rounds) for _ in rounds]
        ratios.append(statistics.median(shell[i] for i in picks) /
                      statistics.median(bare[i] for i in picks))
    ratios.sort()
    tail = int(RESAMPLES * (1 - INTERVAL) / 2)
    return ratios[tail], ratios[-1 - tail]


def wait_until(condition, what):
    end = time.monotonic() + DEADLINE
    while not condition():
        if time.monotonic() > end:
            sys.exit("gave up waiting for " + what)
        time.sleep(0.02)


class SessionBus:
    """A session bus for the measured programs, shared by all their starts."""

    def __init__(self):
        self.process = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.process.stdout.readline().strip()

    def stop(self):
        self.process.terminate()
        self.process.wait()


class ReleaseHost:
    """The local release host on the release port, answering the manifest with 204."""

    def __init__(self, fixtures, folder):
        self.log = os.path.join(folder, "release-requests.log")
        self.process = subprocess.Popen(
            [sys.executable, RELEASE_SERVER, "--port", str(RELEASE_PORT),
             "--cert", os.path.join(fixtures, "server.pem"),
             "--key", os.path.join(fixtures, "server.key"),
             "--route", MANIFEST_PATH + "=204", "--log", self.log],
            stdout=subprocess.PIPE, text=True)
        self.process.stdout.readline()

    def requests(self):
        return read_text(self.log).count(MANIFEST_PATH)

    def stop(self):
        self.process.terminate()
        self.process.wait()


def measure(command, page_server, check_ended):
    """One start of the program: times to the page's events and the settled memory."""
    with tempfile.TemporaryDirectory() as home:
        environment = dict(os.environ, HOME=home, XDG_DATA_HOME=home + "/data",
                           XDG_CACHE_HOME=home + "/cache", WEBKIT_DISABLE_DMABUF_RENDERER="1")
        errors = os.path.join(home, "stderr.txt")
        with open(errors, "w") as error_stream:
            start = time.time() * 1000.0
            process = subprocess.Popen(command, env=environment, stderr=error_stream)
        try:
            result = page_server.results.get(timeout=DEADLINE)
            loaded = time.monotonic()
            wait_until(lambda: check_ended(read_text(errors)), "the update check to end")
            # A file page not yet written back (a freshly linked binary's text) is dirty and
            # counts as private memory of a process that alone maps it.
            subprocess.run(["sync"], check=True)
            time.sleep(max(0.0, loaded + SETTLE_SECONDS - time.monotonic()))
            main = own_memory_mib(process.pid)
            tree = [main] + [own_memory_mib(child) for child in descendants(process.pid)]
        finally:
            children = descendants(process.pid)
            process.terminate()
            process.wait()
            # The web engine's processes end after the program; they write into the home folder
            # until then.
            wait_until(lambda: not any(os.path.exists("/proc/%d" % c) for c in children),
                       "the web engine's processes to end")
        stderr_text = read_text(errors)
    sample = {"start to response": result["started"] - start, LOAD: result["load"] - start,
              "main private": main["private"], "tree private": sum(m["private"] for m in tree),
              "tree PSS": sum(m["proportional"] for m in tree), "main resident": main["resident"],
              "tree resident": sum(m["resident"] for m in tree)}
    return sample, stderr_text


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="build folder with zelvo, bench/startup/minimal_webkit")
    parser.add_argument("--fixtures", help="fixtures folder of the build (default BUILD/fixtures)")
    parser.add_argument("--runs", type=int, default=61,
                        help="rounds; fewer leave the ratios a few per cent apart between runs")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    fixtures = os.path.abspath(args.fixtures or os.path.join(build, "fixtures"))
    shell = os.path.join(build, "zelvo")
    minimal = os.path.join(build, "bench/startup/minimal_webkit")

    page_server = PageServer({PAGE_PATH: PAGE}).start()
    folder = tempfile.mkdtemp(prefix="zelvo-startup-bench-")
    session_bus = SessionBus()
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = session_bus.address
    release_host = ReleaseHost(fixtures, folder)

    def run_bare():
        sample, _ = measure([minimal, PAGE_URL], page_server, lambda errors: True)
        return sample

    def run_answered():
        if release_host.process.poll() is not None:
            sys.exit("the release host has ended")
        asked = release_host.requests()
        sample, errors = measure([shell], page_server,
                                 lambda errors: release_host.requests() > asked)
        if update_lines(errors):
            sys.exit("the update check reported a failure despite the 204 answer: " + errors)
        return sample

    def run_unreachable():
        release_host.stop()
        sample, errors = measure([shell], page_server,
                                 lambda errors: CHECK_FAILED_LINE in errors)
        lines = update_lines(errors)
        if len(lines) != 1 or not lines[0].startswith(CHECK_FAILED_LINE):
            sys.exit("expected one failure line of the update check: " + errors)
        return sample

    kinds = [("bare window", run_bare), ("shell, 204", run_answered),
             ("shell, unreachable", run_unreachable)]
    samples = {name: [] for name, _ in kinds}
    try:
        run_bare()  # warms the file cache once
        for round_index in range(args.runs):
            order = kinds[round_index % 3:] + kinds[:round_index % 3]
            for name, run in order:
                if run is not run_unreachable and release_host.process.poll() is not None:
                    release_host = ReleaseHost(fixtures, folder)
                samples[name].append(run())
    finally:
        if release_host.process.poll() is None:
            release_host.stop()
        session_bus.stop()
        page_server.stop()

    shells = ("shell, 204", "shell, unreachable")
    bare = samples["bare window"]
    print("median of %d rounds         bare window    shell, 204   ratio    unreachable   ratio"
          "    goal" % args.runs)

    def print_row(key, unit):
        bare_median = statistics.median(s[key] for s in bare)
        row = "%-20s %3s %12.1f" % (key, unit, bare_median)
        for name in shells:
            median = statistics.median(s[key] for s in samples[name])
            row += " %13.1f %7.3f" % (median, median / bare_median)
        print(row + ("  <= %.2f" % GOALS[key] if key in GOALS else ""))

    print_row("main private", "MiB")
    print_row("tree private", "MiB")
    print_row(LOAD, "ms")
    # Each round's starts follow one another closely, so the ratio within a round is free of the
    # machine's drift from round to round.
    row = "%-24s %12s" % ("load, ratio per round", "")
    for name in shells:
        ratios = [s[LOAD] / b[LOAD] for s, b in zip(samples[name], bare)]
        row += " %13s %7.3f" % ("", statistics.median(ratios))
    print(row)
    row = "%-24s %12s" % ("load, ratio %d %% interval" % round(INTERVAL * 100), "")
    for name in shells:
        low, high = ratio_interval([s[LOAD] for s in samples[name]], [b[LOAD] for b in bare])
        row += " %21s" % ("%.3f-%.3f" % (low, high))
    print(row)
    print_row("start to response", "ms")
    print_row("tree PSS", "MiB")
    print_row("main resident", "MiB")
    print_row("tree resident", "MiB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
