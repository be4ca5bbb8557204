// The main menu's charts: the statement behind them at the edges of its ages and days, and the
// strip under the dashboards, which reads only for a user with the right who can see it.

#include "Amount.h"
#include "Calendar.h"
#include "DashboardStrip.h"
#include "DemoData.h"
#include "ShellHarness.h"
#include "TestMain.h"

#include <QAction>
#include <QDialog>
#include <QSqlError>
#include <QSqlQuery>

using orv::test::kWorkingDay;
using orv::test::ShellHarness;
using orv::test::TestDb;

namespace {

struct ChartRow {
    QString kind;
    int slot;
    int method;
    QString label;
    int cnt;
    QString amt;
};

QList<ChartRow> chartRows(const QSqlDatabase& db, const QDate& day) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select * from sp_DashboardCharts(:d)"));
    q.bindValue(QStringLiteral(":d"), day);
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    QList<ChartRow> rows;
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(),
                     q.value(3).toString(), q.value(4).toInt(),
                     orv::Amount::fromSql(q.value(5)).toString(2)});
    return rows;
}

QList<ChartRow> ofKind(const QList<ChartRow>& rows, const QString& kind) {
    QList<ChartRow> out;
    for (const ChartRow& r : rows)
        if (r.kind == kind)
            out.append(r);
    return out;
}

const QDate kDay = kWorkingDay; // BS 2083/08/27, in a month of 29 days

void seedPeople(const QSqlDatabase& db) {
    orv::execScript(db, QStringLiteral(R"(
insert into emplist (id, empname, status, department) values (1, 'GITA', 1, 1), (2, 'RAJU', 1, 1);
insert into clientinfo (id, staff) values (1, 1);
insert into client (sn, id, firmname, status, firm, regno) values (1, 1, 'CITY PHARMACY', 'Active', 1, '601');
)"));
}

void addInvoice(const QSqlDatabase& db, const QString& no, const QDate& date, int amount,
                int paid) {
    orv::SqlQuery q(db);
    q.prepare(QStringLiteral("insert into invoice (inv_no, fy, firm, ddate, sn, id, amount, paid, "
                             "staff, original_inv) values (:no, 'N', 1, :d, 1, 1, :a, :p, 1, 0)"))
        .bind(QStringLiteral(":no"), no)
        .bind(QStringLiteral(":d"), date)
        .bind(QStringLiteral(":a"), amount)
        .bind(QStringLiteral(":p"), paid)
        .exec();
}

} // namespace

class DashboardCharts : public QObject {
    Q_OBJECT

    // HARI, with the charts' right or without, logged in on the working day.
    static void logInHari(ShellHarness& h, bool right) {
        h.db.setClock(QDateTime(kDay, QTime(12, 0)));
        h.addUser(5, QStringLiteral("HARI"), QStringLiteral("hari"));
        h.exec(QStringLiteral("insert into usermenu (nouseid, userid, menuid, firm) values "
                              "(1, 5, 33, 1)"));
        if (right)
            h.exec(QStringLiteral("insert into usermenu (nouseid, userid, menuid, firm) values "
                                  "(2, 5, 55, 1)"));
        h.logIn(QStringLiteral("HARI"), QStringLiteral("hari"));
        QVERIFY(h.startup->mainMenu.isVisible());
    }

private slots:
    // An open invoice of each age falls in its column; the edges belong to the younger one.
    void ageEdges_data() {
        QTest::addColumn<int>("age");
        QTest::addColumn<int>("bucket");
        QTest::newRow("dated tomorrow") << -1 << 0;
        QTest::newRow("today") << 0 << 0;
        const QList<std::pair<int, int>> edges{{30, 0},  {31, 1},  {60, 1},  {61, 2},
                                               {90, 2},  {91, 3},  {180, 3}, {181, 4},
                                               {365, 4}, {366, 5}, {4000, 5}};
        for (const auto& [age, bucket] : edges)
            QTest::addRow("%d days", age) << age << bucket;
    }
    void ageEdges() {
        QFETCH(int, age);
        QFETCH(int, bucket);
        TestDb db;
        seedPeople(db.db());
        addInvoice(db.db(), QStringLiteral("NASL0000001"), kDay.addDays(-age), 1000, 250);
        // Settled, overpaid and cancelled ones beside it: the settled and the cancelled do not
        // count, the overpaid one counts as a negative due, as on the staff due summary.
        addInvoice(db.db(), QStringLiteral("NASL0000002"), kDay.addDays(-age), 500, 500);
        addInvoice(db.db(), QStringLiteral("NASL0000003"), kDay.addDays(-age), 300, 0);
        orv::execScript(db.db(), QStringLiteral("update invoice set cancelled_at = timestamp "
                                                "'2026-01-01' where inv_no = 'NASL0000003'"));
        addInvoice(db.db(), QStringLiteral("NASL0000004"), kDay.addDays(-age), 100, 150);
        const QList<ChartRow> ages = ofKind(chartRows(db.db(), kDay), QStringLiteral("age"));
        QCOMPARE(ages.size(), 6);
        for (int b = 0; b < 6; ++b) {
            QCOMPARE(ages[b].slot, b);
            QCOMPARE(ages[b].cnt, b == bucket ? 2 : 0);
            QCOMPARE(ages[b].amt, b == bucket ? QStringLiteral("700.00") : QStringLiteral("0.00"));
        }
    }

