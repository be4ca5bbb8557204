/*
 * Fills one database with demo data once, with the server clock fixed, and then has each slot
 * check a property of the result with SQL counts. The slots cover table sizes, amounts that add
 * up, gap-free document numbers per fiscal year, references to existing rows, staff choices that
 * agree with the screens' queries, and demo logons. Two further slots check that a second database
 * filled with the same arguments gets identical rows, and that a second fill is refused both in
 * process and through the command-line tool. The filled database and the summary returned by
 * fillDemoData are made in initTestCase and shared by every later slot.
 */
#include "AppSettings.h"
#include "BillingFunction.h"
#include "ClientQueries.h"
#include "Db.h"
#include "DemoData.h"
#include "Scrambler.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QProcess>
#include <QTest>
#include <memory>

using orv::scalar;
using orv::test::TestDb;

namespace {

// Every row the generator writes, folded into one text.
QString fingerprint(const QSqlDatabase& db) {
    // Each table contributes the md5 of all its rows as text, sorted by that text, so the result
    // depends only on which rows exist and not on the order they were inserted or stored in; two
    // databases compare equal only when every listed table holds the same rows.
    QString all;
    for (const char* table : {"emplist", "userlist", "clientinfo", "client", "ac_code", "invoice",
                              "cashreceipt", "ledger", "clientvisit", "staff_worksheet",
                              "tbl_attendancelog", "telephone", "staff_target", "usermenu"}) {
        all +=
            scalar(QStringLiteral("select md5(string_agg(t::text, '|' order by t::text)) from %1 t")
                       .arg(QString::fromLatin1(table)),
                   {}, db)
                .toString();
    }
    return all;
}

// A null result, such as max over no rows, reads as 0.
qint64 count(const QSqlDatabase& db, const QString& sql) {
    return scalar(sql, {}, db).toLongLong();
}

// The demo house's today, the server's date as the generator reads it: well into FY8384.
const QDateTime kServerClock(QDate(2026, 12, 13), QTime(12, 0));

} // namespace

class DemoData : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> m_db;
    // Holds the generator's own account of what it wrote, which sizeOfAMidSizeHouse and
    // demoUsersLogOnWithTheirNames compare with the tables.
    orv::DemoSummary m_summary;
    QSqlDatabase db() const { return m_db->db(); }

