/*
 * Checks the staff collection-against-target figures two ways: by calling the stored procedure
 * sp_StaffwiseMonthlyCollectionTarget directly for a BS month, and through the
 * TStaffwiseMonthlyReport_frm screen that shows and exports it. Each case builds its own TestDb
 * and loads the kBooks fixture where it needs data. Rows come back from procedureRows as
 * '|'-joined strings, so one expected string pins every column of a staff member. The screen cases
 * run with a ScriptedPrompter, which records messages and supplies queued file names, and a
 * Session whose working date fixes the month the screen opens on.
 */
#include "Controls.h"
#include "DataGrid.h"
#include "Db.h"
#include "Errors.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "StaffwiseMonthlyReport_frm.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QFile>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using orv::test::child;
using orv::test::combo;
using orv::test::ScriptedPrompter;
using orv::test::TestDb;

namespace {

// Bhadra 2081, the second month of the fiscal year 2081/82; last year is 2080/81. Every
// amount below is worked out by hand in the test.
const char* const kBooks = R"(
    insert into emplist (id, empname, status) values
        (1, 'HARI', 1), (2, 'GITA', 1), (3, 'OLD', 0), (4, 'LEFT', 0);
    create temporary table d (bs varchar, ad date);
    insert into d select bs_date, ad_date from calendar where bs_date in
        ('2079/06/01', '2080/05/10', '2080/06/01', '2080/12/01', '2081/02/15', '2081/03/20',
         '2081/04/05', '2081/04/10', '2081/04/12', '2081/05/01', '2081/05/02', '2081/05/05',
         '2081/05/10', '2081/05/15', '2081/05/20', '2081/06/01', '2081/06/03');
    insert into invoice (inv_no, ddate, staff, amount, paid)
    select i.no, d.ad, i.staff, i.amount, 0
    from (values ('A0', '2079/06/01', 1, 1000), ('A1', '2080/05/10', 1, 10000),
                 ('A2', '2081/02/15', 1, 5000), ('A3', '2080/12/01', 2, 4000),
                 ('B1', '2081/04/05', 1, 8000), ('B2', '2081/05/02', 1, 3000),
                 ('B3', '2081/05/20', 4, 2500), ('B4', '2081/06/01', 1, 700))
         as i(no, bs, staff, amount)
    join d on d.bs = i.bs;
    -- staff on a receipt is its collector: the invoice's staff member is the one counted.
    insert into cashreceipt (r_no, inv_no, ddate, staff, total, amount)
    select r.no, r.inv, d.ad, r.staff, r.total, r.settled
    from (values ('R1', 'A1', '2080/06/01', 1, 6000, 6000), ('R5', 'A2', '2081/03/20', 1, 1000, 1000),
                 ('R2', 'A1', '2081/04/10', 1, 1500, 2000), ('R6', 'A2', '2081/05/05', 1, 2000, 2000),
                 ('R3', 'B1', '2081/04/12', 2, 2000, 2000), ('R7', 'B2', '2081/05/15', 1, 2500, 3000),
                 ('R4', 'B1', '2081/06/03', 1, 1000, 1000), ('R8', 'A3', '2081/05/10', 2, 4000, 4000),
                 ('R9', 'A0', '2081/05/01', 1, 100, 100))
         as r(no, inv, bs, staff, total, settled)
    join d on d.bs = r.bs;
    insert into staff_target (staff, bs_month, target) values
        (1, '2081/05', 10000), (2, '2081/05', 3000), (1, '2081/04', 99999);
)";

// The order here is the order of the fields in every expected row string, so adding, removing or
// moving a column changes all the expected strings in amountsByHand; names are used as the
// procedure returns them.
const char* const kColumns = "id, empname, remaining_month, ly_invoice, ly_receipt, cur_invoice, "
                             "ly_receipt_upto_month, ly_receipt_this_month, "
                             "cur_receipt_upto_month, cur_receipt_month, ly_due, cur_uptodue, "
                             "target, total_receipt, remaing_target";

// The period is bound as the :p parameter rather than spliced into the SQL text, so the
// quote-bearing period in malformedPeriodRefused reaches the procedure as plain data; a refused
// period surfaces as the orv::DbError that test catches.
QStringList procedureRows(const QString& period) {
    orv::SqlQuery q;
    q.prepare(QStringLiteral("select concat_ws('|', %1) from "
                             "sp_StaffwiseMonthlyCollectionTarget(:p)")
                  .arg(QLatin1String(kColumns)))
        .bind(QStringLiteral(":p"), period)
        .exec();
    // Rows are kept in the order the procedure returns them; the expected lists put GITA (id 2)
    // before HARI (id 1), so that order is not by id.
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString();
    return rows;
}