    // The thirty days end on the day; methods outside the four count as "not given".
    void visitDays_data() {
        QTest::addColumn<int>("daysBefore");
        QTest::addColumn<QVariant>("method");
        QTest::addColumn<int>("slot");    // -1: not on the chart
        QTest::addColumn<int>("counted"); // as method
        QTest::newRow("today, site visit") << 0 << QVariant(1) << 29 << 1;
        QTest::newRow("29 days before, telephone") << 29 << QVariant(3) << 0 << 3;
        QTest::newRow("30 days before") << 30 << QVariant(2) << -1 << 0;
        QTest::newRow("tomorrow") << -1 << QVariant(2) << -1 << 0;
        QTest::newRow("no method") << 5 << QVariant(QMetaType(QMetaType::Int)) << 24 << 0;
        QTest::newRow("unknown method") << 5 << QVariant(9) << 24 << 0;
    }
    void visitDays() {
        QFETCH(int, daysBefore);
        QFETCH(QVariant, method);
        QFETCH(int, slot);
        QFETCH(int, counted);
        TestDb db;
        seedPeople(db.db());
        orv::SqlQuery q(db.db());
        q.prepare(QStringLiteral("insert into clientvisit (inv_no, ddate, sn, id, staff, "
                                 "service_method) values ('NACV0000001', :d, 1, 1, 1, :m), "
                                 "('NACV0000002', :d, 1, 1, 1, :m)"))
            .bind(QStringLiteral(":d"), kDay.addDays(-daysBefore))
            .bind(QStringLiteral(":m"), method)
            .exec();
        const QList<ChartRow> visits = ofKind(chartRows(db.db(), kDay), QStringLiteral("visit"));
        QCOMPARE(visits.size(), 30 * 5);
        int total = 0;
        for (const ChartRow& r : visits) {
            QCOMPARE(r.label, orv::adtobs(kDay.addDays(r.slot - 29), db.db()));
            total += r.cnt;
            if (r.cnt != 0) {
                QCOMPARE(r.slot, slot);
                QCOMPARE(r.method, counted);
                QCOMPARE(r.cnt, 2);
            }
        }
        QCOMPARE(total, slot < 0 ? 0 : 2);
        // The day's place in its BS month, for the share of the monthly targets.
        const QList<ChartRow> month = ofKind(chartRows(db.db(), kDay), QStringLiteral("month"));
        QCOMPARE(month.size(), 1);
        QCOMPARE(month[0].label, QStringLiteral("2083/08"));
        QCOMPARE(month[0].slot, 27);
        QCOMPARE(month[0].cnt, 29);
    }

