"""Reads result text files into a script the console runs: result_rows.py OUT.js KIND=PATH ...

KIND is "monitor" (the last row of a monitor history: var monitorRow), "monitorrows" (every value
row of a monitor history, the header lines left out: var monitorRows), "barinfo" (a bar
information file: var barInfo = {titles, headers, rows, ends}) or "patran" (a Patran nodal
result file: var patran = {title, counts, subtitles, rows}, each row its number and values).
"""
import json
import sys


def monitor_row(path):
    with open(path) as f:
        lines = [line for line in f.read().splitlines() if line.strip()]
    return [float(v) for v in lines[-1].split("\t") if v.strip()]


def monitor_rows(path):
    rows = []
    with open(path) as f:
        for line in f.read().splitlines():
            fields = [v for v in line.split("\t") if v.strip()]
            try:
                rows.append([float(v) for v in fields])
            except ValueError:
                continue
    return [r for r in rows if r]


def bar_info(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    tables = {"titles": [], "headers": [], "rows": [], "ends": []}
    for block in text.split("\n\n\n"):
        if not block.strip():
            continue
        lines = block.strip("\n").split("\n")
        tables["titles"].append(lines[0])
        tables["headers"].append(lines[1])
        tables["rows"].append([[float(v) for v in line.split("\t")] for line in lines[2:]])
    # Every table ends with its row's line break and three more.
    tables["ends"] = text.endswith("\n\n\n\n") or text == ""
    return tables


def patran(path):
    with open(path) as f:
        lines = f.read().split("\n")
    title, counts, sub1, sub2 = lines[0], lines[1], lines[2], lines[3]
    columns = int(counts[42:51])
    # A row is its id in 8 columns and up to five values of 13 columns, then lines of five
    # values of 13 columns until the row holds its count of values.
    rows, current = [], None
    for line in lines[4:]:
        if not line:
            continue
        if current is None or len(current) == columns + 1:
            current = [int(line[:8])]
            rows.append(current)
            body = line[8:]
        else:
            body = line
        current.extend(float(body[i:i + 13]) for i in range(0, len(body), 13))
    return {"title": title, "subtitles": [sub1, sub2], "rows": rows,
            "counts": [int(counts[0:9]), int(counts[9:18]), float(counts[18:33]), int(counts[33:42]), columns]}


def main():
    names = {"monitor": ("monitorRow", monitor_row), "monitorrows": ("monitorRows", monitor_rows),
             "barinfo": ("barInfo", bar_info),
             "patran": ("patran", patran)}
    out = []
    for arg in sys.argv[2:]:
        kind, path = arg.split("=", 1)
        name, read = names[kind]
        out.append("var %s = %s;\n" % (name, json.dumps(read(path), ensure_ascii=False)))
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        f.write("".join(out))


main()
