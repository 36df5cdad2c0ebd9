#!/usr/bin/env bash
# Lint: the format check over every tracked C++ file, then clang-tidy (settings in .clang-tidy)
# over every translation unit of src/ and server/. Any finding fails it.
#   scripts/lint.sh BUILD_DIR [JOBS]
# BUILD_DIR is a configured build folder (its compile_commands.json is read); JOBS defaults to
# the number of cores.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BUILD_DIR [JOBS]" >&2
  exit 2
fi
build_dir=$(cd "$1" && pwd)
jobs=${2:-$(nproc)}
cd "$(dirname "$0")/.."
root=$(pwd)

# Debian's versioned tools when they are there, the plain names otherwise.
pick() { command -v "$1-14" || command -v "$1"; }
clang_format=$(pick clang-format) || { echo "lint: clang-format is not installed" >&2; exit 1; }
clang_tidy=$(pick clang-tidy) || { echo "lint: clang-tidy is not installed" >&2; exit 1; }
run_clang_tidy=$(pick run-clang-tidy) || { echo "lint: run-clang-tidy is not installed" >&2; exit 1; }

status=0
start=$SECONDS

# 1. Format.
echo "== format ($("$clang_format" --version | head -n1))"
if git ls-files -z -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' \
    'fuzz/*.h' 'fuzz/*.cpp' 'tools/*.h' 'tools/*.cpp' 'server/*.h' 'server/*.cpp' |
    xargs -0 -r "$clang_format" --dry-run --Werror; then
  echo "format: clean ($((SECONDS - start)) s)"
else
  echo "format: the files above differ from .clang-format; run clang-format -i on them" >&2
  status=1
fi

# 2. The documented names are one list: every kind of name that takes it must take the same.
lists=$(grep -E 'readability-identifier-naming\.(Function|Variable|Parameter|Member|PrivateMember|ProtectedMember)IgnoredRegexp' .clang-tidy |
  sed -E 's/.*value: *//' | sort -u | wc -l)
if [ "$lists" != 1 ]; then
  echo "lint: the IgnoredRegexp lists of .clang-tidy differ; they must all be the same list" >&2
  status=1
fi

# 3. clang-tidy.
if [ ! -f "$build_dir/compile_commands.json" ]; then
  echo "lint: $build_dir/compile_commands.json is missing; configure that build first" >&2
  exit 1
fi
# A build that compiles its libraries in batches (LUMENTA_UNITY_BUILD) lists the batch files in
# its compile commands instead of the sources; each source of a batch is given the batch's own
# command here, so that clang-tidy still reads every file on its own.
commands_dir=$build_dir
if grep -q '/Unity/unity_[0-9]*_cxx\.cxx"' "$build_dir/compile_commands.json"; then
  commands_dir="$build_dir/lint-commands"
  mkdir -p "$commands_dir"
  python3 - "$build_dir/compile_commands.json" "$commands_dir/compile_commands.json" <<'EOF'
import json, re, sys

with open(sys.argv[1]) as f:
    entries = json.load(f)
out = []
for entry in entries:
    batch = entry["file"]
    if not re.search(r"/Unity/unity_[0-9]+_cxx\.cxx$", batch):
        out.append(entry)
        continue
    with open(batch) as f:
        sources = re.findall(r'^#include "(.*)"$', f.read(), re.M)
    for source in sources:
        one = dict(entry, file=source)
        if "command" in one:
            one["command"] = one["command"].replace(batch, source)
        if "arguments" in one:
            one["arguments"] = [source if a == batch else a for a in one["arguments"]]
        out.append(one)
with open(sys.argv[2], "w") as f:
    json.dump(out, f, indent=1)
EOF
fi
tidy_start=$SECONDS
echo "== clang-tidy ($("$clang_tidy" --version | grep -m1 -o 'version [0-9.]*'), $jobs jobs)"
log="$build_dir/clang-tidy.log"
# run-clang-tidy takes regular expressions of file names; the root is quoted for that.
root_re=$(printf '%s' "$root" | sed -e 's/[][\\.^$*+?(){}|]/\\&/g')
if "$run_clang_tidy" -clang-tidy-binary "$clang_tidy" -p "$commands_dir" -j "$jobs" -quiet \
    "^$root_re/(src|server)/.*\.cpp\$" >"$log" 2>&1; then
  tidy_ok=1
else
  tidy_ok=0
fi
# The log holds one command line per file, the compiler's counts and the findings; show the
# findings only, without colour codes.
findings=$(sed -e 's/\x1b\[[0-9;]*m//g' "$log" |
  grep -vE '^([^ ]*/)?clang-tidy(-[0-9]+)? |[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|Suppressed [0-9]+ warnings|Use -header-filter|Error while processing )' || true)
files=$(grep -c -E '^([^ ]*/)?clang-tidy(-[0-9]+)? ' "$log" || true)
if [ "$tidy_ok" = 1 ] && [ -z "$findings" ]; then
  echo "clang-tidy: clean, $files files ($((SECONDS - tidy_start)) s)"
else
  printf '%s\n' "$findings"
  echo "clang-tidy: findings above ($files files, $((SECONDS - tidy_start)) s; full log: $log)" >&2
  status=1
fi

echo "lint: $((SECONDS - start)) s in all"
exit "$status"