private slots:
    void initTestCase() {
        m_db = std::make_unique<TestDb>();
        // Set before filling, so the generator reads the fixed date and not the real one.
        m_db->setClock(kServerClock);
        QStringList said;
        // The callback only collects progress messages; the slot requires at least one to have
        // been given.
        m_summary = orv::fillDemoData(db(), 1, 7, [&said](const QString& s) { said << s; });
        QVERIFY(!said.isEmpty());
        QCOMPARE(m_summary.fiscalYears, (QStringList{"FY8182", "FY8283", "FY8384"}));
    }
    void cleanupTestCase() { m_db.reset(); }

    // In the loop below the bool subtracts 1 for the three reference tables, each taken to hold
    // one row before filling; for example, if the summary gives userlist 5 rows, the table must
    // hold 6.
    void sizeOfAMidSizeHouse() {
        QCOMPARE(count(db(), QStringLiteral("select count(*) from clientinfo")), 500);
        // Reference tables may hold rows of a new database already; the rest were empty.
        for (const auto& [table, rows] : m_summary.rows)
            QVERIFY(count(db(), QStringLiteral("select count(*) from %1").arg(table)) -
                        (table == QLatin1String("userlist") || table == QLatin1String("sector") ||
                         table == QLatin1String("clientgroup")) ==
                    rows);
        QVERIFY(count(db(), QStringLiteral("select count(*) from client")) > 700);
        QVERIFY(count(db(), QStringLiteral("select count(*) from invoice")) > 3000);
        QVERIFY(count(db(), QStringLiteral("select count(*) from cashreceipt")) > 3000);
        QVERIFY(count(db(), QStringLiteral("select count(*) from clientvisit")) > 10000);
        // Every kind of bill, support method and payment the screens know.
        QCOMPARE(count(db(), QStringLiteral("select count(distinct salestype) from invoice")), 3);
        QCOMPARE(
            count(db(), QStringLiteral("select count(distinct service_method) from clientvisit")),
            4);
        // Each bool_or is 0 or 1, so a total of 7 means each of the seven kinds of receipt appears
        // at least once.
        QCOMPARE(
            count(db(), QStringLiteral("select bool_or(cash = 1)::int + bool_or(cash = 0 and "
                                       "ledgerpost = 1)::int + bool_or(cash = 0 and ledgerpost = "
                                       "0)::int + bool_or(discount > 0)::int + bool_or(discount = "
                                       "amount)::int + bool_or(tds > 0)::int + bool_or(docno = "
                                       "'')::int from cashreceipt")),
            7);
        QCOMPARE(count(db(), QStringLiteral("select count(*) from firms where active = 1")), 3);
    }

    // The left join with coalesce makes an invoice without receipts need paid = 0.
    void amountsAddUp() {
        // What an invoice has received is what its receipts settled, never more than billed.
        QCOMPARE(
            count(db(),
                  QStringLiteral(
                      "select count(*) from invoice i left join (select inv_no, sum(amount) "
                      "as s from cashreceipt group by inv_no) r on r.inv_no = i.inv_no "
                      "where i.paid <> coalesce(r.s, 0) or i.paid > i.amount or i.amount <= 0")),
            0);
        // A receipt's amount splits into money received, discount and TDS, none negative, and a
        // discount must carry a remark.
        QCOMPARE(
            count(db(), QStringLiteral("select count(*) from cashreceipt where amount <> total + "
                                       "discount + tds or total < 0 or discount < 0 or tds < 0 "
                                       "or (discount > 0 and coalesce(remarks, '') = '')")),
            0);
        // Double entry: each voucher balances, and a posted receipt of the receipt screen carries
        // its money and TDS; the invoice screen's receipts and uncleared cheques carry none.
        QCOMPARE(
            count(db(), QStringLiteral("select count(*) from (select vr_no from ledger group by "
                                       "vr_no having sum(debit) <> sum(credit)) x")),
            0);
        // Receipt ledger debit per receipt number must be total plus TDS for a posted receipt with
        // a document number, and nothing otherwise; a missing voucher counts as 0 through
        // coalesce.
        QCOMPARE(
            count(db(), QStringLiteral(
                            "select count(*) from cashreceipt r left join (select vr_no, "
                            "sum(debit) as d from ledger where vr_type = 'RE' group by vr_no) l "
                            "on l.vr_no = r.r_no where coalesce(l.d, 0) <> case when "
                            "r.ledgerpost = 1 and r.docno <> '' then r.total + r.tds else 0 end")),
            0);
    }

    void numbersRunWithoutGaps() {
        // Each fiscal year runs from its start date, turned into an AD date through the calendar
        // table, to the day before the next year's start; the last year is left open to
        // 9999-12-31.
        const QString fiscal = QStringLiteral(
            "with fy as (select f.prefix, c.ad_date as s, coalesce(lead(c.ad_date) over (order by "
            "f.startdate) - 1, date '9999-12-31') as e from fiscalyr f join calendar c on "
            "c.bs_date = "
            "f.startdate) ");
        // The fiscal year of every document is the one its date falls in.
        for (const char* table : {"invoice", "cashreceipt", "clientvisit"})
            QCOMPARE(
                count(db(), fiscal + QStringLiteral("select count(*) from %1 t left join fy on "
                                                    "t.ddate between fy.s and fy.e where "
                                                    "fy.prefix is distinct from t.fy")
                                         .arg(QString::fromLatin1(table))),
                0);
        // Invoices and visits: one series per fiscal year; receipts: per fiscal year and firm.
        QCOMPARE(
            count(db(), QStringLiteral("select count(*) from (select fy from invoice group by fy "
                                       "having max(substr(inv_no, 5)::int) <> count(*) or "
                                       "bool_or(left(inv_no, 4) <> fy || 'ASL' or length(inv_no) "
                                       "<> 11)) x")),
            0);
        // For each fiscal year and firm, the largest serial after the first four characters must
        // equal the row count, so with distinct serials the numbers run 1 to n; serials 1, 2 and 4
        // give a maximum of 4 against a count of 3 and are caught.
        QCOMPARE(count(db(), QStringLiteral(
                                 "select count(*) from (select r.fy, r.firm from cashreceipt "
                                 "r join firms f on f.firm = r.firm group by r.fy, r.firm, "
                                 "f.firmtype having max(substr(r_no, 5)::int) <> count(*) "
                                 "or bool_or(left(r_no, 4) <> r.fy || f.firmtype || 'RE')) x")),
                 0);
        QCOMPARE(count(db(), QStringLiteral(
                                 "select count(*) from (select fy from clientvisit group by fy "
                                 "having max(substr(inv_no, 5)::int) <> count(*) or "
                                 "bool_or(left(inv_no, 4) <> fy || 'ACV')) x")),
                 0);
        // No invoice is dated after the server's date as getdate() returns it.
        QVERIFY(count(db(), QStringLiteral("select max(ddate) - getdate()::date from invoice")) <=
                0);
    }

    // Invoices, receipts and visits are folded into common columns. Each row must find its client
    // contract by sn and id, a first staff member in department 1, its second staff member if it
    // has one, and, for a receipt, the invoice it settles under the same sn; nullif treats a
    // visit's staff1 of 0 as none.
    void everythingPointsAtRealRows() {
        QCOMPARE(
            count(db(),
                  QStringLiteral(
                      "select count(*) from (select sn, id, staff, null::int as staff1, inv_no, "
                      "null as settles from invoice union all select sn, id, staff, staff1, "
                      "r_no, inv_no from cashreceipt union all select sn, id, staff, "
                      "nullif(staff1, 0), inv_no, null from clientvisit) t left join client c "
                      "on c.sn = t.sn and c.id = t.id left join emplist e on e.id = t.staff "
                      "and e.department = 1 left join emplist e1 on e1.id = t.staff1 left "
                      "join invoice i on i.inv_no = t.settles and i.sn = t.sn where c.sn is "
                      "null or e.id is null or (t.staff1 is not null and e1.id is null) or "
                      "(t.settles is not null and i.inv_no is null)")),
            0);
        // Each site has its own debtor account, shared by its contract rows.
        QCOMPARE(
            count(db(), QStringLiteral(
                            "select count(*) from client c join clientinfo s on s.id = c.id left "
                            "join ac_code a on a.ac_code = c.ac_code and a.gr_code = 101 and "
                            "a.sb_code = 102 and a.debtor = 1 where a.ac_code is null")),
            0);
        // One debtor account per site: 500 distinct accounts, matching the 500 clientinfo rows.
        QCOMPARE(count(db(), QStringLiteral("select count(distinct ac_code) from client")), 500);
        // The account named by the TDS_CODE config item must exist exactly once.
        QCOMPARE(count(db(), QStringLiteral("select count(*) from ac_code where ac_code = (select "
                                            "value::int from config where item = 'TDS_CODE')")),
                 1);
    }

    // A client is in the charge of someone the invoice screen's staff list offers, and so is
    // anyone the client screen offers for a new client (the first of them is its default).
    void clientsAreInTheChargeOfInvoiceStaff() {
        // Wraps the invoice screen's staff query as a list of ids that the checks below can use
        // with not in.
        const QString invoiceStaff =
            QStringLiteral("(select id from (%1) s)").arg(orv::billingqueries::staffList());
        // A null staff is counted explicitly, because not in gives null rather than true for it
        // and would let it pass.
        QCOMPARE(count(db(), QStringLiteral("select count(*) from clientinfo where staff is null "
                                            "or staff not in ") +
                                 invoiceStaff),
                 0);
        QVERIFY(count(db(), QStringLiteral("select count(*) from (%1) s")
                                .arg(orv::clientqueries::staffList())) > 0);
        QCOMPARE(count(db(), QStringLiteral("select count(*) from (%1) s where id not in ")
                                     .arg(orv::clientqueries::staffList()) +
                                 invoiceStaff),
                 0);
        // The client screen lists the staff member of every active client, so its record
        // shows him.
        QCOMPARE(count(db(), QStringLiteral("select count(*) from clientinfo c join client r on "
                                            "r.id = c.id and r.status = 'Active' join emplist e "
                                            "on e.id = c.staff where e.status <> 1")),
                 0);
    }

    // userid > 1 skips the row a new database already holds. Each demo user's stored password,
    // decoded with the configured database key, must equal the user's name, each user must have at
    // least one menu entry, and the number of such users must match the summary.
    void demoUsersLogOnWithTheirNames() {
        QVERIFY(!m_summary.users.isEmpty());
        const quint8 key = orv::AppSettings().databaseKey();
        orv::SqlQuery q(db());
        q.exec(QStringLiteral(
            "select u.username, u.password, count(m.menuid) from userlist u left join "
            "usermenu m on m.userid = u.userid where u.userid > 1 group by 1, 2"));
        int users = 0;
        while (q.next()) {
            ++users;
            QCOMPARE(orv::plainpassword(q.value(1).toString(), key), q.value(0).toString());
            QVERIFY(q.value(2).toInt() > 0);
        }
        QCOMPARE(users, m_summary.users.size());
    }

    // A second database with the same clock and the same arguments must get exactly the same rows,
    // which requires the generator to depend only on those inputs.
    void sameSeedSameHouse() {
        TestDb other(QStringLiteral("other"));
        other.setClock(kServerClock);
        orv::fillDemoData(other.db(), 1, 7);
        QCOMPARE(fingerprint(other.db()), fingerprint(db()));
    }

    // The refused fill passes a different last argument, and the fingerprint taken before and
    // after shows that the refusal wrote nothing.
    void secondRunIsRefused() {
        const QString before = fingerprint(db());
        QVERIFY_THROWS_EXCEPTION(orv::DemoDataRefused, orv::fillDemoData(db(), 1, 8));
        QCOMPARE(fingerprint(db()), before);

        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        // The command-line tool, run against the same filled database, must refuse too: exit code
        // 1 with a message about existing clients, and again no change.
        p.start(QStringLiteral(ORVANTE_BINARY_DIR "/orvante-db"),
                {QStringLiteral("demo"), QStringLiteral("--host"), m_db->target().host,
                 QStringLiteral("--dbname"), m_db->name(), QStringLiteral("--scale"),
                 QStringLiteral("0.1")});
        QVERIFY(p.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(p.readAll());
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(out.contains(QStringLiteral("already has clients")), qPrintable(out));
        QCOMPARE(fingerprint(db()), before);
    }
};

ORV_TEST(DemoData)
#include "tst_DemoData.moc"
