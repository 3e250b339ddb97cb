#!/usr/bin/python3
"""Reads back the workbook the export script wrote: the demo journal's 763
movements under their field names, dates as dates, amounts as numbers."""
import datetime
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1], read_only=True)
sheet = book["Foglio1"]
rows = list(sheet.iter_rows(values_only=True))
titles = list(rows[0])
for name in ("ID", "CONTO", "DATA", "DESCRIZIONE", "ENTRATA", "USCITA"):
    assert name in titles, f"{name} not among the titles {titles}"
assert len(rows) == 764, f"{len(rows) - 1} movements instead of 763"
data = titles.index("DATA")
conto = titles.index("CONTO")
amounts = [titles.index("ENTRATA"), titles.index("USCITA")]
for row in rows[1:]:
    assert isinstance(row[data], datetime.datetime), f"DATA is {row[data]!r}"
    assert row[conto] in ("BANCA", "CASSA", "POSTA"), f"CONTO is {row[conto]!r}"
    assert any(isinstance(row[i], (int, float)) for i in amounts), f"no amount in {row}"
print("workbook read back:", len(rows) - 1, "movements")
