// A client owing more than one amount column can hold: two invoices of the largest amount on
// one contract row. Every sum of the client and billing screens and of the dashboards reads it.

#include "Amount.h"
#include "BillingFunction.h"
#include "ClientFixture.h"
#include "ClientInfo_frm.h"
#include "ClientQueries.h"
#include "Controls.h"
#include "Dialect.h"
#include "TestMain.h"

#include <QLabel>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using orv::test::ClientFixture;

namespace {

// The most numeric(12,2) holds, and twice it.
const QString kLargest = QStringLiteral("9999999999.99");
// Twice 9999999999.99 is 19999999999.98, eleven whole digits, one more than numeric(12,2) allows,
// so it only comes out whole if sums are taken in a wider type.
const QString kTwice = QStringLiteral("19999999999.98");

// Contract row 9 owes two invoices of the largest amount (with their VAT bills); its branch
// row 10, on the same account, has been paid that much twice on invoices of 0. Two more
// invoices of row 9 were settled today by receipts of the largest amount.
void seed(ClientFixture& f) {
    // %1 fills every amount with kLargest. Invoices 1 and 2 are unpaid on row 9, invoices 3 and 4
    // carry only payments on row 10, and invoices 5 and 6 are fully paid by two receipts dated
    // current_date. The visit and worksheet rows on 2024-04-11 feed the visit-with-worksheet
    // statement for that day.
    f.exec(QStringLiteral(R"(
        insert into clientgroup (grpid, groupname) values (7, 'CHAIN');
        insert into ac_code (ac_code, particular) values (500, 'CITY PHARMACY A/C');
        insert into clientinfo (id, staff, sector, platform_id, program_type_id,
                                program_version_id, compile_type_id, category, grpid, clienttype)
            values (4, 1, 2, 1, 1, 1, 1, 'A', 7, '1 Annual');
        insert into client (sn, id, firmname, annualfee, status, firm, ac_code, ddate) values
            (9, 4, 'CITY PHARMACY', %1, 'Active', 1, 500, '2024-04-01'),
            (10, 4, 'CITY PHARMACY - BRANCH', %1, 'Active', 1, 500, '2024-04-01');
        insert into invoice (inv_no, fy, firm, id, sn, amount, paid, staff, ddate, original_inv,
                             naration) values
            ('KASL0000001', 'K', 1, 4, 9, %1, 0, 1, '2024-04-01', 1, 'AMC'),
            ('KASL0000002', 'K', 1, 4, 9, %1, 0, 1, '2024-04-02', 1, 'AMC'),
            ('KASL0000003', 'K', 1, 4, 10, 0, %1, 2, '2024-04-03', 0, 'ADVANCE'),
            ('KASL0000004', 'K', 1, 4, 10, 0, %1, 2, '2024-04-03', 0, 'ADVANCE'),
            ('KASL0000005', 'K', 1, 4, 9, %1, %1, 1, '2024-04-04', 0, 'SETTLED'),
            ('KASL0000006', 'K', 1, 4, 9, %1, %1, 1, '2024-04-04', 0, 'SETTLED');
        insert into cashreceipt (r_no, fy, firm, id, sn, inv_no, staff, staff1, ddate, total,
                                 discount, tds, amount) values
            ('KARE0000001', 'K', 1, 4, 9, 'KASL0000005', 1, 1, current_date, %1, 0, 0, %1),
            ('KARE0000002', 'K', 1, 4, 9, 'KASL0000006', 1, 1, current_date, %1, 0, 0, %1);
        insert into clientvisit (inv_no, ddate, fy, firm, sn, id, staff, service, billtime)
            values ('KACV0000001', '2024-04-11', 'K', 1, 9, 4, 1, 'backup', '11:00:00');
        insert into staff_worksheet (ddate, staff, sn, id, remarks)
            values ('2024-04-11', 1, 9, 4, 'renewal call');
    )")
               .arg(kLargest));
}

} // namespace

// Each sum is compared as two-decimal text, so any rounding or truncation of the total shows.
class LargeAmounts : public QObject {
    Q_OBJECT

private slots:
    void openingTheClientShowsTheWholeDue() {
        ClientFixture f;
        seed(f);
        orv::TClientInfo_frm screen(f.session, f.prompter);
        screen.SN1 = 9;
        screen.show();
        // Loading must raise no prompt; the failure message lists any text that was shown.
        QVERIFY2(f.prompter.texts().isEmpty(), qPrintable(f.prompter.texts().join(u'\n')));
        // The label prints the sum with thousands separators; invoiceclientdue must give the same
        // sum at two decimals.
        QCOMPARE(orv::test::child<QLabel>(screen, "lbl_due")->text(),
                 QStringLiteral("Due: 19,999,999,999.98"));
        QCOMPARE(orv::invoiceclientdue(orv::Dialect(), 9).toString(2), kTwice);
    }

