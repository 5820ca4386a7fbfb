#!/usr/bin/env bash
# Whole-request timing of the root page's image, run directly as a CGI process, beside an
# empty program and a program that only computes the same chart; then the hot-path benchmarks.
set -euo pipefail
build=$(readlink -f "$1")
cd "$build"
query='width=480&height=640&ctype=1005&year1=1990&mon1=6&day1=15&hour1=14&min1=30&sec1=0&zon1=1&dst1=1&lon1=21E00&lat1=52N15'
big='width=8192&height=8192&ctype=1005&year1=1990&mon1=6&day1=15&hour1=14&min1=30&sec1=0&zon1=1&dst1=1&lon1=21E00&lat1=52N15'
cgi_env=(env -i REQUEST_METHOD=GET SCRIPT_NAME=/cgi-bin/orvana.cgi PATH_INFO=/getimage SERVER_PROTOCOL=HTTP/1.1)

echo "== wall time (hyperfine)"
hyperfine -N --warmup 3 --runs 30 \
  -n empty "$build/bench_empty" \
  -n chart-only "$build/bench_chart_only $query" \
  -n request "${cgi_env[*]} QUERY_STRING=$query $build/orvana.cgi"

echo "== instructions (callgrind)"
count() {  # label [NAME=value...] program [args...]   (the variables form the whole environment)
  local label=$1
  shift
  local vars=()
  while [ $# -gt 0 ] && [[ $1 == *=* ]] && [[ $1 != /* ]]; do
    vars+=("$1")
    shift
  done
  local out
  out=$(mktemp)
  env -i "${vars[@]}" "$(command -v valgrind)" --tool=callgrind --callgrind-out-file="$out" "$@" \
    >/dev/null 2>"$out.log" || true
  printf '%-12s %14s instructions\n' "$label" "$(grep -m1 -E '^(summary|totals):' "$out" | awk '{print $2}')"
  rm -f "$out" "$out.log"
}
cgi_vars=(REQUEST_METHOD=GET SCRIPT_NAME=/cgi-bin/orvana.cgi PATH_INFO=/getimage SERVER_PROTOCOL=HTTP/1.1)
count empty "$build/bench_empty"
count chart-only "$build/bench_chart_only" "$query"
count request "${cgi_vars[@]}" "QUERY_STRING=$query" "$build/orvana.cgi"

echo "== peak memory (GNU time, maximum resident set)"
peak() {  # label command...
  local label=$1
  shift
  local kb
  kb=$( { /usr/bin/time -f '%M' "$@" >/dev/null; } 2>&1 | tail -1)
  printf '%-12s %8s KiB\n' "$label" "$kb"
}
peak empty "$build/bench_empty"
peak chart-only "$build/bench_chart_only" "$query"
peak request "${cgi_env[@]}" "QUERY_STRING=$query" "$build/orvana.cgi"
peak 8192x8192 "${cgi_env[@]}" "QUERY_STRING=$big" "$build/orvana.cgi"

echo "== targets: request at most 25000000 instructions and 16384 KiB; 8192x8192 at most 102400 KiB"

if [ -x "$build/orvana_bench" ]; then
  echo "== hot paths (Google Benchmark)"
  "$build/orvana_bench" --benchmark_min_time=0.2
fi