// The working date maps to 2081/05/09, so the screen opens on Bhadra 2081 and the export prints
// "(2081/05/09)"; the firm name is checked in the exported file.
orv::Session session() {
    orv::Session s;
    s.gUserId = 1;
    s.gDate = QDate(2024, 8, 25); // 2081/05/09
    s.curfirmname = QStringLiteral("Orvante Solutions Pvt. Ltd.");
    return s;
}

} // namespace

class StaffwiseMonthlyReport : public QObject {
    Q_OBJECT

private slots:
    // HARI, last year: invoiced 10000 + 5000; received in it 6000 + 1000; this year before
    // Bhadra 1500 (of 2000 settled with a discount), in Bhadra 2000; still owed 15000 - 6000
    // - 1000 - 2000 - 2000 = 4000. This year up to Bhadra's end: invoiced 8000 + 3000 (the
    // Ashwin invoice is later); received before Bhadra 2000 (collected by GITA, counted for
    // HARI), in Bhadra 2500 (3000 settled with TDS); owed 11000 - 2000 - 3000 = 6000. Target
    // 10000, received in the month 4500, left 5500. Bhadra to Ashad: 11 months.
    // GITA: last year's 4000 received in Bhadra; target 3000 passed, nothing left.
    // LEFT, no longer active, has an invoice of the year; OLD has nothing and is not listed.
    void amountsByHand() {
        TestDb db;
        orv::execScript(db.db(), QLatin1String(kBooks));
        // LEFT has status 0 yet is listed because B3 (2500, Bhadra) falls in the year, giving
        // cur_invoice and cur_uptodue of 2500; OLD has only a zero status and no entries, so it
        // has no row.
        QCOMPARE(procedureRows(QStringLiteral("2081/05")),
                 (QStringList{"2|GITA|11|4000.00|0|0|0|4000.00|0|0|0.00|0|3000.00|4000.00|0",
                              "1|HARI|11|15000.00|7000.00|11000.00|1500.00|2000.00|2000.00|"
                              "2500.00|4000.00|6000.00|10000.00|4500.00|5500.00",
                              "4|LEFT|11|0|0|2500.00|0|0|0|0|0|2500.00|0|0|0"}));
        // Shrawan: the year's first month, its own target; nothing received before it.
        QCOMPARE(procedureRows(QStringLiteral("2081/04")).at(1),
                 QStringLiteral("1|HARI|12|15000.00|7000.00|8000.00|0|1500.00|0|2000.00|"
                                "6000.00|6000.00|99999.00|3500.00|96499.00"));
    }

    // The first four rows break the YYYY/MM form; the last is well formed but names a year the
    // calendar lacks.
    void malformedPeriodRefused_data() {
        QTest::addColumn<QString>("period");
        QTest::newRow("one-digit month") << "2081/5";
        QTest::newRow("month 13") << "2081/13";
        QTest::newRow("empty") << "";
        QTest::newRow("a quote and more") << "2081/05'; drop table invoice; --";
        QTest::newRow("no such year in the calendar") << "2999/01";
    }
    void malformedPeriodRefused() {
        QFETCH(QString, period);
        TestDb db;
        try {
            procedureRows(period);
            QFAIL("accepted");
        } catch (const orv::DbError& e) {
            // Either message is accepted: one names the missing 2999/01 period, the other the
            // expected YYYY/MM form.
            QVERIFY2(e.message().contains(QLatin1String("2999/01")) ||
                         e.message().contains(QLatin1String("YYYY/MM")),
                     qPrintable(e.message()));
        }
        // This database holds no fixture, so a count of 0 shows only that invoice still exists
        // after the quote-bearing period was refused.
        QCOMPARE(orv::scalar(QStringLiteral("select count(*) from invoice")).toInt(), 0);
    }

