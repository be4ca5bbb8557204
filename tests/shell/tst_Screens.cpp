// Pictures of the shell's windows for a person to look at, written only when
// ORVANTE_SCREENSHOT_DIR names a folder (run it under a real display server for real fonts).

#include "BsDateEdit.h"
#include "ShellHarness.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

using orv::test::ShellHarness;

namespace {

// Grabs the widget and writes it as <name>.png in the ORVANTE_SCREENSHOT_DIR folder; a failed
// write fails the test.
void save(QWidget& w, const QString& name) {
    const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
    QVERIFY(w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// A few clients, visits, invoices, receipts and log-ins of today, so that every grid has
// rows in both colours.
void fillDashboards(ShellHarness& h) {
    // Staff 1 + g % 3 and client 1 + g % 12 point at the three employees and twelve clients made
    // here. Invoice dates step back nine days each, so invoice 30 is 270 days old. Every third
    // invoice is paid in full (12000) and the others 4500. Visits fall today or yesterday, and
    // visit 1 gets billtime 10:07:00 from 9 + 1 % 8 and 1 * 7 % 60. Of the three log-ins, only
    // GITA's has an out time.
    h.exec(QStringLiteral(R"(
insert into emplist (id, empname, status, department) values
  (1, 'GITA SHARMA', 1, 1), (2, 'RAJU THAPA', 1, 1), (3, 'BINOD KC', 1, 1);
insert into clientinfo (id, staff, firm) select g, 1 + g % 3, 1 from generate_series(1, 12) g;
insert into client (sn, id, firmname, status, firm, regno, ac_code)
select g, g, (array['CITY PHARMACY', 'HIMAL HOSPITAL', 'NEW ROAD MEDICAL HALL',
                    'SUNRISE CLINIC', 'TEKU POLYCLINIC', 'BAGMATI DRUG STORE'])[1 + g % 6]
             || ' ' || g, 'Active', 1, '60' || lpad(g::text, 7, '0'), 0
from generate_series(1, 12) g;
insert into invoice (inv_no, fy, firm, ddate, sn, id, amount, paid, staff, original_inv)
select 'NASL' || lpad(g::text, 7, '0'), 'N', 1, current_date - g * 9, 1 + g % 12, 1 + g % 12,
       12000, case when g % 3 = 0 then 12000 else 4500 end, 1 + g % 3, (g % 2)::smallint
from generate_series(1, 30) g;
insert into clientvisit (inv_no, ddate, sn, id, staff, service, billtime)
select 'NACV' || lpad(g::text, 7, '0'), current_date - g % 2, 1 + g % 12, 1 + g % 12, 1 + g % 3,
       (array['Backup restored', 'Printer setup', 'Year-end closing help', 'Stock report fixed'])[1 + g % 4],
       lpad((9 + g % 8)::text, 2, '0') || ':' || lpad((g * 7 % 60)::text, 2, '0') || ':00'
from generate_series(1, 9) g;
insert into staff_worksheet (ddate, staff, sn, id, remarks)
values (current_date, 2, 3, 3, 'Call about renewal'), (current_date, 3, 5, 5, 'Install update');
insert into cashreceipt (r_no, fy, firm, ddate, sn, id, staff, staff1, total, discount, amount)
select 'NARE' || lpad(g::text, 7, '0'), 'N', 1, current_date - g, 1 + g % 12, 1 + g % 12,
       1 + g % 3, 1 + g % 3, 3000, 100, 3100
from generate_series(1, 6) g;
insert into staff_target (staff, bs_month)
select g, substring(bs_date, 1, 7) from generate_series(1, 3) g, calendar where ad_date = current_date;
update staff_target set target = 150000;
insert into userlist (userid, username) values (8, 'GITA'), (9, 'RAJU'), (10, 'BINOD');
insert into userlog (sno, userid, indate, outdate) values
  (101, 8, current_date + time '09:12', current_date + time '17:40'),
  (102, 9, current_date + time '09:58', null),
  (103, 10, current_date + time '10:24', null);
)"));
}

} // namespace

// The test slot builds its own ShellHarness, so the shell and database of one slot do not carry
// over to another.
class Screens : public QObject {
    Q_OBJECT

private slots:
    // A skip in initTestCase skips every slot of the class, so an unset folder writes no pictures
    // and does not fail the run.
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("ORVANTE_SCREENSHOT_DIR"))
            QSKIP("ORVANTE_SCREENSHOT_DIR is not set");
    }

    void loginAndMainMenu() {
        ShellHarness h;
        // The rows go in before the shell opens the database, so the main menu's grids already
        // have them when it first shows.
        fillDashboards(h);
        h.openDatabase();
        h.enterUser(QStringLiteral("adm"));
        // The user and the password are typed before the grab, so the log-in picture shows a
        // filled form.
        QTest::keyClicks(h.login<QLineEdit>("Edit1"), QStringLiteral("admin"));
        save(h.startup->login, QStringLiteral("login"));

        QElapsedTimer clock;
        clock.start();
        // Clicking Button1 logs in. The time from this click until the main menu is visible is
        // printed.
        h.login<QPushButton>("Button1")->click();
        orv::TMainMenufrm& menu = h.startup->mainMenu;
        QVERIFY(menu.isVisible());
        qInfo("login to main menu: %lld ms", static_cast<long long>(clock.elapsed()));
        // Any message the program showed during the log-in fails the test, with every shown text
        // joined by '|' as the reason.
        QVERIFY2(h.prompter.shown.isEmpty(), qPrintable(h.prompter.texts().join('|')));

        // Maximised is a window manager's business; a bare display leaves it to us.
        menu.setGeometry(menu.screen()->availableGeometry());
        // Gives the resized window 300 ms to repaint before it is grabbed.
        QTest::qWait(300);
        save(menu, QStringLiteral("mainmenu"));

        // Each top-level menu is popped up at (40, 40) of the main window and saved as "menu" plus
        // its action's object name. It is hidden before the next one opens, so only one menu shows
        // in each picture.
        for (QAction* top : menu.menuBar()->actions())
            if (QMenu* m = top->menu()) {
                m->popup(menu.mapToGlobal(QPoint(40, 40)));
                QTest::qWait(100);
                save(*m, QStringLiteral("menu") + top->objectName());
                m->hide();
            }

        // The modal driver shows the dialog and, for month mode, picks index 1 of
        // cbo_by_date_month. It emits activated itself because setCurrentIndex alone does not emit
        // it. It then pictures the dialog and clicks Button1, handing back the dialog's result.
        const auto grabDialog = [&](const char* item, const QString& name, bool month) {
            orv::setModalDriver([&](QDialog& d) {
                d.show();
                if (month) {
                    auto* mode = d.findChild<QComboBox*>(QStringLiteral("cbo_by_date_month"));
                    mode->setCurrentIndex(1);
                    emit mode->activated(1);
                }
                QTest::qWait(100);
                save(d, name);
                d.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
                return d.result();
            });
            // One Yes is queued for the first question the menu item asks; an unused answer stays
            // queued for the next call.
            h.prompter.answers.enqueue(orv::Prompter::Answer::Yes);
            menu.item(QLatin1String(item))->trigger();
        };
        grabDialog("StaffDailySheet", QStringLiteral("daterange"), false);
        grabDialog("StaffDueBalanceSummary", QStringLiteral("daterange-month"), true);
        grabDialog("StaffDailyCensus", QStringLiteral("uptodate"), false);
        // Leaves an empty driver installed once the three dialogs are pictured.
        orv::setModalDriver({});
    }
};

// Registers Screens under its class name, so the runner can run it alone or with every other
// class.
ORV_TEST(Screens)
#include "tst_Screens.moc"
