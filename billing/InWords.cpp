/*
 * Turns plain decimal text and Amounts into English words. numtowords checks the text against a
 * plain-number pattern and the size limit, then cuts the whole part into groups of three digits
 * from the right, spells each one with groupwords and its scale word, and adds the fraction
 * spelled by decimalwords. inwords formats an Amount to two places and spells the rupees and the
 * paisa through numtowords. The word tables are indexed directly by a digit, a tens digit or a
 * group position.
 */
#include "InWords.h"

#include "Amount.h"
#include "Errors.h"
#include "Prompter.h"

#include <QRegularExpression>

namespace orv {

namespace {

// Indexed by digit; entry 0 is empty, so a zero hundreds or units digit adds nothing.
constexpr const char16_t* kOnes[] = {u"",      u"one ", u"two ",   u"three ", u"four ",
                                     u"five ", u"six ", u"seven ", u"eight ", u"nine "};
// Indexed by n − 10 for the numbers 10 to 19.
constexpr const char16_t* kTeens[] = {u"ten ",      u"eleven ",  u"twelve ",  u"thirteen ",
                                      u"fourteen ", u"fifteen ", u"sixteen ", u"seventeen ",
                                      u"eighteen ", u"nineteen "};
// Indexed by the tens digit; entries 0 and 1 are never reached because 1 to 19 use the other
// tables. There is no trailing blank here because groupwords adds a hyphen or a blank after the
// word.
constexpr const char16_t* kTens[] = {u"",      u"",      u"twenty",  u"thirty", u"forty",
                                     u"fifty", u"sixty", u"seventy", u"eighty", u"ninety"};
constexpr const char16_t* kScale[] = {u"",         u"thousand ", u"million ",
                                      u"billion ", u"trillion ", u"quadrillion "};
// Six scale words, so numtowords writes at most six groups, which is 18 digits, the same as the
// digits of kInWordsLimit.
constexpr int kGroups = int(std::size(kScale));

constexpr QStringView kHundred = u"hundred ";
constexpr QStringView kZero = u"zero ";
constexpr QStringView kDecimal = u" decimal ";
constexpr QStringView kMinus = u"minus ";
constexpr QStringView kPaisa = u" and Paisa ";
constexpr QStringView kOnly = u" Only. ";
constexpr QStringView kTooLarge =
    u"Sorry this is too large ! larger than the budget of the whole world !!";

// Digits without leading zeros; "0" stays "0".
QStringView significant(QStringView digits) {
    while (digits.size() > 1 && digits.front() == u'0')
        digits = digits.mid(1);
    return digits;
}

bool hasNonZero(QStringView digits) {
    for (QChar c : digits)
        if (c != u'0')
            return true;
    return false;
}

// Compares the digit strings without converting them. A longer significant whole part is larger.
// One of equal length compares by text, which orders equal-length digit strings correctly. A whole
// part exactly at the limit is past it only when the fraction has a non-zero digit.
bool beyondLimit(QStringView whole, QStringView fraction) {
    whole = significant(whole);
    if (whole.size() != kInWordsLimit.size())
        return whole.size() > kInWordsLimit.size();
    if (whole != kInWordsLimit)
        return whole > kInWordsLimit;
    return hasNonZero(fraction);
}

} // namespace

// Example: 342 in group 1 gives "three hundred forty-two thousand ", 20 gives "twenty " and 7
// gives "seven ". n must be 0 to 999, as numtowords passes it.
QString groupwords(int n, int group) {
    if (n < 1)
        return {};
    QString words;
    if (n > 99) {
        words.append(QStringView(kOnes[n / 100])).append(kHundred);
        n %= 100;
    }
    if (n >= 1 && n <= 9) {
        words.append(QStringView(kOnes[n]));
    } else if (n >= 10 && n <= 19) {
        words.append(QStringView(kTeens[n - 10]));
    } else if (n >= 20) {
        words.append(QStringView(kTens[n / 10]));
        if (n % 10 != 0)
            words.append(u'-').append(QStringView(kOnes[n % 10]));
        else
            words.append(u' ');
    }
    return words.append(QStringView(kScale[group]));
}

// For "050" the trailing zero is dropped, leaving "05", which gives " decimal zero five". trimmed
// removes the blank after the last digit.
QString decimalwords(QStringView digits) {
    digits = digits.left(17);
    while (!digits.isEmpty() && digits.back() == u'0')
        digits.chop(1);
    if (digits.isEmpty())
        return {};
    QString words;
    for (QChar c : digits) {
        const int d = c.unicode() - u'0';
        words.append(d == 0 ? kZero : QStringView(kOnes[d]));
    }
    return kDecimal.toString().append(words.trimmed());
}

QString numtowords(QStringView number, Prompter& prompter) {
    static const QRegularExpression plain(QStringLiteral("^\\s*(-?)\\s*(\\d*)(?:\\.(\\d*))?\\s*$"));
    const QString subject = number.toString();
    const auto m = plain.match(subject);
    // A bare "-" or "." matches the pattern but has no digits, so it is refused as well.
    if (!m.hasMatch() || (m.capturedView(2).isEmpty() && m.capturedView(3).isEmpty()))
        throw ConversionError(QStringLiteral("Not a number: %1").arg(number));
    const QStringView whole = significant(m.capturedView(2));
    const QStringView fraction = m.capturedView(3);
    // A minus zero is written as zero.
    const bool negative =
        !m.capturedView(1).isEmpty() && (hasNonZero(whole) || hasNonZero(fraction));
    // The limit holds for the size of the number whatever its sign: past it the scale words
    // run out.
    if (beyondLimit(whole, fraction)) {
        prompter.information(kTooLarge.toString());
        return {};
    }
    QString words;
    int group = 0;
    // Takes groups of three digits from the right and prepends each one, so "1234567" gives 567,
    // then 234 thousand, then 1 million. A whole part of zero, or none at all, gives no words, so
    // ".5" yields " decimal five".
    for (qsizetype end = whole.size(); end > 0 && group < kGroups; end -= 3, ++group) {
        const qsizetype start = end >= 3 ? end - 3 : 0;
        words.prepend(groupwords(whole.mid(start, end - start).toInt(), group));
    }
    words = words.trimmed() + decimalwords(fraction);
    return negative ? kMinus.toString() + words : words;
}

QString numtowords(qint64 number, Prompter& prompter) {
    return numtowords(QString::number(number), prompter);
}

QString inwords(const Amount& amount, Prompter& prompter) {
    // toString(2) is taken to give one point and two paisa digits. 1500.50 splits into 1500 rupees
    // and 50 paisa and gives "one thousand five hundred and Paisa fifty Only. ". The paisa part is
    // left out when it is zero.
    const QString text = amount.toString(2);
    const qsizetype point = text.indexOf(u'.');
    const qint64 rupees = QStringView(text).left(point).toLongLong();
    const int paisa = QStringView(text).mid(point + 1).toInt();
    if (paisa > 0)
        return numtowords(rupees, prompter) + kPaisa.toString() + numtowords(paisa, prompter) +
               kOnly.toString();
    return numtowords(rupees, prompter) + kOnly.toString();
}

} // namespace orv
