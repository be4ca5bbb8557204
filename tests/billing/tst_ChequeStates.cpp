/*
 * Exercises the cheque life of receipts against a Postgres billing fixture: a cheque receipt
 * starts Received, ChequePosting can move it to Cleared, and ChequeBouncePosting moves it to
 * Bounced, reopening the invoice's due and mirroring whatever ledger lines it had. Every test
 * seeds one client owing 10,000 on one invoice and posts receipts through helpers that fill
 * documents the way the screens do. The tests then read the invoice, cashreceipt, ledger and
 * cheque_state_history rows to check due, state, history and balances, with checkInvariants tying
 * these together. Refusals are checked twice, once from validate and once by post throwing
 * PostingRefused.
 */
#include "BillingFixture.h"
#include "BookPosting.h"
#include "Calendar.h"
#include "ChequeStates.h"
#include "Dialect.h"
#include "InvoicePosting.h"
#include "ReceiptPosting.h"
#include "TestMain.h"
#include "TextRoutines.h"

#include <QThread>

using orv::Amount;
using orv::ChequeBounceDocument;
using orv::ChequeBouncePosting;
using orv::ChequePostDocument;
using orv::ChequePosting;
using orv::ChequePostResult;
using orv::Dialect;
using orv::PostingRefused;
using orv::ReceiptDocument;
using orv::ReceiptPosting;
using orv::test::BillingFixture;

