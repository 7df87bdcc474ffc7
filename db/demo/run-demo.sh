#!/usr/bin/env bash
# Servora on the demo venue: a fresh venue database, a simulated waiters' terminal
# entering orders, and the station logged in as the bar ("01", no password) printing its
# tickets into a folder.
#
#   db/demo/run-demo.sh BUILD_DIR [--out DIR] [--rate SECONDS] [--printer] [--screen]
#       runs until Ctrl-C (installed: /usr/share/servora/demo/run-demo.sh /usr). Without a
#       display the station runs offscreen and saves a screenshot of its main window every
#       few seconds next to the tickets.
#   db/demo/run-demo.sh BUILD_DIR --smoke [SECONDS]
#       the CI check: runs offscreen for SECONDS (default 20), then fails unless tickets
#       were written and the bar's Folio rows were marked printed.
#
#   --out DIR       where the venue, tickets, screenshots and logs go (default ./demo-out)
#   --rate SECONDS  time between two entries of the waiters' terminal (default 4)
#   --printer       print to the station's configured printer instead of the ticket folder
#   --screen        the bar shows its groups on the screen print point (出品屏) instead of
#                   printing them; offscreen, its pictures are screen-cards-*.png
set -euo pipefail

# The comment above; asked for (--help) on standard output, after a mistake on standard error.
usage() { sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
case "${1:-}" in -h|--help) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;; esac

[ $# -ge 1 ] || usage
build=$1
shift
[ -d "$build" ] || { echo "run-demo: no build folder $build (build first: ./run.sh build)" >&2; exit 2; }
build=$(cd "$build" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

out="$PWD/demo-out"
rate=4
smoke=0
smoke_seconds=20
use_printer=0
use_screen=0
while [ $# -gt 0 ]; do
  case "$1" in
    --smoke)
      smoke=1
      if [ $# -ge 2 ] && [[ $2 =~ ^[0-9]+$ ]]; then smoke_seconds=$2; shift; fi ;;
    --out) [ $# -ge 2 ] || usage; out=$2; shift ;;
    --rate) [ $# -ge 2 ] || usage; rate=$2; shift ;;
    --printer) use_printer=1 ;;
    --screen) use_screen=1 ;;
    -h|--help) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "run-demo: unknown option $1" >&2; usage ;;
  esac
  shift
done
[ "$smoke_seconds" -ge 5 ] || { echo "run-demo: --smoke needs at least 5 seconds" >&2; exit 2; }

# The programs: everything lands in BUILD_DIR/bin.
find_program() {
  local name=$1 candidate
  for candidate in "$build/bin/$name" "$build/tools/admin/$name" "$build/tools/sim/$name"; do
    [ -x "$candidate" ] && { echo "$candidate"; return 0; }
  done
  echo "run-demo: $name is not built in $build (build first: ./run.sh build)" >&2
  return 1
}
station=$(find_program servora)
admin=$(find_program servora-admin)
sim=$(find_program servora-sim)

# A fresh venue every run; tickets and screenshots of earlier runs go with it.
mkdir -p "$out"
out=$(cd "$out" && pwd)
db="$out/venue.db"
tickets="$out/tickets"
rm -rf "$db" "$db-wal" "$db-shm" "$tickets" "$out/tmp" "$out/waiter.log" "$out/station.log" "$out"/servora-screen-*.db*
mkdir -p "$tickets"
echo "Demo output folder: $out"

"$admin" demo seed "$db"
# The report designs (ticket and stock document templates), when this build can store them.
if "$admin" --help 2>/dev/null | grep -q "design import"; then
  # In a source tree, db/designs; where the package installed the demo, ../designs.
  designs="$source_dir/db/designs"
  [ -d "$designs" ] || designs="$(cd "$(dirname "$0")/.." && pwd)/designs"
  for design in "$designs"/*.json; do
    [ -f "$design" ] || continue
    "$admin" design import --db "$db" --no "$(basename "$design" .json)" "$design" >/dev/null ||
      echo "run-demo: could not store the design $(basename "$design")" >&2
  done
fi
printed_before() {
  "$admin" demo status "$db" | sed -n 's/^point 01 .*printed \([0-9][0-9]*\).*/\1/p'
}
baseline=$(printed_before)

