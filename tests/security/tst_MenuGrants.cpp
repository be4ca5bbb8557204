/*
 * Qt Test cases for granting menu items to users. They cover the user-wise grant screen, the
 * per-user grant list with its copy, add and delete commands, the per-menu list of all users, and
 * the main menu a user sees after logging in. Each case builds a Rights fixture: three extra users
 * in a ShellHarness, an open database, and a session as user 1 in firm 2. Screens that open modal
 * dialogs are answered by a ModalDriver, which must be set before the call that opens the dialog.
 * Results are read back from the usermenu table, from grid columns and from the prompter's
 * recorded messages.
 */
#include "../shell/ShellHarness.h"
#include "DataGrid.h"
#include "MainMenufrm.h"
#include "TestMain.h"
#include "UserMenuScreens.h"
#include "UserScreens.h"

#include <QAction>

using namespace orv;
using orv::test::ShellHarness;

namespace {

// Looks a child up by object name and stops the whole run with qFatal when it is absent, so a
// renamed control fails at once instead of being dereferenced as null.
template <class T> T* control(QWidget& w, const char* name) {
    auto* c = w.findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Collects column col of every row of the named DataGrid's model as text, top to bottom; an empty
// model gives an empty list.
QStringList column(QWidget& w, const char* grid, int col) {
    QStringList values;
    QAbstractItemModel* m = control<DataGrid>(w, grid)->model();
    for (int r = 0; r < m->rowCount(); ++r)
        values << m->index(r, col).data().toString();
    return values;
}

// The user picker answers with the user whose name is typed; an empty name closes it
// without a choice.
ModalDriver pickUser(const QString& name) {
    // The lambda captures name by value because it runs later, inside whichever call opens the
    // picker. It returns d.result(), so the caller sees Rejected for an empty name and otherwise
    // whatever the dialog set.
    return [name](QDialog& d) {
        d.show();
        if (name.isEmpty()) {
            d.reject();
            return d.result();
        }
        auto* search = control<QLineEdit>(d, "Edit1");
        QTest::keyClicks(search, name);
        // Return in the search box is what ends the dialog with a choice; the result is read only
        // afterwards.
        QTest::keyClick(search, Qt::Key_Return);
        return d.result();
    };
}

// Per-test fixture: users 5 (GITA), 6 (HARI) and 7 (NOGRANTS) are added before the database opens,
// and the session acts as user 1.
struct Rights {
    ShellHarness h;

    Rights() {
        h.addUser(5, QStringLiteral("GITA"), QStringLiteral("gita1"));
        h.addUser(6, QStringLiteral("HARI"), QStringLiteral("hari1"));
        h.addUser(7, QStringLiteral("NOGRANTS"), QStringLiteral("x"));
        h.openDatabase();
        session().gDatabase = QStringLiteral("POSTGRES");
        session().gUserId = 1;
        session().gDate = QDate(2024, 5, 20);
        // New grants are stamped with this firm; the first test expects firm=2 on the row it
        // creates.
        session().curfirm = 2;
    }
    // Clears the driver so that one left by a test cannot answer dialogs in the next.
    ~Rights() { setModalDriver({}); }
    Session& session() { return h.startup->session; }
    // Turns the first value of the query's result into an int, e.g. a count(*).
    int count(const QString& sql) const { return h.value(sql).toInt(); }
    // Gives the user's menu ids joined by commas in ascending order, e.g. "3,11". string_agg over
    // no rows yields null, which toString turns into an empty string; that is why a user without
    // grants compares with QString().
    QString menus(int userId) const {
        return h
            .value(QStringLiteral("select string_agg(menuid::text, ',' order by menuid) from "
                                  "usermenu where userid=%1")
                       .arg(userId))
            .toString();
    }
};

} // namespace

// Each private slot is one test case; a slot ending in _data supplies the rows for the slot of the
// same name.
class MenuGrants : public QObject {
    Q_OBJECT

private slots:
    // Rows of one menu in two firms show as one tick; one click removes both; the next
    // grants it for the current firm, stamped with the granting user.
    void userWiseGrantAndRevokeAcrossFirms() {
        Rights r;
        // User 5 holds menu 3 in firms 1 and 2. User 6 holds menu 11 so the test can show that
        // other users' rows are left alone.
        r.h.exec(QStringLiteral("insert into usermenu (nouseid, userid, menuid, firm) values "
                                "(1, 5, 3, 1), (2, 5, 3, 2), (3, 6, 11, 1)"));
        // Set before activation(), which opens the picker; "gita" selects GITA, i.e. USERID 5.
        setModalDriver(pickUser(QStringLiteral("gita")));
        TMenuControl_frm menu(r.session(), r.h.prompter, QStringLiteral("KORITEST"));
        QVERIFY(menu.activation());
        QCOMPARE(r.h.prompter.shown.first().caption, QStringLiteral("User Menu Grant"));
        QCOMPARE(menu.USERID, 5);
        // The two rows of menu 3 in different firms show as a single tick.
        QVERIFY(menu.item(3)->isChecked());
        QVERIFY(!menu.item(11)->isChecked());
        // The first trigger deletes both firm rows of menu 3, so user 5 ends with no rows at all.
        menu.item(3)->trigger();
        QVERIFY(!menu.item(3)->isChecked());
        QCOMPARE(r.count(QStringLiteral("select count(*) from usermenu where userid=5")), 0);
        // The second trigger inserts a single row, using the session's firm 2 and the session user
        // 1 as create_userid.
        menu.item(3)->trigger();
        QVERIFY(menu.item(3)->isChecked());
        QCOMPARE(r.count(QStringLiteral("select count(*) from usermenu where userid=5 and "
                                        "menuid=3 and firm=2 and create_userid=1")),
                 1);
        // User 6's grant survives both toggles.
        QCOMPARE(r.menus(6), QStringLiteral("11"));
    }

