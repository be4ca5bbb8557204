/*
 * Exercises the billing postings against a PostgreSQL test database: receipts, invoices with an
 * optional payment, hardware bills, cheque clearings and receipt cancels. Each test builds its own
 * fixture, seeds it with two clients and two invoices, edits a document built by receipt() or
 * invoice(), and calls validate() before post(). checkInvariants then queries the tables to prove
 * that receipts settle their parts, that paid matches live receipts, that vouchers balance, that
 * numbers run without gaps and that the dashboard tables agree with the invoices. Failure paths
 * use a step hook that ends the main connection's backend from a second connection;
 * savedAfterFailure is then asked on the dead handle before the connection is reopened. The
 * workstation test starts copies of this binary running postingWorker, so that several processes
 * post against one invoice at once.
 */
#include "BillingFixture.h"
#include "BookPosting.h"
#include "Dialect.h"
#include "ErrorReport.h"
#include "HardwareBillPosting.h"
#include "InvoicePosting.h"
#include "ReceiptPosting.h"
#include "TestMain.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

using orv::Amount;
using orv::DbError;
using orv::Dialect;
using orv::EditMode;
using orv::InvoiceDocument;
using orv::InvoicePayment;
using orv::InvoicePosting;
using orv::PostingRefused;
using orv::PostStep;
using orv::ReceiptDocument;
using orv::ReceiptPosting;
using orv::test::BillingFixture;

