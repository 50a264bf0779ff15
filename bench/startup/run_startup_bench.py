#!/usr/bin/env python3
"""Start-up benchmark: the shell against a minimal WebKitGTK program on the same local page.

Usage (inside xvfb-run, from a build whose start address is http://127.0.0.1:47810/listings):
    xvfb-run -a -s "-screen 0 1600x1000x24" \
        python3 bench/startup/run_startup_bench.py BUILD/zelvo BUILD/bench/startup/minimal_webkit [RUNS]

For each run it starts the program and measures, from just before the process is started:
- started: until the page's response began to arrive (performance.timing.responseStart, the
  moment the new document is committed),
- finished: until the page's load event has ended (performance.timing.loadEventEnd),
- the resident memory (VmRSS) of the program's own process once the page has finished, and of
  the program with its web-engine child processes.
Medians over the runs are printed side by side, with the ratio shell / minimal.
"""
import http.server
import json
import os
import queue
import statistics
import subprocess
import sys
import tempfile
import threading
import time

PORT = 47810
PAGE_URL = "http://127.0.0.1:%d/listings" % PORT
DEADLINE = 60.0

PAGE = b"""<!doctype html><html><head><title>listings</title></head><body><h1>Listings</h1>
<script>
window.addEventListener("load", function () {
  setTimeout(function () {
    var t = performance.timing;
    fetch("/results", { method: "POST",
      body: JSON.stringify({ started: t.responseStart, finished: t.loadEventEnd }) });
  }, 0);
});
</script></body></html>"""


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(PAGE)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(PAGE)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        self.server.results.put(json.loads(self.rfile.read(length)))
        self.send_response(204)
        self.end_headers()

    def log_message(self, *args):
        pass


def resident_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except FileNotFoundError:
        pass
    return 0


def descendants(pid):
    found = []
    children_file = "/proc/%d/task/%d/children" % (pid, pid)
    try:
        with open(children_file) as children:
            for child in children.read().split():
                found.append(int(child))
                found.extend(descendants(int(child)))
    except FileNotFoundError:
        pass
    return found


def measure(command, server):
    with tempfile.TemporaryDirectory() as home:
        environment = dict(os.environ, HOME=home, XDG_DATA_HOME=home + "/data",
                           XDG_CACHE_HOME=home + "/cache", WEBKIT_DISABLE_DMABUF_RENDERER="1")
        start = time.time() * 1000.0
        process = subprocess.Popen(command, env=environment, stderr=subprocess.DEVNULL)
        try:
            result = server.results.get(timeout=DEADLINE)
            own = resident_kib(process.pid)
            total = own + sum(resident_kib(child) for child in descendants(process.pid))
        finally:
            process.terminate()
            process.wait()
    return {"started": result["started"] - start, "finished": result["finished"] - start,
            "rss": own, "rss_total": total}


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    shell, minimal = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    server = http.server.ThreadingHTTPServer(("127.0.0.1", PORT), Handler)
    server.results = queue.Queue()
    threading.Thread(target=server.serve_forever, daemon=True).start()

    programs = {"shell": [shell], "minimal": [minimal, PAGE_URL]}
    samples = {name: [] for name in programs}
    measure(programs["minimal"], server)  # warm the file cache once
    for _ in range(runs):
        for name, command in programs.items():
            samples[name].append(measure(command, server))
    server.shutdown()

    print("median of %d runs       shell      minimal    ratio" % runs)
    for key, unit in (("started", "ms"), ("finished", "ms"), ("rss", "KiB"),
                      ("rss_total", "KiB")):
        shell_median = statistics.median(s[key] for s in samples["shell"])
        minimal_median = statistics.median(s[key] for s in samples["minimal"])
        print("%-18s %10.1f %-3s %8.1f %-3s %6.3f" % (key, shell_median, unit, minimal_median,
                                                      unit, shell_median / minimal_median))
    return 0


if __name__ == "__main__":
    sys.exit(main())
