/*
 * Tests the user screens by driving them as a user would, through the shell harness. Each test
 * logs in as ADMIN and builds a screen on the harness's session, data module, prompter and
 * database key. It then types and clicks, and checks the grid, the prompter's messages and the
 * rows read back over the harness's own connection. A dialog a screen opens is answered by the
 * driver given to setModalDriver, which runs inside the click that opens it. QCOMPARE and QVERIFY
 * sit in immediately called void lambdas there, because those macros return from their function
 * and the driver returns a result.
 */
#include "../shell/ShellHarness.h"
#include "DataGrid.h"
#include "LoginLockout.h"
#include "MainMenufrm.h"
#include "TestMain.h"
#include "UserMenuScreens.h"
#include "UserScreens.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QSqlRecord>

using namespace orv;
using orv::test::ShellHarness;

namespace {

// Looks a child up by object name; a missing name stops the run with qFatal instead of handing
// back null.
template <class T> T* control(QWidget& w, const char* name) {
    auto* c = w.findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Sends real key events rather than setText, so handlers that react to typing run, such as the
// upper-cased copy of the login id checked in addAUserThroughTheList.
void typeInto(QWidget& w, const char* name, const QString& text) {
    auto* e = control<QLineEdit>(w, name);
    e->setFocus();
    QTest::keyClicks(e, text);
}

// The grid's rows as "column=value" texts of one column.
QStringList column(QWidget& w, const char* grid, int col) {
    // Walks the grid's model, so it sees only the rows the screen's current search leaves.
    QStringList values;
    QAbstractItemModel* m = control<DataGrid>(w, grid)->model();
    for (int r = 0; r < m->rowCount(); ++r)
        values << m->index(r, col).data().toString();
    return values;
}

// Reads column col of whichever row the grid's cursor is on.
QString currentCell(QWidget& w, const char* grid, int col) {
    auto* g = control<DataGrid>(w, grid);
    return g->model()->index(g->currentIndex().row(), col).data().toString();
}

// The picker answers with the user whose name is typed, or is closed without a choice.
ModalDriver pickUser(const QString& name) {
    return [name](QDialog& d) {
        d.show();
        // Only a Tuserseek_frm is answered; any other dialog gets back its own result untouched.
        if (auto* picker = qobject_cast<Tuserseek_frm*>(&d)) {
            // An empty name rejects the picker, so it reports that no user was chosen.
            if (name.isEmpty()) {
                d.reject();
            } else {
                QTest::keyClicks(control<QLineEdit>(d, "Edit1"), name);
                QTest::keyClick(control<QLineEdit>(d, "Edit1"), Qt::Key_Return);
            }
            return picker->result();
        }
        return d.result();
    };
}

// An ADMIN session on a fresh test database, with the key the user screens need to store
// passwords.
struct Admin {
    ShellHarness h;
    // Members are built in declaration order, so h and its workstation exist before the key is
    // read.
    quint8 key = h.workstation->settings().databaseKey();

    Admin() {
        h.logIn(QStringLiteral("ADMIN"), QStringLiteral("admin"));
        QVERIFY(h.startup->mainMenu.isVisible());
        // Drops the log-in's messages so later checks on the prompter see only the screen's.
        h.prompter.shown.clear();
    }
    // Clears the driver so no lambda holding references to a finished test's locals survives it.
    ~Admin() { setModalDriver({}); }
    Session& session() { return h.startup->session; }
    int count(const QString& sql) const { return h.value(sql).toInt(); }
};

} // namespace

class UserScreens : public QObject {
    Q_OBJECT

private slots:
    // The driver first saves a four-character password, then a five-character one.
    void addAUserThroughTheList() {
        Admin a;
        Tusersetupfrm list(a.session(), a.h.startup->dm, a.h.prompter, a.h.startup->dateRange,
                           a.key);
        list.show();
        setModalDriver([&](QDialog& d) {
            d.show();
            typeInto(d, "txtloginid", QStringLiteral("hari"));
            // The login id is upper-cased and copied into the user name.
            [&] {
                QCOMPARE(control<QLineEdit>(d, "txtusername")->text(), QStringLiteral("HARI"));
                // The new user is offered id 2.
                QCOMPARE(control<QLineEdit>(d, "txtUserid")->text(), QStringLiteral("2"));
            }();
            typeInto(d, "edtPw", QStringLiteral("abcd"));
            typeInto(d, "edtverify", QStringLiteral("abcd"));
            control<QPushButton>(d, "btnSave")->click();
            // The four-character save only reports "Password Length Maximum 5" and leaves the
            // dialog open, so the second attempt runs in the same dialog.
            [&] { QCOMPARE(a.h.prompter.last(), QStringLiteral("Password Length Maximum 5")); }();
            control<QLineEdit>(d, "edtPw")->setText(QStringLiteral("abcde"));
            control<QLineEdit>(d, "edtverify")->setText(QStringLiteral("abcde"));
            // Queued before the click, this Yes answers the "All Information Correct" question.
            a.h.prompter.answers.enqueue(Prompter::Answer::Yes);
            control<QPushButton>(d, "btnSave")->click();
            return d.result();
        });
        control<QPushButton>(list, "btnadd")->click();
        // The exact pair of messages shows the first save stopped before asking for confirmation.
        QCOMPARE(a.h.prompter.texts(), (QStringList{QStringLiteral("Password Length Maximum 5"),
                                                    QStringLiteral("All Information Correct")}));
        // created_userid=1 ties the new row to the logged-in ADMIN.
        QCOMPARE(a.count(QStringLiteral("select count(*) from userlist where userid=2 and "
                                        "username='HARI' and logedin=0 and created_userid=1")),
                 1);
        // Back on the list, on the new user.
        QVERIFY(list.isVisible());
        QCOMPARE(currentCell(list, "DBGrid1", 2), QStringLiteral("HARI"));
    }

