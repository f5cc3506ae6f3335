#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The amortization table in plain Python decimal, timed: the baseline the in-process table
(calculate_bench's BM_ReportWriterWeekly1560) is set against. It runs the suite's independent
recomputation of the golden tables, whose longest schedule is the half-monthly bi-weekly loan;
it prices every loan monthly and has no weekly cycle, so the figure to compare is the time per
table line. Run it beside the benchmark, on the same machine at the same time."""
import datetime
import pathlib
import statistics
import sys
import timeit

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests/report/golden"))
import independent_check as reference  # noqa: E402


def main():
    loan = reference.Loan("187500", "6.375", 30, "Bi-Weekly: 1/2 monthly payment",
                          datetime.date(2001, 3, 15), False)
    lines = reference.table(loan).count("\r\n")
    runs = [timeit.timeit(lambda: reference.table(loan), number=5) / 5 for _ in range(5)]
    median = statistics.median(runs)
    print(f"python decimal table: {lines} lines, median {median * 1e3:.2f} ms,"
          f" {median * 1e6 / lines:.2f} us per line (5 repetitions of 5)")


if __name__ == "__main__":
    main()
