/*
 * Drives the login dialog through ShellHarness against a test database and checks what each way
 * through it leaves behind: the typed name completed to a stored user, the session fields loaded,
 * the userlog row written and the messages the prompter recorded. Each test builds its own harness
 * and adds its users before opening the database or logging in, and enterUser always comes before
 * enterPassword. An empty prompter shown list means no message or question appeared. Refusals are
 * checked from both sides: the dialog stays visible, the main menu does not show, and userlog gets
 * no new row.
 */
#include "Calendar.h"
#include "ShellHarness.h"
#include "TestMain.h"
#include "TextRoutines.h"

#include <QDir>
#include <QSqlQuery>

using orv::test::ShellHarness;

class Login : public QObject {
    Q_OBJECT

private slots:
    // A typed name that is a user's whole name is that user; a part of a name finds the
    // first user, in user-id order, whose name begins with it.
    void userNameCompletes_data() {
        // typed goes into the name field, shown is what the field must hold afterwards, and userId
        // is the user the password step then logs in as.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("userId"); // 0: nobody
        QTest::newRow("lower case prefix") << QStringLiteral("adm") << QStringLiteral("ADMIN") << 1;
        QTest::newRow("mixed case") << QStringLiteral("rO") << QStringLiteral("ROSHAN") << 4;
        // RAM is user 3's whole name, yet RAMESH (user 2, a lower id) begins with it: a whole-name
        // match wins over the prefix rule.
        QTest::newRow("whole name that begins an earlier user's")
            << QStringLiteral("RAM") << QStringLiteral("RAM") << 3;
        QTest::newRow("whole name, other letter case")
            << QStringLiteral("Ram") << QStringLiteral("RAM") << 3;
        // Blanks around the typed text are dropped before matching, so this still counts as the
        // whole name of user 3.
        QTest::newRow("whole name with blanks around")
            << QStringLiteral(" ram ") << QStringLiteral("RAM") << 3;
        QTest::newRow("part of two names: the lower user id")
            << QStringLiteral("ra") << QStringLiteral("RAMESH") << 2;
        QTest::newRow("part of one name")
            << QStringLiteral("rame") << QStringLiteral("RAMESH") << 2;
        QTest::newRow("the longer whole name")
            << QStringLiteral("ramesh") << QStringLiteral("RAMESH") << 2;
        // Two users whose names differ only in letter case: typed text in the exact case of one
        // picks that one, id 7 here.
        QTest::newRow("names apart only by case: the same case")
            << QStringLiteral("SITA") << QStringLiteral("SITA") << 7;
        // Text matching neither name in exact case falls back to the lower user id, 6.
        QTest::newRow("names apart only by case: else the lower user id")
            << QStringLiteral("Sita") << QStringLiteral("sita") << 6;
        // No match at all: the field is emptied rather than left holding the typed text.
        QTest::newRow("unknown is cleared") << QStringLiteral("xyz") << QString() << 0;
    }
    void userNameCompletes() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, userId);
        // Users 2 to 7 are given the password x; user 1 is the harness's own administrator, whose
        // password is admin.
        ShellHarness h;
        h.addUser(2, QStringLiteral("RAMESH"), QStringLiteral("x"));
        h.addUser(3, QStringLiteral("RAM"), QStringLiteral("x"));
        h.addUser(4, QStringLiteral("ROSHAN"), QStringLiteral("x"));
        h.addUser(6, QStringLiteral("sita"), QStringLiteral("x"));
        h.addUser(7, QStringLiteral("SITA"), QStringLiteral("x"));
        h.openDatabase();
        // A working date picked before the name is confirmed becomes the session's.
        const QDate day(2024, 5, 20);
        h.login<QDateEdit>("DateTimePicker1")->setDate(day);
        h.enterUser(typed);
        auto* user = h.login<QLineEdit>("edtUserName");
        // The field shows the stored spelling of the name, not what was typed.
        QCOMPARE(user->text(), shown);
        const orv::Session& s = h.startup->session;
        // Unknown name: focus stays in the name field for another try and the session keeps no
        // name.
        if (shown.isEmpty()) {
            QVERIFY(user->hasFocus());
            QVERIFY(s.gUserName.isEmpty());
            // The login button does nothing for an unknown name.
            h.login<QPushButton>("Button1")->click();
            QVERIFY(h.startup->login.isVisible());
            QVERIFY(h.prompter.shown.isEmpty());
            return;
        }
        QCOMPARE(s.gUserName, shown);
        QCOMPARE(s.gDate, day);
        // The from-date is the first day of the BS month holding the picked day: adtobs gives
        // yyyy/mm/dd, left(8) keeps yyyy/mm/, so 2083/04/15 would become 2083/04/01, which bstoad
        // turns back into AD.
        const QString bs = orv::adtobs(day, h.check);
        QCOMPARE(s.fromdate, orv::bstoad(bs.left(8) + QStringLiteral("01"), h.check));
        // To-date and up-to-date both start as the picked day itself.
        QCOMPARE(s.todate, day);
        QCOMPARE(s.uptodate, day);
        QVERIFY(h.prompter.shown.isEmpty());

        // The login is that user's.
        h.enterPassword(userId == 1 ? QStringLiteral("admin") : QStringLiteral("x"));
        // The prompter texts are joined into the failure message so an unexpected dialog shows in
        // the test log.
        QVERIFY2(h.prompter.shown.isEmpty(), qPrintable(h.prompter.texts().join('|')));
        QVERIFY(h.startup->mainMenu.isVisible());
        QCOMPARE(s.gUserId, userId);
        QCOMPARE(s.gUserName, shown);
    }

    // Without a window manager no focus change reaches the dialog: the login still opens
    // the chosen database and confirms the name itself.
    void loginWithoutFocusChanges() {
        // The fields are filled with setText and the dialog is never given focus changes, so the
        // single button click must itself open the database and complete adm to ADMIN.
        ShellHarness h;
        h.startup->show();
        h.login<QLineEdit>("edtUserName")->setText(QStringLiteral("adm"));
        h.login<QLineEdit>("Edit1")->setText(QStringLiteral("admin"));
        h.login<QPushButton>("Button1")->click();
        QVERIFY2(h.prompter.shown.isEmpty(), qPrintable(h.prompter.texts().join('|')));
        QVERIFY(h.startup->mainMenu.isVisible());
        const orv::Session& s = h.startup->session;
        QCOMPARE(s.gUserName, QStringLiteral("ADMIN"));
        QCOMPARE(s.alias, orv::test::kAlias);
        QVERIFY(s.fromdate.isValid());
        // Exactly one userlog row shows that the name confirmation and the log write both happened
        // inside that click.
        QCOMPARE(h.value(QStringLiteral("select count(*) from userlog")).toInt(), 1);
    }

    void goodLoginWritesTheUserLogAndLoadsTheSession() {
        ShellHarness h;
        // A log row numbered 41 is already present, so the new login's number is expected to be
        // 42.
        h.exec(QStringLiteral("insert into userlog (sno, userid, indate) values (41, 1, "
                              "localtimestamp - interval '1 day')"));
        // One second of slack on each side lets the stored login time be compared with this
        // machine's clock.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        // The password is compared without regard to case.
        h.logIn(QStringLiteral("admin"), QStringLiteral("AdMiN"));
        QVERIFY2(h.prompter.shown.isEmpty(), qPrintable(h.prompter.texts().join('|')));
        // The dialog is hidden and the main menu shown only once the whole session below has been
        // loaded.
        QVERIFY(!h.startup->login.isVisible());
        QVERIFY(h.startup->mainMenu.isVisible());

        const orv::Session& s = h.startup->session;
        QCOMPARE(s.gUserId, 1);
        QCOMPARE(s.gUserName, QStringLiteral("ADMIN"));
        QVERIFY(s.supervisor);
        QCOMPARE(s.gLogNo, 42);
        QCOMPARE(s.alias, orv::test::kAlias);
        // Session fields come from the connection (database kind, name and server), from the
        // config table (date type, prefix, rates, copies, address) and from the fiscal year, whose
        // BS bounds are kept as AD dates.
        QCOMPARE(s.gDatabase, QStringLiteral("POSTGRES"));
        QCOMPARE(s.gDatabaseName, h.db.name());
        QCOMPARE(s.gServerName, h.db.target().host);
        QCOMPARE(s.datetype, QStringLiteral("BS"));
        QCOMPARE(s.curprefix, h.value(QStringLiteral("select value from config where "
                                                     "item='PREFIX'"))
                                  .toString());
        QCOMPARE(s.gCurrentFiscalYear, orv::test::kFiscalYear);
        QCOMPARE(s.gDate, orv::test::kWorkingDay);
        // The fiscal year runs from BS 2083/04/01 to the day before BS 2084/04/01.
        QCOMPARE(s.fystart, orv::bstoad(QStringLiteral("2083/04/01"), h.check));
        QCOMPARE(s.fyend, orv::bstoad(QStringLiteral("2084/04/01"), h.check).addDays(-1));
        QCOMPARE(s.firstfystart, orv::bstoad(QStringLiteral("2070/04/01"), h.check));
        QCOMPARE(s.vatpercent, 13.0);
        QCOMPARE(s.tdspercent, 1.5);
        // The expected vatfactor is 1 + vatpercent / 100, so 1 + 13 / 100 = 1.13.
        QCOMPARE(s.vatfactor, 1.13);
        QCOMPARE(s.vouchcopy, 1);
        QCOMPARE(s.companyaddress, QStringLiteral("Kathmandu, Nepal"));
        QCOMPARE(s.gFourDigit, QStringLiteral("NO"));
        QCOMPARE(s.gBACKUP_NETWORK_SYSTEM, QStringLiteral("NO"));
        QCOMPARE(s.curfirm, 1);

        QSqlQuery q(h.check);
        // Newest row first, so the first row fetched is the one this login wrote.
        QVERIFY(q.exec(QStringLiteral("select sno, userid, indate, station, loginuser, outdate "
                                      "from userlog order by sno desc")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 42);
        QCOMPARE(q.value(1).toInt(), 1);
        const QDateTime indate = q.value(2).toDateTime();
        QVERIFY2(indate >= before && indate <= QDateTime::currentDateTime().addSecs(1),
                 qPrintable(indate.toString(Qt::ISODate)));
        QCOMPARE(q.value(3).toString(), orv::computername());
        QCOMPARE(q.value(4).toString(), orv::windowsusername());
        // A null outdate means the session is still open; closing the main menu fills it in, as
        // the MainMenu tests check.
        QVERIFY(q.value(5).isNull());
    }

    void passwordAttempts_data() {
        QTest::addColumn<QStringList>("passwords");
        QTest::addColumn<bool>("loggedIn");
        // Passwords compare without regard to case, so ADMIN on the third try is right after two
        // wrong ones.
        QTest::newRow("two wrong, then right")
            << QStringList{QStringLiteral("x"), QStringLiteral("admi"), QStringLiteral("ADMIN")}
            << true;
        // A blank password and one with a trailing space each count as wrong; the third wrong one
        // ends the program with a single Invalid Password message and no userlog row.
        QTest::newRow("three wrong")
            << QStringList{QStringLiteral("x"), QString(), QStringLiteral("admin ")} << false;
    }
    void passwordAttempts() {
        QFETCH(QStringList, passwords);
        QFETCH(bool, loggedIn);
        ShellHarness h;
        h.openDatabase();
        h.enterUser(QStringLiteral("ADMIN"));
        auto* password = h.login<QLineEdit>("Edit1");
        // Every try but the last is checked for the refused state; the outcome of the last is
        // checked after the loop.
        for (int i = 0; i < passwords.size(); ++i) {
            h.enterPassword(passwords[i]);
            if (i + 1 < passwords.size()) {
                // Refused: the dialog is back with an empty password field.
                QVERIFY(h.startup->login.isVisible());
                QVERIFY(password->text().isEmpty());
                // Focus goes back to the password field so the next try can be typed at once.
                QCOMPARE(h.startup->login.focusWidget(), password);
                QVERIFY(h.prompter.shown.isEmpty());
            }
        }
        QCOMPARE(h.startup->mainMenu.isVisible(), loggedIn);
        // ended() must be true exactly when the login failed, since only the third wrong password
        // ends the program here.
        QCOMPARE(h.startup->ended(), !loggedIn);
        QCOMPARE(h.prompter.texts(),
                 loggedIn ? QStringList() : QStringList{QStringLiteral("Invalid Password")});
        QCOMPARE(h.value(QStringLiteral("select count(*) from userlog")).toInt(), loggedIn ? 1 : 0);
    }

    void refusedUsers_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("onlineUser");
        QTest::addColumn<QString>("message");
        // Status and onlineUser go into the user's row; each refusal has its own message.
        QTest::newRow("deactivated")
            << QStringLiteral("Deactive") << 0 << QStringLiteral("User Deactivated");
        QTest::newRow("online user")
            << QStringLiteral("Active") << 1 << QStringLiteral("Online User, Login Not Allowed");
    }
    void refusedUsers() {
        QFETCH(QString, status);
        QFETCH(int, onlineUser);
        QFETCH(QString, message);
        ShellHarness h;
        h.addUser(7, QStringLiteral("SITA"), QStringLiteral("pass"), status, onlineUser);
        h.logIn(QStringLiteral("sita"), QStringLiteral("pass"));
        QCOMPARE(h.prompter.texts(), QStringList{message});
        QVERIFY(h.startup->login.isVisible());
        QVERIFY(!h.startup->mainMenu.isVisible());
        QCOMPARE(h.value(QStringLiteral("select count(*) from userlog")).toInt(), 0);
        // Not a wrong password: it does not count towards the three.
        QCOMPARE(h.startup->session.loginattempts, 0);
    }

    void userLogFailureSaysNetworkBusy() {
        ShellHarness h;
        // A trigger that raises on every insert into userlog makes the login's log write fail with
        // a server error.
        h.exec(QStringLiteral(
            "create function no_log() returns trigger language plpgsql as $$ begin raise "
            "exception 'disk full'; end $$; create trigger no_log before insert on userlog for "
            "each row execute function no_log()"));
        h.logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        // This failure is reported as Network Busy, the dialog stays open and the session keeps no
        // user id.
        QCOMPARE(h.prompter.texts(), QStringList{QStringLiteral("Network Busy")});
        QVERIFY(h.startup->login.isVisible());
        QVERIFY(!h.startup->mainMenu.isVisible());
        QCOMPARE(h.startup->session.gUserId, 0);
    }

    // A setting that is no number stops the login before the user log is written.
    void badSettingStopsTheLogin() {
        ShellHarness h;
        // VOUCHCOPY is read as an integer while the session loads, and 'one' cannot be read as
        // one.
        h.exec(QStringLiteral("update config set value='one' where item='VOUCHCOPY'"));
        // The count is taken first so the final check shows only that no row was added.
        const int logs = h.value(QStringLiteral("select count(*) from userlog")).toInt();
        h.logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        QCOMPARE(h.prompter.texts(),
                 QStringList{QStringLiteral("'one' is not a valid integer (VOUCHCOPY)")});
        QVERIFY(!h.startup->mainMenu.isVisible());
        QCOMPARE(h.value(QStringLiteral("select count(*) from userlog")).toInt(), logs);
    }

    // No service matches the alias file: the login says so and opens nothing.
    void noDatabaseListed() {
        // The harness is given alias file text naming SHOP, which no service entry matches, so the
        // database list is empty.
        ShellHarness h("SHOP\r\n");
        QCOMPARE(h.login<QComboBox>("ComboBox1")->count(), 0);
        h.startup->show();
        h.login<QLineEdit>("edtUserName")->setText(QStringLiteral("admin"));
        h.login<QLineEdit>("Edit1")->setText(QStringLiteral("admin"));
        h.login<QPushButton>("Button1")->click();
        QCOMPARE(h.prompter.texts(),
                 QStringList{QStringLiteral("No database is listed: AliasName.txt matches none of "
                                            "the services in pg_service.conf.")});
        QVERIFY(h.startup->login.isVisible());
        QVERIFY(!h.startup->mainMenu.isVisible());
        QVERIFY(h.startup->session.gDatabase.isEmpty());
        // Only the kAlias password file is in the workstation folder: nothing was written for the
        // unmatched alias.
        QCOMPARE(QDir(h.workstation->home()).entryList({QStringLiteral("*_password.txt")}),
                 QStringList{orv::test::kAlias + QStringLiteral("_password.txt")});
        QCOMPARE(h.value(QStringLiteral("select count(*) from userlog")).toInt(), 0);
    }

    // Passwords scrambled with a wrong key could not be read by the other programs.
    void databaseKeyOutOfRange() {
        ShellHarness h;
        // keys/database is appended to the workstation settings file with 256, one past the 0 to
        // 255 the key must lie in.
        QFile conf(h.workstation->settings().filePath());
        QVERIFY(conf.open(QIODevice::Append));
        conf.write("[keys]\ndatabase=256\n");
        conf.close();
        // The bad key stops the login with its own message, and no userlog row is written.
        h.logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        QCOMPARE(h.prompter.texts(),
                 QStringList{QStringLiteral("The setting keys/database in orvante.conf is not a "
                                            "number from 0 to 255.")});
        QVERIFY(h.startup->login.isVisible());
        QVERIFY(!h.startup->mainMenu.isVisible());
        QCOMPARE(h.value(QStringLiteral("select count(*) from userlog")).toInt(), 0);
    }

    void cancelEndsTheProgram() {
        ShellHarness h;
        h.openDatabase();
        // Clicking Button2 ends the program and hides the dialog even with a database already
        // open.
        h.login<QPushButton>("Button2")->click();
        QVERIFY(h.startup->ended());
        QVERIFY(!h.startup->login.isVisible());
    }
};

ORV_TEST(Login)
#include "tst_Login.moc"