    void editWithoutPasswordChangeKeepsItAndUserOneIsGuarded() {
        Admin a;
        a.h.addUser(2, QStringLiteral("SITA"), QStringLiteral("SECRET1"));
        const QString before =
            a.h.value(QStringLiteral("select password from userlist where userid=2")).toString();
        Tusersetupfrm list(a.session(), a.h.startup->dm, a.h.prompter, a.h.startup->dateRange,
                           a.key);
        list.show();
        // Typing "sit" narrows the list to SITA, so btnedit opens her record.
        control<QLineEdit>(list, "Edit1")->setText(QString());
        QTest::keyClicks(control<QLineEdit>(list, "Edit1"), QStringLiteral("sit"));
        QCOMPARE(column(list, "DBGrid1", 2), QStringList{QStringLiteral("SITA")});
        setModalDriver([&](QDialog& d) {
            d.show();
            // Without "Password Change" the password boxes are closed.
            [&] { QVERIFY(control<QLineEdit>(d, "edtPw")->isReadOnly()); }();
            // Only the supervisor flag changes; the password is compared with the stored one
            // afterwards to show it was not rewritten.
            control<QCheckBox>(d, "chksupervisor")->setChecked(true);
            a.h.prompter.answers.enqueue(Prompter::Answer::Yes);
            control<QPushButton>(d, "btnSave")->click();
            return d.result();
        });
        control<QPushButton>(list, "btnedit")->click();
        QCOMPARE(
            a.h.value(QStringLiteral("select password from userlist where userid=2")).toString(),
            before);
        QCOMPARE(a.count(QStringLiteral("select supervisor from userlist where userid=2")), 1);

        // Another user may not open user 1.
        a.session().gUserId = 2;
        bool opened = false;
        // This driver only records that a dialog appeared; neither the edit nor the menu grant for
        // admin may open one.
        setModalDriver([&](QDialog& d) {
            opened = true;
            return d.result();
        });
        control<QLineEdit>(list, "Edit1")->clear();
        QTest::keyClicks(control<QLineEdit>(list, "Edit1"), QStringLiteral("admin"));
        control<QPushButton>(list, "btnedit")->click();
        control<QPushButton>(list, "btnmenugrant")->click();
        QVERIFY(!opened);
    }

