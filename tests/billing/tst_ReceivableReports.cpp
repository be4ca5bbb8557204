/*
 * Exercises the receivable reports against a seeded fixture database: the outline of
 * annual-contract rows not billed in a year, the client balance by fiscal year, the list of
 * clients owing on more than one invoice, the fiscal year titles, and the three screens built on
 * them. The seeding helpers fill one fresh BillingFixture per test. The flattening helpers turn a
 * statement's rows into strings, so each result is checked with one comparison. lastDaysAstray
 * recomputes each contract row's last invoice, receipt and visit day from the raw tables and
 * counts disagreements with receivable_last. Screen tests call loadsessionfiscalbounds before
 * building a form, then drive it with QTest clicks.
 */
#include "AMCBillNotRaised_frm.h"
#include "BillingFixture.h"
#include "Calendar.h"
#include "ClientBalanceFY_frm.h"
#include "ClientInfo_frm.h"
#include "ClientMultipleInvoice_frm.h"
#include "Controls.h"
#include "DataGrid.h"
#include "Dialect.h"
#include "Fields.h"
#include "ReceivableQueries.h"
#include "TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>

using orv::test::BillingFixture;
using orv::test::child;
namespace rq = orv::receivablequeries;

namespace {

// Years: K (2080/81) is the current one, J .. G the four before it, F and E older still.
//
// Site 1 (Hari, sector 2, Baneshwor): row 11 paid two invoices of K and one of J (that one
// partly by a receipt of K) and still owes 2000 on K; row 12 never invoiced; row 13 is
// deactivated. Site 2 (Gita, sector 1, Patan): row 21 has a paid invoice of G, 7000 due on
// one of F and 1000 of 1500 due on one of K; row 22 invoiced and paid in K. Site 3 has no
// staff: row 31 paid an invoice of E only.
void balanceData(BillingFixture& f) {
    // Worked totals for row 11 in K: invoices 12000 + 3000 = 15000; discounts 500 + 0 = 500; paid,
    // as total plus tds, is 11500 + 1000 + 2000 = 14500, the last from the receipt of K against
    // J's invoice. Its due, invoiced minus paid on invoices, is 25000 - 23000 = 2000. Row 21's due
    // of 8000 is 7000 on F plus 1000 on K. F is older than the five year columns but still counts
    // toward the due.
    f.exec(QStringLiteral(R"(
        update config set value='K' where item='PREFIX';
        insert into clientgroup (grpid, groupname) values (7, 'Om Group');
        insert into clientinfo (id, staff, sector, grpid, program_version_id, supervisor,
                                address, mobile, telephone, clienttype)
            values (1, 1, 2, 7, 1, 'Ram', 'Baneshwor', '9841000001', '01-41', '1 Annual'),
                   (2, 2, 1, 0, 3, 'Sita', 'Patan', '9841000002', '01-52', '2 Visit'),
                   (3, null, 2, 0, null, '', 'Thimi', '', '', '1 Annual');
        insert into client (sn, id, firmname, annualfee, status, firm, regno) values
            (11, 1, 'Om Pharma', 12000, 'Active', 1, 'R11'),
            (12, 1, 'Om Pharma Branch', 6000, 'Active', 1, ''),
            (13, 1, 'Om Pharma Old', 0, 'Deactive', 1, ''),
            (21, 2, 'Bir Hospital', 30000, 'Active', 2, ''),
            (22, 2, 'Bir Hospital Pharmacy', 8000, 'Active', 2, ''),
            (31, 3, 'city clinic', 5000, 'Active', 1, '');
        insert into invoice (inv_no, fy, firm, ddate, id, sn, amount, paid, staff) values
            ('KASL0000001', 'K', 1, '2023-08-01', 1, 11, 12000, 12000, 1),
            ('KASL0000002', 'K', 1, '2024-01-10', 1, 11, 3000, 1000, 1),
            ('JASL0000001', 'J', 1, '2022-10-01', 1, 11, 10000, 10000, 1),
            ('GASL0000001', 'G', 2, '2019-10-01', 2, 21, 5000, 5000, 2),
            ('FASL0000001', 'F', 2, '2018-10-01', 2, 21, 7000, 0, 2),
            ('KASL0000005', 'K', 2, '2024-02-01', 2, 21, 1500, 500, 2),
            ('KASL0000003', 'K', 2, '2023-09-01', 2, 22, 8000, 8000, 2),
            ('EASL0000001', 'E', 1, '2017-10-01', 3, 31, 4000, 4000, 1);
        insert into cashreceipt (r_no, fy, firm, id, sn, inv_no, amount, total, discount, tds,
                                 ddate) values
            ('KARE0000001', 'K', 1, 1, 11, 'KASL0000001', 12000, 11000, 500, 500, '2023-08-05'),
            ('KARE0000002', 'K', 1, 1, 11, 'KASL0000002', 1000, 900, 0, 100, '2024-01-20'),
            ('JARE0000001', 'J', 1, 1, 11, 'JASL0000001', 8000, 8000, 0, 0, '2022-11-01'),
            ('KARE0000003', 'K', 1, 1, 11, 'JASL0000001', 2000, 2000, 0, 0, '2023-07-20'),
            ('GBRE0000001', 'G', 2, 2, 21, 'GASL0000001', 5000, 4800, 200, 0, '2019-11-01'),
            ('KBRE0000001', 'K', 2, 2, 21, 'KASL0000005', 500, 500, 0, 0, '2024-02-02'),
            ('KBRE0000002', 'K', 2, 2, 22, 'KASL0000003', 8000, 8000, 0, 0, '2023-09-02'),
            ('EARE0000001', 'E', 1, 3, 31, 'EASL0000001', 4000, 4000, 0, 0, '2017-10-02');
        insert into clientvisit (inv_no, ddate, fy, firm, sn, id, staff)
            values ('KACV0000001', '2024-03-01', 'K', 1, 11, 1, 1);
    )"));
}

// Firm 1: site 5 (annual) has two contract rows, neither invoiced in K (row 51 has an
// invoice of J); site 6 (visit) has one invoiced in K; site 8's row is deactivated. Firm 2:
// site 7 (visit) has one row never invoiced.
void amcData(BillingFixture& f) {
    // No invoice row here names a staff. Whether a row appears for a year depends only on its own
    // invoice in that year's date range, so row 51 drops out of J alone and row 61 out of K alone.
    f.exec(QStringLiteral(R"(
        insert into clientinfo (id, staff, address, clienttype) values
            (5, 1, 'Kalimati', '1 Annual'), (6, 1, 'Balaju', '2 Visit'),
            (7, 2, 'Bhaktapur', '2 Visit'), (8, 1, 'Kirtipur', '1 Annual');
        insert into client (sn, id, firmname, annualfee, status, firm) values
            (51, 5, 'Asha Medical', 10000, 'Active', 1),
            (52, 5, 'Asha Medical Godown', 4000, 'Active', 1),
            (61, 6, 'Bhawani Clinic', 2500, 'Active', 1),
            (71, 7, 'Chandra Store', 3000, 'Active', 2),
            (81, 8, 'Deactive Shop', 999, 'Deactive', 1);
        insert into invoice (inv_no, fy, firm, ddate, id, sn, amount, paid) values
            ('JASL0000009', 'J', 1, '2022-12-01', 5, 51, 10000, 0),
            ('KASL0000009', 'K', 1, '2024-03-01', 6, 61, 2500, 0);
    )"));
}

// kind|firm|company or client name|annual fee, one text per row of the outline.
QStringList outline(const QString& statement) {
    // A row's kind decides which column names it. Kinds 1 and 4, the firm heading and the firm
    // total, use companyname. Kinds 2 and 3, a site's first and further rows, use firmname.
    QStringList out;
    orv::SqlQuery q;
    q.exec(statement);
    while (q.next()) {
        const int kind = q.value(QStringLiteral("sn1")).toInt();
        const QString name = kind == 1 || kind == 4
                                 ? q.value(QStringLiteral("companyname")).toString()
                                 : q.value(QStringLiteral("firmname")).toString();
        // A null annual fee becomes an empty fourth field, which is why every expected heading
        // line ends in a bare bar.
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(kind)
                   .arg(q.value(QStringLiteral("firm")).toInt())
                   .arg(name, q.value(QStringLiteral("annualfee")).isNull()
                                  ? QString()
                                  : q.value(QStringLiteral("annualfee")).toString());
    }
    return out;
}

// The bounds of years K and J. J ends the day before K starts, so each seeded invoice date falls
// in exactly one of them.
const QDate kStartK(2023, 7, 17);
const QDate kEndK(2024, 7, 15);
const QDate kStartJ(2022, 7, 17);
const QDate kEndJ(2023, 7, 16);

// Reads one named column from every row and joins the values with commas. A statement with no rows
// yields an empty string, which the filter cases compare against directly.
QString rowsOf(const QString& statement, const QString& column) {
    QStringList out;
    orv::SqlQuery q;
    q.exec(statement);
    while (q.next())
        out << q.value(column).toString();
    return out.join(QLatin1Char(','));
}

// Contract rows whose kept last invoice, receipt or visit day (or its BS name) differs from
// their rows.
int lastDaysAstray(BillingFixture& f) {
    // The inner set holds every non-null sn that has an invoice, receipt or visit, along with its
    // maximum date in each table. The full join also counts a kept row with no source rows, and a
    // source sn with no kept row. Because `is distinct from` treats two nulls as equal, an sn with
    // no visits matches a null visit_day. Each BS name is checked against the calendar row for the
    // recomputed day, so the result is zero only when days and names all agree.
    return f
        .value(QStringLiteral(R"(
        select count(*) from (
            select s.sn,
                   (select max(a.ddate) from invoice a where a.sn = s.sn) as i,
                   (select max(a.ddate) from cashreceipt a where a.sn = s.sn) as r,
                   (select max(a.ddate) from clientvisit a where a.sn = s.sn) as v
            from (select sn from invoice union select sn from cashreceipt
                  union select sn from clientvisit) s
            where s.sn is not null) t
        full join receivable_last l on l.sn = t.sn
        where t.i is distinct from l.invoice_day
           or t.r is distinct from l.receipt_day
           or t.v is distinct from l.visit_day
           or l.invoice_bs is distinct from (select bs_date from calendar where ad_date = t.i)
           or l.receipt_bs is distinct from (select bs_date from calendar where ad_date = t.r)
           or l.visit_bs is distinct from (select bs_date from calendar where ad_date = t.v)
    )"))
        .toInt();
}

} // namespace

// Every slot builds its own BillingFixture and seeds it, so no database state carries from one
// test to the next.
class ReceivableReports : public QObject {
    Q_OBJECT

private slots:
    // The expected rows use the kind numbers from outline. Kind 3 rows carry three leading spaces,
    // and each firm ends with a total of its listed fees. In year K, site 6 is left out by its K
    // invoice and site 8 by its status, which gives firm 1 a total of 10000 + 4000 = 14000.
    void amcOutline_data() {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<int>("firm");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("rows");
        const QString firm1 = QStringLiteral("Orvante Solutions Pvt. Ltd.");
        const QString firm2 = QStringLiteral("PROVISION 2");
        QTest::newRow("year K, all") << kStartK << kEndK << 0 << QString()
                                     << QStringList{"1|1|" + firm1 + "|",
                                                    "2|1|Asha Medical|10000.00",
                                                    "3|1|   Asha Medical Godown|4000.00",
                                                    "4|1|Total: |14000.00",
                                                    "1|2|" + firm2 + "|",
                                                    "2|2|Chandra Store|3000.00",
                                                    "4|2|Total: |3000.00"};
        // Row 51's invoice of J keeps it out; row 61's of K does not matter.
        QTest::newRow("year J, all")
            << kStartJ << kEndJ << 0 << QString()
            << QStringList{"1|1|" + firm1 + "|",         "3|1|   Asha Medical Godown|4000.00",
                           "2|1|Bhawani Clinic|2500.00", "4|1|Total: |6500.00",
                           "1|2|" + firm2 + "|",         "2|2|Chandra Store|3000.00",
                           "4|2|Total: |3000.00"};
        // Only site 7 belongs to firm 2, and it is a visit client, so the type filter removes firm
        // 2's heading and total along with its row.
        QTest::newRow("annual clients only: firm 2 goes altogether")
            << kStartK << kEndK << 0 << QStringLiteral("1 Annual")
            << QStringList{"1|1|" + firm1 + "|", "2|1|Asha Medical|10000.00",
                           "3|1|   Asha Medical Godown|4000.00", "4|1|Total: |14000.00"};
        // A firm of 0 means every firm. Here 2 limits the outline to that firm's heading, row and
        // total.
        QTest::newRow("firm 2 only")
            << kStartK << kEndK << 2 << QString()
            << QStringList{"1|2|" + firm2 + "|", "2|2|Chandra Store|3000.00",
                           "4|2|Total: |3000.00"};
        // Site 6 is the only visit client of firm 1, and its invoice in K removes it. With no rows
        // left, no heading or total is emitted either.
        QTest::newRow("visit clients of firm 1: none")
            << kStartK << kEndK << 1 << QStringLiteral("2 Visit") << QStringList{};
        // The last loaded year has no end: it runs on.
        QTest::newRow("a year without an end")
            << kStartK << QDate() << 2 << QString()
            << QStringList{"1|2|" + firm2 + "|", "2|2|Chandra Store|3000.00",
                           "4|2|Total: |3000.00"};
    }
    // Each case builds the statement for the default dialect and compares the flattened outline
    // line by line.
    void amcOutline() {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(int, firm);
        QFETCH(QString, type);
        QFETCH(QStringList, rows);
        BillingFixture f;
        amcData(f);
        QCOMPARE(outline(rq::amcBillNotRaised(orv::Dialect(), start, end, firm, type)), rows);
    }

    // A client whose name is empty, an invoice without a contract row and a client of the
    // same name as another: headings still lead, and each client's rows stay together.
    void amcOutlineKeepsGroupsWithOddData() {
        // The extra invoice has no sn or id, so it must exclude no one. The total becomes 14000 +
        // 100 + 200 + 300 = 14600. Site 10 shares a first-row name with site 5, yet each site's
        // rows stay adjacent under their own kind 2 row. The null-named client shows as an empty
        // name.
        BillingFixture f;
        amcData(f);
        f.exec(QStringLiteral(R"(
            insert into clientinfo (id, clienttype) values (9, '1 Annual'), (10, '1 Annual');
            insert into client (sn, id, firmname, annualfee, status, firm) values
                (91, 9, null, 100, 'Active', 1),
                (101, 10, 'Asha Medical', 200, 'Active', 1),
                (102, 10, 'Asha Medical Store', 300, 'Active', 1);
            insert into invoice (inv_no, fy, firm, ddate, amount) values
                ('KASL0000099', 'K', 1, '2024-01-01', 10);
        )"));
        const QStringList rows =
            outline(rq::amcBillNotRaised(orv::Dialect(), kStartK, kEndK, 1, QString()));
        QCOMPARE(rows, (QStringList{"1|1|Orvante Solutions Pvt. Ltd.|", "2|1||100.00",
                                    "2|1|Asha Medical|10000.00",
                                    "3|1|   Asha Medical Godown|4000.00", "2|1|Asha Medical|200.00",
                                    "3|1|   Asha Medical Store|300.00", "4|1|Total: |14600.00"}));
    }

    // The digit in a column name counts years back from the current one: 4 is K, 3 is J and 0 is
    // G. Row 13 is listed although deactivated. Row 31's only invoice is of E, which is older than
    // G, so all its columns and its due are zero.
    void balanceByYear() {
        BillingFixture f;
        balanceData(f);
        orv::SqlQuery q;
        // An empty BalanceFilter applies no staff, search, sector, status or class limit.
        q.exec(rq::clientBalanceFy(orv::Dialect(), {}));
        QStringList got;
        QStringList fields{"sno",   "empname", "firmname", "due",   "inv4", "disc4",
                           "paid4", "inv3",    "disc3",    "paid3", "inv2", "paid2",
                           "inv1",  "paid1",   "inv0",     "disc0", "paid0"};
        while (q.next()) {
            QStringList row;
            for (const QString& c : fields)
                row << q.value(c).toString();
            got << row.join(QLatin1Char('|'));
        }
        QCOMPARE(got,
                 (QStringList{
                     "1|Gita Sharma|Bir Hospital|8000.00|1500.00|0.00|500.00|0.00|0.00|0.00|0.00|"
                     "0.00|0.00|0.00|5000.00|200.00|4800.00",
                     "2|Gita Sharma|Bir Hospital Pharmacy|0.00|8000.00|0.00|8000.00|0.00|0.00|"
                     "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
                     "3|Hari Prasad|Om Pharma|2000.00|15000.00|500.00|14500.00|10000.00|0.00|"
                     "8000.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
                     "4|Hari Prasad|Om Pharma Branch|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
                     "0.00|0.00|0.00|0.00|0.00|0.00",
                     "5|Hari Prasad|Om Pharma Old|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
                     "0.00|0.00|0.00|0.00|0.00",
                     "6||city clinic|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
                     "0.00|0.00|0.00"}));

        // The site's other columns and the last days, in BS.
        q.exec(rq::clientBalanceFy(orv::Dialect(), {1, QStringLiteral("Om Pharma")}));
        // The filter's first two fields are staff and search, and the first row by sno is row 11.
        // Its last invoice day is the later K invoice, 2024-01-10, and its last receipt
        // 2024-01-20. The last days come back as BS text, so they are compared with adtobs of the
        // AD dates.
        QVERIFY(q.next());
        QCOMPARE(q.value(QStringLiteral("groupname")).toString(), QStringLiteral("Om Group"));
        QCOMPARE(q.value(QStringLiteral("version_name")).toString(), QStringLiteral("5.0"));
        QCOMPARE(q.value(QStringLiteral("supervisor")).toString(), QStringLiteral("Ram"));
        QCOMPARE(q.value(QStringLiteral("regno")).toString(), QStringLiteral("R11"));
        QCOMPARE(q.value(QStringLiteral("annualfee")).toString(), QStringLiteral("12000.00"));
        QCOMPARE(q.value(QStringLiteral("max_inv_date")).toString(),
                 orv::adtobs(QDate(2024, 1, 10)));
        QCOMPARE(q.value(QStringLiteral("r_date")).toString(), orv::adtobs(QDate(2024, 1, 20)));
        QCOMPARE(q.value(QStringLiteral("max_visit_date")).toString(),
                 orv::adtobs(QDate(2024, 3, 1)));
    }

    // The yearly sums follow every write of invoices and receipts, also one that moves a row
    // to another year or contract row.
    void balanceFollowsWrites() {
        BillingFixture f;
        balanceData(f);
        f.exec(QStringLiteral(R"(
            update invoice set amount = 3500 where inv_no = 'KASL0000002';
            update invoice set fy = 'I' where inv_no = 'JASL0000001';
            update invoice set paid = paid where sn = 11;
            set orvante.maintenance = on;
            delete from cashreceipt where r_no = 'KARE0000003';
            reset orvante.maintenance;
            update cashreceipt set discount = 100, tds = 0 where r_no = 'KARE0000001';
            update cashreceipt set sn = 12 where r_no = 'KARE0000002';
            insert into invoice (inv_no, fy, firm, ddate, id, sn, amount, paid)
                values ('KASL0000006', 'K', 1, '2024-03-01', 1, 12, 700, 0),
                       ('KASL0000007', 'K', 1, '2024-03-02', 1, null, 50, 0);
        )"));
        // The concatenation is left unnamed, so the result column takes the default name
        // `?column?` that PostgreSQL gives such expressions.
        const QString fields = QStringLiteral(
            "select firmname || '|' || inv4 || '|' || disc4 || '|' || paid4 || '|' || inv3 || "
            "'|' || inv2 || '|' || due from (%1) b where b.firmname like 'Om Pharma%' order by "
            "b.sno");
        QCOMPARE(
            rowsOf(fields.arg(rq::clientBalanceFy(orv::Dialect(), {})), QStringLiteral("?column?")),
            QStringLiteral("Om Pharma|15500.00|100.00|11000.00|0.00|10000.00|2500.00,"
                           "Om Pharma Branch|700.00|0.00|1000.00|0.00|0.00|700.00,"
                           "Om Pharma Old|0.00|0.00|0.00|0.00|0.00|0.00"));
        // What the writes left equals what the rows say.
        QCOMPARE(f.value(QStringLiteral(R"(
            select count(*) from (
                select sn, fy, sum(n) as n, sum(a) as a, sum(d) as d, sum(p) as p from (
                    select sn, fy, 1 as n, amount as a, 0 as d, 0 as p from invoice
                    union all
                    select sn, fy, 0, 0, discount, total + tds from cashreceipt) x
                where sn is not null and fy is not null
                group by sn, fy) t
            full join receivable_year r on r.sn = t.sn and r.fy = t.fy
            where coalesce(t.n, 0) <> coalesce(r.invoices, 0)
               or coalesce(t.a, 0) <> coalesce(r.invoiced, 0)
               or coalesce(t.d, 0) <> coalesce(r.discount, 0)
               or coalesce(t.p, 0) <> coalesce(r.paid, 0)
        )"))
                     .toInt(),
                 0);
        // Together with the preceding count against receivable_year, this checks the kept tables
        // row by row rather than through the report alone. The receivable_year count compares, per
        // sn and year, the invoice count, the amount, the discount and the total plus tds.
        QCOMPARE(lastDaysAstray(f), 0);
    }

    // The last days follow edits, moves and deletes too, of visits as of invoices and
    // receipts, and a change of the calendar.
    void lastDaysFollowWrites() {
        // Traced last days: the inserted-then-deleted visit leaves row 11's visit at 2024-03-01.
        // Moving KACV0000004 gives row 13 a visit of 2024-02-05. Moving KARE0000002 drops row 11's
        // last receipt back to 2023-08-05. Deleting row 22's only invoice and moving F's invoice
        // there gives row 22 an invoice day of 2018-10-01 and row 21 one of 2024-02-01.
        BillingFixture f;
        balanceData(f);
        f.exec(QStringLiteral(R"(
            insert into clientvisit (inv_no, ddate, fy, firm, sn, id, staff)
                values ('KACV0000002', '2024-04-01', 'K', 1, 11, 1, 1),
                       ('KACV0000003', '2024-02-01', 'K', 1, 12, 1, 1),
                       ('KACV0000004', '2024-02-05', 'K', 1, 12, 1, 1);
            delete from clientvisit where inv_no = 'KACV0000002';
            update clientvisit set sn = 13 where inv_no = 'KACV0000004';
            update invoice set ddate = '2023-12-01' where inv_no = 'KASL0000002';
            update cashreceipt set sn = 12 where r_no = 'KARE0000002';
            set orvante.maintenance = on;
            delete from invoice where inv_no = 'KASL0000003';
            reset orvante.maintenance;
            update invoice set sn = 22 where inv_no = 'FASL0000001';
        )"));
        // coalesce turns a missing day into a dash, so rows with no invoice, receipt or visit
        // still produce a comparable line.
        const QString fields = QStringLiteral(
            "select firmname || '|' || coalesce(max_inv_date, '-') || '|' || "
            "coalesce(r_date, '-') || '|' || coalesce(max_visit_date, '-') as line from (%1) b "
            "order by b.sno");
        const auto bs = [](int y, int m, int d) { return orv::adtobs(QDate(y, m, d)); };
        // rowsOf returns one comma-joined string, so the expected lines are joined the same way
        // before comparing.
        QCOMPARE(
            rowsOf(fields.arg(rq::clientBalanceFy(orv::Dialect(), {})), QStringLiteral("line")),
            QStringList(
                {"Bir Hospital|" + bs(2024, 2, 1) + "|" + bs(2024, 2, 2) + "|-",
                 "Bir Hospital Pharmacy|" + bs(2018, 10, 1) + "|" + bs(2023, 9, 2) + "|-",
                 "Om Pharma|" + bs(2023, 12, 1) + "|" + bs(2023, 8, 5) + "|" + bs(2024, 3, 1),
                 "Om Pharma Branch|-|" + bs(2024, 1, 20) + "|" + bs(2024, 2, 1),
                 "Om Pharma Old|-|-|" + bs(2024, 2, 5),
                 "city clinic|" + bs(2017, 10, 1) + "|" + bs(2017, 10, 2) + "|-"})
                .join(QLatin1Char(',')));
        QCOMPARE(lastDaysAstray(f), 0);

        // A corrected calendar renames the kept days.
        f.exec(QStringLiteral(
            "update calendar set bs_date = '2080/11/99' where ad_date = '2024-03-01'"));
        QCOMPARE(rowsOf(QStringLiteral("select max_visit_date from (%1) b where b.firmname = "
                                       "'Om Pharma'")
                            .arg(rq::clientBalanceFy(orv::Dialect(), {})),
                        QStringLiteral("max_visit_date")),
                 QStringLiteral("2080/11/99"));
        QCOMPARE(lastDaysAstray(f), 0);
    }

    // The three bits choose the classes named by the rows: no invoice in five years, an invoice
    // still due, and invoiced and fully paid. Any chosen class widens the list, and 111 gives the
    // same rows as 000. Row 31 falls in the first class because its only invoice, of E, is older
    // than the five years. The search ignores case and also matches the address. It takes % and a
    // quote literally, so those cases find nothing.
    void balanceFilters_data() {
        QTest::addColumn<int>("staff");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("sector");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("bits");
        QTest::addColumn<QString>("rows");
        const QString all = QStringLiteral("--All--");
        QTest::newRow("nothing chosen") << 0 << "" << 0 << all << "000"
                                        << "21,22,11,12,13,31";
        QTest::newRow("no invoice in five years") << 0 << "" << 0 << all << "100"
                                                  << "12,13,31";
        QTest::newRow("an invoice still due") << 0 << "" << 0 << all << "010"
                                              << "21,11";
        QTest::newRow("invoiced and paid") << 0 << "" << 0 << all << "001"
                                           << "22";
        QTest::newRow("two classes") << 0 << "" << 0 << all << "101"
                                     << "22,12,13,31";
        QTest::newRow("all three") << 0 << "" << 0 << all << "111"
                                   << "21,22,11,12,13,31";
        QTest::newRow("staff") << 1 << "" << 0 << all << "000"
                               << "11,12,13";
        QTest::newRow("search, any case") << 0 << "PHARMA" << 0 << all << "000"
                                          << "22,11,12,13";
        QTest::newRow("search finds the address") << 0 << "patan" << 0 << all << "000"
                                                  << "21,22";
        QTest::newRow("search wildcards are letters") << 0 << "O%P" << 0 << all << "000"
                                                      << "";
        QTest::newRow("search with a quote") << 0 << "Om's" << 0 << all << "000"
                                             << "";
        QTest::newRow("sector") << 0 << "" << 2 << all << "000"
                                << "11,12,13,31";
        QTest::newRow("active") << 0 << "" << 0 << "Active"
                                << "000"
                                << "21,22,11,12,31";
        QTest::newRow("deactive") << 0 << "" << 0 << "Deactive"
                                  << "000"
                                  << "13";
        QTest::newRow("staff and a class") << 2 << "" << 0 << all << "010"
                                           << "21";
    }
    // The expected list is in sno order, and each bit maps in place to one of the filter's last
    // three flags.
    void balanceFilters() {
        QFETCH(int, staff);
        QFETCH(QString, search);
        QFETCH(int, sector);
        QFETCH(QString, status);
        QFETCH(QString, bits);
        QFETCH(QString, rows);
        BillingFixture f;
        balanceData(f);
        rq::BalanceFilter filter{staff,
                                 search,
                                 sector,
                                 status,
                                 bits.at(0) == QLatin1Char('1'),
                                 bits.at(1) == QLatin1Char('1'),
                                 bits.at(2) == QLatin1Char('1')};
        // The contract row shows through its name: sn is not a column of the list.
        const QString statement =
            QStringLiteral("select c.sn from (") + rq::clientBalanceFy(orv::Dialect(), filter) +
            QStringLiteral(") b join client c on c.firmname = b.firmname order by b.sno");
        QCOMPARE(rowsOf(statement, QStringLiteral("sn")), rows);
    }

    // The SQL Server dialect emits a stored procedure call rather than a query. The quote in the
    // search is doubled, and the three flags become 1 and 0.
    void balanceCallText() {
        rq::BalanceFilter filter{
            3, QStringLiteral("Om's"), 2, QStringLiteral("--All--"), true, false, true};
        QCOMPARE(rq::clientBalanceFy(orv::Dialect(orv::Dialect::Kind::SqlServer), filter),
                 QStringLiteral("sp_ClientBalanceFy 3, 'Om''s', 2, '--All--', 1, 0, 1"));
    }

    // Row 21 owes on F (7000) and K (1000), so it shows a count of 2 and an amount of 8000. Row 11
    // is left out because it owes only on KASL0000002. Each rowsOf call runs the statement again.
    void multipleInvoices() {
        BillingFixture f;
        balanceData(f);
        // Row 11 owes on one invoice only; row 21 on two of its three.
        const QString statement = rq::clientMultipleInvoice(orv::Dialect());
        QCOMPARE(rowsOf(statement, QStringLiteral("sn")), QStringLiteral("21"));
        QCOMPARE(rowsOf(statement, QStringLiteral("cnt")), QStringLiteral("2"));
        QCOMPARE(rowsOf(statement, QStringLiteral("amount")), QStringLiteral("8000.00"));
        QCOMPARE(rowsOf(statement, QStringLiteral("firmname")), QStringLiteral("Bir Hospital"));
    }

    // Titles step back one year at a time over five years. Two-digit years wrap from 00 to 99, and
    // a label without a year gives no titles.
    void yearTitles_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("8081") << "FY8081" << QStringList{"8081", "7980", "7879", "7778", "7677"};
        QTest::newRow("across the century")
            << "FY0102" << QStringList{"0102", "0001", "9900", "9899", "9798"};
        QTest::newRow("no year in the label") << "0" << QStringList{};
    }
    void yearTitles() {
        QFETCH(QString, label);
        QFETCH(QStringList, titles);
        QCOMPARE(orv::fiscalyeartitles(label), titles);
    }

    // The screen: bold and underlined headings and totals, italic further rows.
    void amcScreen() {
        // The grid starts empty until refresh is pressed. After choosing firm 1, an empty prompter
        // queue shows that no message was raised.
        BillingFixture f;
        amcData(f);
        orv::loadsessionfiscalbounds(f.session);
        orv::TAMCBillNotRaised_frm screen(f.session, f.prompter);
        screen.show();
        QCOMPARE(screen.DBGrid1->model()->rowCount(), 0);
        QCOMPARE(screen.cbofiscalyear->currentText(), QStringLiteral("FY8081"));
        QCOMPARE(f.session.selprefix, QStringLiteral("K"));
        QCOMPARE(f.session.selfystart, kStartK);
        screen.cbofirm->selectKey(1);
        QTest::mouseClick(screen.btnrefresh, Qt::LeftButton);
        QVERIFY2(f.prompter.shown.isEmpty(), qPrintable(f.prompter.last()));
        QAbstractItemModel* m = screen.DBGrid1->model();
        QCOMPARE(m->rowCount(), 4);
        const auto font = [m](int row, int column) {
            return m->data(m->index(row, column), Qt::FontRole).value<QFont>();
        };
        // The model's FontRole marks row kinds. The heading and total are bold and underlined, a
        // site's first row is plain, and a further row of the same site is italic.
        const int name = 7; // firmname
        QVERIFY(font(0, name).bold() && font(0, name).underline());
        QVERIFY(!font(1, name).bold() && !font(1, name).italic());
        QVERIFY(font(2, name).italic() && !font(2, name).bold());
        QVERIFY(font(3, name).bold() && font(3, name).underline());

        // Another year: the rows of J.
        screen.cbofiscalyear->setCurrentIndex(screen.cbofiscalyear->findText("FY7980"));
        QCOMPARE(f.session.selprefix, QStringLiteral("J"));
        QCOMPARE(f.session.selfyend, kEndJ);
        QTest::mouseClick(screen.btnrefresh, Qt::LeftButton);
        QCOMPARE(m->rowCount(), 4);
        QCOMPARE(m->data(m->index(2, name)).toString(), QStringLiteral("Bhawani Clinic"));
    }

    // With the sector set to index 0 and the invoice box checked, the refresh yields two rows.
    // That matches the two rows of the still-due class in balanceFilters.
    void balanceScreen() {
        BillingFixture f;
        balanceData(f);
        orv::loadsessionfiscalbounds(f.session);
        f.session.curfirmname = QStringLiteral("Orvante Solutions");
        orv::TClientBalanceFY_frm screen(f.session, f.prompter);
        screen.show();
        QCOMPARE(screen.cbosector->currentText(), QStringLiteral("HO"));
        QCOMPARE(screen.cbostatus->currentText(), QStringLiteral("--All--"));
        QCOMPARE(screen.DBGrid1->model()->rowCount(), 0);

        screen.cbosector->setCurrentIndex(0);
        screen.chkInvoice->setChecked(true);
        QTest::mouseClick(screen.btnrefresh, Qt::LeftButton);
        QAbstractItemModel* m = screen.DBGrid1->model();
        QCOMPARE(m->rowCount(), 2);
        // The year columns carry the years of the current label.
        QHeaderView* h = screen.DBGrid1->horizontalHeader();
        QStringList titles;
        // Header titles are collected in visual order and skip hidden columns, so the positions
        // checked below count only visible columns. Visible columns 16 to 19 start the year block
        // with K's invoice, discount and paid, and the block ends with G's paid.
        for (int v = 0; v < h->count(); ++v) {
            const int c = h->logicalIndex(v);
            if (!screen.DBGrid1->isColumnHidden(c))
                titles << m->headerData(c, Qt::Horizontal).toString();
        }
        QCOMPARE(titles.mid(16, 4),
                 (QStringList{"8081 INV", "8081 DISC", "8081 PAID", "7980 INV"}));
        QCOMPARE(titles.last(), QStringLiteral("7677 PAID"));
        QCOMPARE(titles.first(), QStringLiteral("sno"));

        // Typing searches as it goes, in any letter case.
        QTest::keyClicks(screen.txtsearch, QStringLiteral("om ph"));
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(m->data(m->index(0, 4)).toString(), QStringLiteral("Om Pharma"));

        // The export runs the same call.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("due.html"));
        // The queued file path and entry answer the export's prompts. The file must hold the title
        // and the filtered row but not the row the search removed.
        f.prompter.files.enqueue(file);
        f.prompter.fileEntries.enqueue(3);
        orv::test::trigger(screen, "Export");
        QFile out(file);
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(out.readAll());
        QVERIFY(html.contains(QStringLiteral("Client Balance FYwise")));
        QVERIFY(html.contains(QStringLiteral("Om Pharma")));
        QVERIFY(!html.contains(QStringLiteral("Bir Hospital")));
    }

    // The answer callback records the serial of any opened TClientInfo_frm and rejects the dialog.
    // Clearing f.dialogs first ensures the comparison sees only what the double-click opened,
    // which is row 21.
    void multipleInvoiceOpensClient() {
        BillingFixture f;
        balanceData(f);
        orv::TClientMultipleInvoice_frm screen(f.session, f.prompter);
        screen.show();
        QTest::mouseClick(screen.btnrefresh, Qt::LeftButton);
        QCOMPARE(screen.DBGrid1->model()->rowCount(), 1);
        int opened = 0;
        f.answer = [&opened](QDialog& d) {
            if (auto* info = qobject_cast<orv::TClientInfo_frm*>(&d))
                opened = info->rowSerial();
            return int(QDialog::Rejected);
        };
        f.dialogs.clear();
        const QModelIndex row = screen.DBGrid1->model()->index(0, 2);
        screen.DBGrid1->setCurrentIndex(row);
        emit screen.DBGrid1->doubleClicked(row);
        QCOMPARE(f.dialogs, QStringList{QStringLiteral("TClientInfo_frm")});
        QCOMPARE(opened, 21);
    }

    // Runs only when ORV_TEST's screenshot directory variable is set. Each form is shown and
    // waited on until exposed before refresh and grab, and each image must save under its own file
    // name.
    void screenshot() {
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        BillingFixture f;
        balanceData(f);
        amcData(f);
        orv::loadsessionfiscalbounds(f.session);
        orv::TAMCBillNotRaised_frm amc(f.session, f.prompter);
        amc.show();
        QVERIFY(QTest::qWaitForWindowExposed(&amc));
        amc.refresh();
        QVERIFY(amc.grab().save(QDir(dir).filePath(QStringLiteral("amc-bill-not-raised.png"))));
        orv::TClientBalanceFY_frm balance(f.session, f.prompter);
        balance.show();
        QVERIFY(QTest::qWaitForWindowExposed(&balance));
        balance.cbosector->setCurrentIndex(0);
        balance.refresh();
        QVERIFY(balance.grab().save(QDir(dir).filePath(QStringLiteral("client-balance-fy.png"))));
        orv::TClientMultipleInvoice_frm multiple(f.session, f.prompter);
        multiple.show();
        QVERIFY(QTest::qWaitForWindowExposed(&multiple));
        multiple.refresh();
        QVERIFY(multiple.grab().save(QDir(dir).filePath(QStringLiteral("multiple-invoice.png"))));
    }
};

ORV_TEST(ReceivableReports)
#include "tst_ReceivableReports.moc"
