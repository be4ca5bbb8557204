/*
 * Checks how cheque receipts, cash receipts, receipt cancellations, pay-day entries and
 * clearing-month text are posted or refused, against a fixture database. Most tests build a fresh
 * BillingFixture, seed one client, one invoice and one unposted cheque receipt, then run a posting
 * object and read the tables back with SQL. A posting is built from a document filled from the
 * fixture session. validate() lists refusals without writing, while post() writes, returns a
 * result or throws DbError or PostingRefused. checkInvariants runs after the writing tests so each
 * one also proves the books stay consistent.
 */
#include "BillingFixture.h"
#include "BillingFunction.h"
#include "BookFunction.h"
#include "BookPosting.h"
#include "Dialect.h"
#include "ReceiptPosting.h"
#include "TestMain.h"

#include <QThread>

using orv::Amount;
using orv::ChequePostDocument;
using orv::ChequePosting;
using orv::ChequePostResult;
using orv::DbError;
using orv::Dialect;
using orv::PayDayDocument;
using orv::PayDayPosting;
using orv::PostingRefused;
using orv::ReceiptCancelDocument;
using orv::ReceiptCancelPosting;
using orv::ReceiptDocument;
using orv::ReceiptPosting;
using orv::test::BillingFixture;

namespace {

// The dialect passed to ChequePosting, ReceiptPosting, ReceiptCancelPosting and nextreceiptno; the
// checks themselves use Postgres syntax such as ::text, ::int and bool_and.
const Dialect kPostgres(Dialect::Kind::Postgres);

// Client 1 (account 200) owes on an invoice of 20,000 paid 5,067.27 by one cheque receipt
// not yet posted: 5,000 received and 67.27 kept back as TDS.
void seed(BillingFixture& f) {
    // The seed already meets checkInvariants: 5000 + 0 + 67.27 = 5067.27 on the receipt, and the
    // invoice's paid equals that one receipt's amount. ledgerpost 0 leaves the receipt for
    // ChequePosting; account 500, 'CHQ-77' and 'P-9' reappear in the ledger lines checked later.
    f.exec(QStringLiteral(R"(
        insert into clientinfo (id, staff, address, mobile, firm)
            values (1, 2, 'Patan Dhoka', '9841000001', 1);
        insert into client (sn, id, firmname, annualfee, status, ddate, firm, ac_code, regno)
            values (11, 1, 'Om''s Pharma', 12000, 'Active', '2023-08-01', 1, 200, '601234567');
        insert into invoice (inv_no, fy, id, sn, amount, paid, ddate, naration, staff, firm)
            values ('KASL0000001', 'K', 1, 11, 20000, 5067.27, '2024-04-01', 'ANNUAL SERVICE', 1, 1);
        insert into cashreceipt (r_no, fy, firm, id, sn, inv_no, amount, total, discount, tds,
                                 ddate, cash, ledgerpost, ac_code, chequeno, docno)
            values ('KARE0000001', 'K', 1, 1, 11, 'KASL0000001', 5067.27, 5000, 0, 67.27,
                    '2024-04-06', 0, 0, 500, 'CHQ-77', 'P-9');
    )"));
}

// As the posting tests hold them, with a cancelled number counted as given.
void checkInvariants(BillingFixture& f) {
    // Each receipt's amount must split exactly into total, discount and tds, e.g. 5000 + 0 + 67.27
    // = 5067.27.
    QCOMPARE(f.value(QStringLiteral("select count(*) from cashreceipt "
                                    "where amount <> total + discount + tds"))
                 .toInt(),
             0);
    // paid must equal the sum of the invoice's uncancelled receipts; coalesce makes an invoice
    // whose receipts are all cancelled need paid = 0.
    QCOMPARE(f.value(QStringLiteral("select count(*) from invoice i where paid <> coalesce((select "
                                    "sum(amount) from cashreceipt r where r.inv_no = i.inv_no and "
                                    "r.cancelled_at is null), 0)"))
                 .toInt(),
             0);
    // Every voucher number must balance: its debits summed equal its credits summed.
    QCOMPARE(f.value(QStringLiteral("select count(*) from (select vr_no from ledger group by "
                                    "vr_no having sum(debit) <> sum(credit)) x"))
                 .toInt(),
             0);
    // Per fy and firm, the rows of both tables are counted and compared with the highest
    // seven-digit suffix, and bool_and is true only if every group matches. Numbers KARE0000001
    // and KARE0000002 give count 2 and max 2; a skipped number makes the count smaller and a
    // repeated one makes it larger.
    QVERIFY(f.value(QStringLiteral(
                        "select bool_and(n) from (select count(*) = max(right(r_no, 7)::int) as n "
                        "from (select r_no, fy, firm from cashreceipt union all select r_no, fy, "
                        "firm from cashreceipt_cancelled) r group by fy, firm) x"))
                .toBool());
}

// Only the receipt number is set; every other field comes from the session through forSession.
ChequePostDocument cheque(const BillingFixture& f) {
    ChequePostDocument d = ChequePostDocument::forSession(f.session);
    d.rNo = QStringLiteral("KARE0000001");
    return d;
}

// A second receipt on the seeded invoice, paid in cash: total 1000 with discount 50.
// ReceiptPosting assigns its number, which is the next after the seeded KARE0000001.
ReceiptDocument cashReceipt(const BillingFixture& f) {
    ReceiptDocument d = ReceiptDocument::forSession(f.session);
    d.firm = 1;
    d.clientId = 1;
    d.sn = 11;
    d.clientAccount = 200;
    d.clientName = QStringLiteral("Om's Pharma");
    d.invNo = QStringLiteral("KASL0000001");
    d.total = Amount::fromWhole(1000);
    d.discount = Amount::fromWhole(50);
    d.remarks = QStringLiteral("loyal");
    d.cash = true;
    d.chequeDateText = QStringLiteral("2080/12/29");
    d.depositDateText = QStringLiteral("2080/12/29");
    d.depositAccount = 501;
    d.mobile = QStringLiteral("9841000001");
    d.manualNo = QStringLiteral("P-18");
    d.collector = 2;
    return d;
}

} // namespace

// Each private slot runs as one QtTest case, and a slot paired with a _data slot runs once per
// row.
class BookPosting : public QObject {
    Q_OBJECT
private slots:
    // Four lines dated the working day, the receipt posted; a second posting writes nothing.
    void chequePostedOnce() {
        BillingFixture f;
        seed(f);
        // The working date is set after seeding and differs from the receipt's own date of
        // 2024-04-06, so the ddate checks below show that lines are dated by the session.
        f.session.gDate = QDate(2024, 4, 20);
        ChequePosting posting(cheque(f), kPostgres);
        QCOMPARE(posting.post(), ChequePostResult::Posted);
        // Ordering by debit = 0 puts debit lines first, because false sorts before true, and then
        // orders by account. That gives 500 before 900, followed by the two credits to 200.
        const QList<QVariantMap> lines =
            f.rows(QStringLiteral("select sn, firm, ac_code, debit::text as dr, credit::text as "
                                  "cr, ddate, ddate1, vr_no, inv_no, vr_type, naration "
                                  "from ledger order by debit = 0, ac_code"));
        QCOMPARE(lines.size(), 4);
        // The debit side carries 5000 to the receipt's account 500 and 67.27 to 900, each narrated
        // with the firm name. The credit side carries both amounts to the client's account 200,
        // narrated with the invoice's text. Each side totals 5067.27, and sn is 1 for debits and 2
        // for credits.
        const QList<QStringList> expected{{"1", "500", "5000.00", "0.00", "Om's Pharma CHQ-77"},
                                          {"1", "900", "67.27", "0.00", "Om's Pharma CHQ-77"},
                                          {"2", "200", "0.00", "5000.00", "ANNUAL SERVICE CHQ-77"},
                                          {"2", "200", "0.00", "67.27", "ANNUAL SERVICE CHQ-77"}};
        for (int i = 0; i < 4; ++i) {
            const QVariantMap& l = lines.at(i);
            const QStringList got{l.value("sn").toString(), l.value("ac_code").toString(),
                                  l.value("dr").toString(), l.value("cr").toString(),
                                  l.value("naration").toString()};
            // Both credit lines share sn and account; their order among themselves is free.
            if (i >= 2)
                QVERIFY2(expected.mid(2).contains(got), qPrintable(got.join('|')));
            else
                QCOMPARE(got, expected.at(i));
            QCOMPARE(l.value("firm").toInt(), 1);
            QCOMPARE(l.value("ddate").toDate(), QDate(2024, 4, 20));
            QCOMPARE(l.value("ddate1").toDate(), QDate(2024, 4, 20));
            QCOMPARE(l.value("vr_no").toString(), QStringLiteral("KARE0000001"));
            // The ledger's inv_no takes the receipt's docno, not the invoice number KASL0000001.
            QCOMPARE(l.value("inv_no").toString(), QStringLiteral("P-9"));
            QCOMPARE(l.value("vr_type").toString(), QStringLiteral("RE"));
        }
        // The receipt is marked posted, and this is the flag a second posting reads.
        QCOMPARE(f.value(QStringLiteral("select ledgerpost from cashreceipt")).toInt(), 1);

        // A fresh posting object on the same receipt returns AlreadyPosted and adds no line, so
        // the count stays at 4.
        ChequePosting again(cheque(f), kPostgres);
        QCOMPARE(again.post(), ChequePostResult::AlreadyPosted);
        QCOMPARE(f.value(QStringLiteral("select count(*) from ledger")).toInt(), 4);
        checkInvariants(f);
    }

