/*
 * Tests the client-visit report procedures, and the screens built on them, against one shared set
 * of rows. Each slot builds a fresh VisitFixture and loads the same data through seed. It then
 * either queries a stored procedure through rows or drives a form, answering the form's dialogs
 * through the fixture's answer callback. chooseRange must be installed before any button that asks
 * for a date range, because the range only reaches the session when that dialog is answered. Grid
 * checks go through column and rowFont, which read the displayed model, so expected lists follow
 * screen order, blank heading rows included.
 */
#include "DataGrid.h"
#include "Fields.h"
#include "TestMain.h"
#include "VisitFixture.h"
#include "VisitReport_frm.h"
#include "VisitSummaries_frm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

using namespace orv;
using orv::test::child;
using orv::test::combo;
using orv::test::edit;
using orv::test::trigger;
using orv::test::VisitFixture;

namespace {

// Three sites in fiscal year FY8081 (2023-07-17 to 2024-07-15):
//   site 4, CITY STORE (sn 9): Hari Prasad, Windows / Pharmacy / V1, fee 12,000, owes 7,500
//   site 5, GREEN PHARMA (sn 10, started 2024-03-20) and its branch (sn 11, 2024-04-01):
//           Gita Sharma, Windows / Pharmacy / V1, sector HO, no fee
//   site 6, ZED CLINIC (sn 12): Hari Prasad, Web / Cloud, no version, fee 6,000
// Visits: 2024-04-08 (BS 2080/12/26) sn 9 site visit and sn 10 remote; 2024-04-10
// (2080/12/28) sn 11 telephone and sn 9 remote; 2023-08-01 (2080/04/16) sn 9 site visit;
// 2023-07-10, the year before, sn 9.
void seed(VisitFixture& f) {
    // The fiscal year goes on the session because the screens read it from there, for example the
    // monthly form's year box and the fee screen's year bounds. The script below updates rows the
    // fixture already holds for site 4, sn 9 and employee 1 rather than inserting them.
    f.session.gCurrentFiscalYear = QStringLiteral("FY8081");
    // One batch; site 6 gets no version and no telephone, so nulls reach the reports, and visit
    // six falls before the fiscal year, so every year-bounded count must leave it out.
    f.exec(QStringLiteral(R"(
        insert into team (team_id, team_name) values (1, 'Support A');
        update emplist set team_id = 1 where id = 1;
        insert into platform_type (sn, platform_id, platform_type) values
            (1, 1, 'Windows'), (2, 2, 'Web');
        insert into program_type (sn, program_type, platform_id) values
            (1, 'Pharmacy', 1), (2, 'Cloud', 2);
        insert into program_version (sn, version_name, program_type_id) values (1, 'V1', 1);
        update clientinfo set platform_id = 1, program_type_id = 1, program_version_id = 1
            where id = 4;
        update client set ddate = '2023-01-01' where sn = 9;
        insert into clientinfo (id, staff, sector, platform_id, program_type_id,
                                program_version_id, address, telephone) values
            (5, 2, 1, 1, 1, 1, 'Putalisadak', '01-4400000'),
            (6, 1, 0, 2, 2, null, 'Lalitpur', null);
        insert into client (sn, id, firmname, annualfee, status, firm, ddate) values
            (10, 5, 'GREEN PHARMA', 0, 'Active', 1, '2024-03-20'),
            (11, 5, 'GREEN PHARMA BRANCH', 0, 'Active', 1, '2024-04-01'),
            (12, 6, 'ZED CLINIC', 6000, 'Active', 1, '2022-01-01');
        insert into invoice (inv_no, id, sn, amount, paid, ddate) values
            ('KASL0000001', 4, 9, 12000, 4500, '2024-04-01');
        insert into clientvisit (inv_no, ddate, sn, id, staff, staff1, service_method, billtime,
                                 visitcharge, service, hrs) values
            ('KACV0000001', '2024-04-08', 9, 4, 1, 2, 1, '10:15', 500, 'Printer setup', 2),
            ('KACV0000002', '2024-04-08', 10, 5, 2, 0, 2, '09:00', 0, 'Backup', 1),
            ('KACV0000003', '2024-04-10', 11, 5, 2, 0, 3, '14:30', 0, 'Stock query', 0.5),
            ('KACV0000004', '2024-04-10', 9, 4, 1, 0, 2, '16:45', 0, 'Year end', 1),
            ('KACV0000005', '2023-08-01', 9, 4, 1, 0, 1, '11:00', 300, 'Install', 3),
            ('KACV0000006', '2023-07-10', 9, 4, 1, 0, 1, '11:00', 0, 'Old year', 1);
    )"));
}

// Returns every row in query order. A failing statement aborts the whole run through qFatal, so a
// misspelled procedure stops the test at once instead of comparing an empty list.
QList<QSqlRecord> rows(const QString& sql) {
    QSqlQuery q(mainDb());
    if (!q.exec(sql))
        qFatal("%s", qPrintable(sql));
    QList<QSqlRecord> out;
    while (q.next())
        out << q.record();
    return out;
}

// A column of every grid row as shown (display text).
QStringList column(DataGrid* grid, const QString& field) {
    // The column index is looked up on the source query model's record, then used on the grid's
    // own model. This relies on the sort model keeping columns in place while reordering rows, so
    // the list comes out in display order.
    auto* source = qobject_cast<QSqlQueryModel*>(grid->sortModel()->sourceModel());
    const int c = source->record().indexOf(field);
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, c).data().toString();
    return out;
}

// Column 1 is read for every row kind, which is the column the bold and italic checks rely on.
QFont rowFont(DataGrid* grid, int row) {
    return grid->model()->index(row, 1).data(Qt::FontRole).value<QFont>();
}

// Accepts every dialog, and only when the dialog's class name ends in TDateRangeFrm does it write
// the range into the session. The lambda holds f by reference, so it must not run after the
// fixture is destroyed.
void chooseRange(VisitFixture& f, QDate from, QDate to) {
    f.answer = [&f, from, to](QDialog& d) {
        if (QString::fromLatin1(d.metaObject()->className()).endsWith("TDateRangeFrm")) {
            f.session.fromdate = from;
            f.session.todate = to;
        }
        return int(QDialog::Accepted);
    };
}

// Setting the current index lets a following doubleClicked on currentIndex target this row.
void pickRow(DataGrid* grid, int row) {
    grid->setCurrentIndex(grid->model()->index(row, 1));
}

} // namespace

