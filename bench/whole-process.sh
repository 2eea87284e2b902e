#!/usr/bin/env bash
# Whole-process figures for docs/performance.md: wall time, peak memory and
# system calls of d88cut on the sample image, beside cat on the same image.
# Needs hyperfine, strace and GNU time (Debian: hyperfine strace time).
#   bash bench/whole-process.sh [BUILD_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/make_sample_image" "$work/sample.d88"
cd "$work"

echo "image: $(stat -c %s sample.d88) bytes"
hyperfine -N --warmup 20 --runs 300 --export-json "$work/times.json" \
  "$build/d88cut $work/sample.d88" "cat $work/sample.d88" >/dev/null 2>&1
python3 - "$work/times.json" <<'PY'
import json, sys
for r in json.load(open(sys.argv[1]))["results"]:
    name = r["command"].split()[0].split("/")[-1]
    print(f"wall time of {name}: median {r['median'] * 1000:.2f} ms, "
          f"min {r['min'] * 1000:.2f} ms, over {len(r['times'])} runs")
PY

peak() {  # median peak resident set of 21 runs, in KiB
  for _ in $(seq 21); do /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; done | sort -n | sed -n 11p
}
echo
echo "peak RSS (KiB, median of 21): d88cut $(peak "$build/d88cut" sample.d88), cat $(peak cat sample.d88)"

calls() {  # total system calls of one run
  strace -c -f -o "$work/strace.txt" "$@" >/dev/null 2>&1
  awk '/^100.00/ {print $4}' "$work/strace.txt"
}
echo "system calls: d88cut $(calls "$build/d88cut" sample.d88), cat $(calls cat sample.d88)"
strace -c -f -o "$work/strace.txt" "$build/d88cut" sample.d88 >/dev/null
echo
echo "d88cut, by call:"
sed -n '3,$p' "$work/strace.txt" | awk '$NF != "total" && NF >= 5 {print "  " $NF ": " $4}' | sort -t: -k2 -nr