    // Two workstations post the same cheque at once: one pair of lines each for money and TDS.
    void chequeFromTwoConnections() {
        BillingFixture f;
        seed(f);
        // Both wait on this lock, then go together.
        QSqlDatabase holder = f.db->open(QStringLiteral("holder"));
        orv::Transaction hold(holder);
        orv::SqlQuery(holder).exec(
            QStringLiteral("select 1 from cashreceipt where r_no='KARE0000001' for update"));
        const QString dbname = f.db->name();
        const ChequePostDocument doc = cheque(f);
        // Each result starts at -1, so a thread that never stores a result fails the comparison
        // below.
        QList<int> results(2, -1);
        QList<QThread*> threads;
        for (int i = 0; i < 2; ++i)
            threads << QThread::create([&, i] {
                const QString name = QStringLiteral("workstation%1").arg(i);
                {
                    QSqlDatabase db = orv::openConnection(name, orv::test::testServer(dbname));
                    ChequePosting posting(doc, kPostgres);
                    results[i] = int(posting.post(db));
                    db.close();
                }
                QSqlDatabase::removeDatabase(name);
            });
        for (QThread* t : threads)
            t->start();
        // The pause gives both threads time to block on the lock before the commit releases them
        // together.
        QThread::msleep(300);
        hold.commit();
        // No time limit here: under a moved clock a timed wait gives up at once. A hang is
        // caught by the test run's own limit.
        for (QThread* t : threads) {
            t->wait();
            delete t;
        }
        // Which thread wins is not fixed, so the results are sorted. The expected list assumes
        // Posted's value is below AlreadyPosted's.
        std::sort(results.begin(), results.end());
        QCOMPARE(results,
                 (QList<int>{int(ChequePostResult::Posted), int(ChequePostResult::AlreadyPosted)}));
        QCOMPARE(f.value(QStringLiteral("select count(*) from ledger")).toInt(), 4);
        checkInvariants(f);
    }

