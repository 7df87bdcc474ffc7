#!/usr/bin/env python3
"""How fast the station dispatches, measured end to end on the embedded demo venue.

    bench/dispatch/measure_dispatch.py BUILD_DIR [--orders N] [--rate SECONDS]
                                       [--backlog N] [--idle SECONDS] [--out DIR]

Makes a fresh demo venue (servora-admin demo seed), marks its old items dispatched, and
runs the station unattended for the bar (print point 01, printing into a ticket folder,
offscreen). It enters the orders itself, the way a waiters' terminal does: every order
is one complete input group of two items on printer 11, written in one transaction.

  1. order to ticket: N orders (default 100), one every RATE seconds (default 1). For
     each, the time from the commit of its rows to the station's line saying the group
     went out (written after its ticket file and its write-back). p50 and p99.
     The station's processor time over this phase is "CPU with one order a second".
  2. idle: the station's processor time over IDLE seconds (default 60) with nothing to do.
  3. backlog: the station is stopped, BACKLOG complete groups (default 100) are entered,
     the station is started again; the drain rate is the groups per second between its
     first and its last line.

Processor time is read from /proc/PID/stat (user + system) and given as a share of one
core. The station is a Debug build when BUILD_DIR is the sanitizer build: measure with
a Release build (./run.sh build makes build/) for figures worth comparing.
"""

import argparse
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

TICKS = os.sysconf("SC_CLK_TCK")

# Goals of the station (README): order to ticket, and processor use idle and at one order
# a second, as a share of one core.
GOAL_P50_MS = 150
GOAL_P99_MS = 300
GOAL_IDLE_CPU = 0.5
GOAL_BUSY_CPU = 3.0


def find_program(build, name):
    for sub in ("bin", "tools/admin", "tools/sim", "."):
        path = os.path.join(build, sub, name)
        if os.path.isfile(path) and os.access(path, os.X_OK):
            return path
    sys.exit(f"measure_dispatch: {name} is not built in {build}")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def percentile(values, p):
    ordered = sorted(values)
    k = max(0, min(len(ordered) - 1, int(round(p / 100.0 * len(ordered) + 0.5)) - 1))
    return ordered[k]


class Station:
    """The station as a child process; every line it writes on standard output is one
    dispatched group, kept with the moment it arrived."""

    def __init__(self, program, db, out):
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SERVORA_PASSWORD="")
        env.setdefault("TMPDIR", out)
        self.lines = []
        self.cond = threading.Condition()
        self.proc = subprocess.Popen(
            [program, "--database", "sqlite:" + db, "--print-point", "01",
             "--ticket-dir", os.path.join(out, "tickets")],
            cwd=out, env=env, stdout=subprocess.PIPE,
            stderr=open(os.path.join(out, "station.err"), "a"), text=True, bufsize=1)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            with self.cond:
                self.lines.append((time.monotonic(), line.rstrip("\n")))
                self.cond.notify_all()

    def wait_lines(self, count, timeout):
        deadline = time.monotonic() + timeout
        with self.cond:
            while len(self.lines) < count:
                left = deadline - time.monotonic()
                if left <= 0 or self.proc.poll() is not None:
                    return False
                self.cond.wait(left)
        return True

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


