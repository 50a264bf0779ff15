#!/usr/bin/env python3
"""Whole-process download measurement: download_package (download_update and the signature check)
against `curl -o` followed by `minisign -V`, on the same 256 MiB package from the same local HTTPS
server: the times of each, their ratio, and the peak resident memory of the download against the
package size; then the signature-check benchmark against libsodium's BLAKE2b-512 floor.

usage: run_download_bench.py BUILD_DIR [--runs N]
BUILD_DIR is a release build with the test certificate authority built in (fixtures/ inside it).
"""
import argparse
import base64
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

MIB = 1 << 20
PACKAGE_SIZE = 256 * MIB
TIME_RATIO_GOAL = 0.75
MEMORY_GOAL_OVER_PACKAGE = 16 * MIB
SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def timed(argv):
    """Runs a program; returns its wall time in seconds and its resource usage."""
    start = time.perf_counter()
    process = subprocess.Popen(argv, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{argv[0]} failed")
    return elapsed, usage


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    fixtures = os.path.join(build, "fixtures")

    work = tempfile.mkdtemp(prefix="zelvo-download-bench-")
    server = None
    try:
        package = os.path.join(work, "package.bin")
        with open(package, "wb") as f:
            # In pieces: a child's peak resident memory includes this process's own peak, which the
            # kernel carries over when the child starts its program.
            for _ in range(PACKAGE_SIZE // MIB):
                f.write(os.urandom(MIB))
        subprocess.run(["minisign", "-S", "-s", os.path.join(fixtures, "signing.key"), "-m", package,
                        "-x", package + ".minisig", "-t", "benchmark package"],
                       check=True, stdout=subprocess.DEVNULL)
        with open(package + ".minisig", "rb") as f, open(package + ".minisig.b64", "w") as out:
            out.write(base64.b64encode(f.read()).decode())
        shutil.copy(os.path.join(fixtures, "signing.pub.b64"), work)

        routes = os.path.join(work, "routes.json")
        with open(routes, "w", encoding="utf-8") as f:
            json.dump([{"path": "/files/package.bin", "body_file": package}], f)
        server = subprocess.Popen(
            [sys.executable, os.path.join(SOURCE_DIR, "tests/support/release_server.py"),
             "--cert", os.path.join(fixtures, "server.pem"), "--key", os.path.join(fixtures, "server.key"),
             "--routes", routes, "--log", os.path.join(work, "requests.log")],
            stdout=subprocess.PIPE, text=True)
        url = f"https://127.0.0.1:{server.stdout.readline().strip()}/files/package.bin"

        ours = [os.path.join(build, "bench/download/download_package"), url,
                package + ".minisig.b64", os.path.join(work, "signing.pub.b64")]
        copy = os.path.join(work, "copy.bin")
        curl = ["curl", "-s", "--cacert", os.path.join(fixtures, "ca.pem"), "-o", copy, url]
        minisign = ["minisign", "-Vq", "-p", os.path.join(fixtures, "signing.pub"),
                    "-x", package + ".minisig", "-m", copy]

        our_times, our_peaks, curl_times, curl_peaks, minisign_times, their_times = ([] for _ in range(6))
        for _ in range(args.runs):
            elapsed, usage = timed(ours)
            our_times.append(elapsed)
            our_peaks.append(usage.ru_maxrss * 1024)
            curl_time, curl_usage = timed(curl)
            minisign_time, minisign_usage = timed(minisign)
            curl_times.append(curl_time)
            curl_peaks.append(curl_usage.ru_maxrss * 1024)
            minisign_times.append(minisign_time)
            their_times.append(curl_time + minisign_time)
            os.remove(copy)
            print(f"run: ours {elapsed * 1000:.0f} ms (user {usage.ru_utime * 1000:.0f}, "
                  f"sys {usage.ru_stime * 1000:.0f}, peak {usage.ru_maxrss / 1024:.0f} MiB); "
                  f"curl {curl_time * 1000:.0f} ms (user {curl_usage.ru_utime * 1000:.0f}, "
                  f"sys {curl_usage.ru_stime * 1000:.0f}) + minisign {minisign_time * 1000:.0f} ms",
                  flush=True)

        ours_median = statistics.median(our_times)
        theirs_median = statistics.median(their_times)
        ratio = ours_median / theirs_median
        peak = max(our_peaks)
        over_package = peak - PACKAGE_SIZE
        print(f"runs: {args.runs}, package: {PACKAGE_SIZE >> 20} MiB")
        print(f"download_package (download + verify): median {ours_median * 1000:.0f} ms "
              f"({PACKAGE_SIZE / ours_median / 1e6:.0f} MB/s)")
        print(f"curl -o:                              median {statistics.median(curl_times) * 1000:.0f} ms")
        print(f"minisign -V:                          median {statistics.median(minisign_times) * 1000:.0f} ms")
        print(f"curl -o + minisign -V:                median {theirs_median * 1000:.0f} ms "
              f"({PACKAGE_SIZE / theirs_median / 1e6:.0f} MB/s)")
        print(f"ratio ours / curl+minisign: {ratio:.2f} (goal at most {TIME_RATIO_GOAL:.2f}: "
              f"{'met' if ratio <= TIME_RATIO_GOAL else 'missed'})")
        print(f"peak resident memory of download_package: median "
              f"{statistics.median(our_peaks) / MIB:.1f} MiB, max {peak / MIB:.1f} MiB, "
              f"package + {over_package / MIB:.1f} MiB (goal at most package + "
              f"{MEMORY_GOAL_OVER_PACKAGE / MIB:.0f} MiB: "
              f"{'met' if over_package <= MEMORY_GOAL_OVER_PACKAGE else 'missed'})")
        print(f"peak resident memory of curl -o: median {statistics.median(curl_peaks) / MIB:.1f} MiB")
        sys.stdout.flush()

        env = dict(os.environ, ZELVO_BENCH_DIR=work)
        subprocess.run([os.path.join(build, "bench/download/signature_check_bench"),
                        "--benchmark_repetitions=9", "--benchmark_report_aggregates_only=true"],
                       check=True, env=env)
    finally:
        if server is not None:
            server.terminate()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
