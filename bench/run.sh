#!/usr/bin/env bash
# Whole-request cost of the chart image, each request run directly as a CGI process: the root
# page's image, the two-chart wheel, both again with every data file of the program folder
# present, and the largest image. For each: instructions (callgrind) with the share of each
# stage, peak memory, and wall time beside an empty program linked the same way. Then the
# settings saves (eight savers at once, a crowd of 192 on the disk and on tmpfs, the colour
# palette), reads and saves of settings files at the size limit, and the hot-path benchmarks.
# usage: bench/run.sh <build folder>
set -euo pipefail
build=$(readlink -f "$1")
cd "$build"

place1='year1=2000&mon1=1&day1=1&hour1=12&min1=0&sec1=0&zon1=0&dst1=0&lon1=21E00&lat1=52N15'
place2='year2=2010&mon2=6&day2=15&hour2=8&min2=30&sec2=0&zon2=0&dst2=0&lon2=0E00&lat2=51N30'
root_q="width=480&height=640&ctype=1005&$place1"
two_q="width=480&height=640&ctype=2000&$place1&$place2"
big_q="width=8192&height=8192&ctype=1005&$place1"

# A program folder with every data file the request reads, beside a copy of the program.
data=$(mktemp -d)
saves=$(mktemp -d)
# The crowd of savers on tmpfs too, where the disk's flushes cost nothing.
shm_saves=$(mktemp -d -p /dev/shm 2>/dev/null || true)
trap 'rm -rf "$data" "$saves" ${shm_saves:+"$shm_saves"}' EXIT
cp "$build/orvana.cgi" "$data/"
ln -s "$(readlink -f "$build/Ephe")" "$data/Ephe"
"$build/bench_data_files" "$data"
# A file changed within the last seconds is parsed again at every read (platform/IniFile.h);
# the files of a program folder have stood for longer.
sleep 3

labels=(root two-chart root+data two-chart+data 8192x8192)
programs=("$build/orvana.cgi" "$build/orvana.cgi" "$data/orvana.cgi" "$data/orvana.cgi" "$build/orvana.cgi")
queries=("$root_q" "$two_q" "$root_q" "$two_q" "$big_q")
cgi_env=(env -i REQUEST_METHOD=GET SCRIPT_NAME=/cgi-bin/orvana.cgi PATH_INFO=/getimage SERVER_PROTOCOL=HTTP/1.1)

echo "== queries"
echo "root: $root_q"
echo "two-chart: $two_q"
echo "+data: the same with $(cd "$data" && find . -type f ! -name orvana.cgi | sort | tr '\n' ' ')"
echo "8192x8192: $big_q"

echo "== instructions (callgrind) and their share per stage"
# Inclusive cost of the first (costliest) function whose name starts with the text.
inclusive() {  # annotated-file name-prefix
  awk -v pat="$2" '{ p = index($0, "%)"); if (!p) next
                     fn = substr($0, p + 2); sub(/^ +/, "", fn); fn = substr(fn, index(fn, ":") + 1)
                     if (index(fn, pat) == 1) { gsub(",", "", $1); print $1; found = 1; exit } }
                   END { if (!found) print 0 }' "$1"
}
pct() { awk -v a="$1" -v t="$2" 'BEGIN { printf "%5.1f%%", (t > 0 ? 100 * a / t : 0) }'; }
declare -A instr
printf '%-15s %12s %8s %8s %8s %8s %8s %8s %8s\n' case instructions start module chart drawing text gif other
for i in "${!labels[@]}"; do
  out=$(mktemp)
  "${cgi_env[@]}" QUERY_STRING="${queries[$i]}" "$(command -v valgrind)" --tool=callgrind \
    --callgrind-out-file="$out" "${programs[$i]}" >/dev/null 2>"$out.log" || true
  callgrind_annotate --inclusive=yes --threshold=100 "$out" >"$out.txt" 2>/dev/null
  total=$(awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }' "$out.txt")
  main=$(inclusive "$out.txt" "main ")
  module=$(inclusive "$out.txt" "TWebModule1::TWebModule1(")
  chart=$(inclusive "$out.txt" "TChartObjects::ComputeChart(TChartInfo*")
  paint=$(inclusive "$out.txt" "TMultiWheel::Paint()")
  gif=$(inclusive "$out.txt" "host::EncodeGif")
  text=0
  for f in "host::MeasureText(" "host::RenderText(" "host::FontMetrics(" "host::FontCanDrawChar("; do
    text=$((text + $(inclusive "$out.txt" "$f")))
  done
  drawing=$((paint - text))
  start=$((total - main))
  other=$((main - module - chart - paint - gif))
  instr[${labels[$i]}]=$total
  printf '%-15s %12s %8s %8s %8s %8s %8s %8s %8s\n' "${labels[$i]}" "$total" "$(pct $start "$total")" \
    "$(pct $module "$total")" "$(pct $chart "$total")" "$(pct $drawing "$total")" "$(pct $text "$total")" \
    "$(pct $gif "$total")" "$(pct $other "$total")"
  rm -f "$out" "$out.log" "$out.txt"
