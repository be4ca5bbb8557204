/*
 * Checks the BS/AD calendar routines against a test database: round trips of known dates, texts
 * the calendar rejects, month names, and the first and last day of a BS or AD month. initTestCase
 * opens one TestDb before any test function runs, and cleanupTestCase deletes it after the last
 * one, so every case shares that database. Each data function feeds QFETCH in its matching test by
 * column name, and each newRow is reported as its own case.
 */
#include "Calendar.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QTest>

using namespace orv;
using orv::test::TestDb;

// The tests run in a zone 5:45 ahead of UTC, where a date sent or read as a moment would
// move by a day.
class Calendar : public QObject {
    Q_OBJECT
    TestDb* m_db = nullptr;

private slots:
    // The test functions never use m_db directly. Holding it keeps the test database alive for the
    // whole run until cleanupTestCase deletes it.
    void initTestCase() { m_db = new TestDb; }
    void cleanupTestCase() { delete m_db; }

    // The rows cover the calendar's first day (1978/01/01, 13 April 1921), its last day
    // (2090/12/30) and a 32-day month. A mapping that is off by one at either edge or in a long
    // month would fail here.
    void conversions_data() {
        QTest::addColumn<QString>("bs");
        QTest::addColumn<QDate>("ad");
        QTest::newRow("anchor") << "2000/01/01" << QDate(1943, 4, 14);
        QTest::newRow("new year") << "2080/01/01" << QDate(2023, 4, 14);
        QTest::newRow("32nd day") << "2080/02/32" << QDate(2023, 6, 15);
        QTest::newRow("first day") << "1978/01/01" << QDate(1921, 4, 13);
        QTest::newRow("last day") << "2090/12/30" << QDate(2034, 4, 13);
    }
    // Each row is checked both ways and for existence, so bstoad and adtobs must be exact inverses
    // on these dates.
    void conversions() {
        QFETCH(QString, bs);
        QFETCH(QDate, ad);
        QCOMPARE(bstoad(bs), ad);
        QCOMPARE(adtobs(ad), bs);
        QVERIFY(bsdateexists(bs));
    }

    // Input outside the calendar gives a zero date or an empty string rather than an error.
    // 2080/02 has 32 days, so day 33 is rejected, and 1900 lies before the calendar's first day.
    void outsideTheCalendar() {
        QVERIFY(isZeroDate(bstoad("2080/02/33")));
        QVERIFY(isZeroDate(bstoad("")));
        QVERIFY(isZeroDate(kZeroDate));
        QCOMPARE(adtobs(QDate(1900, 1, 1)), QString());
        QCOMPARE(adtobs(kZeroDate), QString());
        QCOMPARE(nepalimonthname(QDate(1900, 1, 1)), QString());
    }

    // bsdateexists demands the exact yyyy/mm/dd shape: two-digit month and day, slashes, and
    // nothing before or after. A text of only spaces and slashes in that shape is rejected too.
    void dateTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("exists");
        QTest::newRow("a day") << "2080/02/32" << true;
        QTest::newRow("no such day") << "2080/02/33" << false;
        QTest::newRow("short figures") << "2080/2/3" << false;
        QTest::newRow("trailing text") << "2080/02/01x" << false;
        QTest::newRow("leading blank") << " 2080/02/01" << false;
        QTest::newRow("other separator") << "2080-02-01" << false;
        QTest::newRow("empty mask") << "    /  /  " << false;
        QTest::newRow("empty") << "" << false;
    }
    void dateTexts() {
        QFETCH(QString, text);
        QFETCH(bool, exists);
        QCOMPARE(bsdateexists(text), exists);
    }

    // Chaitra is the twelfth month. 12 April 2024 is still 2080's Chaitra, because 2080/12 ends on
    // that day.
    void monthNames_data() {
        QTest::addColumn<QDate>("ad");
        QTest::addColumn<QString>("name");
        QTest::newRow("Baisakh") << QDate(2023, 4, 14) << "Baisakh";
        QTest::newRow("Jestha") << QDate(2023, 5, 20) << "Jestha";
        QTest::newRow("Chaitra") << QDate(2024, 4, 12) << "Chaitra";
    }
    void monthNames() {
        QFETCH(QDate, ad);
        QFETCH(QString, name);
        QCOMPARE(nepalimonthname(ad), name);
    }

    // A full date names its month as well, so 2080/02/17 gives the same bounds as 2080/02: its 32
    // days run from 15 May to 15 June 2023. A month outside the table gives null QDate() values.
    void bsMonths_data() {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("month text") << "2080/02" << QDate(2023, 5, 15) << QDate(2023, 6, 15);
        QTest::newRow("a full date") << "2080/02/17" << QDate(2023, 5, 15) << QDate(2023, 6, 15);
        QTest::newRow("last month of the year")
            << "2080/12" << QDate(2024, 3, 14) << QDate(2024, 4, 12);
        QTest::newRow("outside") << "2200/01" << QDate() << QDate();
    }
    void bsMonths() {
        QFETCH(QString, month);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QCOMPARE(bsmonthfirst(Dialect(), month), first);
        QCOMPARE(bsmonthlast(Dialect(), month), last);
    }

    // AD months are clipped to the calendar: any days before its first day are dropped, and a
    // month wholly before it gives null dates.
    void adMonths_data() {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("leap February") << "2024/02" << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("December") << "2023/12" << QDate(2023, 12, 1) << QDate(2023, 12, 31);
        // The calendar starts on 13 April 1921.
        QTest::newRow("partly covered") << "1921/04" << QDate(1921, 4, 13) << QDate(1921, 4, 30);
        QTest::newRow("outside") << "1900/01" << QDate() << QDate();
    }
    void adMonths() {
        QFETCH(QString, month);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QCOMPARE(admonthfirst(Dialect(), month), first);
        QCOMPARE(admonthlast(Dialect(), month), last);
    }
};

ORV_TEST(Calendar)
#include "tst_Calendar.moc"
