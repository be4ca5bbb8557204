/*
 * Drives the date conversion screen through its two boxes, one holding a BS date and one an AD
 * date, and checks that Enter in either one fills the other and the three labels derived from the
 * day. Each test builds its own Fixture, which owns a test database, a scripted prompter, a
 * session and the screen. The session's working date is set in the constructor body, after the
 * screen is built but before it is shown. Expected texts come from the Calendar functions bstoad,
 * adtobs and nepalimonthname rather than fixed strings, and most tests also require that the
 * prompter showed nothing.
 */
#include "BsDateEdit.h"
#include "Calendar.h"
#include "DateConvertor_frm.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QTest>

using namespace orv;
using orv::test::ScriptedPrompter;
using orv::test::TestDb;

namespace {

// The screen is declared last, so the session and prompter it takes by reference are built before
// it and destroyed after it.
struct Fixture {
    TestDb db;
    ScriptedPrompter prompter;
    Session session;
    TDateConvertor_frm screen{session, prompter};

    // The default working day is a BS text that bstoad turns into the session's AD date.
    explicit Fixture(const QString& workingDay = QStringLiteral("2083/08/27")) {
        session.gDatabase = QStringLiteral("POSTGRES");
        session.gDate = bstoad(workingDay);
        screen.show();
        // The window is activated and awaited so that key clicks and the focus checks in the tests
        // reach this screen.
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
    }

    // Looks a control up by object name; qFatal ends the whole run, so a renamed control cannot
    // surface later as a null dereference.
    template <class T> T* child(const char* name) {
        T* c = screen.findChild<T*>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    BsDateEdit* bs() { return child<BsDateEdit>("MaskEdit1"); }
    QLineEdit* ad() { return child<QLineEdit>("MaskEdit2"); }
    QString line(const char* name) { return child<QLabel>(name)->text(); }

    // The existing text is selected first so the typed characters replace it instead of being
    // inserted at the cursor.
    void type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // What the three lines must say for a day.
    void checkLines(const QDate& day) {
        // FullName1 is rebuilt from adtobs: the first four characters give the year and mid(8, 2)
        // the day, so "2083/08/27" gives "2083", the month name, then "27". FullName2 expects the
        // locale's long AD form with a trailing space, and Days the weekday name.
        const QString text = adtobs(day);
        QCOMPARE(line("FullName1"), text.left(4) + QLatin1Char(' ') + nepalimonthname(day) +
                                        QLatin1Char(' ') + text.mid(8, 2));
        QCOMPARE(line("FullName2"), QLocale().toString(day, QStringLiteral("yyyy MMMM dd ")));
        QCOMPARE(line("Days"), QLocale().toString(day, QStringLiteral("dddd")));
    }
};

} // namespace

class DateConvertor : public QObject {
    Q_OBJECT

private slots:
    void opensOnTheWorkingDate() {
        Fixture f;
        QCOMPARE(f.screen.windowTitle(), QStringLiteral("Date Query Utility"));
        QCOMPARE(f.bs()->text(), QStringLiteral("2083/08/27"));
        QCOMPARE(f.ad()->text(), f.session.gDate.toString(QStringLiteral("yyyy/MM/dd")));
        f.checkLines(f.session.gDate);
        // Checks the year and day of FullName1 directly, so the test does not rest only on adtobs
        // agreeing with the screen.
        QVERIFY(f.line("FullName1").startsWith(QStringLiteral("2083 ")));
        QVERIFY(f.line("FullName1").endsWith(QStringLiteral(" 27")));
        QVERIFY(f.bs()->hasFocus());
        QVERIFY(f.prompter.shown.isEmpty());
    }

    // The first day of a BS month there and back gives the same texts.
    void bsToAdAndBack_data() {
        QTest::addColumn<QString>("bsText");
        QTest::newRow("first of a month") << "2080/01/01";
        QTest::newRow("middle of a month") << "2081/05/17";
        QTest::newRow("first of a fiscal year") << "2083/04/01";
    }
    // Enter in the BS box must fill the AD box and pass the focus to it; Enter in the AD box must
    // fill the BS box and pass the focus back.
    void bsToAdAndBack() {
        QFETCH(QString, bsText);
        Fixture f;
        f.type(f.bs(), bsText);
        QTest::keyClick(f.bs(), Qt::Key_Return);
        const QDate day = bstoad(bsText);
        QCOMPARE(f.ad()->text(), day.toString(QStringLiteral("yyyy/MM/dd")));
        f.checkLines(day);
        QVERIFY(f.ad()->hasFocus());

        // The BS box is first overwritten with an unrelated day, so the BS text compared below can
        // only have come from converting the AD text.
        f.type(f.bs(), QStringLiteral("2079/02/02"));
        f.type(f.ad(), day.toString(QStringLiteral("yyyy/MM/dd")));
        QTest::keyClick(f.ad(), Qt::Key_Return);
        QCOMPARE(f.bs()->text(), bsText);
        f.checkLines(day);
        QVERIFY(f.bs()->hasFocus());
        QVERIFY(f.prompter.shown.isEmpty());
    }