    // A failed toggle is shown and the ticks come back from the database.
    void failedToggleRetics() {
        Rights r;
        // A plpgsql trigger that raises on every insert into usermenu makes any grant fail at the
        // database.
        r.h.exec(QStringLiteral(
            "create function no_grant() returns trigger language plpgsql as $$ begin raise "
            "exception 'no grants today'; end $$; create trigger no_grant before insert on "
            "usermenu for each row execute function no_grant()"));
        setModalDriver(pickUser(QStringLiteral("gita")));
        TMenuControl_frm menu(r.session(), r.h.prompter, QStringLiteral("KORITEST"));
        QVERIFY(menu.activation());
        // Menu 36 is not granted yet, so this trigger attempts an insert, which the database
        // trigger rejects.
        menu.item(36)->trigger();
        // The tick is reloaded from the database, which still has no row, so it reads unchecked.
        QVERIFY(!menu.item(36)->isChecked());
        QCOMPARE(r.h.prompter.shown.last().kind, QStringLiteral("information"));
        QVERIFY(r.h.prompter.last().contains(QStringLiteral("Nothing was saved.")));
        // Nothing at all is left in usermenu after the refused insert.
        QCOMPARE(r.count(QStringLiteral("select count(*) from usermenu")), 0);
    }

    // Rejecting the picker makes activation() return false, so no user is chosen for editing.
    void pickerClosedWithoutChoiceEditsNobody() {
        Rights r;
        setModalDriver(pickUser(QString()));
        TMenuControl_frm menu(r.session(), r.h.prompter, QStringLiteral("KORITEST"));
        QVERIFY(!menu.activation());
    }

