#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The schedule as CSV and JSON against the amortization table's text.

Runs `quillon-cli amortize` for a few loans as text, as CSV and as JSON, reads the CSV with
Python's csv module and the JSON with json, and checks that every row's figures are those of
the table's row, number for number, and that the cumulative interest ends on the table's
"Total Interest". The rate and the regular payment of the rows change exactly where the table
says the rate changes, to the rate and payment its line gives. Usage: schedule_csv_check.py
QUILLON_CLI
"""
import csv
import io
import json
import subprocess
import sys

LOAN = ["--amount", "187500", "--rate", "6.375", "--term", "30", "--first", "2001-03-15",
        "--today", "2024-06-15"]
CASES = [
    [],
    ["--yearly"],
    ["--cycle", "Bi-Weekly: 1/2 monthly payment", "--extra", "100"],
    ["--cycle", "Weekly"],
    ["--cycle", "Annually", "--extra", "2500", "--yearly"],
    ["--rate-change-at", "61=8", "--rate-change-at", "200=5.125"],
    ["--rate-change-at", "61=8", "--rate-change-at", "67=9", "--yearly"],
    ["--cycle", "Bi-Weekly: 1/2 monthly payment", "--rate-change-at", "131=7.5"],
]


def run(cli, options):
    done = subprocess.run([cli, "amortize", *LOAN, *options, "--output", "-"],
                          capture_output=True, check=True)
    return done.stdout.decode("utf-8")


def amount(text):
    text = text.replace(",", "")
    return "-" + text[1:-1] if text.startswith("(") else text


def table_rows(text):
    """The rows' figures, the total interest, and the rate changes: the row (from 1) each
    "Rate Change = R %   Payment = P" line stands before, with R and P."""
    lines = text.split("\r\n")
    rows = []
    changes = {}
    for line in lines[3:]:
        if line.startswith("Rate Change = "):
            fields = line.split()
            changes[len(rows) + 1] = (fields[3], amount(fields[7]))
        elif line.strip():
            rows.append(line.split())
    total = rows.pop()  # "Total Interest:  ..."
    return [[amount(f) for f in row[1:]] for row in rows], amount(total[-1]), changes


def main():
    cli = sys.argv[1]
    failures = 0
    for options in CASES:
        rows, total, changes = table_rows(run(cli, options))
        csv_text = run(cli, options + ["--format", "csv"])
        records = list(csv.reader(io.StringIO(csv_text, newline="")))
        header, data = records[0], records[1:]
        expected_header = ["Year" if "--yearly" in options else "Number", "Date", "Payment",
                           "Interest", "Principal Paid", "Remaining Principal",
                           "Cumulative Interest", "Rate", "Regular Payment"]
        objects = json.loads(run(cli, options + ["--format", "json"]))
        problems = []
        if header != expected_header:
            problems.append(f"header {header}")
        if len(data) != len(rows) or len(objects) != len(rows):
            problems.append(f"{len(data)} CSV rows, {len(objects)} JSON rows, {len(rows)} in the table")
        for k, (row, record, obj) in enumerate(zip(rows, data, objects), start=1):
            if record[0] != str(k) or obj["number"] != k:
                problems.append(f"row {k} numbered {record[0]}")
            if record[2:6] != row[:4]:
                problems.append(f"row {k}: CSV {record[2:6]} table {row[:4]}")
            json_figures = [obj[key] for key in ("payment", "interest", "principalPaid",
                                                 "remainingPrincipal")]
            if json_figures != row[:4]:
                problems.append(f"row {k}: JSON {json_figures} table {row[:4]}")
            if (obj["date"] or "") != record[1]:
                problems.append(f"row {k}: JSON date {obj['date']} CSV {record[1]}")
            if [obj["rate"], obj["regularPayment"]] != record[7:9]:
                problems.append(f"row {k}: JSON rate and payment {obj['rate']} "
                                f"{obj['regularPayment']}, CSV {record[7:9]}")
            if k in changes:
                if tuple(record[7:9]) != changes[k]:
                    problems.append(f"row {k}: CSV {record[7:9]}, the table's change {changes[k]}")
            elif k > 1 and record[7:9] != data[k - 2][7:9] and "--yearly" not in options:
                problems.append(f"row {k}: rate or payment {record[7:9]} changes without a line")
        if any("--rate-change-at" in o for o in options) and not changes:
            problems.append("the table says nowhere that the rate changes")
        if "--yearly" not in options and data and data[-1][6] != total:
            problems.append(f"cumulative interest {data[-1][6]}, table total {total}")
        status = "ok" if not problems else "FAILED"
        print(f"{status}: {' '.join(options) or 'monthly by date'} ({len(data)} rows)")
        for problem in problems[:10]:
            print("   ", problem)
        failures += bool(problems)
    print(f"{len(CASES) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