    // Cancelling takes back what each kind of post wrote; the number is never given again.
    void cancelUndoesThePost() {
        BillingFixture f;
        seed(f);
        // The cheque receipt is posted first, so both kinds of post are there to cancel.
        ChequePosting(cheque(f), kPostgres).post();
        ReceiptPosting cash(cashReceipt(f), kPostgres);
        const QString cashNo = cash.post().receiptNo;
        // The seed already holds KARE0000001, so the cash receipt gets the next number.
        QCOMPARE(cashNo, QStringLiteral("KARE0000002"));
        QVERIFY(f.value(QStringLiteral("select count(*) from ledger where vr_no='KARE0000002'"))
                    .toInt() > 0);

        // The newest receipt is cancelled first, then the seeded one. This leaves the highest
        // number given as a cancelled one for the numbering check after the loop.
        for (const QString& rNo : {cashNo, QStringLiteral("KARE0000001")}) {
            ReceiptCancelPosting cancel(
                [&] {
                    ReceiptCancelDocument d = ReceiptCancelDocument::forSession(f.session);
                    d.rNo = rNo;
                    d.reason = QStringLiteral("Cheque returned");
                    return d;
                }(),
                kPostgres);
            QVERIFY(cancel.validate().isEmpty());
            // Lines are counted before cancelling, so the doubling can be checked: the cheque
            // receipt's 4 lines must become 8.
            const int lines =
                f.value(QStringLiteral("select count(*) from ledger where vr_no='%1'").arg(rNo))
                    .toInt();
            QVERIFY(lines > 0);
            cancel.post();
            // Each line stays and gets its mirror: every account nets to nothing.
            QCOMPARE(
                f.value(QStringLiteral("select count(*) from ledger where vr_no='%1'").arg(rNo))
                    .toInt(),
                2 * lines);
            QCOMPARE(f.value(QStringLiteral("select count(*) from (select ac_code from ledger "
                                            "where vr_no='%1' group by ac_code having "
                                            "sum(debit) <> sum(credit)) x")
                                 .arg(rNo))
                         .toInt(),
                     0);
            // The cancelled receipt keeps its row, now stamped with cancelled_at and the reason
            // typed.
            QCOMPARE(f.value(QStringLiteral("select cancel_reason from cashreceipt where "
                                            "r_no='%1' and cancelled_at is not null")
                                 .arg(rNo))
                         .toString(),
                     QStringLiteral("Cheque returned"));
            checkInvariants(f);
            // Once is all.
            const orv::Refusals again = cancel.validate();
            QCOMPARE(again.size(), 1);
            QCOMPARE(again.first().message,
                     QStringLiteral("Receipt %1 is already cancelled.").arg(rNo));
            QVERIFY_THROWS_EXCEPTION(DbError, cancel.post());
        }
        // With both receipts cancelled, no live receipt is left on the invoice, so paid falls from
        // 5067.27 plus the cash receipt to 0.00.
        QCOMPARE(f.value(QStringLiteral("select paid::text from invoice")).toString(),
                 QStringLiteral("0.00"));
        // The last number given was cancelled: the next receipt comes after it.
        QCOMPARE(orv::nextreceiptno(kPostgres, QStringLiteral("K"), 1, QStringLiteral("A")),
                 QStringLiteral("KARE0000003"));
        ReceiptPosting next(cashReceipt(f), kPostgres);
        QCOMPARE(next.post().receiptNo, QStringLiteral("KARE0000003"));
        checkInvariants(f);
    }