headless=0
if [ "$smoke" = 1 ] || { [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; }; then
  headless=1
  export QT_QPA_PLATFORM=offscreen
fi
export SERVORA_PASSWORD=""  # the bar has no password: the station logs in unattended

sim_pid=""
wine_pid=""
station_pid=""
stopping=0
stop_all() {
  stopping=1
  [ -n "$station_pid" ] && kill -TERM "$station_pid" 2>/dev/null || true
  [ -n "$sim_pid" ] && kill -TERM "$sim_pid" 2>/dev/null || true
  [ -n "$wine_pid" ] && kill -TERM "$wine_pid" 2>/dev/null || true
}
trap stop_all INT TERM

# The waiters' terminal, in the background; its entries go to waiter.log.
sim_args=(waiter --database "sqlite:$db" --rate "$rate")
[ "$smoke" = 1 ] && sim_args+=(--duration "$smoke_seconds")
"$sim" "${sim_args[@]}" >"$out/waiter.log" 2>&1 &
sim_pid=$!
echo "Waiters' terminal: one entry every $rate s (log: $out/waiter.log)"

# The wine service, recomputing the demo venue's real-time stock on request, on a free
# port of 127.0.0.1 (its first log line names it).
"$sim" wineservice --port 0 --database "sqlite:$db" >"$out/wine.log" 2>&1 &
wine_pid=$!
wine_port=""
for _ in $(seq 100); do
  wine_port=$(sed -n 's/^wine service listening on 127\.0\.0\.1:\([0-9][0-9]*\)$/\1/p' "$out/wine.log")
  [ -n "$wine_port" ] && break
  sleep 0.1
done
[ -n "$wine_port" ] || echo "run-demo: the wine service did not start (log: $out/wine.log)" >&2

# The demo station's own configuration (GBK, as the venue suite writes it): the simulated
# staff-card reader (cards can be presented through its local socket) instead of a real
# one, ticket columns that fit 80 mm paper (README: "Ticket columns"), and the wine service
# beside the embedded venue.
{
  printf '%s\r\n' '[Station]' 'M1ReaderBackend=simulated' 'PaperWidth=80'
  [ "$use_screen" = 1 ] && printf 'Output=screen\r\n'
  [ -n "$wine_port" ] && printf 'WineServiceHost=127.0.0.1\r\n'
  printf '%s\r\n' '[出品]' '出品单格式=1' '出品打印字体=10' '打印合计金额=1' \
    '出品数量位置=300' '出品金额位置=390' '出品备注位置=460'
  [ -n "$wine_port" ] && printf '[Server]\r\n酒水服务TCP端口=%s\r\n' "$wine_port"
  true
} | iconv -f UTF-8 -t GBK >"$out/Sysconf.ini"
station_args=(--database "sqlite:$db" --print-point 01 --config "$out/Sysconf.ini")
[ "$use_printer" = 1 ] || station_args+=(--ticket-dir "$tickets")
screenshots=()
if [ "$smoke" = 1 ]; then
  station_args+=(--quit-after "$smoke_seconds")
elif [ "$headless" = 1 ]; then
  screenshots=(--screenshot-every 5)
fi

# The station runs from the output folder, so its error logs land there too, with a
# temporary folder of its own: a station already running on this computer (whose
# single-instance socket lives in the temporary folder) does not stop the demo's.
mkdir -p "$out/tmp"
start_station() {
  (cd "$out" && TMPDIR="$out/tmp" exec "$station" "$@") 2> >(tee -a "$out/station.log" >&2) &
  station_pid=$!
}
echo "Station: bar 01 on $db$([ "$headless" = 1 ] && echo ' (offscreen)')$([ "$smoke" = 1 ] || echo '; Ctrl-C stops the demo')"
start_station "${station_args[@]}" "${screenshots[@]}"

station_code=0
if [ -n "$station_pid" ]; then
  # `wait` returns early when a signal arrives; wait again until the station is gone.
  while kill -0 "$station_pid" 2>/dev/null; do
    wait "$station_pid" 2>/dev/null || station_code=$?
  done
fi
[ "$stopping" = 1 ] || { [ -n "$sim_pid" ] && kill -TERM "$sim_pid" 2>/dev/null || true; }
[ -n "$sim_pid" ] && wait "$sim_pid" 2>/dev/null || true
[ -n "$wine_pid" ] && { kill -TERM "$wine_pid" 2>/dev/null || true; wait "$wine_pid" 2>/dev/null || true; }
trap - INT TERM

# Screenshots (screen-*.png) go beside the tickets, or into the output folder when the
# tickets go to a printer.
ticket_count=$(find "$tickets" -type f ! -name 'screen-*.png' | wc -l)
screenshot_dir=$([ "$use_printer" = 1 ] && echo "$out" || echo "$tickets")
screenshot_count=$(find "$screenshot_dir" -maxdepth 1 -type f -name 'screen-*.png' | wc -l)
echo
"$admin" demo status "$db" || true
[ "$use_screen" = 1 ] && { "$admin" status --db "$db" --state "$out" | grep '^screen ' || true; }
echo "Tickets:     $([ "$use_printer" = 1 ] && echo "sent to the printer" || echo "$tickets ($ticket_count files)")"
echo "Screenshots: $([ "$screenshot_count" -gt 0 ] && echo "$screenshot_dir/screen-*.png ($screenshot_count files)" || echo none)"
echo "Logs:        $out/waiter.log, $out/station.log, $out/wine.log"

if [ "$smoke" = 1 ]; then
  printed=$(printed_before)
  failed=0
  if [ "$use_screen" = 0 ] && [ "$ticket_count" -eq 0 ]; then
    echo "SMOKE FAILED: no tickets were written in $tickets" >&2
    failed=1
  fi
  if [ "${printed:-0}" -le "${baseline:-0}" ]; then
    echo "SMOKE FAILED: the bar marked no new Folio rows printed (printed ${printed:-0}, before ${baseline:-0})" >&2
    failed=1
  fi
  if [ "$station_code" != 0 ]; then
    echo "SMOKE FAILED: the station ended with exit code $station_code" >&2
    failed=1
  fi
  [ "$failed" = 0 ] || exit 1
  echo "Smoke check passed: $ticket_count tickets, $((printed - baseline)) rows printed by the bar"
fi