namespace {

// Every posting here that takes a dialect gets this one; ChequeBouncePosting is built without it.
const Dialect kPostgres(Dialect::Kind::Postgres);

Amount amount(const char* text) {
    // Parses at two decimal places and dereferences the result unchecked, so the text must be a
    // well-formed amount such as "3946.90".
    return *Amount::parse(QString::fromLatin1(text), 2);
}

// Client 1 (account 200) owes 10,000 on one invoice; the working day is 2024-04-11.
void seed(BillingFixture& f) {
    // The invoice starts with amount 10000 and paid 0, so due() reads "10000.00" before any
    // receipt; the doubled quote is SQL escaping for the firm name.
    f.exec(QStringLiteral(R"(
        insert into clientinfo (id, staff, address, mobile, firm)
            values (1, 2, 'Patan Dhoka', '9841000001', 1);
        insert into client (sn, id, firmname, annualfee, status, ddate, firm, ac_code, regno)
            values (11, 1, 'Om''s Pharma', 12000, 'Active', '2023-08-01', 1, 200, '601234567');
        insert into invoice (inv_no, fy, id, sn, amount, paid, ddate, naration, staff, firm)
            values ('KASL0000001', 'K', 1, 11, 10000, 0, '2024-04-01', 'ANNUAL SERVICE', 1, 1);
    )"));
}

// A receipt as the receipt screen posts it: a cheque unless cash is asked for.
ReceiptDocument receipt(const BillingFixture& f, const char* total, const char* tds,
                        bool cash = false, const QDate& chequeDate = QDate(2024, 4, 11)) {
    // Starts from the fixture's session; the Received history row later read back carries userid 5
    // and the computer name.
    ReceiptDocument d = ReceiptDocument::forSession(f.session);
    d.firm = 1;
    d.clientId = 1;
    d.sn = 11;
    d.clientAccount = 200;
    d.clientName = QStringLiteral("Om's Pharma");
    d.invNo = QStringLiteral("KASL0000001");
    d.total = amount(total);
    d.tds = amount(tds);
    d.cash = cash;
    // A cash receipt carries no bank or cheque number; a cheque takes its number from the total,
    // so "6000" gives "CHQ-6000" and two receipts of different totals never share a cheque.
    d.bankName = cash ? QString() : QStringLiteral("NIC Asia");
    d.chequeNo = cash ? QString() : QStringLiteral("CHQ-%1").arg(QString::fromLatin1(total));
    // Dates travel as text made by orv::adtobs, the same form the bounce and invoice documents
    // use.
    d.chequeDateText = orv::adtobs(chequeDate);
    d.depositDateText = orv::adtobs(QDate(2024, 4, 11));
    // Cash and cheque receipts go to different deposit accounts.
    d.depositAccount = cash ? 501 : 500;
    d.mobile = QStringLiteral("9841000001");
    d.manualNo = QStringLiteral("P-1");
    d.collector = 2;
    return d;
}

// Validates before posting and stops the whole run with qFatal on the first refusal, so callers
// may treat the returned receipt number as real.
QString post(const ReceiptDocument& d) {
    ReceiptPosting posting(d, kPostgres);
    if (const orv::Refusals r = posting.validate(); !r.isEmpty())
        qFatal("%s", qPrintable(r.first().message));
    return posting.post().receiptNo;
}

ChequePostDocument cheque(const BillingFixture& f, const QString& rNo) {
    ChequePostDocument d = ChequePostDocument::forSession(f.session);
    d.rNo = rNo;
    return d;
}

ChequeBounceDocument bouncing(const BillingFixture& f, const QString& rNo, const QDate& day,
                              const QString& reason = QStringLiteral("Insufficient funds")) {
    ChequeBounceDocument d = ChequeBounceDocument::forSession(f.session);
    d.rNo = rNo;
    d.dateText = orv::adtobs(day);
    d.reason = reason;
    return d;
}

// Reads the due as Postgres text, so comparisons expect two decimals, e.g. 10000 - 6000 - 4000
// gives "0.00".
QString due(BillingFixture& f) {
    return f
        .value(QStringLiteral("select (amount - paid)::text from invoice where "
                              "inv_no='KASL0000001'"))
        .toString();
}

// A null cheque_state reads as "-"; a receipt number with no row gives an empty string.
QString state(BillingFixture& f, const QString& rNo) {
    return f
        .value(QStringLiteral("select coalesce(cheque_state, '-') from cashreceipt where "
                              "r_no='%1'")
                   .arg(rNo))
        .toString();
}

// The receipt's history as "state day reason".
QStringList history(BillingFixture& f, const QString& rNo) {
    // Rows come in sno order, so the list is the history in the order states were entered.
    QStringList out;
    // The reason is coalesced, so a state without one reads "Received 2024-04-11" with no trailing
    // space.
    for (const QVariantMap& r :
         f.rows(QStringLiteral("select state || ' ' || ddate || coalesce(' ' || reason, '') as h "
                               "from cheque_state_history where r_no='%1' order by sno")
                    .arg(rNo)))
        out << r.value(QStringLiteral("h")).toString();
    return out;
}

// What holds whatever happened: paid is what the receipts that did not bounce settled, every
// voucher balances and each account of it nets as its receipt stands (nothing once bounced).
void checkInvariants(BillingFixture& f) {
    // Counts invoices whose paid differs from the sum of their receipts not bounced; "is distinct
    // from" keeps receipts with a null cheque_state in the sum, where a plain <> would drop them.
    QCOMPARE(f.value(QStringLiteral("select count(*) from invoice i where paid <> coalesce((select "
                                    "sum(amount) from cashreceipt r where r.inv_no = i.inv_no and "
                                    "r.cheque_state is distinct from 'Bounced'), 0)"))
                 .toInt(),
             0);
    // Every voucher's debits equal its credits, whether it was posted once or also mirrored.
    QCOMPARE(f.value(QStringLiteral("select count(*) from (select vr_no from ledger group by "
                                    "vr_no having sum(debit) <> sum(credit)) x"))
                 .toInt(),
             0);
    // For each bounced receipt each account must net to zero, i.e. every original line has its
    // mirror.
    QCOMPARE(f.value(QStringLiteral("select count(*) from (select l.vr_no, l.ac_code from ledger "
                                    "l join cashreceipt r on r.r_no = l.vr_no where "
                                    "r.cheque_state = 'Bounced' group by l.vr_no, l.ac_code "
                                    "having sum(l.debit) <> sum(l.credit)) x"))
                 .toInt(),
             0);
}

} // namespace

// Each test builds its own BillingFixture, so no state passes between slots or data rows.
class ChequeStates : public QObject {
    Q_OBJECT
private slots:
    // The same bounce is run before and after the cheque is cleared, which decides whether any
    // ledger lines exist to mirror.
    void bounce_data() {
        QTest::addColumn<bool>("clearedFirst");
        QTest::newRow("cheque still in hand") << false;
        QTest::newRow("cheque already cleared") << true;
    }
    // 10,000 paid by cheques of 6,000 and 4,000 (3,946.90 and 53.10 TDS); the 4,000 bounces.
    void bounce() {
        // Decides whether the cheque is cleared before it bounces.
        QFETCH(bool, clearedFirst);
        BillingFixture f;
        seed(f);
        // 6,000 plus 3,946.90 with 53.10 TDS is 10,000, so the invoice is fully paid before the
        // bounce.
        const QString first = post(receipt(f, "6000", "0"));
        const QString second = post(receipt(f, "3946.90", "53.10"));
        QCOMPARE(due(f), QStringLiteral("0.00"));
        QCOMPARE(state(f, second), QStringLiteral("Received"));
        QCOMPARE(history(f, second), QStringList{"Received 2024-04-11"});
        // The receipt has exactly one history row so far; .first() reads it for the user, station
        // and entry time it was stamped with.
        const QVariantMap received =
            f.rows(
                 QStringLiteral(
                     "select userid, station, entered_at from cheque_state_history where r_no='%1'")
                     .arg(second))
                .first();
        QCOMPARE(received.value(QStringLiteral("userid")).toInt(), 5);
        QCOMPARE(received.value(QStringLiteral("station")).toString(), orv::computername());
        QVERIFY(!received.value(QStringLiteral("entered_at")).isNull());

        if (clearedFirst) {
            // Clearing writes four ledger lines under the receipt's number, the lines a later
            // bounce must mirror.
            QCOMPARE(ChequePosting(cheque(f, second), kPostgres).post(), ChequePostResult::Posted);
            QCOMPARE(state(f, second), QStringLiteral("Cleared"));
            QCOMPARE(
                f.value(QStringLiteral("select count(*) from ledger where vr_no='%1'").arg(second))
                    .toInt(),
                4);
        }
        // The bounce day, 2024-04-14, comes three days after the receipt.
        ChequeBouncePosting bounceIt(bouncing(f, second, QDate(2024, 4, 14)));
        QVERIFY(bounceIt.validate().isEmpty());
        const orv::ChequeBounced done = bounceIt.post();
        // The bounced amount is total plus TDS, 3,946.90 + 53.10 = 4,000, and exactly that returns
        // to the due.
        QCOMPARE(done.amount, amount("4000"));
        // Mirror lines match what was posted: four after clearing, none while the cheque is still
        // in hand.
        QCOMPARE(done.mirrorLines, clearedFirst ? 4 : 0);
        QCOMPARE(due(f), QStringLiteral("4000.00"));
        QCOMPARE(state(f, second), QStringLiteral("Bounced"));
        // Only the bounced receipt changes; the 6,000 cheque stays Received.
        QCOMPARE(state(f, first), QStringLiteral("Received"));
        const QStringList expected =
            clearedFirst
                ? QStringList{"Received 2024-04-11", "Cleared 2024-04-11",
                              "Bounced 2024-04-14 Insufficient funds"}
                : QStringList{"Received 2024-04-11", "Bounced 2024-04-14 Insufficient funds"};
        QCOMPARE(history(f, second), expected);
        // Mirrored on the bounce day: the receipt's ledger nets to nothing on every account.
        QCOMPARE(f.value(QStringLiteral("select count(*) from ledger where vr_no='%1' and "
                                        "ddate='2024-04-14' and ddate1='2024-04-14'")
                             .arg(second))
                     .toInt(),
                 done.mirrorLines);
        // Originals and mirrors together leave every account of the receipt at zero.
        QCOMPARE(f.value(QStringLiteral("select count(*) from (select ac_code from ledger where "
                                        "vr_no='%1' group by ac_code having sum(debit) <> "
                                        "sum(credit)) x")
                             .arg(second))
                     .toInt(),
                 0);
        // The bounce keeps the receipt row; it changes its state instead of deleting it.
        QCOMPARE(f.value(QStringLiteral("select count(*) from cashreceipt")).toInt(), 2);
        checkInvariants(f);

        // No second bounce, no posting and no cancel of a bounced cheque: nothing changes.
        const QString ledgerBefore =
            f.value(QStringLiteral("select count(*) || '/' || coalesce(sum(debit), 0) from "
                                   "ledger"))
                .toString();
        // A second bounce a day later is refused with one message, and post throws on its own as
        // well, so post does not rely on validate having been called.
        ChequeBouncePosting again(bouncing(f, second, QDate(2024, 4, 15)));
        QCOMPARE(again.validate().size(), 1);
        QVERIFY(again.validate().first().message.contains(QStringLiteral("already bounced")));
        QVERIFY_THROWS_EXCEPTION(PostingRefused, again.post());
        // A bounced cheque can no longer be cleared.
        QVERIFY_THROWS_EXCEPTION(PostingRefused,
                                 ChequePosting(cheque(f, second), kPostgres).post());
        // Cancelling a bounced receipt is refused too, so the money cannot be given back twice.
        orv::ReceiptCancelDocument c = orv::ReceiptCancelDocument::forSession(f.session);
        c.rNo = second;
        c.reason = QStringLiteral("Cheque returned");
        orv::ReceiptCancelPosting cancel(c, kPostgres);
        QCOMPARE(cancel.validate().size(), 1);
        QVERIFY(cancel.validate().first().message.contains(QStringLiteral("bounced")));
        QVERIFY_THROWS_EXCEPTION(PostingRefused, cancel.post());
        QCOMPARE(due(f), QStringLiteral("4000.00"));
        // The refused calls add no history rows: three with the clearing, two without.
        QCOMPARE(history(f, second).size(), clearedFirst ? 3 : 2);
        // Row count and debit total together show the refused calls wrote no ledger lines.
        QCOMPARE(f.value(QStringLiteral("select count(*) || '/' || coalesce(sum(debit), 0) from "
                                        "ledger"))
                     .toString(),
                 ledgerBefore);
        QCOMPARE(f.value(QStringLiteral("select count(*) from cashreceipt")).toInt(), 2);

        // The reopened due is settled by a new receipt.
        post(receipt(f, "4000", "0", true));
        // A cash receipt of 4,000 settles the reopened due, and the invariants still hold with
        // three receipts.
        QCOMPARE(due(f), QStringLiteral("0.00"));
        checkInvariants(f);
    }

