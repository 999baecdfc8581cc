#!/usr/bin/env bash
# The memory of a long session: runs the app (scripts/run, against the demo server, in a fresh
# home) through ROUNDS rounds of bench/sessions/long-session-round.txt and samples, every quarter
# second, the memory of the app and of its web engine's processes (its descendants):
#   all:      the physical memory they hold together, each page counted once however many of them
#             map it (bench_memory_sample; an estimate without root, see there)
#   rss_sum:  the plain sum of their resident sizes (shared libraries counted in every process)
#   app:      the app process's own resident size
# Prints the peak of each per round, the processes seen, and the growth of the peak after the
# second round. Usage: bench/tools/session-memory.sh [ROUNDS] [OUT_DIR]
# LQ_SESSION_RUN names another program to start the app with (arguments: --script FILE); the
# default is scripts/run.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
rounds="${1:-20}"
out="${2:-$(mktemp -d "${TMPDIR:-/tmp}/lanqu-session-XXXXXX")}"
mkdir -p "$out"
session="$out/session.txt"
: >"$session"
for r in $(seq 1 "$rounds"); do
  cat "$root/bench/sessions/long-session-round.txt" >>"$session"
  # The end of a round: a marker file (a screenshot) that the sampler counts.
  printf 'shot %s/round-%02d.png\n' "$out" "$r" >>"$session"
done

cmake --build "$root/build" --parallel "${LQ_JOBS:-$(nproc)}" --target bench_memory_sample >/dev/null
sampler="$root/build/bench/bench_memory_sample"

export LANQU_HOME="$out/home"
rm -rf "$LANQU_HOME"
"${LQ_SESSION_RUN:-$root/scripts/run}" --script "$session" >"$out/app.log" 2>&1 &
run_pid=$!

# The app and every process below it.
descendants() {
  ps -eo pid=,ppid= | awk -v root="$1" '{ parent[$1] = $2 } END {
    keep[root] = 1
    for (grew = 1; grew;) { grew = 0; for (p in parent) if (!(p in keep) && (parent[p] in keep)) { keep[p] = 1; grew = 1 } }
    for (p in keep) print p
  }'
}

samples="$out/samples.tsv"
printf 'round\tall_mb\trss_sum_mb\tapp_mb\tprocesses\n' >"$samples"
app=""
while kill -0 "$run_pid" 2>/dev/null; do
  if [ -z "$app" ]; then
    app="$(pgrep -P "$run_pid" -x lanqu-guide | head -n 1 || true)"
    [ "$(cat "/proc/$run_pid/comm" 2>/dev/null)" = lanqu-guide ] && app=$run_pid
    [ -z "$app" ] && { sleep 0.25; continue; }
  fi
  kill -0 "$app" 2>/dev/null || break
  done_rounds=$(find "$out" -maxdepth 1 -name "round-*.png" | wc -l)
  # shellcheck disable=SC2046
  line="$("$sampler" "$app" $(descendants "$app" | grep -vx "$app") 2>/dev/null || true)"
  n=$(($(descendants "$app" | wc -l)))
  [ -n "$line" ] && printf '%d\t%s\t%d\n' $((done_rounds + 1)) "$line" "$n" >>"$samples"
  sleep 0.25
done
wait "$run_pid" || { echo "session-memory: the session failed (see $out/app.log)" >&2; exit 1; }

awk -F'\t' -v rounds="$rounds" 'NR > 1 && $1 <= rounds {
    if ($2 > all[$1]) all[$1] = $2; if ($3 > rss[$1]) rss[$1] = $3; if ($4 > app[$1]) app[$1] = $4
    if ($5 > procs) procs = $5
  }
  END {
    printf "round\tall_mb\trss_sum_mb\tapp_mb\n"
    for (r = 1; r <= rounds; ++r) { printf "%d\t%d\t%d\t%d\n", r, all[r], rss[r], app[r]; if (all[r] > peak) peak = all[r]; if (app[r] > appPeak) appPeak = app[r]; if (r > 2 && all[r] > later) later = all[r] }
    printf "peak all_mb %d, app_mb %d; processes at most %d; growth after round 2: %d MB\n", peak, appPeak, procs, later - all[2]
  }' "$samples"
echo "samples: $samples"
