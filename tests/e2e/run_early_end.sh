#!/usr/bin/env bash
# A script that ends while the module is still showing its start-up
# messages (an archive that cannot be found): the host closes the window the
# module opens afterwards and exits cleanly instead of dying at exit.
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The drive folders and Qt's caches of the run stay in its own folder.
export HOME="$work/home"
mkdir -p "$HOME"
cmake --install "$build_dir" --prefix "$work/host" >/dev/null
"$work/host/vrunda-host" init --demo >/dev/null
echo "UPDATE TABTREVKAN SET VALORE='$work/manca/archivio.fdb' WHERE PARAMETRO='Archivio'; COMMIT;" |
  isql-fb -q -user SYSDBA -password vrunda "$work/host/user/user.fdb"
printf 'expect-message "Non trovato dati.ini" Ok\n' >"$work/early.vscript"
cd "$work"
status=0
QT_QPA_PLATFORM=offscreen timeout 120 "$work/host/vrunda-host" cassa --script "$work/early.vscript" || status=$?
if [[ $status -ne 0 ]]; then
  echo "vrunda-host ended with status $status" >&2
  exit 1
fi
