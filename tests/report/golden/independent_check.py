#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Independent check of the golden amortization tables in this folder.

Recomputes each table from its loan with code of its own (Python floats, which are IEEE
doubles with the same C library pow, and Python's decimal module for the decimal steps and
the rounding), compares the result with the golden file byte for byte, and checks the
figures against closed forms and sums:

- the regular payment against the level payment of the annuity computed to 50 digits;
- every row: principal paid = payment - interest, and the balance after the row equals the
  balance before it plus the interest less the payment, to within the cent rounding;
- the payments less the loan amount against the sum of the interest (they differ by the
  interest of the last period, which is counted but not paid), and that sum against the
  total interest line;
- the yearly form against the payment-by-payment form: payments summed over each year,
  and the balance at each year's end.

Run: python3 tests/report/golden/independent_check.py   (exit status 0 when all agree); ctest
runs it as report.golden_independent_check.
"""

import datetime
import math
import pathlib
import sys
from decimal import ROUND_HALF_UP, Decimal, getcontext

getcontext().prec = 80
HERE = pathlib.Path(__file__).resolve().parent
CENT = Decimal("0.01")


# ---- the number rules, written from their definitions ----

def working_quotient(a, b):
    """Decimal division: 32 fraction digits, then rounded half up to 31."""
    if b == 0:
        return Decimal(0)
    q = (Decimal(a) / Decimal(b)).quantize(Decimal(10) ** -32, rounding="ROUND_DOWN")
    return q.quantize(Decimal(10) ** -31, rounding=ROUND_HALF_UP)


def to_real(d):
    """Decimal to REAL: first 16 significant digits (cut), built as an integer, then scaled."""
    d = Decimal(d)
    if d == 0:
        return 0.0
    sign, digits, exponent = d.normalize().as_tuple()
    digits = list(digits)
    if len(digits) > 16:
        exponent += len(digits) - 16
        digits = digits[:16]
    while len(digits) > 1 and digits[-1] == 0:
        digits.pop()
        exponent += 1
    m = 0.0
    for digit in digits:
        m = m * 10.0 + digit
    k = abs(exponent)

    def apply(value, power):
        return value / 10.0 ** power if exponent < 0 else value * 10.0 ** power

    value = apply(m, k) if k <= 15 else apply(apply(m, 16), k - 16)
    return -value if sign else value


def from_real(x, places):
    """REAL to decimal: 15 significant digits to nearest, then half up to the places."""
    return Decimal("%.14e" % x).quantize(Decimal(10) ** -places, rounding=ROUND_HALF_UP)


# ---- the loan, as the calculation and the report compute it ----

class Loan:
    def __init__(self, amount, rate, term, cycle, first, yearly):
        self.amount = Decimal(amount)
        self.rate = Decimal(rate)
        self.term = term
        self.cycle = cycle
        self.first = first
        self.yearly = yearly
        self.length = 12  # every loan here is priced monthly
        self.review = 12  # blank compounding
        self.biweek = cycle == "Bi-Weekly: 1/2 monthly payment"

    def effective_rate(self, periods):
        r = to_real(working_quotient(working_quotient(self.rate, periods), 100))
        t = to_real(working_quotient(self.review, periods))
        return math.pow(r * float(periods) / float(self.review) + 1.0, t) - 1.0

    def compute(self):
        interest = self.effective_rate(self.length)
        n = self.term * self.length
        a = to_real(self.amount)
        g = math.pow(interest + 1.0, -float(n))
        payment = from_real(a * interest / (1.0 - g) + 0.0, 2)
        periods = n
        if self.biweek:
            payment = (payment / 2).quantize(CENT, rounding=ROUND_HALF_UP)
            periods = n // 12 * 26
            interest = self.effective_rate(26)
        self.payment, self.interest, self.periods = payment, interest, periods

        # The schedule pass over a fresh payment table (every payment the regular one).
        pay = [None] + [payment] * periods
        bal = [None] + [0.0] * (periods + 1)
        bal[1] = a
        done = False
        p = to_real(payment)
        for k in range(2, periods + 1):
            bal[k] = bal[k - 1] * (interest + 1.0) - to_real(pay[k - 1])
            if p > bal[k]:
                if not done:
                    done = True
                    pay[k] = from_real(bal[k], 2)
                else:
                    pay[k] = Decimal(0)
                    bal[k] = 0.0
        self.pay, self.bal = pay, bal

        # Interest of each period, to 5 places; the total rounded to the cent each time.
        self.int5 = [None] + [from_real(bal[k] * interest, 5) for k in range(1, periods + 1)]
        total = from_real(bal[1] * interest, 2)
        for k in range(2, periods + 1):
            total = (total + self.int5[k]).quantize(CENT, rounding=ROUND_HALF_UP)
        self.total_interest = total

        # Year sums.
        per_year = periods // self.term
        self.year_pay, self.year_int = [None], [None]
        x = 1
        for _ in range(self.term):
            yp, yi = Decimal(0), Decimal(0)
            for _ in range(per_year):
                yi = (yi + self.int5[x]).quantize(CENT, rounding=ROUND_HALF_UP)
                yp = (yp + pay[x]).quantize(CENT, rounding=ROUND_HALF_UP)
                x += 1
            self.year_pay.append(yp)
            self.year_int.append(yi)
        self.per_year = per_year

    def dates(self):
        out = [None, self.first]
        month, year = self.first.month, self.first.year
        for _ in range(2, self.periods + 1):
            month, year = (1, year + 1) if month == 12 else (month + 1, year)
            out.append(datetime.date(year, month, 1))
        return out


# ---- the pictures in use, written from their templates ----

def number(value, width, places=2):
    text = "{:,.{}f}".format(Decimal(value).copy_abs().quantize(
        Decimal(10) ** -places, rounding=ROUND_HALF_UP), places)
    assert len(text) <= width, "overflow not expected in these tables"
    return text.rjust(width)


def parenthesised(value, width=11):
    v = Decimal(value).quantize(CENT, rounding=ROUND_HALF_UP)
    if v < 0:
        return ("(" + "{:,.2f}".format(-v) + ")").rjust(width)
    return "{:,.2f}".format(v).rjust(width - 1) + " "


def is_zero(x):
    return x == 0.0 or abs(x) < 2.0 ** -50


def table(loan):
    loan.compute()
    real = lambda x: from_real(x, 2)
    lines = ["Starting Principal = " + number(real(loan.bal[1]), 15), ""]
    if loan.yearly:
        lines.append("Year     Payment    Interest     Princ. Paid   Princ. Remaining")
        for y in range(1, loan.term + 1):
            remaining = loan.bal[y * loan.per_year + 1]
            lines.append("%4d" % y + "  " + number(loan.year_pay[y], 13) + " " +
                         number(loan.year_int[y], 15) + "     " +
                         parenthesised(loan.year_pay[y] - loan.year_int[y]) + "    " +
                         number(real(remaining), 15))
            if is_zero(remaining):
                break
    else:
        by_date = loan.cycle == "Monthly"
        lines.append(("Date      " if by_date else "Payment#  ") +
                     "  Payment    Interest     Princ. Paid   Princ. Remaining")
        dates = loan.dates()
        for k in range(1, loan.periods + 1):
            first = ("%02d-%02d " % (dates[k].month, dates[k].year % 100)) if by_date \
                else "%4d  " % k
            lines.append(first + number(loan.pay[k], 13) + " " + number(loan.int5[k], 11) +
                         "     " + parenthesised(loan.pay[k] - loan.int5[k]) + "    " +
                         number(real(loan.bal[k + 1]), 15))
            if is_zero(loan.bal[k + 1]):
                break
    lines += ["", "Total Interest:  " + number(loan.total_interest, 15)]
    return "".join(line.rstrip(" ") + "\r\n" for line in lines)


# ---- checks of the figures against closed forms and sums ----

def closed_form_payment(loan):
    i = loan.rate / 100 / 12  # monthly rate, monthly compounding
    n = loan.term * 12
    exact = loan.amount * i / (1 - (1 + i) ** (-n))
    monthly = exact.quantize(CENT, rounding=ROUND_HALF_UP)
    return (monthly / 2).quantize(CENT, rounding=ROUND_HALF_UP) if loan.biweek else monthly


def parse_rows(text):
    rows = []
    for line in text.split("\r\n")[3:-3]:
        fields = line.split()
        value = lambda s: Decimal(s.replace(",", "").replace("(", "-").replace(")", ""))
        rows.append([fields[0]] + [value(f) for f in fields[1:]])
    return rows


def check_figures(name, loan, text, failures):
    rows = parse_rows(text)
    expected = closed_form_payment(loan)
    if rows[0][1] != expected:
        failures.append(f"{name}: payment {rows[0][1]} is not the annuity's {expected}")
    balance = loan.amount
    for first, payment, interest, paid, remaining in rows:
        if paid != payment - interest and abs(paid - (payment - interest)) > CENT:
            failures.append(f"{name} row {first}: paid {paid} != {payment} - {interest}")
        # Balance after the row: before + interest - payment, within the rounding of the
        # shown figures (the last row's interest is not paid).
        if remaining != 0 and abs(balance + interest - payment - remaining) > Decimal("0.02"):
            failures.append(f"{name} row {first}: balance {remaining} does not follow")
        balance = remaining
    # The interest of all periods is the payments less the amount plus the last period's
    # interest; exact for the 5-place figures up to the floating balance's drift, and within
    # the cent rounding of each addition for the total line.
    payments = sum(row[1] for row in rows)
    exact = sum(loan.int5[1:len(rows) + 1])
    if abs(exact - (payments - loan.amount + loan.int5[len(rows)])) > CENT:
        failures.append(f"{name}: interest {exact} does not match payments {payments}")
    total_line = text.split("\r\n")[-2]
    total = Decimal(total_line.split(":")[1].replace(",", ""))
    if abs(total - exact) > Decimal("0.005") * len(rows):
        failures.append(f"{name}: total interest {total} vs the sum {exact}")
    return rows


def main():
    first = datetime.date(2001, 3, 15)
    loans = {
        "monthly_by_date.txt": Loan("187500", "6.375", 30, "Monthly", first, False),
        "monthly_yearly.txt": Loan("187500", "6.375", 30, "Monthly", first, True),
        "half_biweekly_by_number.txt": Loan(
            "187500", "6.375", 30, "Bi-Weekly: 1/2 monthly payment", first, False),
    }
    failures = []
    texts = {}
    for name, loan in loans.items():
        golden = (HERE / name).read_bytes().decode("ascii")
        texts[name] = golden
        mine = table(loan)
        if mine != golden:
            diff = next(i for i, (a, b) in enumerate(zip(mine.split("\r\n"),
                                                         golden.split("\r\n"))) if a != b)
            failures.append(f"{name}: line {diff + 1} differs from the independent table")
    monthly = check_figures("monthly", loans["monthly_by_date.txt"],
                            texts["monthly_by_date.txt"], failures)
    check_figures("bi-weekly", loans["half_biweekly_by_number.txt"],
                  texts["half_biweekly_by_number.txt"], failures)
    years = parse_rows(texts["monthly_yearly.txt"])
    for y, (_, payment, _, _, remaining) in enumerate(years, start=1):
        months = monthly[12 * (y - 1):12 * y]
        if payment != sum(m[1] for m in months) or remaining != months[-1][4]:
            failures.append(f"yearly row {y} does not sum its months")
    for failure in failures:
        print("FAIL:", failure)
    print("independent check:", "ok" if not failures else f"{len(failures)} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
