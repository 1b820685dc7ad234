#!/bin/bash
# Compares the outputs of two buildcompare binaries (README.md here).
#   compare.sh OLD NEW WORKDIR [SMALL_SEEDS] [LARGE_SEEDS]
# OLD may also be the "outputs" folder of an earlier run's OLD side, kept to
# save building them again.
set -u
old=$1 new=$2 work=$3 small=${4:-300} large=${5:-24}
here=$(cd "$(dirname "$0")/../.." && pwd)
fixture="$here/../../shared/fixtures/realworld/mfc-help"
[ -d "$fixture" ] || fixture=/work/shared/fixtures/realworld/mfc-help
mkdir -p "$work"

# Every input's outputs (their "files" folders) under $2, by binary $1.
produce() {
  local bin=$1 dest=$2 tmp="$work/tmp"
  rm -rf "$dest" "$tmp" && mkdir -p "$dest" "$tmp"
  keep() {  # keeps the files of the build in $tmp/$1 under $dest/$1
    mv "$tmp/$1/files" "$dest/$1" 2>/dev/null || echo "no outputs: $1"
    rm -rf "$tmp/$1"
  }
  "$bin" project "$here/examples/Sample.qpf" "$tmp/sample" && keep sample
  if [ -d "$fixture" ]; then
    rm -rf "$tmp/mfc-help" && cp -r "$fixture" "$tmp/mfc-help" && chmod -R u+w "$tmp/mfc-help"
    "$bin" import "$tmp/mfc-help/Pegasus.hpj" "$tmp/mfc-help/Pegasus.qpf" &&
      "$bin" project "$tmp/mfc-help/Pegasus.qpf" "$tmp/mfc" && keep mfc
  fi
  for f in "$here"/fuzz/corpus/preprocess/*; do
    "$bin" topic "$f" "$tmp/corpus-$(basename "$f")" && keep "corpus-$(basename "$f")"
  done
  for ((s = 1; s <= small; s++)); do "$bin" random $s "$tmp/small-$s" && keep small-$s; done
  for ((s = 1; s <= large; s++)); do "$bin" random $s "$tmp/large-$s" large && keep large-$s; done
  rm -rf "$tmp"
}

if [ -d "$old" ]; then olds=$old; else olds="$work/old"; produce "$old" "$olds"; fi
produce "$new" "$work/new"
differ=0 total=0
for d in "$olds"/*/; do
  name=$(basename "$d")
  total=$((total + 1))
  if ! diff -r -q "$olds/$name" "$work/new/$name" >/dev/null 2>&1; then
    echo "DIFFERS: $name"
    differ=$((differ + 1))
  fi
done
echo "$differ of $total inputs differ"
[ "$differ" -eq 0 ]
