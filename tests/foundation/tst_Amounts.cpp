/*
 * Qt Test tables check the Amount type. They cover parsing typed text with half-away-from-zero
 * rounding at a given number of places, the treatment of malformed text as zero, grouped display,
 * exact arithmetic, and percentages and factors that round once. They also check conversion to and
 * from SQL values and how many places a Session calls for. Each check pairs a _data slot that
 * fills columns with a slot that fetches them by name.
 */
#include "Amount.h"
#include "Errors.h"
#include "Session.h"
#include "TestMain.h"

#include <QTest>

using namespace orv;

class Amounts : public QObject {
    Q_OBJECT
private slots:
    // Only the first dropped digit decides rounding, so 1.0049999 gives 1.00 and does not carry
    // through 1.005. A negative that rounds to zero shows as 0.00, not -0.00. Grouped text,
    // exponents, INF, NAN, repeated points, a bare sign and a 15-digit whole part all give zero
    // rather than an error.
    void roundsTypedText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("shown");
        QTest::newRow("half up away from zero") << "2.675" << 2 << "2.68";
        QTest::newRow("negative half") << "-2.675" << 2 << "-2.68";
        QTest::newRow("below half") << "10.004" << 2 << "10.00";
        QTest::newRow("carries") << "2.999" << 2 << "3.00";
        QTest::newRow("carries into thousands") << "999.995" << 2 << "1000.00";
        QTest::newRow("only the first dropped digit") << "1.0049999" << 2 << "1.00";
        QTest::newRow("tiny negative is zero") << "-0.004" << 2 << "0.00";
        QTest::newRow("blanks around") << " 12.5 " << 2 << "12.50";
        QTest::newRow("no whole part") << ".5" << 2 << "0.50";
        QTest::newRow("no fraction") << "+5." << 2 << "5.00";
        QTest::newRow("four places") << "2.67455" << 4 << "2.6746";
        QTest::newRow("empty") << "" << 2 << "0.00";
        QTest::newRow("letters") << "abc" << 2 << "0.00";
        QTest::newRow("grouped is not plain") << "1,234.50" << 2 << "0.00";
        QTest::newRow("exponent") << "1e3" << 2 << "0.00";
        QTest::newRow("infinite") << "INF" << 2 << "0.00";
        QTest::newRow("not a number") << "NAN" << 2 << "0.00";
        QTest::newRow("two points") << "1.2.3" << 2 << "0.00";
        QTest::newRow("sign only") << "-" << 2 << "0.00";
        QTest::newRow("too big") << "100000000000000" << 2 << "0.00";
    }
    void roundsTypedText() {
        QFETCH(QString, text);
        QFETCH(int, places);
        QFETCH(QString, shown);
        // Both paths are checked, round-then-format and the single formatamounttext call, so they
        // must agree on every row.
        QCOMPARE(formatamount(roundamount(text, places), places), shown);
        QCOMPARE(formatamounttext(text, places), shown);
    }

    void groupedForGrids_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero") << "0"
                              << "0.00";
        QTest::newRow("hundreds") << "100"
                                  << "100.00";
        QTest::newRow("thousands") << "1234.5"
                                   << "1,234.50";
        QTest::newRow("exact thousands") << "123456"
                                         << "123,456.00";
        QTest::newRow("millions") << "1234567.891"
                                  << "1,234,567.89";
        QTest::newRow("negative") << "-1234.5"
                                  << "-1,234.50";
        QTest::newRow("rounds into a group") << "999.995"
                                             << "1,000.00";
    }
    void groupedForGrids() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // With no places given, all results here show two decimals. Rounding happens before
        // grouping, so 999.995 becomes 1,000.00 with a separator it did not have before.
        QCOMPARE(roundamount(text).toGroupedString(), shown);
    }

    // Sums are exact: 0.10 + 0.20 equals 0.30, and one thousand additions of 0.01 give exactly 10.
    void arithmeticIsExact() {
        const Amount a = roundamount(QStringLiteral("0.10"));
        const Amount b = roundamount(QStringLiteral("0.20"));
        QCOMPARE(a + b, roundamount(QStringLiteral("0.30")));
        QCOMPARE(formatamount(b - a - a - a), QStringLiteral("-0.10"));
        QVERIFY(a < b);
        QVERIFY(-a < Amount());
        Amount sum;
        for (int i = 0; i < 1000; ++i)
            sum += roundamount(QStringLiteral("0.01"));
        QCOMPARE(sum, Amount::fromWhole(10));
    }

    void percentagesRoundOnce_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("result");
        // 1000 × 13% = 130.00. 12.35 × 1.5% = 0.18525, which rounds half up to 0.19, and to -0.19
        // for the negative.
        QTest::newRow("VAT") << "1000"
                             << "13"
                             << "130.00";
        QTest::newRow("half a paisa up") << "12.35"
                                         << "1.5"
                                         << "0.19";
        QTest::newRow("negative") << "-12.35"
                                  << "1.5"
                                  << "-0.19";
        // 0.333 × 1.5% = 0.004995: one rounding gives 0.00, rounding twice would give 0.01.
        QTest::newRow("no double rounding") << "0.333"
                                            << "1.5"
                                            << "0.00";
    }
    void percentagesRoundOnce() {
        QFETCH(QString, amount);
        QFETCH(QString, percent);
        QFETCH(QString, result);
        // The rows hold only well-formed text, so the parse result is dereferenced without a
        // check.
        const Amount base = *Amount::parse(amount);
        QCOMPARE(formatamount(base.percent(*Amount::parse(percent))), result);
    }

    void factorsBeyondFourPlaces() {
        const Amount base = roundamount(QStringLiteral("1000"));
        // 1000 × 0.013453 = 13.453, which becomes 13.45 at two places. 1037.5 × 0.013453 =
        // 13.9574875, which becomes 13.9575 at four places.
        QCOMPARE(formatamount(base.times(u"0.013453")), QStringLiteral("13.45"));
        QCOMPARE(formatamount(roundamount(QStringLiteral("1037.5")).times(u"0.013453", 4), 4),
                 QStringLiteral("13.9575"));
        // A factor containing a letter, or one with ten decimal places, throws ConversionError
        // instead of being rounded.
        QVERIFY_THROWS_EXCEPTION(ConversionError, base.times(u"0.0134x"));
        QVERIFY_THROWS_EXCEPTION(ConversionError, base.times(u"0.0000000001"));
    }

    // Database values with more places are rounded to two (0.123456 gives 0.12); null and
    // unreadable text give 0.00.
    void databaseValues_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("numeric text") << QVariant(QStringLiteral("1234.56")) << "1234.56";
        QTest::newRow("more places than kept") << QVariant(QStringLiteral("0.123456")) << "0.12";
        QTest::newRow("negative") << QVariant(QStringLiteral("-5.5")) << "-5.50";
        QTest::newRow("integer") << QVariant(42) << "42.00";
        QTest::newRow("null") << QVariant() << "0.00";
        QTest::newRow("unreadable") << QVariant(QStringLiteral("n/a")) << "0.00";
    }
    void databaseValues() {
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        QCOMPARE(formatamount(Amount::fromSql(value)), shown);
    }

    // toSql hands the database a QString of the exact decimal text rather than a double, and
    // fromSql reads that text back to an equal Amount.
    void boundAsExactText() {
        const QVariant v = roundamount(QStringLiteral("123.45")).toSql();
        QCOMPARE(v.metaType().id(), QMetaType::QString);
        QCOMPARE(v.toString(), QStringLiteral("123.45"));
        QCOMPARE(Amount::fromSql(v), roundamount(QStringLiteral("123.45")));
        QCOMPARE(roundamount(QStringLiteral("-0.1234"), 4).toSql().toString(),
                 QStringLiteral("-0.1234"));
    }

    // With gFourDigit set to "NO" there are two places whatever decimalplaces holds. With "YES"
    // the length of decimalplaces sets the count, capped at four, so "000000" still gives 4.
    void sessionPlaces_data() {
        QTest::addColumn<QString>("fourDigit");
        QTest::addColumn<QString>("decimalPlaces");
        QTest::addColumn<int>("places");
        QTest::newRow("two by default") << "NO"
                                        << "0000" << 2;
        QTest::newRow("four digit") << "YES"
                                    << "0000" << 4;
        QTest::newRow("three") << "YES"
                               << "000" << 3;
        QTest::newRow("at most four") << "YES"
                                      << "000000" << 4;
    }
    void sessionPlaces() {
        QFETCH(QString, fourDigit);
        QFETCH(QString, decimalPlaces);
        QFETCH(int, places);
        Session s;
        s.gFourDigit = fourDigit;
        s.decimalplaces = decimalPlaces;
        QCOMPARE(amountPlaces(s), places);
    }
};

ORV_TEST(Amounts)
#include "tst_Amounts.moc"
