/*
 * Drives orv::inwords and orv::numtowords through data-driven Qt tests, each with a
 * ScriptedPrompter that records anything that would be shown to the user. The amounts rows parse a
 * decimal string into an Amount and compare the money wording, which ends in " Only. " and names
 * the fraction as Paisa. The numbers rows pass the raw string and also check whether the too-large
 * message was shown. notANumber expects malformed input to throw ConversionError instead of
 * returning words.
 */
#include "Amount.h"
#include "Errors.h"
#include "InWords.h"
#include "ScriptedPrompter.h"
#include "TestMain.h"

#include <QTest>

using orv::Amount;
using orv::test::ScriptedPrompter;

namespace {

// Uses the input text itself as the row name, so each row's tag is the amount it tests.
void amount(const char* amount, const char* words) {
    QTest::newRow(amount) << QString::fromUtf8(amount) << QString::fromUtf8(words);
}
// Lets the row name differ from the input, so a rounding or limit case can carry a tag that says
// what it checks.
void amount(const char* amount, const char* name, const char* words) {
    QTest::newRow(name) << QString::fromUtf8(amount) << QString::fromUtf8(words);
}
// tooLarge says whether numtowords must show kTooLarge; those rows expect an empty result.
void number(const char* name, const char* number, const char* words, bool tooLarge) {
    QTest::newRow(name) << QString::fromUtf8(number) << QString::fromUtf8(words) << tooLarge;
}

// The exact text numbers() expects as the single prompt when the input is past the limit; it is
// compared whole, spacing and punctuation included.
const QString kTooLarge =
    QStringLiteral("Sorry this is too large ! larger than the budget of the whole world !!");
} // namespace

class InWords : public QObject {
    Q_OBJECT

private slots:
    void amounts_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        // The examples of the estimate, then every group boundary, zero, paisa alone and the
        // largest amount the program keeps.
        amount("1500", "one thousand five hundred Only. ");
        // 1500.50 words its whole part by groups and then its 50 as paisa, joined by " and Paisa
        // ".
        amount("1500.50", "one thousand five hundred and Paisa fifty Only. ");
        amount("25021.05", "twenty-five thousand twenty-one and Paisa five Only. ");
        amount("1000000", "one million Only. ");
        // With no whole part the words start with the leading space of " and Paisa ", and zero
        // alone leaves only " Only. ".
        amount("0.75", " and Paisa seventy-five Only. ");
        amount("0", " Only. ");
        amount("0.01", " and Paisa one Only. ");
        amount("9", "nine Only. ");
        amount("10", "ten Only. ");
        amount("19", "nineteen Only. ");
        amount("20", "twenty Only. ");
        amount("99", "ninety-nine Only. ");
        amount("100", "one hundred Only. ");
        amount("110", "one hundred ten Only. ");
        amount("999", "nine hundred ninety-nine Only. ");
        amount("1000", "one thousand Only. ");
        amount("1001", "one thousand one Only. ");
        amount("999999", "nine hundred ninety-nine thousand nine hundred ninety-nine "
                         "Only. ");
        amount("1000000000", "one billion Only. ");
        amount("1000000000000", "one trillion Only. ");
        amount("2000020", "two million twenty Only. ");
        amount("-250", "minus two hundred fifty Only. ");
        amount("-0.50", " and Paisa fifty Only. ");
        // Amounts with more than two decimals round to the nearest paisa: 2.999 carries into the
        // whole part and 0.005 rounds up to one paisa.
        amount("2.999", "2.999 rounds", "three Only. ");
        amount("0.005", "0.005 rounds", " and Paisa one Only. ");
        // Thirteen whole digits and two paisa digits, using every group up to trillion.
        amount("9999999999999.99", "largest",
               "nine trillion nine hundred ninety-nine billion nine hundred "
               "ninety-nine million nine hundred ninety-nine thousand nine "
               "hundred ninety-nine and Paisa ninety-nine Only. ");
    }
    void amounts() {
        QFETCH(QString, amount);
        QFETCH(QString, words);
        ScriptedPrompter prompter;
        // The parse must succeed for every row; a null result fails the row before inwords runs.
        const auto a = Amount::parse(amount, 4);
        QVERIFY(a);
        QCOMPARE(orv::inwords(*a, prompter), words);
        // Wording an amount never prompts, not even for rounding or the largest amount.
        QVERIFY(prompter.shown.isEmpty());
    }

    void numbers_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("tooLarge");
        number("quadrillion", "1000000000000000", "one quadrillion", false);
        // Eighteen nines is the largest value accepted; one more, or any fraction on top of it, is
        // refused in the rows that follow.
        number("limit", "999999999999999999",
               "nine hundred ninety-nine quadrillion nine hundred ninety-nine "
               "trillion nine hundred ninety-nine billion nine hundred "
               "ninety-nine million nine hundred ninety-nine thousand nine "
               "hundred ninety-nine",
               false);
        number("past the limit", "1000000000000000000", "", true);
        number("limit and a fraction", "999999999999999999.5", "", true);
        number("negative past the limit", "-1000000000000000000", "", true);
        // Leading zeros are dropped before the limit is judged, so 21 digits still word as one.
        number("leading zeros", "000000000000000000001", "one", false);
        // Fraction digits are worded one by one after "decimal" with trailing zeros dropped: 12.50
        // gives "five" and 1001.05 gives "zero five".
        number("fraction", "12.50", "twelve decimal five", false);
        number("fraction zeros", "1001.05", "one thousand one decimal zero five", false);
        number("17 fraction digits kept", "0.000000000000000001", "", false);
        number("minus", "-3.25", "minus three decimal two five", false);
        number("minus zero", "-0", "", false);
    }
    void numbers() {
        QFETCH(QString, number);
        QFETCH(QString, words);
        QFETCH(bool, tooLarge);
        ScriptedPrompter prompter;
        QCOMPARE(orv::numtowords(number, prompter), words);
        // Rows past the limit expect exactly one prompt, kTooLarge; every other row expects none.
        QCOMPARE(prompter.texts(), tooLarge ? QStringList{kTooLarge} : QStringList{});
    }

    // Each bad string must throw ConversionError: trailing letters, empty text, two decimal points
    // and a lone minus sign.
    void notANumber() {
        ScriptedPrompter prompter;
        for (const QString& bad : {QStringLiteral("12a"), QStringLiteral(""),
                                   QStringLiteral("1.2.3"), QStringLiteral("-")})
            QVERIFY_THROWS_EXCEPTION(orv::ConversionError, orv::numtowords(bad, prompter));
    }
};

ORV_TEST(InWords)
#include "tst_InWords.moc"