class Waiter:
    """Enters complete orders for room 101 (Master M001) on printer 11."""

    def __init__(self, db):
        self.db = sqlite3.connect(db, timeout=30, isolation_level=None)
        self.db.execute("PRAGMA busy_timeout=30000")
        row = self.db.execute("select max(F_InputGroupID) from Folio").fetchone()
        self.group = (row[0] or 0) + 1000

    def order(self):
        self.group += 1
        self.db.execute("BEGIN IMMEDIATE")
        for name, price in (("百威啤酒", 25), ("开心果", 28)):
            self.db.execute(
                "insert into Folio (MT_ID, FD_No, F_FoodName, F_Monad, F_Flag, F_Price, "
                "F_Quantity, F_InputGroupID, F_InputGroupCount, F_InputTime, F_InputClerk, "
                "F_PrinterNo) values ('M001', '10101', ?, '份', 'N', ?, 1, ?, 2, "
                "datetime('now', 'localtime'), '赵敏', '11')", (name, price, self.group))
        self.db.execute("COMMIT")
        return time.monotonic()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build")
    parser.add_argument("--orders", type=int, default=100)
    parser.add_argument("--rate", type=float, default=1.0)
    parser.add_argument("--backlog", type=int, default=100)
    parser.add_argument("--idle", type=float, default=60.0)
    parser.add_argument("--out")
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    station_program = find_program(build, "servora")
    admin = find_program(build, "servora-admin")
    out = os.path.abspath(args.out) if args.out else tempfile.mkdtemp(prefix="servora-measure-")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(os.path.join(out, "tickets"))
    db = os.path.join(out, "venue.db")
    subprocess.run([admin, "demo", "seed", db], check=True, stdout=subprocess.DEVNULL)
    seed = sqlite3.connect(db)
    seed.execute("update Folio set F_IfPrinted=1, F_MixPrint=1 where F_Flag<>'P'")
    seed.commit()
    seed.close()
    waiter = Waiter(db)
    print(f"measure_dispatch: venue and tickets in {out}")
    with open("/proc/loadavg") as f:
        print(f"machine load at the start (1, 5, 15 min): {' '.join(f.read().split()[:3])} "
              f"on {os.cpu_count()} cores")

    # 1. Order to ticket, one order every RATE seconds.
    station = Station(station_program, db, out)
    time.sleep(3)  # start-up and login
    if station.proc.poll() is not None:
        sys.exit(f"measure_dispatch: the station ended at once; see {out}/station.err")
    cpu_before, wall_before = cpu_seconds(station.proc.pid), time.monotonic()
    entered = []
    next_at = time.monotonic()
    for _ in range(args.orders):
        time.sleep(max(0.0, next_at - time.monotonic()))
        entered.append(waiter.order())
        next_at += args.rate
    if not station.wait_lines(args.orders, 60):
        station.stop()
        sys.exit(f"measure_dispatch: only {len(station.lines)} of {args.orders} orders went out")
    busy_cpu = (cpu_seconds(station.proc.pid) - cpu_before) / (time.monotonic() - wall_before)
    latencies = [(station.lines[i][0] - entered[i]) * 1000 for i in range(args.orders)]

    # 2. Idle.
    cpu_before, wall_before = cpu_seconds(station.proc.pid), time.monotonic()
    time.sleep(args.idle)
    idle_cpu = (cpu_seconds(station.proc.pid) - cpu_before) / (time.monotonic() - wall_before)
    station.stop()

    # 3. Backlog drain.
    for _ in range(args.backlog):
        waiter.order()
    station = Station(station_program, db, out)
    if not station.wait_lines(args.backlog, 600):
        station.stop()
        sys.exit(f"measure_dispatch: only {len(station.lines)} of {args.backlog} groups drained")
    first, last = station.lines[0][0], station.lines[args.backlog - 1][0]
    drain = (args.backlog - 1) / (last - first) if last > first else float("inf")
    station.stop()

    tickets = len([n for n in os.listdir(os.path.join(out, "tickets")) if n.endswith(".png")])
    p50, p99 = percentile(latencies, 50), percentile(latencies, 99)

    def verdict(met):
        return "goal met" if met else "GOAL MISSED"

    print(f"order to ticket over {args.orders} complete orders, one every {args.rate:g} s: "
          f"p50 {p50:.0f} ms, p99 {p99:.0f} ms, max {max(latencies):.0f} ms "
          f"(goal p50 <= {GOAL_P50_MS} ms, p99 <= {GOAL_P99_MS} ms: "
          f"{verdict(p50 <= GOAL_P50_MS and p99 <= GOAL_P99_MS)})")
    print(f"backlog of {args.backlog} complete groups to the folder printer: {drain:.1f} groups/s")
    print(f"station CPU: idle {idle_cpu * 100:.2f} % of a core over {args.idle:g} s "
          f"(goal <= {GOAL_IDLE_CPU} %: {verdict(idle_cpu * 100 <= GOAL_IDLE_CPU)}); "
          f"with one order every {args.rate:g} s {busy_cpu * 100:.2f} % "
          f"(goal <= {GOAL_BUSY_CPU} %: {verdict(busy_cpu * 100 <= GOAL_BUSY_CPU)})")
    print(f"tickets written: {tickets} (expected {args.orders + args.backlog})")
    with open("/proc/loadavg") as f:
        print(f"machine load at the end (1, 5, 15 min): {' '.join(f.read().split()[:3])} "
              f"on {os.cpu_count()} cores")

if __name__ == "__main__":
    main()