// Each slot builds its own fixture and seed, so no database state passes from one test to the
// next.
class VisitReports : public QObject {
    Q_OBJECT
private slots:
    // The outline of the monthly counts, worked out by hand from the fixture.
    void monthlyOutline() {
        // Rows print as level, name, total, the Shrawan and Chaitra counts, and due. Levels 1 to 5
        // chain platform, type, version, employee and site, and a site's further contract sits at
        // level 6. Site 6 has no visits yet still gets its full chain, with an empty name at level
        // 3 for its missing version.
        VisitFixture f;
        seed(f);
        const QList<QSqlRecord> r =
            rows(QStringLiteral("select * from sp_ClientVisitMonthly('FY8081', 0, 0, 0, 0, '')"));
        QStringList got;
        for (const QSqlRecord& x : r)
            got << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(x.value(0).toInt())
                       .arg(x.value(QStringLiteral("firmname")).toString())
                       .arg(x.value(QStringLiteral("TotalVisit")).toInt())
                       .arg(x.value(QStringLiteral("04 SHRAWAN")).toInt())
                       .arg(x.value(QStringLiteral("12 CHAITRA")).toInt())
                       .arg(x.value(QStringLiteral("due")).toString());
        // Site 4 counts three visits in the year: one in Shrawan and two in Chaitra, with the
        // visit before the year left out. Headings total what lies under them: V1 holds 3 + 1 + 1
        // = 5 visits, and due 7,500 is the 12,000 invoice less 4,500 paid.
        const QStringList expected{
            "1 Web 0 0 0 0.00",
            "2 Cloud 0 0 0 0.00",
            "3  0 0 0 0.00",
            "4 Hari Prasad 0 0 0 0.00",
            "5 ZED CLINIC 0 0 0 0.00",
            "1 Windows 5 1 4 7500.00",
            "2 Pharmacy 5 1 4 7500.00",
            "3 V1 5 1 4 7500.00",
            "4 Gita Sharma 2 0 2 0.00",
            "5 GREEN PHARMA 1 0 1 0.00",
            "6 GREEN PHARMA BRANCH 1 0 1 0.00",
            "4 Hari Prasad 3 1 2 7500.00",
            "5 CITY STORE 3 1 2 7500.00",
        };
        QCOMPARE(got, expected);
        // Headings name no contract row; detail rows their own ("sn", the column before
        // "id": a lookup by name would find "SN", the row kind).
        QVERIFY(r[3].value(r[3].count() - 2).isNull());
        QCOMPARE(r[10].value(r[10].count() - 2).toInt(), 11);
        // The filters narrow the outline: Gita's rows alone under their headings.
        QCOMPARE(
            rows(QStringLiteral("select * from sp_ClientVisitMonthly('FY8081', 0, 0, 0, 2, '')"))
                .size(),
            6);
        // Key 1 in the second filter position also leaves six rows.
        QCOMPARE(
            rows(QStringLiteral("select * from sp_ClientVisitMonthly('FY8081', 1, 0, 0, 0, '')"))
                .size(),
            6);
    }

