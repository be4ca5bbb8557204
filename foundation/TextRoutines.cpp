/*
 * Small conversions and text helpers for the screens and for building SQL text. It also reports
 * the workstation's host name and operating-system user, and offers a wait that keeps the event
 * loop running. likepattern and sqldate hand their work to the Dialect.
 */
#include "TextRoutines.h"

#include "Dialect.h"

#include <QEventLoop>
#include <QSysInfo>
#include <QTimer>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace orv {

int safestrtoint(const QString& text) {
    bool ok = false;
    // Blanks around the text are ignored and the base is fixed at 10. " 42 " gives 42, while "4x",
    // "0x1F" or a number beyond the int range makes toInt fail and gives 0.
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

QString safeinttostr(int value) {
    return QString::number(value);
}

QString booltobit(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString timetext(const QTime& time) {
    if (!time.isValid())
        return QString();
    // The blank at the end of the format separates the seconds from AM or PM; 09:30:00 gives
    // "09:30:00 AM".
    return time.toString(QStringLiteral("HH:mm:ss ")) +
           (time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString timetext(const QDateTime& moment) {
    return timetext(moment.time());
}

QChar keyfilter(QChar key, const QString& kind, const QString& allowMinus) {
    const bool isDouble = kind == QLatin1String("Double");
    if (!isDouble && kind != QLatin1String("Integer"))
        return key;
    const char16_t c = key.unicode();
    // Backspace, tab and return always pass, so editing and moving on keep working. Nothing limits
    // how many points or minus signs are typed, or where they go.
    const bool allowed = c == u'\b' || c == u'\t' || c == u'\r' || c == u'&' || c == u'(' ||
                         (c >= u'0' && c <= u'9') || (isDouble && c == u'.') ||
                         (c == u'-' && allowMinus == QLatin1String("YES"));
    return allowed ? key : QChar();
}

QString propercase(const QString& text) {
    QString s = text.toLower();
    // Only a blank starts a new word: "o'neil-SMITH" gives "O'neil-smith", and a tab does not
    // count.
    for (qsizetype i = 0; i < s.size(); ++i)
        if (i == 0 || s.at(i - 1) == QLatin1Char(' '))
            s[i] = s.at(i).toUpper();
    return s;
}

QString quoteescape(const QString& text) {
    QString s = text;
    // Doubling single quotes is how SQL puts one inside a literal: O'Brien becomes O''Brien, and
    // quoted() wraps it as 'O''Brien'.
    return s.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString quoted(const QString& text) {
    return QLatin1Char('\'') + quoteescape(text) + QLatin1Char('\'');
}

QString likepattern(const Dialect& dialect, const QString& text) {
    return dialect.likePattern(text);
}

QString sqldate(const Dialect& dialect, const QDate& date) {
    return dialect.sqldate(date);
}

QDate dateonly(const QDateTime& moment) {
    return moment.date();
}

int countcharclass(const QString& text, const QString& mode) {
    const QString upper = text.toUpper();
    const bool outside = mode == QLatin1String("YES");
    int n = 0;
    for (QChar c : upper) {
        // Only ASCII A-Z count as letters, so an accented letter counts as outside: "Ab1é" gives 2
        // under "YES" and 2 under any other mode.
        const bool letter = c >= u'A' && c <= u'Z';
        if (letter != outside)
            ++n;
    }
    return n;
}

QString escapeampersand(const QString& text) {
    QString s = text;
    return s.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString computername() {
    return QSysInfo::machineHostName();
}

QString windowsusername() {
    QString name;
    // sysconf may give -1 when there is no fixed limit; a 16384-byte buffer is used then.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A zero return with found still null means there is no account entry for this user id, so the
    // USER variable is tried next.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        name = QString::fromLocal8Bit(found->pw_name);
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    return name.left(128);
}

void delayms(int milliseconds) {
    QEventLoop loop;
    // The timer quits the local loop. Until then other events, user input included, are handled,
    // so code can be re-entered before this returns.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace orv
