/*
 * Logs in through ShellHarness and checks the main menu built for the session: which items a
 * user's rights show, the firm submenu and the firm it returns to, the status labels, the close
 * question and the userlog end time, the dashboard grids' values, colours and reread rule, and the
 * request file that report items write. The helpers at the top look menu items up by object name
 * and read the report file as bytes or as CR LF lines holding KEY=value entries. Screens and modal
 * dialogs are replaced through setScreen and setModalDriver so a test can act inside them, and
 * prompter answers are queued before the action that asks.
 */
#include "BsDateEdit.h"
#include "Calendar.h"
#include "DataGrid.h"
#include "ShellHarness.h"
#include "TestMain.h"

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>

using orv::test::ShellHarness;

namespace {

// Aborts the whole test run on an unknown name, since every later check would use the missing
// action.
QAction* item(ShellHarness& h, const QString& name) {
    QAction* a = h.startup->mainMenu.item(name);
    if (!a)
        qFatal("no menu item %s", qPrintable(name));
    return a;
}

// An unreadable report file yields empty bytes, which then fail the contains check.
QByteArray reportBytes(ShellHarness& h) {
    QFile f(h.workstation->reportFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList reportLines(ShellHarness& h) {
    QFile f(h.workstation->reportFile());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Split on CR LF; a file ending in CR LF leaves one empty last piece.
    return QString::fromLocal8Bit(f.readAll()).split(QStringLiteral("\r\n"));
}

// Returns the text after the first KEY= line, or <missing>, so an absent key fails a compare
// against an empty value.
QString reportValue(const QStringList& lines, const QString& key) {
    for (const QString& l : lines)
        if (l.startsWith(key + QLatin1Char('=')))
            return l.mid(key.size() + 1);
    return QStringLiteral("<missing>");
}

} // namespace

class MainMenu : public QObject {
    Q_OBJECT

private slots:
    void rightsHideItems_data() {
        QTest::addColumn<int>("user");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        // Hardware Bill Entry, Companywise and Visit Charge lists and AMC Collection Report
        // are hidden for everybody.
        const QStringList forGood{"_4", "_7", "_8", "_27"};
        // Every numbered item from _1 to _51 except the four hidden for good, plus _52, _53 and
        // _55.
        QStringList all;
        for (int id = 1; id <= 51; ++id)
            if (!forGood.contains(QStringLiteral("_%1").arg(id)))
                all << QStringLiteral("_%1").arg(id);
        all << QStringLiteral("_52") << QStringLiteral("_53") << QStringLiteral("_55");
        QTest::newRow("user 1 sees everything, granted or not") << 1 << all << forGood;
        // User 5 holds Client Profile, Client Info, Maintenance, Telephone (granted in two
        // firms) and the AMC invoice run, and nothing else.
        QTest::newRow("granted items and the never-hidden ones")
            << 5 << QStringList{"_2",          "_3",  "_33", "_36", "_15", "_16",
                                "_17",         "_18", "_28", "_29", "_49", "StaffDailyCensus",
                                "DataConnect", "_51"}
            << QStringList{"_1",  "_5",  "_6",  "_9",  "_10", "_11", "_14",
                           "_19", "_23", "_24", "_26", "_30", "_34", "_40",
                           "_44", "_45", "_50", "_4",  "_52", "_53", "_55"};
    }
    void rightsHideItems() {
        QFETCH(int, user);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        ShellHarness h;
        h.addUser(5, QStringLiteral("HARI"), QStringLiteral("hari"));
        // User 5 is granted menus 2, 3, 33, 36 (in firms 1 and 2) and 51; the grant of 40 goes to
        // user 1, so user 5 does not get it.
        h.exec(QStringLiteral("insert into usermenu (nouseid, userid, menuid, firm) values "
                              "(1, 5, 2, 1), (2, 5, 3, 1), (3, 5, 33, 1), (4, 5, 36, 1), "
                              "(5, 5, 36, 2), (6, 1, 40, 1), (7, 5, 51, 1)"));
        h.logIn(user == 1 ? QStringLiteral("ADMIN") : QStringLiteral("HARI"),
                user == 1 ? QStringLiteral("admin") : QStringLiteral("hari"));
        QVERIFY(h.startup->mainMenu.isVisible());
        // Items are found by object name; each failed check names the item.
        for (const QString& name : shown)
            QVERIFY2(item(h, name)->isVisible(), qPrintable(name));
        for (const QString& name : hidden)
            QVERIFY2(!item(h, name)->isVisible(), qPrintable(name));
        // Rights read at the first activation hold for the whole session.
        h.exec(QStringLiteral("insert into usermenu (nouseid, userid, menuid) values (9, 5, 5)"));
        // runScreen with an empty screen activates the menu again; the new grant of item 5 still
        // does not show for user 5, while user 1 sees it as before.
        h.startup->mainMenu.runScreen([] {});
        QCOMPARE(item(h, QStringLiteral("_5"))->isVisible(), user == 1);
    }

    void firmMenuShowsActiveFirmsAndResetsToFirm1() {
        ShellHarness h;
        // Firm 3 is active and firm 4 is not; no item for firm 2 is visible either.
        h.exec(QStringLiteral("insert into firms (firm, firmname, active, firmtype) values "
                              "(3, 'KORI & SONS', 1, 'C'), (4, 'OLD FIRM', 0, 'D')"));
        h.logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        const QString firm1 = QStringLiteral("Orvante Solutions Pvt. Ltd.");
        orv::TMainMenufrm& menu = h.startup->mainMenu;
        QVERIFY(item(h, QStringLiteral("firm1"))->isVisible());
        QCOMPARE(item(h, QStringLiteral("firm1"))->text(), firm1);
        QVERIFY(!item(h, QStringLiteral("firm2"))->isVisible()); // inactive
        QVERIFY(item(h, QStringLiteral("firm3"))->isVisible());
        // An action's text treats & as a mnemonic marker, so the name is shown with it doubled to
        // keep a literal ampersand.
        QCOMPARE(item(h, QStringLiteral("firm3"))->text(), QStringLiteral("KORI && SONS"));
        QVERIFY(!item(h, QStringLiteral("firm4"))->isVisible()); // inactive
        QVERIFY(!item(h, QStringLiteral("firm5"))->isVisible()); // no such firm
        QCOMPARE(menu.windowTitle(), firm1);

        // Choosing a firm sets its number, name and type in the session and puts the name in the
        // window title and Label4.
        item(h, QStringLiteral("firm3"))->trigger();
        const orv::Session& s = h.startup->session;
        QCOMPARE(s.curfirm, 3);
        QCOMPARE(s.curfirmname, QStringLiteral("KORI & SONS"));
        QCOMPARE(s.curfirmtype, QStringLiteral("C"));
        QCOMPARE(menu.windowTitle(), QStringLiteral("KORI & SONS"));
        QCOMPARE(menu.findChild<QLabel*>(QStringLiteral("Label4"))->text(),
                 QStringLiteral("KORI & SONS"));

        // A screen opened from the menu works for firm 3; once it closes, firm 1 is back.
        int firmSeen = 0;
        // Item _3 starts disabled; setScreen puts in a screen that only notes the firm in force
        // when it runs.
        QVERIFY(!item(h, QStringLiteral("_3"))->isEnabled());
        menu.setScreen(QStringLiteral("_3"), [&] { firmSeen = s.curfirm; });
        QVERIFY(item(h, QStringLiteral("_3"))->isEnabled());
        // Its shortcut works from the dashboards too.
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        auto* visits = menu.findChild<orv::DataGrid*>(QStringLiteral("DBGrid2"));
        visits->setFocus();
        // Ctrl+C on the visits grid reaches item _3's shortcut; the screen runs for firm 3, and
        // once it returns the session is back to firm 1 with type A.
        QTest::keyClick(visits, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(firmSeen, 3);
        QCOMPARE(s.curfirm, 1);
        QCOMPARE(s.curfirmname, firm1);
        QCOMPARE(s.curfirmtype, QStringLiteral("A"));
        QCOMPARE(menu.windowTitle(), firm1);
    }

    void labelsShowTheSession() {
        ShellHarness h;
        h.logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        orv::TMainMenufrm& menu = h.startup->mainMenu;
        const auto label = [&](const char* name) {
            return menu.findChild<QLabel*>(QLatin1String(name))->text();
        };
        QCOMPARE(label("Label6"), QStringLiteral("User : ADMIN"));
        QCOMPARE(label("Label5"), orv::test::kAlias);
        const QDate today = orv::test::kWorkingDay;
        const QString bs = orv::adtobs(today, h.check);
        // The Nepali date label is month name, day and year from adtobs's yyyy/mm/dd text: for
        // 2083/04/15 it reads the month name, then 15, then 2083.
        QCOMPARE(label("lbl_nepali_date"),
                 orv::nepalimonthname(today, h.check) + ' ' + bs.mid(8, 2) + ", " + bs.left(4));
        // The AD date uses the default locale's long format, trailing space included.
        QCOMPARE(label("Label3"),
                 QLocale().toString(today, QStringLiteral("dddd, MMMM dd, yyyy ")));
        // The clock label is checked only for its shape, since its time keeps changing.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d (AM|PM)$"))
                    .match(label("Label1"))
                    .hasMatch());
    }

    void closeAsksAndClosesTheUserLog() {
        ShellHarness h;
        h.logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        orv::TMainMenufrm& menu = h.startup->mainMenu;
        int backups = 0;
        // The backup run on close is replaced by a counter.
        menu.setBackupOnClose([&] { ++backups; });

        // Answered No: the menu stays, nothing is backed up and outdate stays null.
        h.prompter.answers.enqueue(orv::Prompter::Answer::No);
        menu.close();
        QCOMPARE(h.prompter.shown.size(), 1);
        QCOMPARE(h.prompter.shown.first().text, QStringLiteral("Are You Sure"));
        QCOMPARE(h.prompter.shown.first().caption, QStringLiteral("End Program"));
        QVERIFY(menu.isVisible());
        QVERIFY(!h.startup->ended());
        QCOMPARE(backups, 0);
        QVERIFY(h.value(QStringLiteral("select outdate from userlog")).isNull());

        // Unanswered, the question takes its default: No.
        menu.close();
        QVERIFY(menu.isVisible());

        // Answered Yes: the menu closes, the backup runs once, the program ends, outdate is
        // stamped within a second of now and the main connection is closed.
        h.prompter.answers.enqueue(orv::Prompter::Answer::Yes);
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        menu.close();
        QVERIFY(!menu.isVisible());
        QCOMPARE(backups, 1);
        QVERIFY(h.startup->ended());
        const QDateTime out = h.value(QStringLiteral("select outdate from userlog")).toDateTime();
        QVERIFY2(out >= before && out <= QDateTime::currentDateTime().addSecs(1),
                 qPrintable(out.toString(Qt::ISODate)));
        QVERIFY(!orv::mainDb().isOpen());
    }

    void dashboardColours_data() {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<bool>("orange");
        // Invoice amount 100 less paid gives the due shown; a due of 0.01 is enough to colour the
        // row.
        QTest::newRow("due 0.00") << "100.00" << false;
        QTest::newRow("due 0.01") << "99.99" << true;
    }
    void dashboardColours() {
        QFETCH(QString, paid);
        QFETCH(bool, orange);
        ShellHarness h;
        // The invoice is dated 10 days before the working day; two users log in on the working day
        // at 10:00 and at 10:01.
        h.exec(QStringLiteral(
                   "insert into emplist (id, empname, status, department) values (1, 'GITA', 1, 1);"
                   "insert into client (sn, id, firmname, status, firm) values (1, 1, 'CITY "
                   "PHARMACY', 'Active', 1);"
                   "insert into invoice (inv_no, fy, firm, ddate, sn, id, amount, paid, staff) "
                   "values ('NASL0000001', 'N', 1, date '%2' - 10, 1, 1, 100, %1, 1);"
                   "insert into clientvisit (inv_no, ddate, sn, id, staff, service, billtime) "
                   "values ('NACV0000001', '%2', 1, 1, 1, 'backup restored', '10:15:00');"
                   "insert into userlist (userid, username) values (8, 'EARLY'), (9, 'LATE');"
                   "insert into userlog (sno, userid, indate) values (1, 8, date '%2' + "
                   "time '10:00'), (2, 9, date '%2' + time '10:01');")
                   .arg(paid, orv::test::kWorkingDay.toString(Qt::ISODate)));
        h.logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        QVERIFY2(h.prompter.shown.isEmpty(), qPrintable(h.prompter.texts().join('|')));
        orv::TMainMenufrm& menu = h.startup->mainMenu;

        auto* visits = menu.findChild<orv::DataGrid*>(QStringLiteral("DBGrid2"));
        QAbstractItemModel* m = visits->model();
        QCOMPARE(m->rowCount(), 1);
        // Finds a column by exact header text, or -1; the match is to the letter, so the trailing
        // blank in FirmName must be given.
        const auto column = [](QAbstractItemModel* model, const QString& title) {
            for (int c = 0; c < model->columnCount(); ++c)
                if (model->headerData(c, Qt::Horizontal).toString() == title)
                    return c;
            return -1;
        };
        const int due = column(m, QStringLiteral("due"));
        QVERIFY(due >= 0);
        QCOMPARE(m->index(0, due).data().toString(),
                 orange ? QStringLiteral("0.01") : QStringLiteral("0.00"));
        QCOMPARE(m->index(0, column(m, QStringLiteral("FirmName "))).data().toString(),
                 QStringLiteral("CITY PHARMACY"));
        QCOMPARE(m->index(0, column(m, QStringLiteral("Staff"))).data().toString(),
                 QStringLiteral("GITA"));
        // Every cell of an owing row gets the orange background; a paid row has no background role
        // at all.
        for (int c = 0; c < m->columnCount(); ++c) {
            const QVariant bg = m->index(0, c).data(Qt::BackgroundRole);
            if (orange)
                QCOMPARE(bg.value<QColor>(), QColor(255, 128, 0));
            else
                QVERIFY(!bg.isValid());
        }

        // Log-ins after 10:00 are struck out on orange.
        QAbstractItemModel* logins =
            menu.findChild<orv::DataGrid*>(QStringLiteral("DBGrid1"))->model();
        QHash<QString, int> rowOf;
        // Rows are keyed by the user name in column 0, so the checks do not depend on row order.
        for (int r = 0; r < logins->rowCount(); ++r)
            rowOf.insert(logins->index(r, 0).data().toString(), r);
        QVERIFY(rowOf.contains(QStringLiteral("EARLY")));
        QVERIFY(rowOf.contains(QStringLiteral("LATE")));
        const QModelIndex early = logins->index(rowOf.value(QStringLiteral("EARLY")), 0);
        const QModelIndex late = logins->index(rowOf.value(QStringLiteral("LATE")), 0);
        // 10:00 sharp is not after 10:00, so the earlier login stays plain.
        QVERIFY(!early.data(Qt::BackgroundRole).isValid());
        QVERIFY(!early.data(Qt::FontRole).value<QFont>().strikeOut());
        QCOMPARE(late.data(Qt::BackgroundRole).value<QColor>(), QColor(255, 128, 0));
        QVERIFY(late.data(Qt::FontRole).value<QFont>().strikeOut());
    }

    // A refresh reads the grids again only when something they show moved: a write done, or
    // done after the read by a writer that was still at work while the grids were read.
    void dashboardsReadAgainOnlyWhenMoved() {
        ShellHarness h;
        h.exec(QStringLiteral(
                   "insert into emplist (id, empname, status, department) values (1, 'GITA', 1, 1);"
                   "insert into invoice (inv_no, fy, firm, ddate, sn, id, amount, paid, staff) "
                   "values ('NASL0000001', 'N', 1, date '%1' - 10, 1, 1, 100, 0, 1);")
                   .arg(orv::test::kWorkingDay.toString(Qt::ISODate)));
        h.logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        QVERIFY2(h.prompter.shown.isEmpty(), qPrintable(h.prompter.texts().join('|')));
        orv::TMainMenufrm& menu = h.startup->mainMenu;
        // DBGrid4 lists dues; due() reads the Due column of its first row as text.
        QAbstractItemModel* dues =
            menu.findChild<orv::DataGrid*>(QStringLiteral("DBGrid4"))->model();
        const auto due = [dues] {
            for (int c = 0; c < dues->columnCount(); ++c)
                if (dues->headerData(c, Qt::Horizontal).toString() == QLatin1String("Due"))
                    return dues->index(0, c).data().toString();
            return QStringLiteral("<no column>");
        };
        // The first refresh notes where the database stands; the second, with nothing changed,
        // must not reset the model.
        menu.refreshDashboards();
        QSignalSpy reads(dues, &QAbstractItemModel::modelReset);
        menu.refreshDashboards();
        QCOMPARE(reads.count(), 0);
        QCOMPARE(due(), QStringLiteral("100.00"));

        // A second connection opens a transaction and updates paid without committing.
        QSqlDatabase writer = h.db.open(QStringLiteral("writer"));
        QVERIFY(writer.transaction());
        orv::execScript(writer, QStringLiteral("update invoice set paid = 40"));
        // The open write counts as movement, so the grids are read again, but the read still shows
        // the committed 100.00.
        menu.refreshDashboards();
        QCOMPARE(reads.count(), 1);
        QCOMPARE(due(), QStringLiteral("100.00"));
        // While that writer stays open, further refreshes do not read again.
        menu.refreshDashboards();
        QCOMPARE(reads.count(), 1);
        QVERIFY(writer.commit());
        // Once committed, the reread sees paid 40, so due is 100 - 40 = 60.00.
        menu.refreshDashboards();
        QCOMPARE(reads.count(), 2);
        QCOMPARE(due(), QStringLiteral("60.00"));

        // Fully paid, the invoice leaves the dues grid.
        h.exec(QStringLiteral("update invoice set paid = 100"));
        menu.refreshDashboards();
        QCOMPARE(reads.count(), 3);
        QCOMPARE(dues->rowCount(), 0);
        menu.refreshDashboards();
        QCOMPARE(reads.count(), 3);
        // A transaction that took an id but wrote nothing the grids show (as autovacuum's
        // analyze does) ended.
        h.exec(QStringLiteral("select pg_current_xact_id()"));
        menu.refreshDashboards();
        QCOMPARE(reads.count(), 3);
    }

    void reportItems_data() {
        QTest::addColumn<QString>("itemName");
        QTest::addColumn<QList<int>>("answers"); // Prompter::Answer values
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("invno");
        QTest::addColumn<bool>("range");
        // The request's dates are the same bytes whatever the locale.
        QTest::addColumn<QString>("locale");
        using A = orv::Prompter::Answer;
        // The census asks for one date, the sheet and the balance for a range. Queued answers
        // choose the variant: for the sheet, Yes gives caption YES and nothing queued gives
        // CANCEL; for the balance, Yes gives CLIENTBALANCEREPORT1 and nothing queued gives
        // CLIENTBALANCEREPORT.
        QTest::newRow("Staff Daily Census") << "StaffDailyCensus" << QList<int>{} << "STAFFDAILY"
                                            << ""
                                            << "" << false << "en_US";
        QTest::newRow("Staff Daily Census, Nepali locale")
            << "StaffDailyCensus" << QList<int>{} << "STAFFDAILY"
            << ""
            << "" << false << "ne_NP";
        QTest::newRow("Staff Daily Sheet, same page detail")
            << "StaffDailySheet" << QList<int>{} << "STAFFDAILYSHEEET"
            << "CANCEL"
            << "0" << true << "ne_NP";
        QTest::newRow("Staff Daily Sheet, summary")
            << "StaffDailySheet" << QList<int>{int(A::Yes)} << "STAFFDAILYSHEEET"
            << "YES"
            << "0" << true << "en_US";
        QTest::newRow("Staff Due Balance Summary, staff")
            << "StaffDueBalanceSummary" << QList<int>{int(A::Yes)} << "CLIENTBALANCEREPORT1"
            << ""
            << "0" << true << "ne_NP";
        QTest::newRow("Staff Due Balance Summary, client detail")
            << "StaffDueBalanceSummary" << QList<int>{} << "CLIENTBALANCEREPORT"
            << ""
            << "0" << true << "en_US";
    }
    void reportItems() {
        QFETCH(QString, itemName);
        QFETCH(QList<int>, answers);
        QFETCH(QString, report);
        QFETCH(QString, caption);
        QFETCH(QString, invno);
        QFETCH(bool, range);
        QFETCH(QString, locale);
        const QLocale oldLocale;
        // The default locale is put back however the test ends, so later tests do not inherit it.
        const auto restore = qScopeGuard([&] { QLocale::setDefault(oldLocale); });
        QLocale::setDefault(QLocale(locale));
        ShellHarness h;
        h.logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        QVERIFY(h.startup->mainMenu.isVisible());
        for (int a : answers)
            h.prompter.answers.enqueue(orv::Prompter::Answer(a));
        // The dialog is worked as a user would: the period typed, then "&Set".
        const QString from = QStringLiteral("2083/04/01");
        const QString to = QStringLiteral("2083/05/15");
        QStringList dialogs;
        // The driver stands in for each modal run: it records the title, types the dates with key
        // clicks, presses Button1 and returns the dialog's result.
        orv::setModalDriver([&](QDialog& d) {
            dialogs << d.windowTitle();
            d.show();
            // Only the range dialog has a first date field to fill.
            if (range) {
                auto* first = d.findChild<orv::BsDateEdit*>(QStringLiteral("MaskEdit1"));
                first->selectAll();
                QTest::keyClicks(first, from);
            }
            auto* last = d.findChild<orv::BsDateEdit*>(QStringLiteral("MaskEdit2"));
            last->selectAll();
            QTest::keyClicks(last, to);
            d.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
            return d.result();
        });
        item(h, itemName)->trigger();
        QCOMPARE(dialogs,
                 QStringList{range ? QStringLiteral("Date Range") : QStringLiteral("UptoDate")});

        const orv::Session& s = h.startup->session;
        // A range sets the session's from-date; a single date sets its up-to-date.
        QCOMPARE(range ? s.fromdate : s.uptodate, orv::bstoad(range ? from : to, h.check));
        const QByteArray request = reportBytes(h);
        // BS 2083/04/01 is AD 2026-07-17, BS 2083/05/15 AD 2026-08-31.
        QVERIFY2(request.contains(range ? "\r\nINIT=2026-07-17\r\nFINAL=2026-08-31\r\n"
                                        : "\r\nINIT=2026-08-31\r\nFINAL=2026-08-31\r\n"),
                 request.constData());
        const QStringList lines = reportLines(h);
        QCOMPARE(lines.size(), 36); // 35 lines, each ended by CR LF
        QCOMPARE(reportValue(lines, "POWEREDBY"), QStringLiteral("CRYSTAL"));
        QCOMPARE(reportValue(lines, "DATABASE"), h.db.name());
        QCOMPARE(reportValue(lines, "COMPANY"), QStringLiteral("Orvante Solutions Pvt. Ltd."));
        QCOMPARE(reportValue(lines, "ADDRESS"), QStringLiteral("Kathmandu, Nepal"));
        QCOMPARE(reportValue(lines, "REPORT"), report);
        QCOMPARE(reportValue(lines, "CAPTION"), caption);
        QCOMPARE(reportValue(lines, "PAN"), QStringLiteral("1207/066/067"));
        QCOMPARE(reportValue(lines, "INV_NO"), invno);
        // ADATE, BDATE and FIRM must be present with empty values; an absent key would read
        // <missing>.
        QCOMPARE(reportValue(lines, "ADATE"), QString());
        QCOMPARE(reportValue(lines, "BDATE"), QString());
        QCOMPARE(reportValue(lines, "FIRM"), QString());
        // FROM_DATE carries the typed BS dates as text, not the AD ones.
        QCOMPARE(reportValue(lines, "FROM_DATE"),
                 range ? QStringLiteral("From: ") + from + QStringLiteral(" To ") + to
                       : QStringLiteral("Date: ") + to);
        QCOMPARE(reportValue(lines, "OUTPUT"), QStringLiteral("Preview"));
        QCOMPARE(reportValue(lines, "DATETYPE"), QStringLiteral("BS"));
        QCOMPARE(reportValue(lines, "LOGINUSERID"), QStringLiteral("1"));
        QCOMPARE(reportValue(lines, "LOGINUSERNAME"), QStringLiteral("ADMIN"));

        // The questions asked, then the missing report program reported.
        QStringList expected;
        if (itemName == QLatin1String("StaffDailySheet"))
            expected << QStringLiteral("YES=SUMMARY; NO=DETAIL; CANCEL=SAME PAGE DEETAIL")
                     << QStringLiteral("Report Type");
        if (itemName == QLatin1String("StaffDueBalanceSummary"))
            expected << QStringLiteral("YES=STAFF SUMMARY, NO=CLIENT DETAIL")
                     << QStringLiteral("Staffwise Client Balance Report");
        // When a question was asked, it is the first message and the not-found notice the second;
        // otherwise the notice is the only message.
        if (!expected.isEmpty()) {
            QCOMPARE(h.prompter.shown.first().kind, QStringLiteral("question"));
            QCOMPARE(h.prompter.shown.first().text, expected[0]);
            QCOMPARE(h.prompter.shown.first().caption, expected[1]);
        }
        QCOMPARE(h.prompter.shown.size(), expected.isEmpty() ? 1 : 2);
        QVERIFY2(h.prompter.last().contains(QLatin1String("was not found")),
                 qPrintable(h.prompter.last()));
    }
};

ORV_TEST(MainMenu)
#include "tst_MainMenu.moc"