namespace {

// Every posting here gets the Postgres dialect, matching the pg_* functions and :: casts used in
// the checks.
const Dialect kPostgres(Dialect::Kind::Postgres);

// "./test --long" runs the concurrent and killed-connection runs at length.
bool longRuns() {
    // An unset or non-numeric variable reads as 0, so the short runs are the default.
    return qEnvironmentVariableIntValue("ORVANTE_TEST_LONG") > 0;
}

Amount amount(const char* text) {
    // Parses with two decimal places. The result is dereferenced directly, so only literals that
    // parse may be passed.
    return *Amount::parse(QString::fromLatin1(text), 2);
}

// Two clients of firm 1, each with an account; client 1 owes on two invoices whose paid is
// the sum of their receipts.
void seed(BillingFixture& f) {
    // KASL0000002 (3000) already has paid 1000, matching its one receipt KARE0000001, so the
    // invariants hold before any test posts. KASL0000001 (20000) is wholly unpaid. The seeded
    // receipt is why the receipt counts below start at 1.
    f.exec(QStringLiteral(R"(
        insert into clientinfo (id, staff, address, mobile, firm)
            values (1, 2, 'Patan Dhoka', '9841000001', 1), (2, 1, 'Thamel', '9841000002', 1);
        insert into client (sn, id, firmname, annualfee, status, ddate, firm, ac_code, regno)
            values (11, 1, 'Om''s Pharma', 12000, 'Active', '2023-08-01', 1, 200, '601234567'),
                   (21, 2, 'Thamel Medical', 5000, 'Active', '2023-08-01', 1, 201, '');
        insert into invoice (inv_no, fy, id, sn, amount, paid, ddate, naration, staff, firm)
            values ('KASL0000001', 'K', 1, 11, 20000, 0, '2024-04-01', 'ANNUAL SERVICE', 1, 1),
                   ('KASL0000002', 'K', 1, 11, 3000, 1000, '2024-04-05', 'VISIT CHARGE', 2, 1);
        insert into cashreceipt (r_no, fy, firm, id, sn, inv_no, amount, total, discount, tds,
                                 ddate, cash, ledgerpost)
            values ('KARE0000001', 'K', 1, 1, 11, 'KASL0000002', 1000, 1000, 0, 0,
                    '2024-04-06', 0, 0);
    )"));
}

ReceiptDocument receipt(const BillingFixture& f) {
    // A cash receipt of 1000 by client 1 against KASL0000001 that passes validation against the
    // seed. Changing one field therefore isolates one refusal.
    ReceiptDocument d = ReceiptDocument::forSession(f.session);
    d.firm = 1;
    d.clientId = 1;
    d.sn = 11;
    d.clientAccount = 200;
    d.clientName = QStringLiteral("Om's Pharma");
    d.invNo = QStringLiteral("KASL0000001");
    d.total = amount("1000");
    d.cash = true;
    d.chequeDateText = QStringLiteral("2080/12/29");
    d.depositDateText = QStringLiteral("2080/12/29");
    d.depositAccount = 501;
    d.mobile = QStringLiteral("9841000001");
    d.manualNo = QStringLiteral("P-17");
    d.collector = 2;
    return d;
}

InvoiceDocument invoice(const BillingFixture& f) {
    // A new invoice of 1500 for client 1 with no payment attached; it passes validation against
    // the seed.
    InvoiceDocument d = InvoiceDocument::forSession(f.session);
    d.dateText = QStringLiteral("2080/12/29");
    d.firm = 1;
    d.clientId = 1;
    d.sn = 11;
    d.staff = 2;
    d.salesType = QStringLiteral("SL");
    d.narration = QStringLiteral("VISIT CHARGE");
    d.amount = amount("1500");
    d.mobile = QStringLiteral("9841000001");
    return d;
}

// What must hold after any post, refused or not: every receipt settles its parts, every
// invoice's paid is the sum of its receipts, every voucher balances, numbers run unbroken.
void checkInvariants(BillingFixture& f) {
    // Amount is what settles the invoice: the money received plus the discount plus the TDS.
    QCOMPARE(f.value(QStringLiteral("select count(*) from cashreceipt "
                                    "where amount <> total + discount + tds"))
                 .toInt(),
             0);
    // Cancelled receipts and bounced cheques are left out of the sum, so paid must fall back when
    // either happens.
    QCOMPARE(f.value(QStringLiteral("select count(*) from invoice i where paid <> coalesce((select "
                                    "sum(amount) from cashreceipt r where r.inv_no = i.inv_no and "
                                    "r.cancelled_at is null and r.cheque_state is distinct from "
                                    "'Bounced'), 0)"))
                 .toInt(),
             0);
    // Grouped by vr_no, so the debits and credits of each voucher must match on their own, not
    // only in total.
    QCOMPARE(f.value(QStringLiteral("select count(*) from (select vr_no from ledger group by "
                                    "vr_no having sum(debit) <> sum(credit)) x"))
                 .toInt(),
             0);
    QCOMPARE(f.value(QStringLiteral("select count(*) from invoice where amount < 0 or paid < 0 "
                                    "or paid > amount"))
                 .toInt(),
             0);
    // count(*) equals the highest 7-digit suffix only when the numbers run 1..n with none skipped,
    // provided none repeats. For example, suffixes 1, 2 and 4 give a count of 3 against a maximum
    // of 4. Invoices are checked as one series, receipts per fy and firm, and bills per fy; the
    // coalesce lets a table with no bills pass.
    for (const char* sql :
         {"select count(*) = coalesce(max(right(inv_no, 7)::int), 0) from invoice",
          "select bool_and(n) from (select count(*) = max(right(r_no, 7)::int) as n from "
          "cashreceipt group by fy, firm) x",
          // Hardware bills: numbers unbroken, each bill's lines numbered from 1 without a gap.
          "select coalesce(bool_and(n), true) from (select count(distinct inv_no) = "
          "max(right(inv_no, 7)::int) as n from hardwarebill group by fy) x",
          "select not exists (select 1 from hardwarebill group by inv_no having min(serial) <> 1 "
          "or max(serial) <> count(*) or count(distinct entryid) <> 1)"})
        QVERIFY2(f.value(QLatin1String(sql)).toBool(), sql);
    // The dashboards' kept open balances are those of the invoices as they stand.
    QCOMPARE(f.value(QStringLiteral(
                         "select (select count(*) from (select coalesce(staff, -1) as staff, cnt, "
                         "amt from dash_staff_due where cnt <> 0) k full join (select "
                         "coalesce(staff, -1) as staff, count(*)::integer as cnt, sum(amount - "
                         "paid) as amt from invoice_live where amount <> paid group by staff) n "
                         "on n.staff = k.staff where (k.cnt, k.amt) is distinct from (n.cnt, "
                         "n.amt)) + (select count(*) from (select * from dash_client_due where "
                         "cnt <> 0) k full join dash_client_due_of(array(select sn from invoice)) "
                         "n on n.sn = k.sn where (k.cnt, k.due, k.advance, k.vatbill) is distinct "
                         "from (n.cnt, n.due, n.advance, n.vatbill))"))
                 .toInt(),
             0);
}

// Ends the main connection's server process, as a network failure or a restart would.
void killMainBackend(BillingFixture& f, int pid) {
    // A second connection is needed, because the main one is the one being ended.
    QSqlDatabase killer = f.db->open(QStringLiteral("killer"));
    orv::SqlQuery(killer)
        .prepare(QStringLiteral("select pg_terminate_backend(:pid)"))
        .bind(QStringLiteral(":pid"), pid)
        .exec();
    // pg_terminate_backend only signals the process. Polling pg_stat_activity every 10 ms, for up
    // to 5 seconds, waits until the process is gone, so the posting's next statement meets a dead
    // connection instead of racing it.
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired() &&
           orv::scalar(QStringLiteral("select count(*) from pg_stat_activity where pid=:pid"),
                       {{QStringLiteral(":pid"), pid}}, killer)
                   .toInt() > 0)
        QThread::msleep(10);
}

} // namespace