    // Each row expects exactly one refusal, naming the screen field it belongs to and its full
    // message; cancelled cancels the receipt before the bounce is tried.
    void bounceRefusals_data() {
        QTest::addColumn<QString>("rNo");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("dateText");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("cancelled"); // the receipt cancelled first
        // The test posts the cheque receipt first and the cash one second, so these rows expect
        // them as KARE0000001 and KARE0000002.
        const QString cheque = QStringLiteral("KARE0000001");
        const QString why = QStringLiteral("Signature differs");
        // A reason of a single space counts as no reason.
        QTest::newRow("no reason")
            << cheque << QDate(2024, 4, 12) << QString() << QStringLiteral(" ") << "txtreason"
            << "Reason: say why the cheque bounced." << false;
        // 2024-04-10 is a day before the receipt's day, 2024-04-11.
        QTest::newRow("before the receipt's day")
            << cheque << QDate(2024, 4, 10) << QString() << why << "txtbounce_date"
            << "Bounce Date: the cheque cannot bounce before the day of its receipt (2024-04-11)."
            << false;
        // 2024-07-20 falls after the fiscal year end of 2024-07-15 that the test sets on the
        // session.
        QTest::newRow("beyond the fiscal period")
            << cheque << QDate(2024, 7, 20) << QString() << why << "txtbounce_date"
            << "The Date Is Beyond Fiscal Period" << false;
        // An invalid QDate tells the test to use dateText as typed; month 02 has no day 45.
        QTest::newRow("not a date")
            << cheque << QDate() << QStringLiteral("2081/02/45") << why << "txtbounce_date"
            << "Bounce Date: type a BS date of the calendar as YYYY/MM/DD." << false;
        QTest::newRow("cash receipt")
            << QStringLiteral("KARE0000002") << QDate(2024, 4, 12) << QString() << why << "DBGrid1"
            << "Receipt KARE0000002 is a cash receipt: only a cheque can bounce." << false;
        // No receipt with this number was ever posted.
        QTest::newRow("no such receipt")
            << QStringLiteral("KARE0000099") << QDate(2024, 4, 12) << QString() << why << "DBGrid1"
            << "Receipt KARE0000099 is no longer in the database." << false;
        // The refusal for a cancelled cheque sits on the grid, like the other refusals about the
        // receipt itself.
        QTest::newRow("cancelled receipt")
            << cheque << QDate(2024, 4, 12) << QString() << why << "DBGrid1"
            << "Receipt KARE0000001 is cancelled: its cheque cannot bounce." << true;
    }
    void bounceRefusals() {
        QFETCH(QString, rNo);
        QFETCH(QDate, day);
        QFETCH(QString, dateText);
        QFETCH(QString, reason);
        QFETCH(QString, field);
        QFETCH(QString, refusal);
        QFETCH(bool, cancelled);
        BillingFixture f;
        seed(f);
        post(receipt(f, "6000", "0"));
        post(receipt(f, "1000", "0", true));
        // Cancels through the stored procedure directly, bypassing the cancel document.
        if (cancelled)
            f.exec(
                QStringLiteral("select * from sp_CashReceiptCancel('%1', 'Typed twice')").arg(rNo));
        // The fiscal year as the session holds it, not the fixture's far end.
        f.session.fyend = QDate(2024, 7, 15);
        // Without a valid day a placeholder date fills the document, and dateText then overwrites
        // it.
        ChequeBounceDocument d = bouncing(f, rNo, day.isValid() ? day : QDate(2024, 4, 12), reason);
        if (!dateText.isEmpty())
            d.dateText = dateText;
        ChequeBouncePosting posting(d);
        const orv::Refusals r = posting.validate();
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first().field, field);
        QCOMPARE(r.first().message, refusal);
        // post throws for every refusal validate reports.
        QVERIFY_THROWS_EXCEPTION(PostingRefused, posting.post());
        // The cancel gave its 6,000 back to the due; the refused bounce nothing more.
        QCOMPARE(due(f), cancelled ? QStringLiteral("9000.00") : QStringLiteral("3000.00"));
        // No refused case may leave a Bounced row behind.
        QCOMPARE(f.value(QStringLiteral("select count(*) from cheque_state_history where "
                                        "state='Bounced'"))
                     .toInt(),
                 0);
    }