    void departmentToggleAndLiteralSearch() {
        Admin a;
        a.h.exec(QStringLiteral("insert into servgroup (grpid, groupname) values (1, 'ACCOUNTS'), "
                                "(2, 'O''BRIEN DESK'), (3, '100% SUPPORT'), (4, '1000 SUPPORT')"));
        TUserDepart_frm depart(Membership::Department, 1, a.session(), a.h.prompter);
        depart.show();
        auto* grid = control<DataGrid>(depart, "DBGrid1");
        // The row is found by its name in column 1, so the test does not depend on the grid's
        // order.
        grid->setCurrentIndex(grid->model()->index(
            int(column(depart, "DBGrid1", 1).indexOf(QStringLiteral("ACCOUNTS"))), 0));
        QStringList seen;
        // Each Return flips the membership (YES, NO, YES) while the cursor stays on ACCOUNTS.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(grid, Qt::Key_Return);
            QCOMPARE(currentCell(depart, "DBGrid1", 1), QStringLiteral("ACCOUNTS"));
            seen << currentCell(depart, "DBGrid1", 2);
        }
        QCOMPARE(seen, (QStringList{"YES", "NO", "YES"}));
        // After three flips the department is joined, which leaves exactly one userdepart row for
        // user 1.
        QCOMPARE(a.count(QStringLiteral("select count(*) from userdepart where userid=1")), 1);

        // Searches containing a quote and a percent sign must match literally: "0%" finds "100%
        // SUPPORT" but not "1000 SUPPORT", which a wildcard reading of % would also match.
        const QList<QPair<QString, QStringList>> searches{
            {QStringLiteral("o'b"), {QStringLiteral("O'BRIEN DESK")}},
            {QStringLiteral("0%"), {QStringLiteral("100% SUPPORT")}},
            {QStringLiteral("acc"), {QStringLiteral("ACCOUNTS")}}};
        for (const auto& [typed, found] : searches) {
            control<QLineEdit>(depart, "Edit1")->clear();
            QTest::keyClicks(control<QLineEdit>(depart, "Edit1"), typed);
            QCOMPARE(column(depart, "DBGrid1", 1), found);
        }
        // An empty prompter log shows none of the searches raised an error.
        QVERIFY(a.h.prompter.shown.isEmpty());
    }

    void userLogExportNamesUsers() {
        Admin a;
        a.h.addUser(2, QStringLiteral("SITA"), QStringLiteral("x"));
        a.h.exec(QStringLiteral("delete from userlog; insert into userlog (sno, userid, indate, "
                                "station) values (1, 1, '2024-05-02 09:00', 'PC1'), (2, 2, "
                                "'2024-05-03 10:00', 'PC2'), (3, 2, '2024-07-01 10:00', 'PC3')"));
        // The session's range is May 2024, so the July row (PC3) must stay out of the export.
        a.session().fromdate = QDate(2024, 5, 1);
        a.session().todate = QDate(2024, 5, 31);
        Tusersetupfrm list(a.session(), a.h.startup->dm, a.h.prompter, a.h.startup->dateRange,
                           a.key);
        list.show();
        // The range dialog is accepted without changes.
        setModalDriver([](QDialog& d) {
            d.done(QDialog::Accepted); // the range as it stands
            return d.result();
        });
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("log.html"));
        // The export asks the prompter for its file name, which is taken from this queue.
        a.h.prompter.files.enqueue(file);
        control<QAction>(list, "UserLogExportAll1")->trigger();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromLocal8Bit(f.readAll());
        QVERIFY(text.contains(QStringLiteral("ADMIN")));
        QVERIFY(text.contains(QStringLiteral("SITA")));
        QVERIFY(text.contains(QStringLiteral("PC2")));
        QVERIFY(!text.contains(QStringLiteral("PC3"))); // outside the range

