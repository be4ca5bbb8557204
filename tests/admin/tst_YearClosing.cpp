/*
 * Tests year closing at three levels: YearClosing::validate on its fields alone, runyearclosing
 * against a test database with a scripted prompter, and the whole path through main menu item
 * "_37" behind the master password. The Fixture puts the database in fiscal year A with only A and
 * B in FiscalYr, marks user 1 logged in with open login record 7, loads the year bounds into the
 * session and sets the working date to the day after the year ends. prefixes() and state() fold
 * the database into short strings, so one comparison covers the order of the years, the current
 * prefix, the user's logged-in flag and whether the login record is closed.
 */
#include "../shell/ShellHarness.h"
#include "AdminScreens.h"
#include "FiscalYears.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "TestDb.h"
#include "TestMain.h"
#include "YearClosing.h"

#include <QAction>
#include <QLineEdit>

using orv::test::ScriptedPrompter;
using orv::test::TestDb;

namespace {

// A session of user 1 in the fiscal year A, logged in with login record 7.
struct Fixture {
    TestDb db;
    ScriptedPrompter prompter;
    orv::Session session;

    Fixture() {
        // Removing every prefix above B leaves A and B as the only years, so the closing has to
        // create the later ones itself.
        exec(QStringLiteral(
            "update config set value='A' where item='PREFIX';"
            "delete from FiscalYr where prefix > 'B';"
            "update userlist set logedin=1 where userid=1;"
            "insert into userlog (sno, userid, indate) values (7, 1, '2024-07-15 09:00');"));
        session.curprefix = QStringLiteral("A");
        // fyend comes from the database here, so the bounds must be loaded before the working date
        // is derived from them.
        orv::loadsessionfiscalbounds(session, db.db());
        session.gDate = session.fyend.addDays(1);
        session.gUserId = 1;
        session.gLogNo = 7;
    }
    void exec(const QString& sql) { orv::execScript(db.db(), sql); }
    QVariant value(const QString& sql) { return orv::scalar(sql, {}, db.db()); }
    // string_agg ordered by startdate lists the years in time order, e.g. "AB" before a closing.
    QString prefixes() {
        return value(QStringLiteral("select string_agg(prefix, '' order by startdate) from "
                                    "FiscalYr"))
            .toString();
    }
    // PREFIX, the user's logged-in flag and whether the login record is closed.
    QString state() {
        // The three parts are concatenated, e.g. "A1false" for prefix A, user logged in and
        // OutDate still null; after a closing it reads "B0true".
        return value(QStringLiteral("select (select value from config where item='PREFIX') || "
                                    "(select logedin from userlist where userid=1) || (select "
                                    "(OutDate is not null)::text from userlog where sno=7)"))
            .toString();
    }
};

} // namespace

class YearClosing : public QObject {
    Q_OBJECT

private slots:
    // Only the first day of the new year is accepted; the year Z has no year after it.
    void refusals_data() {
        // An empty message means no refusal is expected; an offset of 1 is the first day after
        // fyend.
        QTest::addColumn<int>("dayOffset");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("message");
        QTest::newRow("first day") << 1 << "A"
                                   << "";
        QTest::newRow("a day early") << 0 << "A"
                                     << "Date is not the first day";
        QTest::newRow("a day late") << 2 << "A"
                                    << "Date is not the first day";
        QTest::newRow("year Y") << 1 << "Y"
                                << "";
        QTest::newRow("year Z") << 1 << "Z"
                                << "cannot be closed";
    }
    void refusals() {
        QFETCH(int, dayOffset);
        QFETCH(QString, prefix);
        QFETCH(QString, message);
        orv::YearClosing closing;
        // Any fyend will do; 2024-07-15 with an offset of 1 gives a working date of 2024-07-16,
        // which is accepted.
        closing.fyend = QDate(2024, 7, 15);
        closing.workingDate = closing.fyend.addDays(dayOffset);
        closing.curprefix = prefix;
        const orv::Refusals refusals = closing.validate();
        if (message.isEmpty()) {
            QVERIFY(refusals.isEmpty());
        } else {
            // Exactly one refusal is expected, and its text is printed when it lacks the expected
            // words.
            QCOMPARE(refusals.size(), 1);
            QVERIFY2(refusals.first().message.contains(message),
                     qPrintable(refusals.first().message));
        }
    }

