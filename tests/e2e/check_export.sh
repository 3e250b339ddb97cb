#!/usr/bin/env bash
# The workbook of query_export.vscript, read back with the system's python3
# (its openpyxl comes from the distribution).
set -euo pipefail
/usr/bin/python3 "$(dirname "$0")/check_export.py" "$1/VRUNPNOTA.xlsx"