    // The monthly counts are kept by the writes: each kind of write, a visit that loses its
    // contract row, and a corrected calendar that moves a day to another month.
    void monthlyCountsFollowWrites() {
        VisitFixture f;
        seed(f);
        // Each statement takes one path: a visit moved to another month, a delete, a visit moved
        // between contracts, a visit whose sn becomes null, and a new insert for site 6.
        f.exec(QStringLiteral(R"(
            update clientvisit set ddate = '2023-08-02' where inv_no = 'KACV0000001';
            delete from clientvisit where inv_no = 'KACV0000004';
            update clientvisit set sn = 10 where inv_no = 'KACV0000003';
            update clientvisit set sn = null where inv_no = 'KACV0000002';
            insert into clientvisit (inv_no, ddate, sn, id, staff) values
                ('KACV0000007', '2023-08-03', 12, 6, 1);
        )"));
        // Contract rows only, since headings have a null sn, printed as
        // "sn:total/Shrawan/Bhadra/Chaitra".
        const auto counts = [] {
            QStringList out;
            for (const QSqlRecord& x : rows(QStringLiteral(
                     "select x.sn, x.\"TotalVisit\", x.\"04 SHRAWAN\", x.\"05 BHADRA\", "
                     "x.\"12 CHAITRA\" from sp_ClientVisitMonthly('FY8081', 0, 0, 0, 0, '') x "
                     "where x.sn is not null order by x.sn")))
                out << QStringLiteral("%1:%2/%3/%4/%5")
                           .arg(x.value(0).toInt())
                           .arg(x.value(1).toInt())
                           .arg(x.value(2).toInt())
                           .arg(x.value(3).toInt())
                           .arg(x.value(4).toInt());
            return out.join(QLatin1Char(' '));
        };
        // sn 9's moved visit joins its Shrawan one and the delete empties Chaitra, giving 2/2/0/0.
        // sn 10 loses its own visit but gains the one moved off sn 11. sn 12 counts the inserted
        // visit.
        QCOMPARE(counts(), QStringLiteral("9:2/2/0/0 10:1/0/0/1 11:0/0/0/0 12:1/1/0/0"));
        // Only the calendar changes here: rewriting that day's BS month moves sn 12's count from
        // Shrawan to Bhadra without touching clientvisit, so the counts must follow the calendar
        // as well.
        f.exec(QStringLiteral(
            "update calendar set bs_date = '2080/05/99' where ad_date = '2023-08-03'"));
        QCOMPARE(counts(), QStringLiteral("9:2/2/0/0 10:1/0/0/1 11:0/0/0/0 12:1/0/1/0"));
    }

    // The due column as the invoices stand after each write: paid ahead counts against the
    // row, cancelled and settled invoices not at all, and the headings add up their rows.
    void monthlyDuesFollowInvoices() {
        VisitFixture f;
        seed(f);
        // sn 12 overpaid by 500, sn 11 settled in full, sn 10 billed but cancelled, and sn 9's
        // payment raised to 5,000.
        f.exec(QStringLiteral(R"(
            insert into invoice (inv_no, id, sn, amount, paid, ddate) values
                ('KASL0000002', 6, 12, 1000, 1500, '2024-04-02'),
                ('KASL0000003', 5, 11, 800, 800, '2024-04-02');
            insert into invoice (inv_no, id, sn, amount, paid, ddate, cancelled_at) values
                ('KASL0000004', 5, 10, 2000, 0, '2024-04-03', '2024-04-05 10:00');
            update invoice set paid = 5000 where inv_no = 'KASL0000001';
        )"));
        QStringList got;
        for (const QSqlRecord& x : rows(QStringLiteral(
                 "select x.\"SN\", x.firmname, x.due from sp_ClientVisitMonthly('FY8081', 0, 0, "
                 "0, 0, '') x where x.\"SN\" in (1, 5, 6)")))
            got << QStringLiteral("%1 %2 %3")
                       .arg(x.value(0).toInt())
                       .arg(x.value(1).toString(), x.value(2).toString());
        // Site 4 gives 12,000 - 5,000 = 7,000. Site 6 gives 1,000 - 1,500 = -500, which carries up
        // unchanged to the Web heading. The cancelled 2,000 leaves sn 10 at zero, so Windows
        // totals 7,000 + 0 + 0.
        QCOMPARE(got, QStringList({"1 Web -500.00", "5 ZED CLINIC -500.00", "1 Windows 7000.00",
                                   "5 GREEN PHARMA 0.00", "6 GREEN PHARMA BRANCH 0.00",
                                   "5 CITY STORE 7000.00"}));
    }

    void analysisAndStatusProcedures() {
        VisitFixture f;
        seed(f);
        QStringList fee;
        // The first pair of dates is the range and the second the fiscal year. Site 4: due 12,000
        // - 4,500 = 7,500; in-range charges 500 + 0, with the 300 visit outside the range; three
        // visits in the year against 12, so 12 - 3 = 9 left; two visits in the range.
        for (const QSqlRecord& x : rows(QStringLiteral(
                 "select * from sp_VisitAnalysisByAnnualFee('2024-04-08', '2024-04-10', "
                 "'2023-07-17', '2024-07-15', '')")))
            fee << QStringLiteral("%1 due %2 fee %3 amt %4 max %5 upto %6 left %7 period %8")
                       .arg(x.value(QStringLiteral("firmname")).toString(),
                            x.value(QStringLiteral("due")).toString(),
                            x.value(QStringLiteral("annualfee")).toString(),
                            x.value(QStringLiteral("visit_amt")).toString())
                       .arg(x.value(QStringLiteral("max_yearly_visit")).toInt())
                       .arg(x.value(QStringLiteral("upto_visit")).toInt())
                       .arg(x.value(QStringLiteral("remaining_visit")).toInt())
                       .arg(x.value(QStringLiteral("periodic_visit")).toInt());
        QCOMPARE(fee, (QStringList{
                          "CITY STORE due 7500.00 fee 12000.00 amt 500.00 max 12 upto 3 left 9 "
                          "period 2",
                          "GREEN PHARMA due 0.00 fee 0.00 amt 0.00 max 0 upto 1 left 0 period 1",
                          "GREEN PHARMA BRANCH due 0.00 fee 0.00 amt 0.00 max 0 upto 1 left 0 "
                          "period 1",
                          "ZED CLINIC due 0.00 fee 6000.00 amt 0.00 max 12 upto 0 left 12 "
                          "period 0"}));

        QStringList fresh;
        // Only the two contracts started inside the range are listed. install_day runs from the
        // start to the range end, 22 and 10 days, and the last visit date is given in BS.
        for (const QSqlRecord& x : rows(QStringLiteral(
                 "select * from sp_NewClientVisitSummary('2024-03-15', '2024-04-11', 0, 0, '')")))
            fresh << QStringLiteral("%1 %2 %3 days %4 visits %5 last %6")
                         .arg(x.value(QStringLiteral("serial")).toInt())
                         .arg(x.value(QStringLiteral("firmname")).toString(),
                              x.value(QStringLiteral("BS_DATE")).toString())
                         .arg(x.value(QStringLiteral("install_day")).toInt())
                         .arg(x.value(QStringLiteral("support")).toInt())
                         .arg(x.value(QStringLiteral("last_visit_date")).toString());
        QCOMPARE(fresh, (QStringList{"1 GREEN PHARMA 2080/12/07 days 22 visits 1 last 2080/12/26",
                                     "2 GREEN PHARMA BRANCH 2080/12/19 days 10 visits 1 last "
                                     "2080/12/28"}));

        QStringList method;
        // Counts per employee over the range, split by service_method 1, 2 and 3 as site, remote
        // and telephone. An employee with no team shows an empty team name.
        for (const QSqlRecord& x :
             rows(QStringLiteral("select * from sp_clientvisitMethod('2024-04-01', '2024-04-11')")))
            method << QStringLiteral("%1|%2|%3 %4 %5 %6")
                          .arg(x.value(QStringLiteral("team_name")).toString(),
                               x.value(QStringLiteral("empname")).toString())
                          .arg(x.value(QStringLiteral("site_visit")).toInt())
                          .arg(x.value(QStringLiteral("Remote_Support")).toInt())
                          .arg(x.value(QStringLiteral("Tel_Support")).toInt())
                          .arg(x.value(QStringLiteral("Total")).toInt());
        QCOMPARE(method, (QStringList{"Support A|Hari Prasad|1 1 0 2", "|Gita Sharma|0 1 1 2"}));
    }

    // Three days, visits on two: a bold heading per day, its visits under it by employee.
    void visitReportByDay_data() {
        // staff is the key given to the staff list and client the text typed into the client id
        // box, with 0 meaning all. Each names list is a blank day heading followed by that day's
        // visits.
        QTest::addColumn<int>("staff");
        QTest::addColumn<int>("client");
        QTest::addColumn<QStringList>("names");
        // The middle day of the range has no visits and gets no heading, so six rows make up two
        // headings and four visits.
        QTest::newRow("all") << 0 << 0 << QStringList{"", "GREEN PHARMA",        "CITY STORE",
                                                      "", "GREEN PHARMA BRANCH", "CITY STORE"};
        QTest::newRow("one employee") << 1 << 0 << QStringList{"", "CITY STORE", "", "CITY STORE"};
        QTest::newRow("one client")
            << 0 << 5 << QStringList{"", "GREEN PHARMA", "", "GREEN PHARMA BRANCH"};
    }
    void visitReportByDay() {
        QFETCH(int, staff);
        QFETCH(int, client);
        QFETCH(QStringList, names);
        VisitFixture f;
        seed(f);
        TVisitReport_frm s(f.session, f.prompter, *f.dateRange);
        s.show();
        // The comparison includes the trailing space in the first item's text.
        QCOMPARE(s.cbostaff->itemText(0), QStringLiteral("-- All Staff -- "));
        // The accounts department is no staff of visits.
        QCOMPARE(s.cbostaff->count(), 3);
        s.cbostaff->selectKey(staff);
        s.txtid->setText(QString::number(client));
        // Installed before the click, because the button opens the range dialog and then reloads
        // the grid.
        chooseRange(f, QDate(2024, 4, 8), QDate(2024, 4, 10));
        s.btndaterange->click();
        // The from and to boxes show the chosen range in BS.
        QCOMPARE(s.txtfrom->text(), QStringLiteral("2080/12/26"));
        QCOMPARE(s.txtto->text(), QStringLiteral("2080/12/28"));
        QCOMPARE(column(s.DBGrid1, QStringLiteral("firmname")), names);
        const QStringList dates = column(s.DBGrid1, QStringLiteral("bsdate"));
        QCOMPARE(dates.first(), QStringLiteral("2080/12/26"));
        // names.size() / 2 is the second day's heading: index 3 for six rows, 2 for four.
        QCOMPARE(dates[names.size() / 2], QStringLiteral("2080/12/28"));
        QVERIFY(rowFont(s.DBGrid1, 0).bold());
        QVERIFY(!rowFont(s.DBGrid1, 1).bold());
        // Only the unfiltered case has two employees on a day, so only it checks their order.
        if (staff == 0 && client == 0)
            QCOMPARE(
                column(s.DBGrid1, QStringLiteral("empname")),
                (QStringList{"", "Gita Sharma", "Hari Prasad", "", "Gita Sharma", "Hari Prasad"}));
    }

    // A review belongs to the visit double-clicked; each Save keeps its own kind, a later
    // one replaces the earlier; a day's heading opens nothing.
    void reviewsOfTheVisitChosen() {
        VisitFixture f;
        seed(f);
        TVisitReport_frm s(f.session, f.prompter, *f.dateRange);
        s.show();
        chooseRange(f, QDate(2024, 4, 8), QDate(2024, 4, 10));
        s.btndaterange->click();

        // Row 0 is a day heading, so the only dialog recorded is the earlier range prompt.
        pickRow(s.DBGrid1, 0);
        emit s.DBGrid1->doubleClicked(s.DBGrid1->currentIndex());
        QCOMPARE(f.dialogs, QStringList{QStringLiteral("TDateRangeFrm")});

        QStringList seen;
        int round = 0;
        // Round 0 saves a team-leader review, a client review, then a second team-leader review.
        // Round 1 reopens the same visit, reads back what was kept, and tries a client review one
        // character over the limit.
        f.answer = [&](QDialog& d) {
            auto* review = qobject_cast<TVisitReview_frm*>(&d);
            if (!review)
                return int(QDialog::Accepted);
            seen << review->sn() << review->txtfirmname->text() << review->txtservice->toPlainText()
                 << review->lblstaff->text();
            if (round == 0) {
                seen << (review->chkteamleader->isChecked() ? "reviewed" : "new");
                review->txtteamleader->setPlainText(QStringLiteral("Good work"));
                review->btnteamleader->click();
                review->txtclient->setPlainText(QStringLiteral("Happy"));
                review->btnclient->click();
                review->txtteamleader->setPlainText(QStringLiteral("Better now"));
                review->btnteamleader->click();
                seen << (review->chkteamleader->isChecked() ? "reviewed" : "new");
            } else {
                // Opened again: the reviews kept are shown.
                seen << review->txtteamleader->toPlainText()
                     << (review->chkclient->isChecked() ? "reviewed" : "new");
                review->txtclient->setPlainText(QString(201, QLatin1Char('x')));
                review->btnclient->click();
            }
            ++round;
            return int(QDialog::Accepted);
        };
        // Row 2 is the first day's second visit, KACV0000001.
        pickRow(s.DBGrid1, 2);
        emit s.DBGrid1->doubleClicked(s.DBGrid1->currentIndex());
        QCOMPARE(seen, (QStringList{"KACV0000001", "CITY STORE", "Printer setup", "Hari Prasad",
                                    "new", "reviewed"}));
        // One row per kind: the second team-leader save replaced "Good work", and each row records
        // a user id.
        QCOMPARE(f.value(QStringLiteral("select string_agg(kind || ':' || review || ':' || userid, "
                                        "',' order by kind) from visit_review where "
                                        "inv_no='KACV0000001'"))
                     .toString(),
                 QStringLiteral("C:Happy:5,T:Better now:5"));
        QCOMPARE(f.value(QStringLiteral("select count(*) from visit_review")).toInt(), 2);

        seen.clear();
        // The current index is still row 2, so this reopens the same visit.
        emit s.DBGrid1->doubleClicked(s.DBGrid1->currentIndex());
        // mid(4) skips the visit's four identity fields.
        QCOMPARE(seen.mid(4), (QStringList{"Better now", "reviewed"}));
        // The 201-character client review is refused with this message and leaves the stored
        // review unchanged.
        QCOMPARE(f.prompter.last(), QStringLiteral("Client Review: at most 200 characters."));
        QCOMPARE(
            f.value(QStringLiteral("select review from visit_review where kind='C'")).toString(),
            QStringLiteral("Happy"));
    }

    // Row kinds in their fonts, every list on "All" passing 0, and a double-click on a
    // contract row showing its visits over a range asked for.
    void monthlyScreen() {
        VisitFixture f;
        seed(f);
        TClientVisitMonthly_frm s(f.session, f.prompter, *f.dateRange);
        s.show();
        for (KeyedList* l :
             {s.cbostaff, s.cboplatform, s.cboprogram_type, s.cboversion, s.cbosector}) {
            QCOMPARE(l->currentIndex(), 0);
            QCOMPARE(l->key(), 0);
        }
        QCOMPARE(s.cbosector->itemText(0), QStringLiteral("-- All Sector --"));
        QCOMPARE(s.cbofy->currentText(), QStringLiteral("FY8081"));
        // Refresh loads the same 13 rows that monthlyOutline lists.
        s.btnrefresh->click();
        QCOMPARE(s.DBGrid1->model()->rowCount(), 13);
        // 1 platform and 3 version bold, 6 a site's other row italic.
        QVERIFY(rowFont(s.DBGrid1, 5).bold());
        QVERIFY(!rowFont(s.DBGrid1, 6).bold());
        QVERIFY(rowFont(s.DBGrid1, 7).bold());
        QVERIFY(rowFont(s.DBGrid1, 10).italic());
        QVERIFY(!rowFont(s.DBGrid1, 9).italic());

        // Choosing a platform narrows the program types; a type, its versions.
        s.cboplatform->selectKey(1);
        emit s.cboplatform->activated(s.cboplatform->currentIndex());
        // Platform 1 leaves "All" plus one type. The version list holds only its "All" entry until
        // a type is chosen.
        QCOMPARE(s.cboprogram_type->count(), 2);
        QCOMPARE(s.cboversion->count(), 1);
        s.cboprogram_type->selectKey(1);
        emit s.cboprogram_type->activated(s.cboprogram_type->currentIndex());
        QCOMPARE(s.cboversion->itemText(1), QStringLiteral("V1"));

        pickRow(s.DBGrid1, 3); // a heading
        emit s.DBGrid1->doubleClicked(s.DBGrid1->currentIndex());
        // A heading opens no dialog at all, not even the range prompt.
        QVERIFY(f.dialogs.isEmpty());
        QString shown;
        // The range prompt is answered with a wider range here; the visit report is read while it
        // is still open.
        f.answer = [&](QDialog& d) {
            if (auto* report = qobject_cast<TVisitReport_frm*>(&d))
                shown = report->txtid->text() + QLatin1Char('/') + report->txtsn->text() + ' ' +
                        report->txtfirmname->text() + ' ' +
                        QString::number(report->DBGrid1->model()->rowCount());
            else {
                f.session.fromdate = QDate(2024, 4, 1);
                f.session.todate = QDate(2024, 4, 11);
            }
            return int(QDialog::Accepted);
        };
        pickRow(s.DBGrid1, 10);
        emit s.DBGrid1->doubleClicked(s.DBGrid1->currentIndex());
        // The range is asked for first, and only then does the report open.
        QCOMPARE(f.dialogs, (QStringList{"TDateRangeFrm", "TVisitReport_frm"}));
        // The site's visits: both days, one visit each.
        QCOMPARE(shown, QStringLiteral("5/11 GREEN PHARMA BRANCH 4"));
    }

    // The annual-fee list opens the visit report of a row over the same range, locked.
    void annualFeeScreen() {
        VisitFixture f;
        seed(f);
        TClientVisitSummary_frm s(f.session, f.prompter, *f.dateRange);
        s.show();
        // Opening the screen sets the session's fiscal-year bounds.
        QCOMPARE(s.cbocategory->currentText(), QStringLiteral("-- All --"));
        QCOMPARE(f.session.selfystart, QDate(2023, 7, 17));
        QCOMPARE(f.session.selfyend, QDate(2024, 7, 15));
        chooseRange(f, QDate(2024, 4, 8), QDate(2024, 4, 10));
        s.btndaterange->click();
        QCOMPARE(column(s.DBGrid1, QStringLiteral("firmname")).first(),
                 QStringLiteral("CITY STORE"));
        // On screen the due is grouped with a thousands separator, unlike the raw 7500.00 the
        // procedure returns.
        QCOMPARE(column(s.DBGrid1, QStringLiteral("due")).first(), QStringLiteral("7,500.00"));
        bool locked = false;
        int visits = 0;
        f.answer = [&](QDialog& d) {
            if (auto* report = qobject_cast<TVisitReport_frm*>(&d)) {
                locked = !report->btndaterange->isEnabled();
                visits = report->DBGrid1->model()->rowCount();
            }
            return int(QDialog::Accepted);
        };
        // Cleared so the check below sees only what the double-click opens: the report alone, with
        // no range prompt.
        f.dialogs.clear();
        pickRow(s.DBGrid1, 0);
        emit s.DBGrid1->doubleClicked(s.DBGrid1->currentIndex());
        QCOMPARE(f.dialogs, QStringList{QStringLiteral("TVisitReport_frm")});
        QVERIFY(locked);
        // The report reuses this screen's range: two day headings and site 4's two visits.
        QCOMPARE(visits, 4);
    }

    // The new-client list opens on the first real sector and filters as the search is typed.
    void newClientScreen() {
        VisitFixture f;
        seed(f);
        TNewClientVisitSummary_frm s(f.session, f.prompter, *f.dateRange);
        s.show();
        // Index 1 is the first sector after the "All" entry.
        QCOMPARE(s.cbosector->currentIndex(), 1);
        QCOMPARE(s.cbosector->currentText(), QStringLiteral("HO"));
        QCOMPARE(s.cbostaff->currentText(), QStringLiteral("-- All Staff -- "));
        chooseRange(f, QDate(2024, 3, 15), QDate(2024, 4, 11));
        s.btndaterange->click();
        // Both new contracts of site 5 fall in sector HO and inside the range.
        QCOMPARE(s.DBGrid1->model()->rowCount(), 2);
        // The filter applies as each key is typed and ignores case, so "branch" matches the
        // upper-case name.
        QTest::keyClicks(s.txtsearch, QStringLiteral("branch"));
        QCOMPARE(column(s.DBGrid1, QStringLiteral("firmname")),
                 QStringList{QStringLiteral("GREEN PHARMA BRANCH")});
    }

    // The support-method count asks for the range on every refresh; both exports write
    // their statement's rows under their titles.
    void methodScreenAndExports() {
        VisitFixture f;
        seed(f);
        TClientVisitMethod_frm s(f.session, f.prompter, *f.dateRange);
        s.show();
        chooseRange(f, QDate(2024, 4, 1), QDate(2024, 4, 11));
        // Refresh prompts for the range on every click, so the answer must be installed first.
        s.btnrefresh->click();
        QCOMPARE(f.dialogs, QStringList{QStringLiteral("TDateRangeFrm")});
        QCOMPARE(column(s.DBGrid1, QStringLiteral("empname")),
                 (QStringList{"Hari Prasad", "Gita Sharma"}));
        // Queues a file name, a number and a No answer on the prompter, then triggers the named
        // action. The file is read back, giving empty text if nothing was written.
        const auto exported = [&](const char* item) {
            const QString file = f.home.filePath(QLatin1String(item) + QStringLiteral(".html"));
            f.prompter.files.enqueue(file);
            f.prompter.fileEntries.enqueue(3);
            f.prompter.answers.enqueue(Prompter::Answer::No);
            trigger(s, item);
            QFile in(file);
            return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
        };
        const QString method = exported("Export");
        // Matches the title exactly as the export writes it.
        QVERIFY(method.contains(QStringLiteral("Methosiwse Visit ")));
        // The From and To values are the BS form of the chosen range.
        QVERIFY(method.contains(QStringLiteral("From: 2080/12/19 To 2080/12/29")));
        QVERIFY(method.contains(QStringLiteral("Gita Sharma")));
        const QString timewise = exported("TimewiseExport");
        QVERIFY(timewise.contains(QStringLiteral("Timewise Visit")));
        QVERIFY(timewise.contains(QStringLiteral("Hari Prasad")));
    }

    // The monthly list's own export: five columns, a site's other rows in italics.
    void monthlyExport() {
        VisitFixture f;
        seed(f);
        TClientVisitMonthly_frm s(f.session, f.prompter, *f.dateRange);
        s.show();
        const QString file = f.home.filePath(QStringLiteral("monthly.html"));
        f.prompter.files.enqueue(file);
        f.prompter.fileEntries.enqueue(3);
        f.prompter.answers.enqueue(Prompter::Answer::No);
        // No refresh comes before the export, so the branch row written below comes from the
        // export's own query and not from the grid.
        trigger(s, "Export");
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(in.readAll());
        QVERIFY(html.contains(QStringLiteral("Program Typewise Client List")));
        QVERIFY(html.contains(QStringLiteral("Compile Type")));
        // The branch, a site's further contract, is written in italics; site 4's only contract is
        // not.
        QVERIFY(html.contains(QStringLiteral("<I><FONT size = \"2\">GREEN PHARMA BRANCH")));
        QVERIFY(!html.contains(QStringLiteral("<I><FONT size = \"2\">CITY STORE")));
    }

    // Pictures for a person to look at, written only when ORVANTE_SCREENSHOT_DIR is set.
    void screenshot() {
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        VisitFixture f;
        seed(f);
        // Gives site 4 a Devanagari address before any screen is drawn.
        f.exec(QStringLiteral("update clientinfo set address='नयाँ सडक, काठमाडौं' where id=4"));
        const auto save = [&](QWidget& w, const char* name) {
            // A fixed size gives every picture the same frame.
            w.resize(1200, 520);
            QVERIFY(w.grab().save(QDir(dir).filePath(QLatin1String(name))));
        };
        // This range answers the report and fee screens. The later one answers both the new-client
        // prompt and the method screen's refresh prompt.
        chooseRange(f, QDate(2024, 4, 1), QDate(2024, 4, 11));
        TVisitReport_frm report(f.session, f.prompter, *f.dateRange);
        report.show();
        report.btndaterange->click();
        save(report, "visit-report.png");
        TClientVisitSummary_frm fee(f.session, f.prompter, *f.dateRange);
        fee.show();
        fee.btndaterange->click();
        save(fee, "client-visit-summary.png");
        TClientVisitMonthly_frm monthly(f.session, f.prompter, *f.dateRange);
        monthly.show();
        monthly.btnrefresh->click();
        save(monthly, "monthly-client-visit.png");
        chooseRange(f, QDate(2024, 3, 15), QDate(2024, 4, 11));
        TNewClientVisitSummary_frm fresh(f.session, f.prompter, *f.dateRange);
        fresh.show();
        fresh.btndaterange->click();
        save(fresh, "new-client-visit-status.png");
        TClientVisitMethod_frm method(f.session, f.prompter, *f.dateRange);
        method.show();
        method.btnrefresh->click();
        save(method, "staff-visit-summary.png");
        // The review form is filled through setVisit, with no grid or double-click.
        TVisitReview_frm review(f.session, f.prompter);
        review.setVisit(QStringLiteral("KACV0000001"), QStringLiteral("CITY STORE"),
                        QStringLiteral("Printer setup"), QStringLiteral("Hari Prasad"));
        review.show();
        QVERIFY(review.grab().save(QDir(dir).filePath(QStringLiteral("visit-review.png"))));
    }
};

// VisitReports declares Q_OBJECT inside this .cpp file, so the generated moc file included after
// this line must stay.
ORV_TEST(VisitReports)
#include "tst_VisitReports.moc"