    // A post-dated cheque waits for its day; a payment taken with an invoice clears without
    // lines of its own, and its bounce takes back nothing from the ledger.
    void postingWaitsForTheChequeDate() {
        // The working day stays 2024-04-11 until the session is moved.
        BillingFixture f;
        seed(f);
        // The cheque is dated 2024-04-17, six days after the working day.
        const QString rNo = post(receipt(f, "6000", "0", false, QDate(2024, 4, 17)));
        ChequePosting early(cheque(f, rNo), kPostgres);
        // Caught by hand so the exact refusal message can be compared.
        try {
            early.post();
            QFAIL("a cheque dated after the working day was posted");
        } catch (const PostingRefused& e) {
            QCOMPARE(e.refusal().message,
                     QStringLiteral("Receipt %1: the cheque is dated %2; it can be posted from "
                                    "that day.")
                         .arg(rNo, orv::adtobs(QDate(2024, 4, 17))));
        }
        // Taking the cheque wrote no ledger lines, and the refused posting wrote none either.
        QCOMPARE(f.value(QStringLiteral("select count(*) from ledger")).toInt(), 0);
        QCOMPARE(state(f, rNo), QStringLiteral("Received"));
        // Moving the session's working day to the cheque date lets it post.
        f.session.gDate = QDate(2024, 4, 17);
        QCOMPARE(ChequePosting(cheque(f, rNo), kPostgres).post(), ChequePostResult::Posted);
        QCOMPARE(history(f, rNo), (QStringList{"Received 2024-04-11", "Cleared 2024-04-17"}));
        // Posting an already cleared cheque reports AlreadyPosted instead of throwing.
        QCOMPARE(ChequePosting(cheque(f, rNo), kPostgres).post(), ChequePostResult::AlreadyPosted);

        // An invoice posted together with a cheque payment creates its own receipt.
        orv::InvoiceDocument inv = orv::InvoiceDocument::forSession(f.session);
        inv.dateText = orv::adtobs(QDate(2024, 4, 17));
        inv.firm = 1;
        inv.clientId = 1;
        inv.sn = 11;
        inv.staff = 2;
        inv.salesType = QStringLiteral("SL");
        inv.narration = QStringLiteral("VISIT CHARGE");
        inv.amount = amount("1500");
        inv.mobile = QStringLiteral("9841000001");
        orv::InvoicePayment pay;
        pay.received = amount("1500");
        pay.cash = false;
        pay.bankName = QStringLiteral("NIC Asia");
        pay.chequeNo = QStringLiteral("CHQ-9");
        pay.chequeDateText = orv::adtobs(QDate(2024, 4, 17));
        pay.depositDateText = orv::adtobs(QDate(2024, 4, 17));
        pay.depositAccount = 500;
        inv.payment = pay;
        orv::InvoicePosting invoicePosting(inv, kPostgres);
        QVERIFY(invoicePosting.validate().isEmpty());
        const orv::InvoicePosted made = invoicePosting.post();
        QCOMPARE(state(f, made.receiptNo), QStringLiteral("Received"));
        // That receipt is marked ledgerpost 1, so clearing writes no lines under its number and
        // the bounce has nothing to mirror.
        QCOMPARE(f.value(QStringLiteral("select ledgerpost from cashreceipt where r_no='%1'")
                             .arg(made.receiptNo))
                     .toInt(),
                 1);
        QCOMPARE(ChequePosting(cheque(f, made.receiptNo), kPostgres).post(),
                 ChequePostResult::Posted);
        QCOMPARE(state(f, made.receiptNo), QStringLiteral("Cleared"));
        QCOMPARE(
            f.value(
                 QStringLiteral("select count(*) from ledger where vr_no='%1'").arg(made.receiptNo))
                .toInt(),
            0);
        const orv::ChequeBounced done =
            ChequeBouncePosting(bouncing(f, made.receiptNo, QDate(2024, 4, 18))).post();
        QCOMPARE(done.mirrorLines, 0);
        // The bounce reopens the whole 1,500 of the new invoice.
        QCOMPARE(f.value(QStringLiteral("select (amount - paid)::text from invoice where "
                                        "inv_no='%1'")
                             .arg(made.invoiceNo))
                     .toString(),
                 QStringLiteral("1500.00"));
        checkInvariants(f);
    }

