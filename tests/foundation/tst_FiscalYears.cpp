/*
 * Checks the fiscal-year routines: loading a session's current-year bounds from its prefix,
 * checking that a date lies within them, the list of years loaded for a chooser, label lookup by
 * prefix, and extending the table one year at a time up to prefix Z. Bounds come from BS start
 * dates turned into AD with bstoad, and each year ends the day before the next one starts. Tests
 * that touch fiscalyr build their own TestDb; the period checks use only a Session and a
 * ScriptedPrompter.
 */
#include "Calendar.h"
#include "DataAccess.h"
#include "FiscalYears.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QTest>

using namespace orv;
using orv::test::ScriptedPrompter;
using orv::test::TestDb;

// The reference data holds one open year a BS year from 2070 (prefix A) to 2090 (prefix U),
// each starting on the first of the fourth month.
class FiscalYears : public QObject {
    Q_OBJECT
private slots:
    // An unknown prefix, including the lower-case form of an existing one, falls back to the first
    // year. Matching is exact, not case-insensitive.
    void sessionBounds_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("nextStart");
        QTest::newRow("a year") << "C"
                                << "FY7273"
                                << "2072/04/01"
                                << "2073/04/01";
        QTest::newRow("the first") << "A"
                                   << "FY7071"
                                   << "2070/04/01"
                                   << "2071/04/01";
        QTest::newRow("no such prefix: the first") << "q"
                                                   << "FY7071"
                                                   << "2070/04/01"
                                                   << "2071/04/01";
        QTest::newRow("prefixes match exactly") << "c"
                                                << "FY7071"
                                                << "2070/04/01"
                                                << "2071/04/01";
        // With no next year the end falls on the day before the start.
        QTest::newRow("the last") << "U"
                                  << "FY9091"
                                  << "2090/04/01"
                                  << "2090/04/01";
    }
    void sessionBounds() {
        QFETCH(QString, prefix);
        QFETCH(QString, label);
        QFETCH(QString, start);
        QFETCH(QString, nextStart);
        TestDb db;
        Session s;
        s.curprefix = prefix;
        // loadsessionfiscalbounds sets four session fields together: the first year's start, the
        // current label, and the current start and end.
        loadsessionfiscalbounds(s);
        QCOMPARE(s.firstfystart, bstoad("2070/04/01"));
        QCOMPARE(s.gCurrentFiscalYear, label);
        QCOMPARE(s.fystart, bstoad(start));
        QCOMPARE(s.fyend, bstoad(nextStart).addDays(-1));
    }

    // With an empty table, every bound resets to the zero date and the label is cleared, so stale
    // session values do not survive.
    void noYearsNoBounds() {
        TestDb db;
        deleterows("fiscalyr");
        Session s;
        s.curprefix = QStringLiteral("A");
        s.fystart = QDate(2024, 1, 1);
        s.gCurrentFiscalYear = QStringLiteral("FY8081");
        loadsessionfiscalbounds(s);
        QVERIFY(isZeroDate(s.firstfystart));
        QVERIFY(isZeroDate(s.fystart));
        QVERIFY(isZeroDate(s.fyend));
        QCOMPARE(s.gCurrentFiscalYear, QString());
    }

    // Both bounds are inclusive: the start and end days pass, and a day outside either fails.
    void periodCheck_data() {
        QTest::addColumn<int>("offset"); // days from the bound
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<bool>("inside");
        QTest::newRow("start") << 0 << true << true;
        QTest::newRow("end") << 0 << false << true;
        QTest::newRow("day before start") << -1 << true << false;
        QTest::newRow("day after end") << 1 << false << false;
    }
    void periodCheck() {
        QFETCH(int, offset);
        QFETCH(bool, atStart);
        QFETCH(bool, inside);
        Session s;
        s.fystart = QDate(2023, 7, 17);
        s.fyend = QDate(2024, 7, 15);
        ScriptedPrompter prompter;
        // The year from 17 July 2023 to 15 July 2024 is set without a database, so the check
        // compares dates only.
        const QDate date = (atStart ? s.fystart : s.fyend).addDays(offset);
        QCOMPARE(checkfiscalperiod(date, s, prompter), inside);
        // A date outside the year shows exactly one warning; a date inside shows nothing.
        if (inside) {
            QVERIFY(prompter.shown.isEmpty());
        } else {
            QCOMPARE(prompter.shown.size(), 1);
            QCOMPARE(prompter.shown.first().kind, QStringLiteral("warning"));
            QCOMPARE(prompter.last(), QStringLiteral("The Date Is Beyond Fiscal Period"));
        }
    }

    void zeroDatesFailTheCheck() {
        Session s;
        ScriptedPrompter prompter;
        s.fystart = QDate(2023, 7, 17);
        s.fyend = QDate(2024, 7, 15);
        // kZeroDate lies before any start, so it fails. The case after it fails too, so two
        // warnings are shown in all.
        QVERIFY(!checkfiscalperiod(kZeroDate, s, prompter));
        // A last-year session: the end before the start takes no date.
        s.fyend = s.fystart.addDays(-1);
        QVERIFY(!checkfiscalperiod(s.fystart, s, prompter));
        QCOMPARE(prompter.shown.size(), 2);
    }

    // Closing A and B hides them unless the second argument is true, so 19 of the 21 years load (C
    // to U). Labels cover only years starting on or before 2083/04/01, which gives the 12 labels
    // FY7273 to FY8384, or 14 once A and B are included.
    void loadedList() {
        TestDb db;
        execsql("update fiscalyr set account_close='TRUE' where prefix in ('A', 'B')");
        FiscalYearList list;
        list.load("2083/04/01", false);
        QCOMPARE(list.years().size(), 19);
        QCOMPARE(list.labels().first(), QStringLiteral("FY7273"));
        QCOMPARE(list.labels().last(), QStringLiteral("FY8384"));
        QCOMPARE(list.labels().size(), 12);
        QCOMPARE(list.indexOfLabel("FY8384"), 11);
        QCOMPARE(list.indexOfLabel("FY7071"), -1);

        // Index 0 is the first open year, C. Each loaded year also carries its closed flag and
        // startMinus, the day before its start.
        QCOMPARE(list.fiscalprefixat(0), QStringLiteral("C"));
        QCOMPARE(list.fiscalstartat(0), bstoad("2072/04/01"));
        QCOMPARE(list.fiscalendat(0), bstoad("2073/04/01").addDays(-1));
        QCOMPARE(list.years().at(0).closed, QStringLiteral("FALSE"));
        QCOMPARE(list.years().at(0).startMinus, bstoad("2072/04/01").addDays(-1));
        // The last loaded year has nothing to end it.
        QVERIFY(isZeroDate(list.fiscalendat(18)));
        // An index outside the list gives an empty prefix or a zero date instead of failing.
        QCOMPARE(list.fiscalprefixat(19), QString());
        QVERIFY(isZeroDate(list.fiscalstartat(-1)));

        list.load("2083/04/01", true);
        QCOMPARE(list.years().size(), 21);
        QCOMPARE(list.years().first().closed, QStringLiteral("TRUE"));
        QCOMPARE(list.labels().size(), 14);
    }

    void startsOutsideTheCalendar() {
        TestDb db;
        // V starts on 2091/04/01, past the calendar's last day of 2090/12/30. Its start converts
        // to the zero date, and U, index 20, is left with no end.
        execsql("insert into fiscalyr (prefix, fiscalyear, startdate, account_close) "
                "values ('V', 'FY9192', '2091/04/01', 'FALSE')");
        FiscalYearList list;
        list.load("2099/01/01", false);
        QCOMPARE(list.years().size(), 22);
        QVERIFY(isZeroDate(list.fiscalstartat(21)));
        QVERIFY(isZeroDate(list.fiscalendat(20)));
    }

    // A prefix with no year gives the text 0. A quote is escaped, so it finds nothing instead of
    // breaking the statement.
    void labelsOfPrefixes_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("label");
        QTest::newRow("a year") << "C"
                                << "FY7273";
        QTest::newRow("none") << "q"
                              << "0";
        QTest::newRow("a quote") << "'"
                                 << "0";
    }
    void labelsOfPrefixes() {
        QFETCH(QString, prefix);
        QFETCH(QString, label);
        TestDb db;
        QCOMPARE(fiscalyearofprefix(Dialect(), prefix), label);
    }

    void extendsUpToZ() {
        TestDb db;
        deleterows("fiscalyr");
        execsql("insert into fiscalyr (prefix, fiscalyear, startdate, account_close) values "
                "('w', 'FY8182', '2081/04/01', 'TRUE'), ('X', 'FY8283', '2082/04/01', 'FALSE')");
        // Years are added one at a time after the last until prefix Z. Each starts a BS year
        // later, gets the next label and is left open, so from X it adds Y and Z and returns 2.
        // Existing prefixes come back upper-cased, w becoming W, and a second call adds nothing.
        QCOMPARE(extendfiscalyears(), 2);
        SqlQuery q;
        q.exec("select prefix, startdate, fiscalyear, account_close from fiscalyr order by "
               "startdate");
        QStringList rows;
        while (q.next())
            rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString()}
                        .join(QLatin1Char(' '));
        QCOMPARE(rows, (QStringList{"W 2081/04/01 FY8182 TRUE", "X 2082/04/01 FY8283 FALSE",
                                    "Y 2083/04/01 FY8384 FALSE", "Z 2084/04/01 FY8485 FALSE"}));
        QCOMPARE(extendfiscalyears(), 0);
        QCOMPARE(countrows(Dialect(), "fiscalyr"), 4);
    }

    void extendsTheReferenceYears() {
        TestDb db;
        // The reference data ends at U, so V to Z are added, five years in all, and Z becomes
        // FY9596.
        QCOMPARE(extendfiscalyears(), 5);
        QCOMPARE(fiscalyearofprefix(Dialect(), "Z"), QStringLiteral("FY9596"));
    }
};

ORV_TEST(FiscalYears)
#include "tst_FiscalYears.moc"
