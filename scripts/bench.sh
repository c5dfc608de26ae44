#!/usr/bin/env bash
# Benchmark: what each report run costs beside the SQL it executes, at two
# sizes of the demo office. Builds Release, makes the databases on first use
# (build-release/bench-data/, made again when db/ is newer), runs
# every case in a process of its own, each on a fresh copy of its office,
# and prints the table and the growth.
# "ratio" is the report against its SQL through the data layer; the second
# "ratio" against the same statements through Firebird's own client API (the
# floor); "written MB" is what a run wrote (the engine's sort files, and pages).
# Each case runs at every scale before the next case; a case whose time grows
# more than 1.2x its rows is measured in four more rounds, and its growth is
# the median of the rounds.
# Then each case rendered as text and as JSON into a sink that discards it,
# against runs of --format none in the same process: time, ratio and peak.
#
#   scripts/bench.sh [--scales "10 100"] [--runs 5] [--case NAME]... [--formats "text json"]
#
# Cases: build-release/bench/nrw-bench --list. Environment: BENCH_BUILD (build
# folder, default build-release), JOBS (build jobs, default all processors).
set -euo pipefail
cd "$(dirname "$0")/.."

scales="10 100"
runs=5
formats="text json"
cases=()
while [ $# -gt 0 ]; do
  case "$1" in
    --scales) scales="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --case) cases+=("$2"); shift 2 ;;
    --formats) formats="$2"; shift 2 ;;
    *) echo "usage: scripts/bench.sh [--scales \"10 100\"] [--runs N] [--case NAME]... [--formats \"text json\"]" >&2
       exit 2 ;;
  esac
done

build="${BENCH_BUILD:-build-release}"
scripts/setup.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNRW_TESTS=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" >/dev/null

data="$build/bench-data"
mkdir -p "$data"
for s in $scales; do
  db="$data/scale$s.fdb"
  # Made again when the schema or the generator changed (not when the
  # generator was only relinked).
  if [ ! -f "$db" ] || [ -n "$(find db -type f -newer "$db" -print -quit)" ]; then
    echo "making the scale $s office ($db)..." >&2
    rm -f "$db"
    "$build/db/nrw-demo-db" --out "$db" --scale "$s" >&2
  fi
done