    // A bounce and a cheque posting of the same receipt from two workstations at once: they
    // take turns on the receipt's row, and either way the cheque ends bounced with its money
    // taken back once and its ledger netting to nothing.
    void bounceAndPostingTogether() {
        // One cheque receipt of 4,000 (3,946.90 plus 53.10 TDS) leaves 6,000 due.
        BillingFixture f;
        seed(f);
        const QString rNo = post(receipt(f, "3946.90", "53.10"));
        // A third connection locks the receipt row in an open transaction, so both workstations
        // block on it before either can act.
        QSqlDatabase holder = f.db->open(QStringLiteral("holder"));
        orv::Transaction hold(holder);
        orv::SqlQuery(holder).exec(
            QStringLiteral("select 1 from cashreceipt where r_no='%1' for update").arg(rNo));
        const QString dbname = f.db->name();
        const ChequePostDocument postDoc = cheque(f, rNo);
        const ChequeBounceDocument bounceDoc = bouncing(f, rNo, QDate(2024, 4, 12));
        QString posted;
        QString bounced;
        // Each thread opens its own named connection and writes only its own result string, which
        // the main thread reads after wait(); the inner scope releases the handle before
        // removeDatabase.
        const auto run = [&](int i) {
            const QString name = QStringLiteral("workstation%1").arg(i);
            {
                QSqlDatabase db = orv::openConnection(name, orv::test::testServer(dbname));
                try {
                    // Thread 0 clears the cheque and thread 1 bounces it; results are stored as
                    // text so any outcome can be compared.
                    if (i == 0)
                        posted = QString::number(int(ChequePosting(postDoc, kPostgres).post(db)));
                    else
                        bounced =
                            QString::number(ChequeBouncePosting(bounceDoc).post(db).mirrorLines);
                } catch (const PostingRefused& e) {
                    (i == 0 ? posted : bounced) = QStringLiteral("refused: ") + e.refusal().message;
                } catch (const std::exception& e) {
                    (i == 0 ? posted : bounced) =
                        QStringLiteral("error: ") + QString::fromUtf8(e.what());
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        };
        // Both threads run the same lambda, told apart by their index.
        QList<QThread*> threads{QThread::create(run, 0), QThread::create(run, 1)};
        for (QThread* t : threads)
            t->start();
        // Both wait on the row before it is let go.
        while (f.value(QStringLiteral("select count(*) from pg_stat_activity where datname='%1' "
                                      "and wait_event_type='Lock'")
                           .arg(dbname))
                   .toInt() < 2)
            QThread::yieldCurrentThread();
        // Committing releases the lock only after pg_stat_activity shows two sessions waiting on
        // one, so both are already queued on the row.
        hold.commit();
        for (QThread* t : threads) {
            t->wait();
            delete t;
        }
        QCOMPARE(state(f, rNo), QStringLiteral("Bounced"));
        QCOMPARE(due(f), QStringLiteral("10000.00"));
        // Whichever thread got the row first decides every later expectation.
        const bool postedFirst = posted == QString::number(int(ChequePostResult::Posted));
        if (postedFirst) {
            // Cleared first: the bounce mirrors the four posted lines and history has three
            // entries.
            QCOMPARE(bounced, QStringLiteral("4"));
            QCOMPARE(history(f, rNo).size(), 3);
        } else {
            // Bounced first: the posting sees the bounce and is refused, with nothing to mirror.
            QCOMPARE(posted,
                     QStringLiteral("refused: Receipt %1: its cheque bounced; it cannot be posted.")
                         .arg(rNo));
            QCOMPARE(bounced, QStringLiteral("0"));
            QCOMPARE(history(f, rNo).size(), 2);
        }
        // Eight lines, four posted and four mirrored, or none at all.
        QCOMPARE(f.value(QStringLiteral("select count(*) from ledger")).toInt(),
                 postedFirst ? 8 : 0);
        checkInvariants(f);
    }
};

ORV_TEST(ChequeStates)
#include "tst_ChequeStates.moc"