    // Each statement runs and gives rows; where it sums, the sum is whole.
    void everySumHoldsTheTotal_data() {
        // before is optional SQL run after seeding. column names the amount to check on every row,
        // and an empty expected only requires that rows come back.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected");
        namespace cq = orv::clientqueries;
        namespace bq = orv::billingqueries;
        const orv::Dialect d;

        QTest::newRow("client due") << "" << cq::clientDue(d, 9) << "due" << kTwice;
        QTest::newRow("group's fees") << "" << cq::groupTotal(7) << "annualfee" << kTwice;
        // One statement feeds three rows, each checking another column of staff 1's summary.
        const QString staffDues =
            QStringLiteral("select * from sp_StaffDueSummary() where staff = 1");
        QTest::newRow("staff dues") << "" << staffDues << "amt" << kTwice;
        QTest::newRow("staff receipts") << "" << staffDues << "receipt" << kTwice;
        QTest::newRow("staff receipts of two days") << "" << staffDues << "twodays" << kTwice;
        // Likewise three columns of account 500's due list are checked from a single statement.
        const QString dueList =
            QStringLiteral("select * from sp_DueListFromAccount() where ac_code = 500");
        QTest::newRow("account due") << "" << dueList << "due" << kTwice;
        QTest::newRow("account VAT bills") << "" << dueList << "vatbill" << kTwice;
        QTest::newRow("account advance") << "" << dueList << "advance" << kTwice;
        QTest::newRow("visits of the day")
            << ""
            << "select * from sp_visitwithworksheet('2024-04-11', '2024-04-11') where worksheet "
               "= 0"
            << "due" << kTwice;
        QTest::newRow("work sheet of the day")
            << ""
            << "select * from sp_visitwithworksheet('2024-04-11', '2024-04-11') where worksheet "
               "= 1"
            << "due" << kTwice;

        cq::ClientSearchFilter search;
        search.text = QStringLiteral("CITY");
        search.due = QStringLiteral("YES");
        search.listStatus = QStringLiteral("Active");
        // The search gives a row per contract row, so annualfee is a single kLargest, not the
        // doubled sum.
        QTest::newRow("client search")
            << "" << cq::clientSearchPage(d, search, 0, 50) << "annualfee" << kLargest;
        // From here on the statements need only run and return rows, so column and expected stay
        // empty.
        QTest::newRow("site row") << "" << cq::siteRow(4) << ""
                                  << "";
        QTest::newRow("contract rows") << "" << cq::contractRows(4) << ""
                                       << "";
        QTest::newRow("contract row") << "" << cq::contractRow(9) << ""
                                      << "";
        QTest::newRow("group rows") << "" << cq::groupRows(7) << ""
                                    << "";
        QTest::newRow("client's invoices") << "" << cq::invoices(d, 4) << ""
                                           << "";
        QTest::newRow("client's visits") << "" << cq::visits(4) << ""
                                         << "";
        QTest::newRow("name matches") << "" << cq::nameMatches(d, QStringLiteral("CITY")) << ""
                                      << "";
        QTest::newRow("unpaid invoices") << "" << bq::unpaidInvoices(9) << ""
                                         << "";
        QTest::newRow("invoices of the invoice screen") << "" << bq::clientInvoices(4) << ""
                                                        << "";
        // The named :inv_no placeholder is replaced by a quoted literal, since the statement runs
        // through plain exec with no bound values.
        QTest::newRow("invoice to edit")
            << ""
            << bq::invoiceForEdit().replace(QStringLiteral(":inv_no"),
                                            QStringLiteral("'KASL0000001'"))
            << ""
            << "";
    }
    void everySumHoldsTheTotal() {
        QFETCH(QString, before);
        QFETCH(QString, statement);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        ClientFixture f;
        seed(f);
        if (!before.isEmpty())
            f.exec(before);
        orv::SqlQuery q(f.db->db());
        // The exec result is not checked here; the rows > 0 check at the end is what fails when
        // the statement returns nothing.
        q.exec(statement);
        int rows = 0;
        while (q.next()) {
            ++rows;
            if (!expected.isEmpty())
                QCOMPARE(orv::Amount::fromSql(q.value(column)).toString(2), expected);
        }
        QVERIFY(rows > 0);
    }
};

ORV_TEST(LargeAmounts)
#include "tst_LargeAmounts.moc"
