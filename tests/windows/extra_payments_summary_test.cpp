// SPDX-License-Identifier: GPL-3.0-or-later
// The payment table's summary against the command-line tool: the example portfolio's 30-year
// loan gets "1,000 every December" from its first December through Add Extra Payments…, and
// what the table's summary says before Save is what `quillon-cli calc --portfolio` says of the
// stored loan after it. Again with the loan's rate raised from payment 61: the summary follows
// the changed schedule, and every December pays 1,000 above the payment the change recast from
// what the earlier Decembers left owed. The program runs on a real portfolio file written by the
// tool into the test's folder, and is driven as a user drives it.
#include "fixtures/payment_table_user.hpp"
#include "fixtures/program_harness.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace quillon;
using namespace quillon::testing;

namespace {

// The tool's output, or a failed test with what it said.
QJsonObject runCli(const QStringList& arguments) {
    QProcess cli;
    cli.start(QStringLiteral(QUILLON_CLI_PATH), arguments);
    if (!cli.waitForFinished(60000) || cli.exitCode() != 0) {
        qWarning() << "quillon-cli" << arguments << cli.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
}

// "255085.98" as the program's amounts read: "255,085.98". Written here, apart from the
// program's pictures.
QString grouped(const QString& plain) {
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    QString whole = plain.left(point);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3) {
        whole.insert(at, QLatin1Char(','));
    }
    return whole + plain.mid(point);
}

// Monthly payments as the time they span: "3 years 5 months".
QString monthsAsDuration(int months) {
    const auto plural = [](int count, const char* unit) {
        return QStringLiteral("%1 %2%3")
            .arg(count)
            .arg(QLatin1String(unit))
            .arg(count == 1 ? "" : "s");
    };
    if (months % 12 == 0) {
        return plural(months / 12, "year");
    }
    if (months < 12) {
        return plural(months, "month");
    }
    return plural(months / 12, "year") + QLatin1Char(' ') + plural(months % 12, "month");
}

const QString kToday = QStringLiteral("2026-06-15"); // the harness's clock

} // namespace

class ExtraPaymentsSummaryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    // The same, once on the loan as it is and once with its rate raised to 8 % from payment 61:
    // the summary follows the changed schedule as the stored loan's calculation does.
    void summaryBeforeSaveIsWhatTheStoredLoanCalculatesTo_data() {
        QTest::addColumn<bool>("rateChange");
        QTest::newRow("one rate") << false;
        QTest::newRow("rate change at payment 61") << true;
    }

    void summaryBeforeSaveIsWhatTheStoredLoanCalculatesTo() {
        QFETCH(bool, rateChange);
        ProgramHarness program;
        const QString portfolio = QString::fromStdString((program.folder() / "E.tvq").string());
        QVERIFY(QProcess::execute(QStringLiteral(QUILLON_CLI_PATH),
                                  {"example", portfolio, "--today", kToday}) == 0);
        program.start(portfolio.toStdString());
        const QStringList rows = program.rows();
        int place = 0;
        for (int row = 0; row < rows.size(); ++row) {
            if (rows[row].startsWith(QStringLiteral("30-year fixed"))) {
                place = row + 1;
            }
        }
        QVERIFY(place > 0);
        program.chooseRow(place);
        const QJsonObject before = runCli({"calc", "--portfolio", portfolio, "--loan-at",
                                           QString::number(place), "--today", kToday});
        QCOMPARE(before.value("paymentsSaved").toInt(), 0);
        if (rateChange) {
            AnnualRate eight;
            eight.setUnits(8'000);
            program.controller().session().setRateSchedule(
                RateSchedule{.changes = {{.period = 61, .date = 0, .rate = eight}}, .plan = {}});
            program.click("?CALCULATE");
        }

        PaymentTableSummary seen;
        qsizetype previewed = 0;
        program.modals().expect([&](QWidget& modal) {
            auto* table = qobject_cast<PaymentTableWindow*>(&modal);
            if (table == nullptr || !table->isVisible()) {
                return false;
            }
            // The table's own windows are the test's to answer while it works in them.
            table->setProperty("handled", true);
            addExtraPayments(*table, [&](ExtraPaymentsWindow& rules) {
                fillRule(rules, "?RULE:KIND", "Once a year");
                fillRule(rules, "?RULE:AMOUNT", "1000");
                fillRule(rules, "?RULE:MONTH", "December");
                previewed = previewRows(rules).size();
                pressInRules(rules, "?ADD");
            });
            seen = {summaryText(*table, "?SUMMARYPAYOFF").toStdString(),
                    summaryText(*table, "?SUMMARYPAYMENTS").toStdString(),
                    summaryText(*table, "?SUMMARYINTEREST").toStdString(),
                    summaryText(*table, "?SUMMARYSAVINGS").toStdString()};
            press(*table, "?ROUNDSAVE");
            return true;
        });
        program.click("?PAYMENTBUTTON");
        QVERIFY(program.modals().allHandled());
        QVERIFY(program.modals().unexpected().isEmpty());
        program.stop();

        const QJsonObject after = runCli({"calc", "--portfolio", portfolio, "--loan-at",
                                          QString::number(place), "--today", kToday});
        QVERIFY(!after.isEmpty());
        // The first payment is in March 2024: its Decembers are periods 10, 22, 34, ...; the
        // payments stored carry the 1,000 there and nowhere else.
        const QJsonArray payments = after.value("payments").toArray();
        const auto paid = [&payments](int period) {
            return dec(payments.at(period - 1).toString().toStdString());
        };
        // From payment 61 the regular payment is the one the change recast.
        const QJsonArray changes = after.value("rateChanges").toArray();
        QCOMPARE(changes.size(), rateChange ? 1 : 0);
        const Decimal first = dec(after.value("payment").toString().toStdString());
        const Decimal recast =
            rateChange ? dec(changes.at(0)["payment"].toString().toStdString()) : first;
        QVERIFY(previewed > 10);
        for (int period = 1; period < after.value("payoff").toInt(); ++period) {
            const Decimal regular = period < 61 ? first : recast;
            QCOMPARE(paid(period), (period - 10) % 12 == 0 ? regular + dec("1000") : regular);
        }

        const QString payoffDate = after.value("payoffDate").toString(); // YYYY-MM-DD
        QCOMPARE(QString::fromStdString(seen.payoff),
                 QStringLiteral("Paid off: %1/%2").arg(payoffDate.mid(5, 2), payoffDate.left(4)));
        QCOMPARE(QString::fromStdString(seen.payments),
                 QStringLiteral("Payments: %1").arg(after.value("payoff").toInt()));
        QCOMPARE(QString::fromStdString(seen.interest),
                 QStringLiteral("Total interest: ") +
                     grouped(after.value("totalInterest").toString()));
        const int saved = after.value("paymentsSaved").toInt();
        QVERIFY(saved > 0);
        QCOMPARE(
            QString::fromStdString(seen.savings),
            QStringLiteral("Extra payments save %1 interest; paid off %2 sooner")
                .arg(grouped(after.value("interestSaved").toString()), monthsAsDuration(saved)));
        // Against the loan as it was before: the plain schedule is the same one, unless its rate
        // changed since.
        const QJsonValue plainBefore = before.value("plain").toObject().value("totalInterest");
        const QJsonValue plainAfter = after.value("plain").toObject().value("totalInterest");
        QVERIFY(rateChange ? plainAfter != plainBefore : plainAfter == plainBefore);
    }
};

QTEST_MAIN(ExtraPaymentsSummaryTest)
#include "extra_payments_summary_test.moc"