// Each test function makes its own BillingFixture, so database state never carries over between
// them.
class Posting : public QObject {
    Q_OBJECT
private slots:
    // A receipt document → its first refusal, or written when none is expected.
    void receiptRefusals_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("another client's invoice")
            << "sn 21"
            << "Invoice No.: KASL0000001 is not an invoice of the chosen client.";
        QTest::newRow("negative amount") << "total -300"
                                         << "Amount: may not be below 0.";
        QTest::newRow("negative discount") << "discount -400"
                                           << "Discount: may not be below 0.";
        // One cent above 9,999,999,999.99, the largest amount the refusal allows.
        QTest::newRow("beyond the column") << "total 10000000000"
                                           << "Amount: at most 9,999,999,999.99.";
        QTest::newRow("no firm chosen") << "firm 0"
                                        << "Bill From: choose the firm the receipt is made out by.";
        QTest::newRow("client without account")
            << "account 0"
            << "*Account Code: the client has no ledger account; set one on the client screen.";
        QTest::newRow("cheque date not a day") << "cheque date"
                                               << "Invalid Cheque Date";
        QTest::newRow("NUL in the remarks")
            << "remarks"
            << "Remarks: remove the control character (it cannot be stored).";
        // KASL0000001 owes 20000 with nothing paid, so one paisa more is refused.
        QTest::newRow("more than the due") << "total 20000.01"
                                           << "Plz Check Received Amount";
        QTest::newRow("nothing at all") << "total 0"
                                        << "Empty Amount";
        // An empty refusal means the document must validate and post; this is the only success
        // row.
        QTest::newRow("cash with TDS") << "tds 134.53"
                                       << "";
    }
    void receiptRefusals() {
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        BillingFixture f;
        seed(f);
        ReceiptDocument d = receipt(f);
        // The text after the first space, e.g. "-300" from "total -300". Rows without a space
        // leave it empty and are matched by the exact strings below.
        const QString value = change.section(QLatin1Char(' '), 1);
        if (change.startsWith(QLatin1String("sn ")))
            d.sn = value.toInt();
        else if (change.startsWith(QLatin1String("total ")))
            d.total = *Amount::parse(value, 2);
        else if (change.startsWith(QLatin1String("discount ")))
            d.discount = Amount::fromUnits(value.toLongLong() * 10000);
        else if (change.startsWith(QLatin1String("tds ")))
            d.tds = amount("134.53");
        else if (change == QLatin1String("firm 0"))
            d.firm = 0;
        else if (change == QLatin1String("account 0"))
            d.clientAccount = 0;
        else if (change == QLatin1String("cheque date"))
            d.chequeDateText = QStringLiteral("2080/12/33");
        else if (change == QLatin1String("remarks"))
            d.remarks = QStringLiteral("ok") + QChar(0) + QStringLiteral("then");
        ReceiptPosting posting(d, kPostgres);
        // Only the first refusal is compared. The order in which validate() checks the fields
        // therefore decides which message a document with several faults shows.
        const orv::Refusals refusals = posting.validate();
        if (!refusal.isEmpty()) {
            QVERIFY(!refusals.isEmpty());
            QCOMPARE(refusals.first().message, refusal);
            // Validation alone writes nothing: only the seeded receipt is present.
            QCOMPARE(f.value(QStringLiteral("select count(*) from cashreceipt")).toInt(), 1);
        } else {
            QVERIFY2(refusals.isEmpty(), qPrintable(refusals.value(0).message));
            // KARE0000001 is seeded in the same fy and firm, so the next number is 2.
            QCOMPARE(posting.post().receiptNo, QStringLiteral("KARE0000002"));
            const auto rows = f.rows(QStringLiteral(
                "select amount::text, total::text, tds::text, staff, staff1, ledgerpost "
                "from cashreceipt where r_no='KARE0000002'"));
            // 1000 received plus 134.53 TDS plus no discount gives 1134.53, the part that settles
            // the invoice.
            QCOMPARE(rows[0]["amount"].toString(), QStringLiteral("1134.53"));
            QCOMPARE(rows[0]["staff"].toInt(), 1); // the invoice's, not the collector's
            // staff1 keeps the collector.
            QCOMPARE(rows[0]["staff1"].toInt(), 2);
            // A cash receipt with TDS writes four ledger lines.
            QCOMPARE(f.rows(QStringLiteral("select ac_code, debit::text, credit::text, naration "
                                           "from ledger order by debit desc, ac_code"))
                         .size(),
                     4);
            // The TDS credit carries the invoice's narration after a "TDS: " prefix; the trailing
            // space is part of the expected text.
            QCOMPARE(f.value(QStringLiteral("select naration from ledger where credit=134.53"))
                         .toString(),
                     QStringLiteral("TDS: ANNUAL SERVICE "));
            // After a successful post, the after-failure query must give an answer, and that
            // answer must be that the receipt was saved.
            QVERIFY(*posting.savedAfterFailure(orv::mainDb()));
        }
        // Run for refused and posted rows alike.
        checkInvariants(f);
    }

    // Under the row lock, whatever validate() saw: another client's invoice, or a due that
    // another receipt took meanwhile.
    void receiptRefusedUnderLock() {
        BillingFixture f;
        seed(f);
        ReceiptDocument other = receipt(f);
        other.sn = 21;
        other.clientId = 2;
        // Posted without calling validate(); the client mismatch is caught inside post() itself.
        QVERIFY_THROWS_EXCEPTION(PostingRefused, ReceiptPosting(other, kPostgres).post());
        ReceiptDocument first = receipt(f);
        first.total = amount("15000");
        ReceiptPosting a(first, kPostgres);
        ReceiptPosting b(first, kPostgres);
        // Both validate while paid is 0, so each sees 20000 due against its 15000.
        QVERIFY(a.validate().isEmpty());
        QVERIFY(b.validate().isEmpty());
        a.post();
        // After a's post only 5000 is due, so b's 15000 is refused inside the locked post even
        // though its validation passed.
        QVERIFY_THROWS_EXCEPTION(PostingRefused, b.post());
        // Only a's 15000 reached paid; b left nothing behind.
        QCOMPARE(f.value(QStringLiteral("select paid::text from invoice where "
                                        "inv_no='KASL0000001'"))
                     .toString(),
                 QStringLiteral("15000.00"));
        checkInvariants(f);
    }

    void invoiceRefusals_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no staff member")
            << "staff"
            << "Staff: choose the staff member the invoice is raised for.";
        QTest::newRow("no amount") << "zero"
                                   << "Amount: enter the invoice amount.";
        QTest::newRow("negative invoice") << "negative"
                                          << "Amount: may not be below 0.";
        QTest::newRow("no firm chosen") << "firm"
                                        << "Bill From: choose the firm the invoice is made out by.";
        QTest::newRow("bill date not a day") << "date"
                                             << "Date: not a day of the calendar.";
        QTest::newRow("edited below what was paid")
            << "edit 900"
            << "Amount: 1,000.00 of this invoice is already paid; the amount may not be less.";
        QTest::newRow("payment with a cheque date not a day") << "cheque date"
                                                              << "Invalid Cheque Date";
        QTest::newRow("payment with negative TDS") << "negative tds"
                                                   << "TDS: may not be below 0.";
        QTest::newRow("edited down to what was paid") << "edit 1000"
                                                      << "";
        QTest::newRow("payment with TDS") << "payment"
                                          << "";
    }
    void invoiceRefusals() {
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        BillingFixture f;
        seed(f);
        InvoiceDocument d = invoice(f);
        InvoicePayment pay;
        // The payment template is 1000 received with 13.45 TDS; only the payment rows attach it to
        // the document.
        pay.received = amount("1000");
        pay.tds = amount("13.45");
        pay.chequeDateText = QStringLiteral("2080/12/29");
        pay.depositDateText = QStringLiteral("2080/12/29");
        pay.depositAccount = 501;
        if (change == QLatin1String("staff"))
            d.staff = 0;
        else if (change == QLatin1String("zero"))
            d.amount = Amount();
        else if (change == QLatin1String("negative"))
            d.amount = -amount("500");
        else if (change == QLatin1String("firm"))
            d.firm = 0;
        else if (change == QLatin1String("date"))
            d.dateText = QStringLiteral("2080/13/01");
        else if (change.startsWith(QLatin1String("edit "))) {
            d.mode = EditMode::Edit;
            d.invNo = QStringLiteral("KASL0000002");
            // "edit 900" edits KASL0000002, which has 1000 paid, down to 900, below what is paid.
            // "edit 1000" equals the paid amount and passes.
            d.amount = Amount::fromWhole(change.mid(5).toInt());
        } else if (change == QLatin1String("cheque date")) {
            pay.chequeDateText = QStringLiteral("2080/02/40");
            d.payment = pay;
        } else if (change == QLatin1String("negative tds")) {
            pay.tds = -amount("10");
            d.payment = pay;
        } else if (change == QLatin1String("payment")) {
            d.payment = pay;
        }
        InvoicePosting posting(d, kPostgres);
        const orv::Refusals refusals = posting.validate();
        if (!refusal.isEmpty()) {
            QVERIFY(!refusals.isEmpty());
            QCOMPARE(refusals.first().message, refusal);
            // An edit refused by validate() must also be refused by post(), which checks again.
            if (d.mode == EditMode::Edit)
                QVERIFY_THROWS_EXCEPTION(PostingRefused, posting.post());
        } else {
            QVERIFY2(refusals.isEmpty(), qPrintable(refusals.value(0).message));
            const orv::InvoicePosted posted = posting.post();
            if (d.payment) {
                // KASL0000001 and KASL0000002 are seeded, so the new invoice is the third.
                QCOMPARE(posted.invoiceNo, QStringLiteral("KASL0000003"));
                // The TDS kept back settles the invoice beside the money received.
                const auto r = f.rows(QStringLiteral(
                    "select amount::text, total::text, tds::text, ledgerpost from cashreceipt "
                    "where inv_no='KASL0000003'"));
                // 1000 received plus 13.45 TDS settles 1013.45 of the invoice; total keeps only
                // the money received.
                QCOMPARE(r[0]["amount"].toString(), QStringLiteral("1013.45"));
                QCOMPARE(r[0]["total"].toString(), QStringLiteral("1000.00"));
                QCOMPARE(r[0]["ledgerpost"].toInt(), 1);
                // The test expects no ledger lines after the invoice and its payment are posted.
                QCOMPARE(f.value(QStringLiteral("select count(*) from ledger")).toInt(), 0);
            }
        }
        checkInvariants(f);
    }

    // The connection dies at each step of a receipt's post: nothing is half-written, and
    // asking afterwards on a fresh connection says it was not saved.
    void killedBackend_data() {
        QTest::addColumn<int>("step");
        QTest::newRow("after the number") << int(PostStep::Numbered);
        QTest::newRow("after the receipt row") << int(PostStep::DocumentWritten);
        QTest::newRow("after paid") << int(PostStep::InvoiceUpdated);
        QTest::newRow("after the ledger lines") << int(PostStep::LedgerWritten);
        QTest::newRow("at the commit") << int(PostStep::Committing);
    }
    void killedBackend() {
        QFETCH(int, step);
        BillingFixture f;
        seed(f);
        QSqlDatabase main = orv::mainDb();
        // The main connection's backend pid, read before posting so that the hook can end it.
        const int pid = orv::scalar(QStringLiteral("select pg_backend_pid()")).toInt();
        ReceiptPosting posting(receipt(f), kPostgres);
        QVERIFY(posting.validate().isEmpty());
        // The hook is called at the steps of post(); it ends the backend only at this row's step.
        posting.setStepHook([&](PostStep s) {
            if (int(s) == step)
                killMainBackend(f, pid);
        });
        bool lost = false;
        try {
            posting.post();
        } catch (const DbError& e) {
            lost = e.connectionLost();
            // Besides being marked as a lost connection, the error text must not contain the word
            // "server".
            QVERIFY2(!e.message().contains(QLatin1String("server")), qPrintable(e.message()));
        }
        QVERIFY(lost);
        // Asked with the dead handle, before reconnecting; the answer must be a definite false,
        // not empty.
        QCOMPARE(posting.savedAfterFailure(main), std::optional<bool>(false));
        QVERIFY(orv::reconnect(main));
        // Whatever step the kill came at, including the commit, only the seeded receipt remains
        // and no ledger line exists.
        QCOMPARE(f.value(QStringLiteral("select count(*) from cashreceipt")).toInt(), 1);
        QCOMPARE(f.value(QStringLiteral("select count(*) from ledger")).toInt(), 0);
        checkInvariants(f);
    }

    // Receipts whose connection dies at a step picked at random, one after the other on one
    // database: after each, nothing of it is written, the program can tell it was not saved,
    // and the next one posts on a fresh connection.
    void randomKills() {
        BillingFixture f;
        seed(f);
        QSqlDatabase main = orv::mainDb();
        // 8 rounds by default, 200 with long runs.
        const int kills = longRuns() ? 200 : 8;
        // A fixed seed, so a failing sequence of steps repeats on every run.
        QRandomGenerator random(7);
        const int steps[] = {int(PostStep::Numbered), int(PostStep::DocumentWritten),
                             int(PostStep::InvoiceUpdated), int(PostStep::LedgerWritten),
                             int(PostStep::Committing)};
        int saved = 0;
        for (int i = 0; i < kills; ++i) {
            // bounded(5) gives 0..4, one index into steps.
            const int step = steps[random.bounded(5)];
            const int pid = orv::scalar(QStringLiteral("select pg_backend_pid()")).toInt();
            ReceiptDocument r = receipt(f);
            // A receipt of 1, so that many rounds fit within the invoice's 20000 due.
            r.total = Amount::fromWhole(1);
            ReceiptPosting posting(r, kPostgres);
            QVERIFY(posting.validate().isEmpty());
            posting.setStepHook([&](PostStep s) {
                if (int(s) == step)
                    killMainBackend(f, pid);
            });
            bool lost = false;
            try {
                posting.post();
            } catch (const DbError& e) {
                lost = e.connectionLost();
            }
            // The message names the round and the step, so a failure can be traced within the
            // fixed-seed sequence.
            QVERIFY2(lost, qPrintable(QStringLiteral("kill %1 at step %2").arg(i).arg(step)));
            QCOMPARE(posting.savedAfterFailure(main), std::optional<bool>(false));
            QVERIFY(orv::reconnect(main));
            // Every other round a receipt that is let through, so that numbers move on.
            if (i % 2 == 0) {
                // Posted on the reconnected connection with no hook, so it must succeed. With 8
                // rounds, rounds 0, 2, 4 and 6 post, and saved ends at 4.
                ReceiptPosting(r, kPostgres).post();
                ++saved;
            }
        }
        // The seeded receipt plus those let through, e.g. 1 + 4 = 5 for the short run.
        QCOMPARE(f.value(QStringLiteral("select count(*) from cashreceipt")).toInt(), 1 + saved);
        // Ledger lines exist exactly when at least one receipt was saved.
        QCOMPARE(f.value(QStringLiteral("select count(*) from ledger")).toInt() > 0, saved > 0);
        checkInvariants(f);
    }

    // Workstations post invoices, receipts, hardware bills, cheque clearings and receipt
    // cancels at once, all on the same invoice beyond its amount: every number once and in
    // order, nothing paid twice, every voucher balanced, no bill line left behind.
    void workstations_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("two") << 2;
        QTest::newRow("four") << 4;
    }
    void workstations() {
        QFETCH(int, count);
        BillingFixture f;
        seed(f);
        // Lowered to 1000 so that the workers' receipts of 10 overrun it. Two workers of 60 posts
        // offer 1200, so some receipts must be refused under the lock.
        f.exec(QStringLiteral("update invoice set amount=1000 where inv_no='KASL0000001'"));
        // 60 posts per worker by default, 500 with long runs.
        const int posts = longRuns() ? 500 : 60;
        QList<QProcess*> workers;
        for (int i = 1; i <= count; ++i) {
            auto* p = new QProcess(this);
            // Each worker's error output goes straight to this process's stderr, where
            // postingWorker prints its failure.
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // Runs this test binary again with a worker argument, passing the database name, the
            // user id i and the post count.
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("worker:posting"), f.db->name(), QString::number(i),
                      QString::number(posts)});
            workers << p;
        }
        for (QProcess* p : workers) {
            // No timeout, so long runs may take as long as they need.
            QVERIFY(p->waitForFinished(-1));
            QCOMPARE(p->exitCode(), 0);
        }
        // No more than the invoice's amount was ever taken: the receipts beyond it were
        // refused, not written; cancelled ones gave their share back.
        QVERIFY(f.value(QStringLiteral("select paid > 0 and paid <= amount from invoice where "
                                       "inv_no='KASL0000001'"))
                    .toBool());
        QVERIFY(f.value(QStringLiteral("select count(*) from cashreceipt where cancelled_at is "
                                       "not null"))
                    .toInt() > 0);
        QVERIFY(f.value(QStringLiteral("select count(*) from cashreceipt where "
                                       "cheque_state='Cleared'"))
                    .toInt() > 0);
        // The two seeded invoices plus one per post with i % 3 == 0. That is (posts + 2) / 3 per
        // worker, e.g. 20 for 60 posts, so 42 in all with two workers.
        QCOMPARE(f.value(QStringLiteral("select count(*) from invoice")).toInt(),
                 2 + count * ((posts + 2) / 3));
        // Every bill whole: two lines each, and its work table emptied.
        QCOMPARE(f.value(QStringLiteral("select count(distinct inv_no) from hardwarebill")).toInt(),
                 count * ((posts + 1) / 3));
        // Two lines per bill, so 80 rows for two workers of 60 posts.
        QCOMPARE(f.value(QStringLiteral("select count(*) from hardwarebill")).toInt(),
                 2 * count * ((posts + 1) / 3));
        // Each worker's work table must be empty after its last bill.
        for (int i = 1; i <= count; ++i)
            QCOMPARE(f.value(QStringLiteral("select count(*) from ") + orv::hardwareWorkTable(i))
                         .toInt(),
                     0);
        checkInvariants(f);
    }
};