    void cancelRefusals() {
        BillingFixture f;
        seed(f);
        ReceiptCancelDocument d = ReceiptCancelDocument::forSession(f.session);
        // For a receipt number that does not exist, validate gives one refusal and post throws
        // DbError without writing.
        d.rNo = QStringLiteral("KARE0000099");
        ReceiptCancelPosting unknown(d, kPostgres);
        QCOMPARE(unknown.validate().size(), 1);
        QVERIFY_THROWS_EXCEPTION(DbError, unknown.post());

        // The receipt exists but no reason is set, which is the only refusal.
        d.rNo = QStringLiteral("KARE0000001");
        ReceiptCancelPosting noReason(d, kPostgres);
        QCOMPARE(noReason.validate().size(), 1);
        QCOMPARE(noReason.validate().first().message,
                 QStringLiteral("Reason: say why it is cancelled."));
        d.reason = QStringLiteral("Typed twice");
        // This fiscal period begins after the seeded receipt's date of 2024-04-06, so the cancel
        // is refused on the date even though the reason is now given.
        d.fyStart = QDate(2024, 7, 16);
        d.fyEnd = QDate(2025, 7, 15);
        ReceiptCancelPosting lastYear(d, kPostgres);
        const orv::Refusals r = lastYear.validate();
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first().message, QStringLiteral("The Date Is Beyond Fiscal Period"));
        // The seeded receipt is still the only row in cashreceipt.
        QCOMPARE(f.value(QStringLiteral("select count(*) from cashreceipt")).toInt(), 1);
    }

