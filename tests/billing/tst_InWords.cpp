#include "Amount.h"
#include "Errors.h"
#include "InWords.h"
#include "ScriptedPrompter.h"
#include "TestMain.h"

#include <QTest>

using orv::Amount;
using orv::test::ScriptedPrompter;

namespace {
const QString kTooLarge =
    QStringLiteral("Sorry this is too large ! larger than the budget of the whole world !!");
}

class InWords : public QObject {
    Q_OBJECT

private slots:
    void amounts_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        // The examples of the estimate, then every group boundary, zero, paisa alone and the
        // largest amount the program keeps.
        QTest::newRow("1500") << "1500" << "one thousand five hundred Only. ";
        QTest::newRow("1500.50") << "1500.50" << "one thousand five hundred and Paisa fifty Only. ";
        QTest::newRow("25021.05") << "25021.05"
                                  << "twenty-five thousand twenty-one and Paisa five Only. ";
        QTest::newRow("1000000") << "1000000" << "one million Only. ";
        QTest::newRow("0.75") << "0.75" << " and Paisa seventy-five Only. ";
        QTest::newRow("0") << "0" << " Only. ";
        QTest::newRow("0.01") << "0.01" << " and Paisa one Only. ";
        QTest::newRow("9") << "9" << "nine Only. ";
        QTest::newRow("10") << "10" << "ten Only. ";
        QTest::newRow("19") << "19" << "nineteen Only. ";
        QTest::newRow("20") << "20" << "twenty Only. ";
        QTest::newRow("99") << "99" << "ninety-nine Only. ";
        QTest::newRow("100") << "100" << "one hundred Only. ";
        QTest::newRow("110") << "110" << "one hundred ten Only. ";
        QTest::newRow("999") << "999" << "nine hundred ninety-nine Only. ";
        QTest::newRow("1000") << "1000" << "one thousand Only. ";
        QTest::newRow("1001") << "1001" << "one thousand one Only. ";
        QTest::newRow("999999") << "999999"
                                << "nine hundred ninety-nine thousand nine hundred ninety-nine "
                                   "Only. ";
        QTest::newRow("1000000000") << "1000000000" << "one billion Only. ";
        QTest::newRow("1000000000000") << "1000000000000" << "one trillion Only. ";
        QTest::newRow("2000020") << "2000020" << "two million twenty Only. ";
        QTest::newRow("-250") << "-250" << "minus two hundred fifty Only. ";
        QTest::newRow("-0.50") << "-0.50" << " and Paisa fifty Only. ";
        QTest::newRow("2.999 rounds") << "2.999" << "three Only. ";
        QTest::newRow("0.005 rounds") << "0.005" << " and Paisa one Only. ";
        QTest::newRow("largest") << "9999999999999.99"
                                 << "nine trillion nine hundred ninety-nine billion nine hundred "
                                    "ninety-nine million nine hundred ninety-nine thousand nine "
                                    "hundred ninety-nine and Paisa ninety-nine Only. ";
    }
    void amounts() {
        QFETCH(QString, amount);
        QFETCH(QString, words);
        ScriptedPrompter prompter;
        const auto a = Amount::parse(amount, 4);
        QVERIFY(a);
        QCOMPARE(orv::inwords(*a, prompter), words);
        QVERIFY(prompter.shown.isEmpty());
    }

    void numbers_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("tooLarge");
        QTest::newRow("quadrillion") << "1000000000000000" << "one quadrillion" << false;
        QTest::newRow("limit") << "999999999999999999"
                               << "nine hundred ninety-nine quadrillion nine hundred ninety-nine "
                                  "trillion nine hundred ninety-nine billion nine hundred "
                                  "ninety-nine million nine hundred ninety-nine thousand nine "
                                  "hundred ninety-nine"
                               << false;
        QTest::newRow("past the limit") << "1000000000000000000" << "" << true;
        QTest::newRow("limit and a fraction") << "999999999999999999.5" << "" << true;
        QTest::newRow("negative past the limit") << "-1000000000000000000" << "" << true;
        QTest::newRow("leading zeros") << "000000000000000000001" << "one" << false;
        QTest::newRow("fraction") << "12.50" << "twelve decimal five" << false;
        QTest::newRow("fraction zeros") << "1001.05" << "one thousand one decimal zero five"
                                        << false;
        QTest::newRow("17 fraction digits kept") << "0.000000000000000001" << "" << false;
        QTest::newRow("minus") << "-3.25" << "minus three decimal two five" << false;
        QTest::newRow("minus zero") << "-0" << "" << false;
    }
    void numbers() {
        QFETCH(QString, number);
        QFETCH(QString, words);
        QFETCH(bool, tooLarge);
        ScriptedPrompter prompter;
        QCOMPARE(orv::numtowords(number, prompter), words);
        QCOMPARE(prompter.texts(), tooLarge ? QStringList{kTooLarge} : QStringList{});
    }

    void notANumber() {
        ScriptedPrompter prompter;
        for (const QString& bad : {QStringLiteral("12a"), QStringLiteral(""),
                                   QStringLiteral("1.2.3"), QStringLiteral("-")})
            QVERIFY_THROWS_EXCEPTION(orv::ConversionError, orv::numtowords(bad, prompter));
    }
};

ORV_TEST(InWords)
#include "tst_InWords.moc"