    // A BS text the calendar does not have is kept for putting right, the AD side untouched.
    void wrongBsTextKeepsTheFocus_data() {
        QTest::addColumn<QString>("bsText");
        QTest::newRow("no such month") << "2080/13/01";
        QTest::newRow("no such day") << "2080/04/33";
        QTest::newRow("incomplete") << "2080/04/1";
        QTest::newRow("before the calendar") << "1900/01/01";
    }
    // A refused BS text must leave the AD box and the AD long line as they were before the typing.
    void wrongBsTextKeepsTheFocus() {
        QFETCH(QString, bsText);
        Fixture f;
        const QString adBefore = f.ad()->text();
        const QString lineBefore = f.line("FullName2");
        f.type(f.bs(), bsText);
        QTest::keyClick(f.bs(), Qt::Key_Return);
        QVERIFY(f.bs()->hasFocus());
        QCOMPARE(f.ad()->text(), adBefore);
        QCOMPARE(f.line("FullName2"), lineBefore);
        // Leaving it another way brings the focus back.
        f.ad()->setFocus(Qt::TabFocusReason);
        // QTRY_VERIFY keeps processing events until the focus is back in the BS box or its timeout
        // passes.
        QTRY_VERIFY(f.bs()->hasFocus());
        QVERIFY(f.prompter.shown.isEmpty());
    }

    void wrongAdTextKeepsTheFocus_data() {
        QTest::addColumn<QString>("adText");
        QTest::newRow("no such month") << "2024/13/01";
        // 2023 is not a leap year, so the AD day is rejected even though February has a 29th in
        // other years.
        QTest::newRow("no such day") << "2023/02/29";
        QTest::newRow("incomplete") << "2024/05";
    }
    void wrongAdTextKeepsTheFocus() {
        QFETCH(QString, adText);
        Fixture f;
        f.type(f.ad(), adText);
        QTest::keyClick(f.ad(), Qt::Key_Return);
        QVERIFY(f.ad()->hasFocus());
        // The BS box still holds the fixture's working day, so a refused AD text changed nothing
        // on the BS side.
        QCOMPARE(f.bs()->text(), QStringLiteral("2083/08/27"));
        f.bs()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(f.ad()->hasFocus());
    }

    // A day past the calendar's last row has no BS text.
    void adBeyondTheCalendar() {
        Fixture f;
        // The last AD day the calendar table covers; the day after it has no BS row.
        const QDate last = scalar(QStringLiteral("select max(ad_date) from calendar")).toDate();
        QVERIFY(last.isValid());
        f.type(f.ad(), last.addDays(1).toString(QStringLiteral("yyyy/MM/dd")));
        QTest::keyClick(f.ad(), Qt::Key_Return);
        // With no BS row, the BS box shows only its separators, while the weekday line is still
        // worked out from the AD day.
        QCOMPARE(f.bs()->text(), QStringLiteral("//"));
        QCOMPARE(f.line("Days"), QLocale().toString(last.addDays(1), QStringLiteral("dddd")));
        QVERIFY(f.prompter.shown.isEmpty());
    }

    // Escape must hide the screen and leave the session's working date untouched.
    void escapeCloses() {
        Fixture f;
        const QDate before = f.session.gDate;
        f.ad()->setFocus();
        QTest::keyClick(f.ad(), Qt::Key_Escape);
        QVERIFY(!f.screen.isVisible());
        QCOMPARE(f.session.gDate, before);
    }

    // Runs only when the screenshot directory is set in the environment; otherwise the test is
    // skipped.
    void picture() {
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR is not set");
        Fixture f;
        QVERIFY(f.screen.grab().save(dir + QStringLiteral("/date-convertor.png")));
    }
};

ORV_TEST(DateConvertor)
#include "tst_DateConvertor.moc"
