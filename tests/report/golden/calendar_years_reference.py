#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The calendar years of the loans of tests/report/calendar_years_test.cpp, recomputed apart from
the program: the number rules of independent_check.py beside this file, the schedule pass in
floats, each period's interest to 5 places and summed to the cent, the payments dated by their
cycle's rule, grouped by year. Prints each loan's years as (payments, interest, principal, extra).
Run: python3 tests/report/golden/calendar_years_reference.py"""
import calendar
import datetime
import math
import pathlib
import sys
from decimal import ROUND_HALF_UP, Decimal

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from independent_check import CENT, from_real, to_real, working_quotient  # noqa: E402


CYCLES = {  # length, scheduled periods a year, half payment
    "Monthly": (12, 12, False), "Weekly": (52, 52, False), "Bi-Weekly": (26, 26, False),
    "Bi-Monthly": (24, 24, False), "Bi-Annual": (2, 2, False), "Annually": (1, 1, False),
    "Bi-Monthly: 1/2 monthly payment": (12, 24, True), "Bi-Weekly: 1/2 monthly payment": (12, 26, True)}

def rate(annual, periods, review):
    r = to_real(working_quotient(working_quotient(annual, periods), 100))
    t = to_real(working_quotient(review, periods))
    return math.pow(r * float(periods) / float(review) + 1.0, t) - 1.0

def add_months(d, n, day):
    m = d.month - 1 + n
    y, m = d.year + m // 12, m % 12 + 1
    return datetime.date(y, m, min(day, calendar.monthrange(y, m)[1]))

def dates(cycle, first, n):
    out = [first]
    if cycle == "Monthly":
        d = first
        for _ in range(n - 1):
            d = add_months(datetime.date(d.year, d.month, 1), 1, 1); out.append(d)
    elif cycle == "Weekly":
        out = [first + datetime.timedelta(7 * k) for k in range(n)]
    elif cycle.startswith("Bi-Weekly"):
        out = [first + datetime.timedelta(14 * k) for k in range(n)]
    elif cycle.startswith("Bi-Monthly"):
        d = first + datetime.timedelta(14)
        d = datetime.date(d.year, d.month, 1) if d.day == 1 else (datetime.date(d.year, d.month, 16) if d.day <= 16 else add_months(datetime.date(d.year, d.month, 1), 1, 1))
        while len(out) < n:
            out.append(d)
            d = datetime.date(d.year, d.month, 16) if d.day == 1 else add_months(datetime.date(d.year, d.month, 1), 1, 1)
    elif cycle == "Bi-Annual":
        out = [add_months(first, 6 * k, first.day) for k in range(n)]
    else:
        out = [add_months(first, 12 * k, first.day) for k in range(n)]
    return out

def years(amount, annual, term, cycle, first, review=None, lump=None):
    length, S, half = CYCLES[cycle]
    review = length if review is None else review   # "Same as Payment Cycle"
    if half: review = 12
    i = rate(Decimal(annual), length, review)
    n = term * length
    a = to_real(Decimal(amount))
    g = math.pow(i + 1.0, -float(n))
    pay = from_real(a * i / (1.0 - g) + 0.0, 2)
    periods = n
    if half:
        pay = (pay / 2).quantize(CENT, rounding=ROUND_HALF_UP)
        periods = n // 12 * S
        i = rate(Decimal(annual), S, review)
    table = [None] + [pay] * periods
    if lump: table[lump[0]] += Decimal(lump[1])
    bal = [None] + [0.0] * (periods + 1); bal[1] = a
    done = False; p = to_real(pay)
    for k in range(2, periods + 1):
        bal[k] = bal[k-1] * (i + 1.0) - to_real(table[k-1])
        if p > bal[k]:
            if not done: done = True; table[k] = from_real(bal[k], 2)
            else: table[k] = Decimal(0); bal[k] = 0.0
    int5 = [None] + [from_real(bal[k] * i, 5) for k in range(1, periods + 1)]
    rows = []
    total = Decimal(0)
    for k in range(1, periods + 1):
        total = from_real(bal[1] * i, 2) if k == 1 else (total + int5[k]).quantize(CENT, rounding=ROUND_HALF_UP)
        rows.append((k, total, from_real(bal[k+1], 2), table[k]))
        if bal[k+1] == 0.0 or abs(bal[k+1]) < 2.0**-50: break
    ds = dates(cycle, first, len(rows))
    out = {}; before = Decimal(0); owed = Decimal(amount)
    for (k, total, remaining, payment), d in zip(rows, ds):
        y = out.setdefault(d.year, [0, Decimal(0), Decimal(0), Decimal(0)])
        y[0] += 1; y[1] += total - before; before = total
        y[2] += owed - remaining; owed = remaining
        if payment > pay: y[3] += payment - pay
    return pay, total, out

first = datetime.date(2026, 7, 15)
for c in CYCLES:
    pay, total, out = years("12000", "6", 2, c, first)
    print(c, pay, total, {y: (v[0], str(v[1]), str(v[2])) for y, v in out.items()})
pay, total, out = years("12000", "6", 2, "Monthly", first, lump=(5, "5000"))
print("lump", pay, total, {y: (v[0], str(v[1]), str(v[2]), str(v[3])) for y, v in out.items()})