    // Only a whole positive number of days, with outer blanks allowed, is written. 10000 is
    // refused; these rows do not pin where the limit lies between 15 and 10000. 99999999999
    // overflows int.
    void payDay_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("written");
        QTest::newRow("a number of days") << "15" << true;
        QTest::newRow("with blanks") << " 7 " << true;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("below zero") << "-3" << false;
        QTest::newRow("a fraction") << "1.5" << false;
        QTest::newRow("letters") << "ten" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("too far") << "10000" << false;
        QTest::newRow("beyond an integer") << "99999999999" << false;
    }
    void payDay() {
        QFETCH(QString, typed);
        QFETCH(bool, written);
        BillingFixture f;
        seed(f);
        // The server clock is moved, so pay_date_entry can be told apart from the session's date
        // and the invoice's date.
        f.db->setClock(QDateTime(QDate(2024, 4, 13), QTime(10, 0)));
        PayDayDocument d = PayDayDocument::forSession(f.session);
        d.invNo = QStringLiteral("KASL0000001");
        d.daysText = typed;
        PayDayPosting posting(d);
        if (!written) {
            // Every refusal names the same field, txtpay_day; post then throws PostingRefused, and
            // pay_day stays null.
            QCOMPARE(posting.validate().size(), 1);
            QCOMPARE(posting.validate().first().field, QStringLiteral("txtpay_day"));
            QVERIFY_THROWS_EXCEPTION(PostingRefused, posting.post());
            QVERIFY(f.value(QStringLiteral("select pay_day from invoice")).isNull());
            return;
        }
        posting.post();
        // The expected day count is read the way the accepted rows allow: " 7 " trims to 7.
        const int days = typed.trimmed().toInt();
        const QVariantMap row = f.rows(QStringLiteral("select payment_date, pay_day, pay_id, "
                                                      "pay_date_entry from invoice"))
                                    .first();
        // The payment date is counted from 2024-04-11, which is neither the invoice date nor the
        // clock's date; for example, "15" gives 2024-04-26.
        QCOMPARE(row.value("payment_date").toDate(), QDate(2024, 4, 11).addDays(days));
        QCOMPARE(row.value("pay_day").toInt(), days);
        // The session's user is recorded as the one who set the pay day.
        QCOMPARE(row.value("pay_id").toInt(), f.session.gUserId);
        // The day the entry was made, by the server's clock.
        QCOMPARE(row.value("pay_date_entry").toDate(), QDate(2024, 4, 13));
    }

    // Only a four-digit year, a slash and a two-digit month from 01 to 12 are accepted; any other
    // separator, width or character is refused.
    void clearingMonth_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("good");
        QTest::newRow("a month") << "2080/03" << true;
        QTest::newRow("the last month") << "2081/12" << true;
        QTest::newRow("month 13") << "2080/13" << false;
        QTest::newRow("month 00") << "2080/00" << false;
        QTest::newRow("one-digit month") << "2080/3" << false;
        QTest::newRow("dash") << "2080-03" << false;
        QTest::newRow("short year") << "208/03" << false;
        QTest::newRow("empty mask") << "/" << false;
        QTest::newRow("quote") << "2080/0'" << false;
    }
    void clearingMonth() {
        QFETCH(QString, text);
        QFETCH(bool, good);
        // An empty refusal means the text is accepted.
        QCOMPARE(orv::clearingmonthrefusal(text).isEmpty(), good);
    }
};

ORV_TEST(BookPosting)
#include "tst_BookPosting.moc"
