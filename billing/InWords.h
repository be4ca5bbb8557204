#pragma once

#include <QString>
#include <QStringView>

namespace orv {

class Amount;
class Prompter;

// Amounts in English words, in groups of three digits (thousand, million, billion,
// trillion, quadrillion), as printed on estimates and cheques. Every word keeps the blank
// that follows it, so the texts join without further spacing.

// The largest number numtowords writes.
inline constexpr QStringView kInWordsLimit = u"999999999999999999";

// Rupees and paisa: "one thousand five hundred and Paisa fifty Only. ".
QString inwords(const Amount& amount, Prompter& prompter);

// A number given as plain decimal text ("-1234.05"), in words. A number beyond the limit
// shows the "too large" message and gives an empty text. Throws ConversionError when the
// text is not a plain decimal number.
QString numtowords(QStringView number, Prompter& prompter);
QString numtowords(qint64 number, Prompter& prompter);

// One group of three digits (0 to 999) with the scale word of its position (0 = units,
// 1 = thousand, ...); a zero group gives nothing, not even its scale word.
QString groupwords(int n, int group);

// The digits after the point, digit by digit: " decimal five zero two" (at most 17 digits,
// trailing zeros dropped); empty when no digit is left.
QString decimalwords(QStringView digits);

} // namespace orv
