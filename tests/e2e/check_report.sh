#!/usr/bin/env bash
# The preview saved by query_report.vscript: the journal's 763 movements as
# a list report, the title on the first page, every page numbered.
set -euo pipefail
pdf="$1/report.pdf"
text=$(pdftotext -layout "$pdf" -)
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
grep -q "Tabella: VRUNPNOTA" <<<"$text"
for ((page = 1; page <= pages; page++)); do
  grep -q "Pagina n° $page\$" <<<"$text" || { echo "page $page has no number"; exit 1; }
done
# The last movement is on the last page.
pdftotext -f "$pages" -l "$pages" -layout "$pdf" - | grep -qE '^ *763 '
echo "report read back: $pages pages"
