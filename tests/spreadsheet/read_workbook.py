#!/usr/bin/python3
"""Prints what a reader of workbooks sees in one: xlrd for .xls, openpyxl for
.xlsx, each sheet's name, column widths (characters) and every cell as
{"t": type, "v": value}, null when empty; titles say when they are bold.
Dates and times come as "YYYY-MM-DDTHH:MM:SS" or "HH:MM:SS", with "f", their
number format."""
import datetime
import json
import sys


def date_text(value):
    if isinstance(value, datetime.time):
        return value.strftime("%H:%M:%S")
    rounded = value + datetime.timedelta(microseconds=500000)
    return rounded.replace(microsecond=0).isoformat()


def read_xls(path):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sheets = []
    for sheet in book.sheets():
        rows = []
        for r in range(sheet.nrows):
            row = []
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                xf = book.xf_list[cell.xf_index]
                bold = bool(book.font_list[xf.font_index].bold)
                if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    row.append(None)
                    continue
                if cell.ctype == xlrd.XL_CELL_DATE:
                    y, mo, d, h, mi, s = xlrd.xldate_as_tuple(cell.value, book.datemode)
                    text = "%02d:%02d:%02d" % (h, mi, s) if y == 0 else \
                        datetime.datetime(y, mo, d, h, mi, s).isoformat()
                    value = {"t": "date", "v": text, "f": book.format_map[xf.format_key].format_str}
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    value = {"t": "number", "v": cell.value}
                elif cell.ctype == xlrd.XL_CELL_TEXT:
                    value = {"t": "text", "v": cell.value}
                elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                    value = {"t": "bool", "v": bool(cell.value)}
                else:
                    value = {"t": "other", "v": repr(cell.value)}
                if bold:
                    value["bold"] = True
                row.append(value)
            rows.append(row)
        widths = [sheet.colinfo_map[c].width / 256 if c in sheet.colinfo_map else None
                  for c in range(sheet.ncols)]
        sheets.append({"name": sheet.name, "widths": widths, "rows": rows})
    return sheets


def read_xlsx(path):
    import openpyxl
    from openpyxl.utils import get_column_letter
    book = openpyxl.load_workbook(path)
    sheets = []
    for sheet in book.worksheets:
        rows = []
        for cells in sheet.iter_rows():
            row = []
            for cell in cells:
                v = cell.value
                if v is None:
                    row.append(None)
                    continue
                if cell.is_date:
                    value = {"t": "date", "v": date_text(v), "f": cell.number_format}
                elif isinstance(v, bool):
                    value = {"t": "bool", "v": v}
                elif isinstance(v, (int, float)):
                    value = {"t": "number", "v": v}
                elif isinstance(v, str):
                    value = {"t": "text", "v": v}
                else:
                    value = {"t": "other", "v": repr(v)}
                if cell.font is not None and cell.font.b:
                    value["bold"] = True
                row.append(value)
            rows.append(row)
        widths = [sheet.column_dimensions[get_column_letter(c + 1)].width
                  for c in range(sheet.max_column)]
        sheets.append({"name": sheet.title, "widths": widths, "rows": rows})
    return sheets


def main():
    path = sys.argv[1]
    sheets = read_xls(path) if path.lower().endswith(".xls") else read_xlsx(path)
    json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=False)


main()