    // The screen opens on the working date's month; a change of year or month empties the
    // grid until Refresh; the export carries the month.
    void screen() {
        TestDb db;
        orv::execScript(db.db(), QLatin1String(kBooks));
        orv::Session s = session();
        ScriptedPrompter prompter;
        // The prompter stands in for message boxes and file dialogs, so everything the screen says
        // can be read back from prompter.
        orv::TStaffwiseMonthlyReport_frm screen(s, prompter);
        screen.show();
        QCOMPARE(screen.windowTitle(), QStringLiteral("Staffwise Collection / Target"));
        QCOMPARE(combo(screen, "cboyear")->currentText(), QStringLiteral("2081"));
        QCOMPARE(combo(screen, "cboyear")->itemText(0), QStringLiteral("2070"));
        QCOMPARE(combo(screen, "cbomonth")->currentText(), QStringLiteral("05 Bhadra"));
        QCOMPARE(combo(screen, "cbomonth")->count(), 12);
        auto* grid = child<orv::DataGrid>(screen, "DBGrid1");
        // The grid stays empty until Refresh is clicked, even though the combos already name a
        // month.
        QCOMPARE(grid->model()->rowCount(), 0);

        child<QPushButton>(screen, "btnrefresh")->click();
        // A good refresh must show no message; on failure the recorded texts are printed.
        QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.texts().join('|')));
        QCOMPARE(grid->model()->rowCount(), 3);
        // The grid shows a sort model over the QSqlQueryModel, so the column is found from the
        // source model's record and rows are read there in procedure order.
        auto* model = qobject_cast<QSqlQueryModel*>(grid->sortModel()->sourceModel());
        const int target = model->record().indexOf(QStringLiteral("remaing_target"));
        QCOMPARE(grid->model()->headerData(target, Qt::Horizontal).toString(),
                 QStringLiteral("remaing_target"));
        // Row 1 is HARI; the source model already returns the amount as text with thousands
        // separators, unlike the export, which carries 5500.00.
        QCOMPARE(model->index(1, target).data().toString(), QStringLiteral("5,500.00"));

        // Index 3 is the fourth month, Shrawan, whose HARI row amountsByHand works out as 96499.
        combo(screen, "cbomonth")->setCurrentIndex(3);
        QCOMPARE(grid->model()->rowCount(), 0);
        child<QPushButton>(screen, "btnrefresh")->click();
        // The same model pointer is read after the second refresh, so the test relies on the
        // refresh refilling that model object.
        QCOMPARE(model->index(1, target).data().toString(), QStringLiteral("96,499.00"));
        combo(screen, "cboyear")->setCurrentIndex(0);
        QCOMPARE(grid->model()->rowCount(), 0);

        // A month entry that does not begin with its number makes no period: said, not run.
        combo(screen, "cbomonth")->addItem(QStringLiteral("Bhadra"));
        // Index 12 is the entry just added after the twelve months, a name with no leading number.
        combo(screen, "cbomonth")->setCurrentIndex(12);
        child<QPushButton>(screen, "btnrefresh")->click();
        // The refusal is a message beginning "Year and Month:", and no query is run, so the grid
        // stays empty.
        QVERIFY2(prompter.last().startsWith(QLatin1String("Year and Month:")),
                 qPrintable(prompter.last()));
        QCOMPARE(grid->model()->rowCount(), 0);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("monthly.xls"));
        // The queued path answers the export's save dialog; the file is read back as HTML text
        // whatever its extension.
        prompter.files.enqueue(file);
        combo(screen, "cboyear")->setCurrentIndex(combo(screen, "cboyear")->findText("2081"));
        // Index 4 is "05 Bhadra", the month the export heading must name.
        combo(screen, "cbomonth")->setCurrentIndex(4);
        orv::test::trigger(screen, "Export");
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        for (const char* expected :
             {"Staffwise Monthly Collection / Target", "Month: 2081 / 05 Bhadra", "HARI", "5500.00",
              "Orvante Solutions Pvt. Ltd."})
            QVERIFY2(html.contains(QLatin1String(expected)), expected);
        QVERIFY(html.contains(QStringLiteral("(2081/05/09)")));
    }

    void screenshot() {
        // Runs only when the environment variable names a folder; otherwise the case is skipped,
        // not failed.
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        TestDb db;
        orv::execScript(db.db(), QLatin1String(kBooks));
        orv::Session s = session();
        ScriptedPrompter prompter;
        orv::TStaffwiseMonthlyReport_frm screen(s, prompter);
        screen.show();
        child<QPushButton>(screen, "btnrefresh")->click();
        QVERIFY(screen.grab().save(QDir(dir).filePath(QStringLiteral("staffwise-monthly.png"))));
    }
};

ORV_TEST(StaffwiseMonthlyReport)
#include "tst_StaffwiseMonthlyReport.moc"