namespace {

// One workstation: an invoice with a payment every third post, a hardware bill of two lines
// every third post (its own work table, as each user has), and a receipt of 10 on one invoice
// every post, every fourth a cheque; after each, the oldest cheque in hand is cleared and every
// fifth receipt is cancelled.
int postingWorker(int argc, char** argv) {
    // argv holds the database name, the user id and the post count; with fewer arguments the
    // worker exits with code 2.
    if (argc < 3)
        return 2;
    const int posts = QByteArray(argv[2]).toInt();
    try {
        // Each process opens its own connection to the test server for the database named by
        // argv[0].
        orv::openConnection(QStringLiteral("dKoriva"),
                            orv::test::testServer(QString::fromLocal8Bit(argv[0])));
        orv::Session session;
        session.curprefix = QStringLiteral("K");
        session.fystart = QDate(2023, 7, 17);
        session.fyend = QDate(2099, 12, 31);
        session.gDate = QDate(2024, 4, 11);
        // The user id also serves as the station number and names this worker's hardware work
        // table.
        session.gUserId = QByteArray(argv[1]).toInt();
        session.gTdsCode = 900;
        session.curfirm = 1;
        const QString station = QStringLiteral("WS%1").arg(session.gUserId);
        const orv::HardwareWorkTable hardware(kPostgres, session.gUserId, station);
        // Created once, before the loop; each bill below adds its two lines to it and then posts.
        hardware.create();
        for (int i = 0; i < posts; ++i) {
            if (i % 3 == 1) {
                for (const char* particular : {"Printer ribbon", "Fitting"}) {
                    orv::HardwareItem item;
                    item.particular = QLatin1String(particular);
                    item.qty = 2;
                    item.rate = Amount::fromWhole(150);
                    item.cost = Amount::fromWhole(100);
                    hardware.add(item);
                }
                orv::HardwareBillDocument b =
                    orv::HardwareBillDocument::forSession(session, station);
                // Unique per worker and post while i stays below 100000, e.g. user 2 at i 4 gives
                // 200004.
                b.entryId = session.gUserId * 100000 + i;
                b.clientId = 2;
                b.sn = 21;
                b.clientName = QStringLiteral("Thamel Medical");
                b.billDateText = QStringLiteral("2080/12/29");
                orv::HardwareBillPosting(b, kPostgres).post();
            }
            // 100 invoiced with 40 paid at once, which stays within the amount.
            if (i % 3 == 0) {
                InvoiceDocument d = InvoiceDocument::forSession(session);
                d.dateText = QStringLiteral("2080/12/29");
                d.firm = 1;
                d.clientId = 2;
                d.sn = 21;
                d.staff = 1;
                d.salesType = QStringLiteral("SL");
                d.narration = QStringLiteral("VISIT CHARGE");
                d.amount = Amount::fromWhole(100);
                d.mobile = QStringLiteral("9841000002");
                InvoicePayment pay;
                pay.received = Amount::fromWhole(40);
                // The cheque and deposit dates reuse the invoice date.
                pay.chequeDateText = d.dateText;
                pay.depositDateText = d.dateText;
                pay.depositAccount = 501;
                d.payment = pay;
                InvoicePosting(d, kPostgres).post();
            }
            ReceiptDocument r = ReceiptDocument::forSession(session);
            r.firm = 1;
            r.clientId = 1;
            r.sn = 11;
            r.clientAccount = 200;
            r.clientName = QStringLiteral("Om's Pharma");
            r.invNo = QStringLiteral("KASL0000001");
            r.total = Amount::fromWhole(10);
            r.chequeDateText = QStringLiteral("2080/12/29");
            r.depositDateText = QStringLiteral("2080/12/29");
            r.depositAccount = 501;
            r.mobile = QStringLiteral("9841000001");
            r.manualNo = QStringLiteral("W");
            r.collector = 2;
            // Every fourth receipt a cheque.
            if (i % 4 == 1) {
                r.cash = false;
                r.chequeNo = QStringLiteral("CHQ-%1-%2").arg(session.gUserId).arg(i);
                r.bankName = QStringLiteral("NIC");
            }
            QString rNo;
            try {
                // A refusal is expected once the invoice is fully paid or another worker has taken
                // the due; the worker carries on with rNo left empty.
                rNo = ReceiptPosting(r, kPostgres).post().receiptNo;
            } catch (const PostingRefused&) {
            }
            try {
                // The oldest cheque in hand, whoever took it: two workstations may clear
                // one at once, or clear one that another is cancelling.
                const QString inHand =
                    orv::scalar(
                        QStringLiteral("select min(r_no) from cashreceipt where "
                                       "cheque_state='Received' and cancelled_at is null and "
                                       "coalesce(ac_code, 0) <> 0"))
                        .toString();
                // min(r_no) over no rows is null, which reads back as an empty string, so nothing
                // is cleared.
                if (!inHand.isEmpty()) {
                    orv::ChequePostDocument c = orv::ChequePostDocument::forSession(session);
                    c.rNo = inHand;
                    orv::ChequePosting(c, kPostgres).post();
                }
            } catch (const PostingRefused&) {
            }
            // Every fifth receipt taken back again.
            if (!rNo.isEmpty() && i % 5 == 2) {
                orv::ReceiptCancelDocument c = orv::ReceiptCancelDocument::forSession(session);
                c.rNo = rNo;
                c.reason = QStringLiteral("Typed twice");
                try {
                    // A refused cancel is tolerated, like the other refusals in the loop.
                    orv::ReceiptCancelPosting(c, kPostgres).post();
                } catch (const PostingRefused&) {
                }
            }
        }
    } catch (const std::exception& e) {
        // Any other std::exception ends the worker with exit code 1, which the parent's exit-code
        // check turns into a test failure.
        std::fprintf(stderr, "posting worker: %s\n", qPrintable(orv::errorText(e)));
        return 1;
    }
    return 0;
}

// Registered under "posting", the name the parent passes after "worker:" when it starts this
// binary.
const orv::test::WorkerRegistrar registerWorker("posting", postingWorker);

} // namespace

ORV_TEST(Posting)
#include "tst_Posting.moc"