    // source is the name typed into the picker; expected is user 6's resulting menu list. The body
    // fills an empty expected with every id in menusys and only then turns "none" into an empty
    // string, so the two cases stay apart.
    void copyGrants_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        // "admin" selects user 1, and copying from that user gives the whole catalogue.
        QTest::newRow("from user 1: the whole catalogue") << QStringLiteral("admin") << QString();
        QTest::newRow("from a user without grants") << QStringLiteral("nogr") << QString("none");
        // Cancelling leaves user 6 with its own 24 and 36.
        QTest::newRow("picker cancelled") << QString() << QStringLiteral("24,36");
        QTest::newRow("from another user") << QStringLiteral("gita") << QStringLiteral("3,11");
    }
    void copyGrants() {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        Rights r;
        // User 6 starts with 24 and 36, user 5 with 3 and 11; no firm is given.
        r.h.exec(QStringLiteral("insert into usermenu (nouseid, userid, menuid) values (1, 6, "
                                "24), (2, 6, 36), (3, 5, 3), (4, 5, 11)"));
        if (expected.isEmpty())
            expected = r.h.value(QStringLiteral("select string_agg(menuid::text, ',' order by "
                                                "menuid) from menusys"))
                           .toString();
        if (expected == QLatin1String("none"))
            expected.clear();
        Tusermenufrm grants(6, QStringLiteral("HARI"), r.session(), r.h.prompter);
        grants.show();
        // The copy button opens the picker, so the driver must be set before the click.
        setModalDriver(pickUser(source));
        control<QPushButton>(grants, "btncopy")->click();
        QCOMPARE(r.menus(6), expected);
        // The grid's column 1 must list the same ids, in the same order, as the table.
        QCOMPARE(column(grants, "DBGrid2", 1).join(QLatin1Char(',')), expected);
        // No copy, cancelled or not, shows any message.
        QVERIFY(r.h.prompter.shown.isEmpty());
        // The source keeps its own.
        QCOMPARE(r.menus(5), QStringLiteral("3,11"));
    }

    // Granted from the catalogue (twice is refused), revoked one and all.
    void catalogueAndRevoke() {
        Rights r;
        Tusermenufrm grants(6, QStringLiteral("HARI"), r.session(), r.h.prompter);
        grants.show();
        // This driver answers the catalogue dialog opened by btnadd. Capturing by reference is
        // sound here because the dialog runs and closes inside the click.
        setModalDriver([&](QDialog& d) {
            d.show();
            auto* search = control<QLineEdit>(d, "Edit1");
            QTest::keyClicks(search, QStringLiteral("tele"));
            // QCOMPARE expands to a bare return on failure, which cannot compile in a driver that
            // returns an int. The immediately invoked lambda gives it a void function to leave,
            // and the driver then goes on.
            [&] { QCOMPARE(column(d, "DBGrid1", 1), QStringList{QStringLiteral("Telephone")}); }();
            // The first select grants the single filtered item, Telephone.
            control<QPushButton>(d, "btnselect")->click();
            // Selecting the same item again is refused with "Already Exist".
            control<QPushButton>(d, "btnselect")->click();
            search->clear();
            QTest::keyClicks(search, QStringLiteral("CLIENT INFO"));
            control<QPushButton>(d, "btnselect")->click();
            // Closing the catalogue with reject keeps the grants already made from inside it.
            d.reject();
            return d.result();
        });
        control<QPushButton>(grants, "btnadd")->click();
        // One prompt per select, in the order of the clicks.
        QCOMPARE(r.h.prompter.texts(), (QStringList{QStringLiteral("Menu Item Selected !"),
                                                    QStringLiteral("Already Exist"),
                                                    QStringLiteral("Menu Item Selected !")}));
        QCOMPARE(r.menus(6), QStringLiteral("3,36"));
        QCOMPARE(column(grants, "DBGrid2", 1), (QStringList{"3", "36"}));
        r.h.prompter.shown.clear();
        setModalDriver({});
        // The queued Yes answers the delete confirmation; the delete removes the row under the
        // cursor, here menu 3.
        r.h.prompter.answers.enqueue(Prompter::Answer::Yes);
        control<QPushButton>(grants, "btndelete")->click();
        QCOMPARE(r.menus(6), QStringLiteral("36"));
        r.h.prompter.answers.enqueue(Prompter::Answer::Yes);
        // Delete All also asks first; after the queued Yes the list is empty.
        control<QAction>(grants, "DeleteAll1")->trigger();
        QCOMPARE(r.menus(6), QString());
        // On an empty list neither asks anything.
        r.h.prompter.shown.clear();
        control<QPushButton>(grants, "btndelete")->click();
        control<QAction>(grants, "DeleteAll1")->trigger();
        QVERIFY(r.h.prompter.shown.isEmpty());
    }

