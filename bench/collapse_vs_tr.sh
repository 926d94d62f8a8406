#!/usr/bin/env bash
# The blank collapse ("a替换字符_快速" with two blanks by one) over one 50 MB GBK text against
# `tr -s ' '` on the same text, with `cat` beside them as the floor (a read and a write), all timed
# as whole processes: quorvel-batch starting, replacing in the listed file (rewrite journal
# included), showing it in the editor and closing, against `tr -s ' ' < text > out`. Every run
# gets a fresh copy of the text, made outside the timing. Interleaved rounds; wall-clock medians.
# Then the engine alone in one process (Google Benchmark): the collapse in place over the text as
# read, as the command does it, and into a new text.
# Usage: bench/collapse_vs_tr.sh [BUILD_DIR] [RUNS]   (default build/bench, configured here if missing; 7 runs)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=common.sh
source "$here/bench/common.sh"
# shellcheck source=../tools/deps.sh
source "$here/tools/deps.sh"
quorvel_install coreutils python3
build="$(bench_dir "${1:-$here/build/bench}")"
runs="${2:-7}"
bench_build "$build" -DQUORVEL_GUI=OFF -- quorvel-batch bench_core

top="$(mktemp -d)"
trap 'rm -rf "$top"' EXIT
box="$top/batch"
batch_work "$box"
# GBK text: words of common characters with runs of 1 to 8 blanks between them, CR LF lines.
python3 - "$top/pristine.txt" <<'EOF'
import random, sys
rng = random.Random(7)
common = "的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种面而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比或但质气第向道命此变条只没结解问意建月公无系军很情者最立代想已通并提直题党程展五果料象员革位入常文总次品式活设及管特件长求老头基资边流路级少图山统接知较将组见计别她手角期根论运农指几九区强放决西被干做必战先回则任取据处队南给色光门即保治北造百规热领七海口东导器压志世金增争济阶油思术极交受联什认六共权收证改清己美再采转更单风切打白教速花带安场身车例真务具万每目至达走积示议声报斗完类八离华名确才科张信马节话米整空元况今集温传土许步群广石记需段研界拉林律叫且究观越织装影算低持音众书布复容儿须际商非验连断深难近矿千周委素技备半办青省列习响约支般史感劳便团往酸历市克何除消构府称太准精值号率族维划选标写存候毛亲快效斯院查江型眼王按格养易置派层片始却专状育厂京识适属圆包火住调满县局照参红细引听该铁价严"
words = ["".join(rng.choice(common) for _ in range(rng.randint(1, 6))).encode("gbk") for _ in range(4000)]
parts, size = [], 0
while size < 50 << 20:
    line = b"".join(rng.choice(words) + b" " * rng.randint(1, 8) for _ in range(rng.randint(4, 14))) + b"\r\n"
    parts.append(line)
    size += len(line)
open(sys.argv[1], "wb").write(b"".join(parts))
EOF
size=$(( $(stat -c %s "$top/pristine.txt") / 1048576 ))
# A fresh copy, no rewrite journal of an earlier run, and the writes of earlier runs on disk.
fresh() { rm -rf "$top/text.txt" "$top/out.txt" "$box/home/改写日记"; cp "$top/pristine.txt" "$top/text.txt"; bench_settle; }
printf 'items ListBox4 "%s"\nyes\nanswer "  "\nanswer " "\nanswer 0\nanswer 0\nrun N42Click\nexpect error null\n' \
  "$top/text.txt" >"$top/collapse.qb"
tr_once() { tr -s ' ' <"$top/text.txt" >"$top/out.txt"; }
cat_once() { cat "$top/text.txt" >"$top/out.txt"; }

# Both give the same text (ours ends in the line end the program's saves end with).
fresh
tr_once
run_batch "$build" "$box" "$top/collapse.qb"
cmp -s <(cat "$top/out.txt"; printf '\r\n') "$top/text.txt" || { echo "bench: the results differ" >&2; exit 1; }

ours=() trs=() cats=()
for r in $(seq "$runs"); do
  sides="tr ours cat"
  [ $((r % 2)) = 0 ] && sides="cat ours tr"
  for side in $sides; do
    fresh
    case $side in
      ours) bench_time t run_batch "$build" "$box" "$top/collapse.qb"; ours+=("$t") ;;
      tr) bench_time t tr_once; trs+=("$t") ;;
      cat) bench_time t cat_once; cats+=("$t") ;;
    esac
  done
done
o=$(median "${ours[@]}") t=$(median "${trs[@]}") c=$(median "${cats[@]}")
echo "one text of ${size} MB (wall-clock medians of $runs interleaved runs of whole processes; load $(cut -d' ' -f1-3 /proc/loadavg))"
echo "tr -s: ${t} ms   cat: ${c} ms   quorvel-batch blank collapse: ${o} ms   ratio to tr -s: $(ratio "$o" "$t")  (goal: at most 0.5)"

# The engine alone: MB/s of source text, medians of the runs.
inplace=() copied=()
for _ in $(seq "$runs"); do
  both="$(gbench_all "$build/bench/bench_core" '^BM_CollapseBlanks')"
  inplace+=("$(awk '/^BM_CollapseBlanksInPlace/ {print $2}' <<<"$both")")
  copied+=("$(awk '/^BM_CollapseBlanks\// {print $2}' <<<"$both")")
done
i=$(median "${inplace[@]}") k=$(median "${copied[@]}")
mbs() { awk -v ms="$1" 'BEGIN { printf "%.0f", (50 * 1048576 / 1e6) / (ms / 1000) }'; }  # 50 MiB of text
echo "engine in place over the text: ${i} ms, $(mbs "$i") MB/s   into a new text: ${k} ms, $(mbs "$k") MB/s  (goal: at least 1000 MB/s)"
