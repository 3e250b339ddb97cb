#!/usr/bin/env bash
# Installs the Debian package with apt, as an administrator would, then runs
# the installed host program as a user with a fresh home: prepares the demo
# company and drives the cash journal offscreen with a short script.
set -euo pipefail
package=$(realpath "$1")
sudo=()
if ((EUID != 0)); then
  sudo=(sudo)
fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "$package" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME"
unset VRUNDA_HOST_DIR XDG_DATA_HOME
cd "$work"
host=$(command -v vrunda-host)
[[ "$host" == /usr/bin/vrunda-host ]] || { echo "vrunda-host is $host, not the package's" >&2; exit 1; }
vrunda-host init --demo >/dev/null
test -f "$HOME/.local/share/vrunda/user/user.fdb"
cat >"$work/demo.vscript" <<'SCRIPT'
expect-window VrunPNotaForm
expect-text VrunPNotaForm "Vrunda - Utente: Amministratore - Ditta: Ditta Demo"
expect-cell VrunPNotaForm/GridConti 1 0 CASSA
dblclick VrunPNotaForm/GridConti 1 0
expect-cell VrunPNotaForm/GridPNota 0 1 CASSA
screenshot VrunPNotaForm installed.png
click VrunPNotaForm/VrunPNotaEdit1Frame1/ButtonChiudi
click VrunPNotaForm/ButtonClose
expect-no-window VrunPNotaForm
SCRIPT
QT_QPA_PLATFORM=offscreen timeout 120 vrunda-host cassa --script "$work/demo.vscript" --timeout 30000
test -s "$work/installed.png"
echo "installed package: the demo ran from $(dirname "$(readlink -f "$host")")"
