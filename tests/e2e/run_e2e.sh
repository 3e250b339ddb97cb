#!/usr/bin/env bash
# Installs the build into a fresh host folder, prepares the demo company and
# drives the cash journal through vrunda-host with an automation script.
set -euo pipefail
build_dir=$1
script=$2
# The picture the script saves on its way: its presence shows the run got there.
picture=${3:-journal.png}
# A program that checks what the run left in the working folder, run there.
check=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The drive folders and Qt's caches of the run stay in its own folder.
export HOME="$work/home"
mkdir -p "$HOME"
cmake --install "$build_dir" --prefix "$work/host" >/dev/null
"$work/host/vrunda-host" init --demo >/dev/null
cd "$work"
# A generous wait for each window: the suite runs tests side by side, and a
# loaded machine is slow to bring up a preview, never wrong about it.
QT_QPA_PLATFORM=offscreen "$work/host/vrunda-host" cassa --script "$script" --timeout 30000
test -s "$work/$picture"
if [[ -n "$check" ]]; then
  "$check" "$work"
fi
