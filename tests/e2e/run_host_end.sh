#!/usr/bin/env bash
# The host ends while a modal window of the module waits for the user: at
# the end of a script (as at logout, every window is closed) and by SIGTERM
# or SIGINT. Each run exits 0 in a few seconds, and the archive afterwards
# validates and holds exactly the rows and balances it held before.
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
pid=
trap '[[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/host" >/dev/null
"$work/host/vrunda-host" init --demo >/dev/null
archive=$work/host/dati/archivio.fdb
cd "$work"

archive_state() {
  echo "SELECT COUNT(*), SUM(ID), SUM(PROGRESSIVO), SUM(ENTRATA), SUM(USCITA) FROM VRUNPNOTA;" |
    isql-fb -q -user SYSDBA -password vrunda "$archive"
}
before=$(archive_state)

# Opens the journal of the cash account, then what follows.
journal='expect-window VrunPNotaForm
dblclick VrunPNotaForm/GridConti 1 0
expect-cell VrunPNotaForm/GridPNota 0 1 CASSA'
tool="$journal
key VrunPNotaForm/GridPNota F8
expect-window IBLQueryForm"
answer="$tool
click IBLQueryForm/ButtonEseguiInterrogazione
expect-state IBLQueryForm/ButtonEsporta enabled"

# name | steps that leave a modal window open | the window
cases=(
  "import|$journal
click VrunPNotaForm/VrunPNotaEdit1Frame1/ButtonImportFile|VrunPNotaImportFileForm"
  "message|$journal
click VrunPNotaForm/VrunPNotaEdit1Frame1/ButtonElimina|"
  "search|$journal
key VrunPNotaForm/GridPNota F5|TRZEVAzazForm"
  "query tool|$tool|IBLQueryForm"
  "copy sql|$tool
click IBLQueryForm/CopiaSqlNelClipboard|IBFQuerForm"
  "range|$tool
key IBLQueryForm/DBGrid1 F6|RangeForm"
  "value|$tool
key IBLQueryForm/DBGrid1 F10|"
  "export|$answer
click IBLQueryForm/ButtonEsporta|QIBEspForm"
  "print|$answer
click IBLQueryForm/ButtonStampa|TitStForm"
  "chart|$answer
click IBLQueryForm/ButtonGrafico|GraficoForm"
)

failed=0
for entry in "${cases[@]}"; do
  name=${entry%%|*}
  rest=${entry#*|}
  steps=${rest%|*}
  window=${rest##*|}
  wait_for=${window:+expect-window $window}
  for ending in script TERM INT; do
    rm -f "$work/open.png"
    if [[ $ending == script ]]; then
      printf '%s\n%s\n' "$steps" "$wait_for" >"$work/end.vscript"
    else
      # The picture tells the shell the window is up; the long wait keeps it up.
      printf '%s\n%s\nscreenshot %s open.png\nwait 120000\n' "$steps" "$wait_for" "${window:-VrunPNotaForm}" \
        >"$work/end.vscript"
    fi
    status=0
    QT_QPA_PLATFORM=offscreen timeout -s KILL 120 "$work/host/vrunda-host" cassa --script "$work/end.vscript" \
      --timeout 30000 >"$work/out.txt" 2>&1 &
    pid=$!
    if [[ $ending != script ]]; then
      for _ in $(seq 600); do
        [[ -s "$work/open.png" ]] && break
        sleep 0.1
      done
      if [[ ! -s "$work/open.png" ]]; then
        echo "$name: the window did not open" >&2
        failed=1
      fi
      kill "-$ending" "$pid"
      start=$SECONDS
    fi
    wait "$pid" || status=$?
    pid=
    if [[ $status -ne 0 ]]; then
      echo "$name, ended by $ending: vrunda-host ended with status $status" >&2
      cat "$work/out.txt" >&2
      failed=1
    elif [[ $ending != script && $((SECONDS - start)) -gt 10 ]]; then
      echo "$name, ended by $ending: took $((SECONDS - start)) s to exit" >&2
      failed=1
    fi
    gfix -v -full -n -user SYSDBA -password vrunda "$archive" >"$work/gfix.txt" 2>&1 || true
    if [[ -s "$work/gfix.txt" ]]; then
      echo "$name, ended by $ending: the archive does not validate" >&2
      cat "$work/gfix.txt" >&2
      failed=1
    fi
    if [[ "$(archive_state)" != "$before" ]]; then
      echo "$name, ended by $ending: the journal changed" >&2
      failed=1
    fi
  done
done
exit $failed
