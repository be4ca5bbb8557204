#pragma once

#include <QString>

class QLineEdit;

namespace orv {

// Rewrites a number field when it is left: kind "Double" shows the rounded amount with
// places decimals, any other kind the whole number; text that is no number becomes 0.
void normalizenumberedit(QLineEdit* edit, const QString& kind, int places = 2);

// Drops the keystrokes keyfilter refuses for that kind ("Integer", "Double").
void installkeyfilter(QLineEdit* edit, const QString& kind, const QString& allowMinus);

} // namespace orv
