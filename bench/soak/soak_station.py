#!/usr/bin/env python3
"""Whether the station's memory stays flat over a long night, measured on the demo venue.

    bench/soak/soak_station.py BUILD_DIR [--seconds N] [--rate SECONDS] [--sample SECONDS]
                               [--warmup SECONDS] [--out DIR]

Runs the station unattended for the bar (print point 01, printing into a ticket folder,
offscreen) on a fresh demo venue for N seconds (default 3600: an hour), entering one
complete order every RATE seconds (default 1) the way a waiters' terminal does. Every
SAMPLE seconds (default 30) it reads the station's resident memory (all of it, and the
anonymous part that growth shows in), its open descriptors and its threads from /proc, and
writes them to soak.csv in the output folder.

The growth is the least-squares slope of the anonymous resident memory over the samples
after the warm-up (default: the first 5 minutes, or the first fifth of a shorter run),
given per 10 minutes and per hour; "flat" when an hour would add less than 1 MB.
Descriptors and threads must not grow at all. A shorter run (--seconds 600) gives a
first look; its figure per hour is an extrapolation and says so.

SQLite keeps the pages it read in a cache of each connection, up to 2,000 KiB each (the
station has three: the windows', the dispatch engine's and the dispatch log's): on a venue
that grows by an order a second these caches fill for hours before they level off, which
looks like growth but is bounded. Where gdb is installed the script reads SQLite's own heap
(sqlite3_memory_used) at the end of the warm-up and at the end, and gives the growth of the
rest of the anonymous memory beside it.

Use a Release build (./run.sh build makes build/): the sanitizer build keeps freed memory
in quarantine, which looks like growth.
"""

import argparse
import csv
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dispatch"))
from measure_dispatch import Station, Waiter, find_program  # noqa: E402

FLAT_MB_PER_HOUR = 1.0


def proc_status(pid):
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, rest = line.partition(":")
            values[key] = rest.strip()
    kb = lambda key: int(values.get(key, "0 kB").split()[0])  # noqa: E731
    return {"rss_kb": kb("VmRSS"), "anon_kb": kb("RssAnon"), "threads": int(values.get("Threads", "0"))}


def sample(pid, start):
    s = proc_status(pid)
    s["fds"] = len(os.listdir(f"/proc/{pid}/fd"))
    s["t"] = time.monotonic() - start
    return s


def sqlite_heap(pid):
    """SQLite's own heap in bytes, read by gdb from the running process; None without gdb."""
    if not shutil.which("gdb"):
        return None
    result = subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "call (long long)sqlite3_memory_used()"],
                            capture_output=True, text=True, timeout=60)
    for line in result.stdout.splitlines():
        if line.startswith("$1 = "):
            return int(line.split("=", 1)[1])
    return None