    // Without the right there is no item, no strip and no read; with it the strip reads once
    // per tick and on being turned on, and draws again only what changed.
    void rightOnAndOff_data() {
        QTest::addColumn<bool>("right");
        QTest::newRow("without the right") << false;
        QTest::newRow("with the right") << true;
    }
    void rightOnAndOff() {
        QFETCH(bool, right);
        ShellHarness h;
        logInHari(h, right);
        orv::TMainMenufrm& menu = h.startup->mainMenu;
        orv::DashboardStrip* strip = menu.charts();
        QCOMPARE(menu.item(QStringLiteral("_55"))->isVisible(), right);
        QCOMPARE(strip->isVisible(), right);
        QCOMPARE(strip->reads(), right ? 1 : 0);
        menu.refreshDashboards();
        strip->refresh();
        QCOMPARE(strip->reads(), right ? 2 : 0);
        if (!right)
            return;

        // Nothing changed: read, not drawn again. A new invoice: drawn.
        const int redraws = strip->redraws();
        strip->refresh();
        QCOMPARE(strip->redraws(), redraws);
        addInvoice(h.check, QStringLiteral("NASL0000001"), kDay.addDays(-45), 800, 0);
        strip->refresh();
        QCOMPARE(strip->redraws(), redraws + 1);
        QCOMPARE(strip->ages()->buckets()[1].count, 1);
        QCOMPARE(strip->ages()->buckets()[1].due, orv::Amount::fromWhole(800));

        // Turned off: hidden and not read; turned on: read at once.
        QAction* item = menu.item(QStringLiteral("_55"));
        QVERIFY(item->isCheckable() && item->isChecked());
        const int reads = strip->reads();
        item->trigger();
        QVERIFY(!strip->isVisible());
        strip->refresh();
        QCOMPARE(strip->reads(), reads);
        item->trigger();
        QVERIFY(strip->isVisible());
        QCOMPARE(strip->reads(), reads + 1);

        // Covered by a screen: skipped, then read when the menu is active again.
        menu.runScreen([&] {
            QDialog screen(&menu);
            screen.setModal(true);
            screen.show();
            strip->refresh();
            QCOMPARE(strip->reads(), reads + 1);
        });
        QCOMPARE(strip->reads(), reads + 2);
        // Minimised: skipped, then read on being restored.
        menu.showMinimized();
        strip->refresh();
        QCOMPARE(strip->reads(), reads + 2);
        menu.showMaximized();
        QCOMPARE(strip->reads(), reads + 3);
    }

    // The collections chart holds the staff due summary's own figures, and the month's share.
    void targetsFromTheStaffSummary() {
        ShellHarness h;
        h.db.setClock(QDateTime(kDay, QTime(12, 0)));
        seedPeople(h.check);
        h.exec(QStringLiteral(R"(
insert into emplist (id, empname, status, department) values (3, 'SITA', 1, 1);
insert into staff_target (staff, bs_month, target) values (1, '2083/08', 10000), (2, '2083/08', 4000);
insert into cashreceipt (r_no, fy, firm, ddate, sn, id, inv_no, staff, staff1, total, discount, amount) values
  ('NARE0000001', 'N', 1, '2026-12-13', 1, 1, 'NASL0000001', 1, 1, 350, 0, 350),
  ('NARE0000002', 'N', 1, '2026-12-12', 1, 1, 'NASL0000001', 2, 2, 4500, 0, 4500);
)"));
        addInvoice(h.check, QStringLiteral("NASL0000001"), kDay.addDays(-3), 9000, 0);
        orv::execScript(h.check, QStringLiteral("update invoice set staff = 3"));
        h.logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        const orv::DashboardStrip* strip = h.startup->mainMenu.charts();
        QVERIFY(strip->isVisible());
        // SITA has dues only: nothing to chart.
        const QList<orv::TargetChart::Row> expected{
            {QStringLiteral("GITA"), orv::Amount::fromWhole(350), orv::Amount::fromWhole(10000)},
            {QStringLiteral("RAJU"), orv::Amount::fromWhole(4500), orv::Amount::fromWhole(4000)}};
        QCOMPARE(strip->targets()->rows(), expected);
        const auto g = strip->targets()->geometry(QRectF(0, 0, 600, 400), 0);
        QVERIFY(std::abs((g.shareX - g.bar.left()) / (g.targetX - g.bar.left()) - 27.0 / 29) <
                0.01);
    }

    // A picture of the main menu on a demo house, written only when ORVANTE_SCREENSHOT_DIR is
    // set.
    void screenshot() {
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        ShellHarness h;
        h.db.setClock(QDateTime(kDay, QTime(12, 0)));
        orv::fillDemoData(h.check, 1, 7);
        h.logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        orv::TMainMenufrm& menu = h.startup->mainMenu;
        menu.showNormal();
        menu.resize(1280, 1000);
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        menu.refreshDashboards();
        menu.charts()->refresh();
        QVERIFY(menu.grab().save(QDir(dir).filePath(QStringLiteral("main-menu-charts.png"))));
        for (const auto& [name, chart] : {std::pair<const char*, orv::ChartView*>{
                                              "chart-targets.png", menu.charts()->targets()},
                                          {"chart-ages.png", menu.charts()->ages()},
                                          {"chart-visits.png", menu.charts()->visits()}})
            QVERIFY(chart->image(QSize(640, 300)).save(QDir(dir).filePath(QLatin1String(name))));
    }
};

ORV_TEST(DashboardCharts)
#include "tst_DashboardCharts.moc"