        // The grant list of the current user names who granted.
        a.h.exec(QStringLiteral("insert into usermenu (nouseid, userid, menuid, create_userid) "
                                "values (1, 1, 36, 1)"));
        // The grant list is for the list's current user, ADMIN (id 1), whose one grant is menu 36.
        const QString grants = out.filePath(QStringLiteral("grants.html"));
        a.h.prompter.files.enqueue(grants);
        control<QAction>(list, "UserGrantList1")->trigger();
        QFile g(grants);
        QVERIFY(g.open(QIODevice::ReadOnly));
        const QString grantText = QString::fromLocal8Bit(g.readAll());
        QVERIFY(grantText.contains(QStringLiteral("User Menu List: 1 ADMIN")));
        QVERIFY(grantText.contains(QStringLiteral(">36")));
    }

    void unlockOnTheUserScreen() {
        Admin a;
        a.h.addUser(2, QStringLiteral("SITA"), QStringLiteral("x"));
        // Five recorded failures are enough for userlocked to report user 2 as locked.
        for (int i = 0; i < 5; ++i)
            recordloginfailure(2, QStringLiteral("PC"), a.h.check);
        QVERIFY(userlocked(2, a.h.check));
        Tusersetupfrm list(a.session(), a.h.startup->dm, a.h.prompter, a.h.startup->dateRange,
                           a.key);
        list.show();
        QTest::keyClicks(control<QLineEdit>(list, "Edit1"), QStringLiteral("sita"));
        // The list is narrowed to SITA, so btnunlock acts on her; a second click finds nothing
        // left to unlock.
        control<QPushButton>(list, "btnunlock")->click();
        QCOMPARE(a.h.prompter.last(), QStringLiteral("User Unlocked: SITA"));
        QVERIFY(!userlocked(2, a.h.check));
        control<QPushButton>(list, "btnunlock")->click();
        QCOMPARE(a.h.prompter.last(), QStringLiteral("User Is Not Locked"));
    }

    // Writes pictures of the user screens, but only when ORVANTE_SCREENSHOT_DIR is set.
    void screenshot() {
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        Admin a;
        a.h.addUser(2, QStringLiteral("SITA"), QStringLiteral("x"));
        a.h.exec(QStringLiteral("insert into usermenu (nouseid, userid, menuid) values (1, 2, "
                                "3), (2, 2, 36); insert into servgroup values (1, 'ACCOUNTS')"));
        Tusersetupfrm list(a.session(), a.h.startup->dm, a.h.prompter, a.h.startup->dateRange,
                           a.key);
        list.show();
        QVERIFY(list.grab().save(QDir(dir).filePath(QStringLiteral("user-list.png"))));
        Tuseraddeditfrm record(a.session(), a.h.startup->dm, a.h.prompter, a.key);
        record.startEdit(2);
        record.show();
        QVERIFY(record.grab().save(QDir(dir).filePath(QStringLiteral("user-record.png"))));
        Tusermenufrm grants(2, QStringLiteral("SITA"), a.session(), a.h.prompter);
        grants.show();
        QVERIFY(grants.grab().save(QDir(dir).filePath(QStringLiteral("user-grants.png"))));
        TUserDepart_frm depart(Membership::Department, 2, a.session(), a.h.prompter);
        depart.show();
        QVERIFY(depart.grab().save(QDir(dir).filePath(QStringLiteral("user-depart.png"))));
        TMenuRights_frm rights(3, a.session(), a.h.prompter);
        rights.show();
        QVERIFY(rights.grab().save(QDir(dir).filePath(QStringLiteral("menu-rights.png"))));
        // The menu control screen asks for a user on activation; the driver picks SITA, and
        // activation must succeed before the picture is taken.
        setModalDriver(pickUser(QStringLiteral("sita")));
        TMenuControl_frm control(a.session(), a.h.prompter, QStringLiteral("KORITEST"));
        QVERIFY(control.activation());
        control.show();
        QVERIFY(control.grab().save(QDir(dir).filePath(QStringLiteral("menu-control.png"))));
    }
};

ORV_TEST(UserScreens)
#include "tst_UserScreens.moc"