def slope(points):
    """Least-squares slope of (x, y) points; 0 for fewer than two."""
    n = len(points)
    if n < 2:
        return 0.0
    mx = sum(x for x, _ in points) / n
    my = sum(y for _, y in points) / n
    sxx = sum((x - mx) ** 2 for x, _ in points)
    return sum((x - mx) * (y - my) for x, y in points) / sxx if sxx else 0.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build")
    parser.add_argument("--seconds", type=float, default=3600.0)
    parser.add_argument("--rate", type=float, default=1.0)
    parser.add_argument("--sample", type=float, default=30.0)
    parser.add_argument("--warmup", type=float)
    parser.add_argument("--out")
    args = parser.parse_args()
    warmup = args.warmup if args.warmup is not None else min(300.0, args.seconds / 5)

    build = os.path.abspath(args.build)
    station_program = find_program(build, "servora")
    admin = find_program(build, "servora-admin")
    out = os.path.abspath(args.out) if args.out else tempfile.mkdtemp(prefix="servora-soak-")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(os.path.join(out, "tickets"))
    db = os.path.join(out, "venue.db")
    subprocess.run([admin, "demo", "seed", db], check=True, stdout=subprocess.DEVNULL)
    seed = sqlite3.connect(db)
    seed.execute("update Folio set F_IfPrinted=1, F_MixPrint=1 where F_Flag<>'P'")
    seed.commit()
    seed.close()
    waiter = Waiter(db)
    print(f"soak_station: {args.seconds:g} s, one order every {args.rate:g} s; venue, tickets and "
          f"soak.csv in {out}", flush=True)

    station = Station(station_program, db, out)
    time.sleep(3)  # start-up and login
    if station.proc.poll() is not None:
        sys.exit(f"soak_station: the station ended at once; see {out}/station.err")
    start = time.monotonic()
    samples = [sample(station.proc.pid, start)]
    orders = 0
    next_order = start
    next_sample = start + args.sample
    sqlite_at_warmup = None
    # Tickets are not kept: an hour of them would only fill the disk.
    tickets = os.path.join(out, "tickets")
    while time.monotonic() - start < args.seconds:
        now = time.monotonic()
        if now >= next_order:
            waiter.order()
            orders += 1
            next_order += args.rate
        if now >= next_sample:
            if station.proc.poll() is not None:
                sys.exit(f"soak_station: the station ended after {now - start:.0f} s; see {out}/station.err")
            samples.append(sample(station.proc.pid, start))
            s = samples[-1]
            print(f"  {s['t']:7.0f} s  rss {s['rss_kb'] / 1024:7.1f} MB  anon {s['anon_kb'] / 1024:7.1f} MB  "
                  f"fds {s['fds']:3d}  threads {s['threads']:2d}  orders {orders}  out {len(station.lines)}",
                  flush=True)
            for name in os.listdir(tickets):
                os.remove(os.path.join(tickets, name))
            if sqlite_at_warmup is None and s["t"] >= warmup:
                sqlite_at_warmup = (s["anon_kb"], sqlite_heap(station.proc.pid))
            next_sample += args.sample
        time.sleep(max(0.0, min(next_order, next_sample) - time.monotonic()))
    went_out = station.wait_lines(orders, 60)
    samples.append(sample(station.proc.pid, start))
    sqlite_at_end = sqlite_heap(station.proc.pid)
    station.stop()

    with open(os.path.join(out, "soak.csv"), "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=["t", "rss_kb", "anon_kb", "fds", "threads"])
        writer.writeheader()
        writer.writerows(samples)

    steady = [s for s in samples if s["t"] >= warmup]
    per_second = slope([(s["t"], s["anon_kb"] / 1024) for s in steady])
    per_hour = per_second * 3600
    first, last = steady[0] if steady else samples[0], samples[-1]
    print(f"orders entered {orders}, dispatched {len(station.lines)}"
          f"{'' if went_out else ' (NOT ALL WENT OUT)'}")
    print(f"anonymous memory after the {warmup:g} s warm-up: {first['anon_kb'] / 1024:.1f} MB -> "
          f"{last['anon_kb'] / 1024:.1f} MB over {last['t'] - first['t']:.0f} s; slope "
          f"{per_second * 600:+.3f} MB per 10 minutes, {per_hour:+.2f} MB per hour"
          f"{' (extrapolated from a shorter run)' if args.seconds < 3600 else ''}: "
          f"{'flat' if abs(per_hour) < FLAT_MB_PER_HOUR else 'GROWS'}")
    if sqlite_at_warmup and sqlite_at_warmup[1] is not None and sqlite_at_end is not None:
        anon_growth = (last["anon_kb"] - sqlite_at_warmup[0]) / 1024
        sqlite_growth = (sqlite_at_end - sqlite_at_warmup[1]) / 1024 / 1024
        print(f"SQLite's heap after the warm-up: {sqlite_at_warmup[1] / 1024 / 1024:.2f} MB -> "
              f"{sqlite_at_end / 1024 / 1024:.2f} MB ({sqlite_growth:+.2f} MB, its page caches filling); "
              f"anonymous memory {anon_growth:+.2f} MB; the rest {anon_growth - sqlite_growth:+.2f} MB")
    # Against the first sample after the warm-up, as the memory: the start opens its files
    # and threads during the first seconds.
    print(f"descriptors {first['fds']} -> {last['fds']}, threads {first['threads']} -> "
          f"{last['threads']}: {'flat' if last['fds'] <= first['fds'] and last['threads'] <= first['threads'] else 'GROW'}")
    return 0 if went_out and abs(per_hour) < FLAT_MB_PER_HOUR else 1


if __name__ == "__main__":
    sys.exit(main())