    // A closes to B in one transaction; the years after B are added up to Z afterwards.
    void closesAtoB() {
        Fixture f;
        QCOMPARE(f.prefixes(), QStringLiteral("AB"));
        // One Yes is queued for the confirmation question; the prompter's texts below show it was
        // asked.
        f.prompter.answers.enqueue(orv::Prompter::Answer::Yes);
        QVERIFY(orv::runyearclosing(f.session, f.prompter, f.db.db()));
        QCOMPARE(f.prompter.texts(), (QStringList{QStringLiteral("Are You Sure"),
                                                  QStringLiteral("Year Closing Complete")}));
        // After the closing the prefix is B, the user is logged out and login record 7 has an
        // OutDate.
        QCOMPARE(f.state(), QStringLiteral("B0true"));
        // Years C to Z now follow A and B in start-date order.
        QCOMPARE(f.prefixes(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    }

    // No, a wrong day and a second closing of a year already closed change nothing.
    void nothingChanges() {
        Fixture f;
        QVERIFY(!orv::runyearclosing(f.session, f.prompter, f.db.db())); // No is the default
        // The last day of the year itself is refused with the validator's wrong-date message.
        f.session.gDate = f.session.fyend;
        QVERIFY(!orv::runyearclosing(f.session, f.prompter, f.db.db()));
        QCOMPARE(f.prompter.last(), orv::YearClosing::wrongDateMessage());
        f.session.gDate = f.session.fyend.addDays(1);
        // The database already says B while the session still says A, which the closing reports as
        // a year already closed.
        f.exec(QStringLiteral("update config set value='B' where item='PREFIX'"));
        f.prompter.answers.enqueue(orv::Prompter::Answer::Yes);
        QVERIFY(!orv::runyearclosing(f.session, f.prompter, f.db.db()));
        QVERIFY2(f.prompter.last().contains(QStringLiteral("already closed")),
                 qPrintable(f.prompter.last()));
        // Putting A back lets state() show that the user's flag and the login record were left as
        // they were.
        f.exec(QStringLiteral("update config set value='A' where item='PREFIX'"));
        QCOMPARE(f.state(), QStringLiteral("A1false"));
        QCOMPARE(f.prefixes(), QStringLiteral("AB"));
    }

    // A failure at the last statement rolls the prefix and the logout back.
    void failureRollsAllBack() {
        Fixture f;
        // A trigger raising on every update of userlog makes the logout step fail after the
        // earlier steps have run, so the prefix and the year rows show whether they were rolled
        // back.
        f.exec(QStringLiteral(
            "create function refuse_outdate() returns trigger language plpgsql as $$ begin "
            "raise exception 'disk trouble'; end $$;"
            "create trigger refuse_outdate before update on userlog for each row execute "
            "function refuse_outdate();"));
        f.prompter.answers.enqueue(orv::Prompter::Answer::Yes);
        QVERIFY(!orv::runyearclosing(f.session, f.prompter, f.db.db()));
        QVERIFY(f.prompter.last().contains(QStringLiteral("Nothing was saved")));
        QCOMPARE(f.state(), QStringLiteral("A1false"));
        QCOMPARE(f.prefixes(), QStringLiteral("AB"));
    }

    // From the menu: the master password first; a wrong one starts nothing; after the
    // closing the program ends.
    void fromTheMenuThroughTheMasterPassword() {
        orv::test::ShellHarness h;
        orv::registerAdminScreens(*h.startup, h.prompter);
        h.logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        // MASTER is stored from "KEYMASTER" and the workstation's database key; the typed password
        // below is lower case and the test expects it to pass.
        orv::SqlQuery(h.check)
            .prepare(QStringLiteral("update config set value=:pw where item='MASTER'"))
            .bind(QStringLiteral(":pw"),
                  orv::storedpassword(QStringLiteral("KEYMASTER"),
                                      h.workstation->settings().databaseKey()))
            .exec();
        orv::Session& s = h.startup->session;
        const QString before = s.curprefix;
        // The working date is put on the first day after the year so that the closing's own date
        // check passes.
        s.gDate = s.fyend.addDays(1);
        QString typed;
        // The driver types whatever typed holds at that moment, so each trigger below uses the
        // text set just before it.
        orv::setModalDriver([&](QDialog& d) {
            d.show();
            auto* edit = d.findChild<QLineEdit*>(QStringLiteral("Edit1"));
            QTest::keyClicks(edit, typed);
            QTest::keyClick(edit, Qt::Key_Return);
            return d.result();
        });
        QAction* item = h.startup->mainMenu.item(QStringLiteral("_37"));
        typed = QStringLiteral("wrong");
        // A wrong master password must leave PREFIX unchanged and keep the program running.
        item->trigger();
        QCOMPARE(h.value(QStringLiteral("select value from config where item='PREFIX'")).toString(),
                 before);
        QVERIFY(!h.startup->ended());
        typed = QStringLiteral("keymaster");
        h.prompter.answers.enqueue(orv::Prompter::Answer::Yes);
        item->trigger();
        QCOMPARE(h.prompter.last(), QStringLiteral("Year Closing Complete"));
        // The prefix moves one letter on, so "A" becomes "B", and the program ends after the
        // closing.
        QCOMPARE(h.value(QStringLiteral("select value from config where item='PREFIX'")).toString(),
                 QString(QChar(before.at(0).unicode() + 1)));
        QVERIFY(h.startup->ended());
    }
};

ORV_TEST(YearClosing)
#include "tst_YearClosing.moc"