if [ ${#cases[@]} -eq 0 ]; then
  mapfile -t cases < <("$build/bench/nrw-bench" --list | cut -f1)
fi

results="$data/results.txt"
repeats="$data/results-repeats.txt"
rendered="$data/results-formats.txt"
: >"$results"
: >"$repeats"
: >"$rendered"
# Every measurement runs on a copy of the office as it was made: the cases
# that mark invoices leave record versions behind, which would make the
# cases after them read more than their rows.
work="$data/work.fdb"
fresh() { # scale
  cp "$data/scale$1.fdb" "$work"
  if [ -f "$data/scale$1.fdb.retorno.txt" ]; then cp "$data/scale$1.fdb.retorno.txt" "$work.retorno.txt"; fi
}
trap 'rm -f "$work" "$work.retorno.txt"' EXIT
# A case's scales run one after the other, so that a slow spell of the
# machine falls on both sides of its growth rather than on one.
measure() { # case scale file [round]
  local line
  echo "scale $2: $1..." >&2
  fresh "$2"
  line=$("$build/bench/nrw-bench" --db "$work" --runs "$runs" --case "$1")
  printf 'scale=%s\tround=%s\t%s\n' "$2" "${4:-1}" "$line" >>"$3"
}
for c in "${cases[@]}"; do
  for s in $scales; do
    measure "$c" "$s" "$results"
    for f in $formats; do
      echo "scale $s: $c as $f..." >&2
      fresh "$s"
      line=$("$build/bench/nrw-bench" --db "$work" --runs "$runs" --case "$c" --format "$f")
      printf 'scale=%s\t%s\n' "$s" "$line" >>"$rendered"
    done
  done
done

# Growth of each round of a case, from the first scale to the last: report
# and SQL each against the rows (or, for a case that prints totals, the
# scales), as "case report-growth SQL-growth base".
growth='
  {
    delete f
    for (i = 1; i <= NF; i++) { split($i, kv, "="); f[kv[1]] = kv[2] }
    key = f["round"] SUBSEP f["scale"] SUBSEP f["case"]
    if (!(f["case"] in seen)) { seen[f["case"]] = 1; order[++n] = f["case"] }
    if (f["round"] > rounds) rounds = f["round"]
    rows[key] = f["rows"]; rep[key] = f["report_ms"]; sql[key] = f["sql_ms"]; nat[key] = f["native_ms"]
  }
  function over(c, r,   a, b, g, base) {
    a = r SUBSEP first SUBSEP c; b = r SUBSEP last SUBSEP c
    if (!(a in rows) || !(b in rows) || rows[a] == 0 || rep[a] == 0 || sql[a] == 0 || nat[a] == 0) return ""
    g = rows[b] / rows[a]
    # A case that prints totals fetches about as many rows at any size
    # while its statements read the whole office: it grows like the office.
    base = (g < (last / first) / 2) ? last / first : g
    return sprintf("%s %.3f %.3f %.3f %.3f %.3f", c, rep[b] / rep[a], sql[b] / sql[a], nat[b] / nat[a], g, base)
  }
  function overLine(report, sql, base) { return report > 1.2 * base || sql > 1.2 * base }'
flagged() {
  awk -F'\t' -v first="${scales%% *}" -v last="${scales##* }" "$growth"'
    END { for (i = 1; i <= n; i++) { split(over(order[i], 1), g, " "); if (overLine(g[2], g[3], g[6])) print order[i] } }' "$results"
}
# A case over the line is measured four times more, its scales again one
# after the other: its growth is the median of the five rounds. The machine's
# time for one measurement moves by a third from one minute to the next, so
# the median of three still flagged a case now and then that grew like its
# rows when measured again.
set -- $scales
nscales=$#
if [ "$nscales" -gt 1 ]; then
  for c in $(flagged); do
    for r in 2 3 4 5; do
      for s in $scales; do measure "$c" "$s" "$repeats" "$r"; done
    done
  done
fi

# The table, then how each time grew from the first scale to the last.
awk -F'\t' -v first="${scales%% *}" -v last="${scales##* }" '
  {
    delete f
    for (i = 1; i <= NF; i++) { split($i, kv, "="); f[kv[1]] = kv[2] }
    key = f["scale"] SUBSEP f["case"]
    if (!(f["case"] in seen)) { seen[f["case"]] = 1; order[++n] = f["case"] }
    if (!(f["scale"] in seenScale)) { seenScale[f["scale"]] = 1; scaleOrder[++m] = f["scale"] }
    rows[key] = f["rows"]; stmts[key] = f["statements"]; secs[key] = f["sections"]
    rep[key] = f["report_ms"]; sql[key] = f["sql_ms"]; ratio[key] = f["ratio"]; rss[key] = f["maxrss_kb"]
    fetched[key] = f["fetched_kb"]; nat[key] = f["native_ms"]; rnat[key] = f["ratio_native"]; wr[key] = f["written_kb"]
    # Peaks above the base of the process; -1 where the kernel cannot reset them.
    repMem[key] = (f["report_peak_kb"] < 0) ? -1 : f["report_peak_kb"] - f["base_kb"]
    sqlMem[key] = (f["sql_peak_kb"] < 0) ? -1 : f["sql_peak_kb"] - f["base_kb"]
  }
  END {
    printf "%-6s %-24s %9s %10s %7s %9s %11s %11s %6s %11s %6s %9s %10s %7s %9s %8s\n", "scale", "case", "rows", "fetched MB", "stmts", "sections", "report ms", "SQL ms", "ratio", "native ms", "ratio", "written MB", "report MB", "SQL MB", "x fetched", "peak MB"
    for (j = 1; j <= m; j++)
      for (i = 1; i <= n; i++) {
        key = scaleOrder[j] SUBSEP order[i]
        if (!(key in rows)) continue
        known = repMem[key] >= 0 && sqlMem[key] >= 0
        rm = known ? sprintf("%.1f", repMem[key] / 1024) : "n/a"
        sm = known ? sprintf("%.1f", sqlMem[key] / 1024) : "n/a"
        xf = (known && fetched[key] > 0) ? sprintf("%.1f", (repMem[key] - sqlMem[key]) / fetched[key]) : "n/a"
        printf "%-6s %-24s %9d %10.1f %7d %9d %11.1f %11.1f %6.2f %11.1f %6.2f %9.1f %10s %7s %9s %8.1f\n", scaleOrder[j], order[i], rows[key], fetched[key] / 1024, stmts[key], secs[key], rep[key], sql[key], ratio[key], nat[key], rnat[key], wr[key] / 1024, rm, sm, xf, rss[key] / 1024
      }
  }' "$results"

# How each time grew, the median of a case's rounds.
if [ "$nscales" -gt 1 ]; then
  awk -F'\t' -v first="${scales%% *}" -v last="${scales##* }" "$growth"'
    function median(v, k,   i, j, t) {
      for (i = 2; i <= k; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      return (k % 2) ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
    }
    END {
      printf "\ngrowth from scale %s to %s (linear: %.0fx; a case measured in more rounds shows their median)\n", first, last, last / first
      printf "%-24s %8s %9s %8s %8s %7s\n", "case", "rows", "report", "SQL", "native", "rounds"
      nflag = 0
      for (i = 1; i <= n; i++) {
        k = 0
        for (r = 1; r <= rounds; r++) {
          line = over(order[i], r)
          if (line == "") continue
          split(line, g, " "); k++; gr[k] = g[2]; gs[k] = g[3]; gn[k] = g[4]; rowsg = g[5]; base = g[6]
        }
        if (k == 0) continue
        mr = median(gr, k); ms = median(gs, k); mn = median(gn, k)
        printf "%-24s %7.1fx %8.1fx %7.1fx %7.1fx %7d\n", order[i], rowsg, mr, ms, mn, k
        if (overLine(mr, ms, base))
          flaggedLine[++nflag] = sprintf("%-24s report %.1fx, SQL %.1fx against %s %.1fx", order[i], mr, ms,
                                         base == rowsg ? "rows" : "office (totals)", base)
      }
      if (nflag == 0)
        printf "\nno case grows more than 1.2x its rows\n"
      else {
        printf "\ngrowing more than 1.2x their rows:\n"
        for (i = 1; i <= nflag; i++)
          printf "  %s\n", flaggedLine[i]
      }
    }' "$results" "$repeats"
fi

# Rendered output: each format's runs against runs of --format none, paired.
[ -s "$rendered" ] || exit 0
awk -F'\t' '
  BEGIN {
    printf "\noutput rendered while the run prints, into a sink that discards it (ratio: median of each pair of runs)\n"
    printf "%-6s %-24s %-6s %11s %11s %6s %13s %8s %7s %10s\n", "scale", "case", "format", "none ms", "format ms", "ratio", "none peak MB", "peak MB", "+MB", "output MB"
  }
  {
    delete f
    for (i = 1; i <= NF; i++) { split($i, kv, "="); f[kv[1]] = kv[2] }
    known = f["none_peak_kb"] >= 0 && f["format_peak_kb"] >= 0
    np = known ? sprintf("%.1f", f["none_peak_kb"] / 1024) : "n/a"
    fp = known ? sprintf("%.1f", f["format_peak_kb"] / 1024) : "n/a"
    d = known ? sprintf("%.1f", (f["format_peak_kb"] - f["none_peak_kb"]) / 1024) : "n/a"
    printf "%-6s %-24s %-6s %11.1f %11.1f %6.2f %13s %8s %7s %10.1f\n", f["scale"], f["case"], f["format"], f["none_ms"], f["format_ms"], f["ratio_format"], np, fp, d, f["output_kb"] / 1024
  }' "$rendered"