    // The per-menu screen for menu 36 lists users, with column 2 showing Yes or No for the grant.
    void allUsersListToggles() {
        Rights r;
        TMenuRights_frm rights(36, r.session(), r.h.prompter);
        rights.show();
        // A typed apostrophe must not break the filter; no user matches it, so the grid is empty.
        QTest::keyClicks(control<QLineEdit>(rights, "Edit1"), QStringLiteral("o'"));
        QCOMPARE(column(rights, "DBGrid1", 1), QStringList());
        control<QLineEdit>(rights, "Edit1")->clear();
        // The mixed-case "hAr" finds only HARI.
        QTest::keyClicks(control<QLineEdit>(rights, "Edit1"), QStringLiteral("hAr"));
        auto* grid = control<DataGrid>(rights, "DBGrid1");
        QCOMPARE(column(rights, "DBGrid1", 2), QStringList{QStringLiteral("No")});
        // Return toggles the grant for the current row; afterwards the filter is dropped and the
        // cursor stays on the same user.
        QTest::keyClick(grid, Qt::Key_Return);
        // The whole list again, the cursor on the user, now Yes.
        QCOMPARE(column(rights, "DBGrid1", 1).size(), 4);
        QCOMPARE(grid->model()->index(grid->currentIndex().row(), 1).data().toString(),
                 QStringLiteral("HARI"));
        QCOMPARE(grid->model()->index(grid->currentIndex().row(), 2).data().toString(),
                 QStringLiteral("Yes"));
        // A second Return revokes the grant again, leaving user 6 with nothing.
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(r.menus(6), QString());
    }

    // What was granted is exactly what the user sees after logging in.
    void grantedUserSeesExactlyTheGrantedItems() {
        Rights r;
        // Grants menus 3 and 36 to user 5 directly, without a screen.
        addusermenu(Dialect::of(r.session()), 5, 3, r.h.check);
        addusermenu(Dialect::of(r.session()), 5, 36, r.h.check);
        // The name is typed in small letters and the password in capitals, although the user was
        // added with "gita1".
        r.h.enterUser(QStringLiteral("gita"));
        r.h.enterPassword(QStringLiteral("GITA1"));
        QVERIFY(r.h.startup->mainMenu.isVisible());
        QStringList visible;
        // Main-menu items are named "_" followed by the menu id; only ids 3 and 36 of this sample
        // are granted.
        for (int id : {3, 11, 24, 36, 45, 47, 48})
            if (r.h.startup->mainMenu.item(QStringLiteral("_%1").arg(id))->isVisible())
                visible << QString::number(id);
        QCOMPARE(visible.join(QLatin1Char(',')), QStringLiteral("3,36"));
    }

    // The items added after the first fifty are granted, ticked and checked like them.
    void laterItemsGrantedLikeTheOthers_data() {
        // One row per menu id from 51 to 55.
        QTest::addColumn<int>("id");
        QTest::newRow("AMC Invoice Run") << 51;
        QTest::newRow("Due Reminders") << 52;
        QTest::newRow("Cheques in Hand") << 53;
        QTest::newRow("Audit Trail") << 54;
        QTest::newRow("Dashboard Charts") << 55;
    }
    void laterItemsGrantedLikeTheOthers() {
        QFETCH(int, id);
        Rights r;
        setModalDriver(pickUser(QStringLiteral("gita")));
        {
            TMenuControl_frm menu(r.session(), r.h.prompter, QStringLiteral("KORITEST"));
            QVERIFY(menu.activation());
            QVERIFY(menu.item(id));
            QVERIFY(!menu.item(id)->isChecked());
            menu.item(id)->trigger();
            QVERIFY(menu.item(id)->isChecked());
        }
        // Cleared so that no driver answers dialogs during the login.
        setModalDriver({});
        QCOMPARE(r.menus(5), QString::number(id));
        r.h.enterUser(QStringLiteral("gita"));
        r.h.enterPassword(QStringLiteral("GITA1"));
        QVERIFY(r.h.startup->mainMenu.isVisible());
        const QString name = QStringLiteral("_%1").arg(id);
        QVERIFY(r.h.startup->mainMenu.item(name)->isVisible());
        // Item 3 is not granted in this test, so it stays hidden; visibility follows the grants
        // alone.
        QVERIFY(!r.h.startup->mainMenu.item(QStringLiteral("_3"))->isVisible());
    }
};

ORV_TEST(MenuGrants)
#include "tst_MenuGrants.moc"
