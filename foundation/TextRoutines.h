#pragma once

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>

namespace orv {

class Dialect;

// Conversions that never throw: a text that is not what was asked for gives 0 or "0".
int safestrtoint(const QString& text);
QString safeinttostr(int value);
QString booltobit(bool value);

// "14:05:09 PM": 24-hour figures, then AM before noon and PM from noon on.
QString timetext(const QTime& time);
QString timetext(const QDateTime& moment);

// The keystroke filter of number fields. kind "Integer" or "Double" (any other kind lets
// every key through); allowMinus "YES" also lets "-" through. A dropped key gives QChar().
QChar keyfilter(QChar key, const QString& kind, const QString& allowMinus);

// Lower case with the first letter and every letter after a blank upper-cased.
QString propercase(const QString& text);

// Texts going into SQL text.
QString quoteescape(const QString& text);
QString quoted(const QString& text);
// The right side of a LIKE matching the text anywhere, taken literally.
QString likepattern(const Dialect& dialect, const QString& text);
QString sqldate(const Dialect& dialect, const QDate& date);

QDate dateonly(const QDateTime& moment);

// After upper-casing: mode "YES" counts the characters outside A-Z, any other mode those
// inside.
int countcharclass(const QString& text, const QString& mode);

// "&" doubled, for captions where a single one marks the shortcut letter.
QString escapeampersand(const QString& text);

// The workstation's host name and the operating-system user (at most 128 characters).
QString computername();
QString windowsusername();

// Waits while the event loop keeps running (timers, repaints).
void delayms(int milliseconds);

} // namespace orv