done
echo "start: before and after main (loading, static set-up, exit); module: the web module's set-up"
echo "(settings, ephemeris folder, colour files); chart: every chart computation; drawing: the wheel's"
echo "paint without its text; text: measuring and rendering text and glyphs; gif: the encoding;"
echo "other: the rest of the request (fields, charts' and wheel's objects, bitmap, response)."

echo "== peak memory (GNU time, maximum resident set)"
declare -A peak
kb=$( { /usr/bin/time -f '%M' "$build/bench_empty" >/dev/null; } 2>&1 | tail -1)
printf '%-15s %8s KiB\n' empty "$kb"
for i in "${!labels[@]}"; do
  kb=$( { /usr/bin/time -f '%M' "${cgi_env[@]}" QUERY_STRING="${queries[$i]}" "${programs[$i]}" >/dev/null; } 2>&1 | tail -1)
  peak[${labels[$i]}]=$kb
  printf '%-15s %8s KiB\n' "${labels[$i]}" "$kb"
done

echo "== wall time (hyperfine)"
args=(-n empty "$build/bench_empty")
for i in 0 1 2 3; do
  args+=(-n "${labels[$i]}" "${cgi_env[*]} QUERY_STRING=${queries[$i]} ${programs[$i]}")
done
md=$(mktemp)
hyperfine -N --warmup 3 --runs 40 --export-markdown "$md" "${args[@]}" >/dev/null
cat "$md"
hyperfine -N --warmup 1 --runs 5 --export-markdown "$md" -n 8192x8192 \
  "${cgi_env[*]} QUERY_STRING=$big_q $build/orvana.cgi" >/dev/null
tail -n 1 "$md"
rm -f "$md"

echo "== targets"
check() {  # label value limit unit
  if [ "$2" -le "$3" ]; then printf 'ok     '; else printf 'ABOVE  '; fi
  printf '%-44s %12s (at most %s %s)\n' "$1" "$2" "$3" "$4"
}
check "root: instructions" "${instr[root]}" 16000000 ""
check "root: peak memory" "${peak[root]}" 6144 KiB
check "two-chart: instructions" "${instr[two-chart]}" 20000000 ""
check "root with data files: instructions" "${instr[root+data]}" $((instr[root] * 11 / 10)) "(+10%)"
check "two-chart with data files: instructions" "${instr[two-chart+data]}" $((instr[two-chart] * 11 / 10)) "(+10%)"
check "8192x8192: peak memory" "${peak[8192x8192]}" 102400 KiB

echo "== settings saves (each save flushed to the disk of $saves; load average $(cut -d' ' -f1-3 /proc/loadavg))"
"$build/bench_settings_saves" "$saves" 100 ${shm_saves:+"$shm_saves"}
"$build/bench_settings_huge" "$saves" 60

if [ -x "$build/orvana_bench" ]; then
  echo "== hot paths (Google Benchmark)"
  "$build/orvana_bench" --benchmark_min_time=0.2
fi
