/*
 * Turns a failed statement into a DbError whose message is a short sentence the user can read, and
 * keeps the server's own text and the statement as the detail for the log. The QSqlError overload
 * only pulls out the text, native code and connection flag, then hands them to the text overload.
 * That overload first decides whether the connection was lost, then picks the sentence by
 * SQLSTATE. A statement named "connect" gets logon wording instead, and procedure-raised errors
 * keep their own first line.
 */
#include "Errors.h"

#include <QRegularExpression>
#include <QSqlError>

namespace orv {

namespace {

// Some connection losses arrive with no usable state, so the server's or driver's wording is
// searched for these phrases, in any letter case.
bool lostConnectionText(const QString& text) {
    static const char* const kSigns[] = {"server closed the connection",
                                         "no connection to the server",
                                         "terminating connection",
                                         "connection to server",
                                         "could not receive data from server",
                                         "could not send data to server",
                                         "Not connected"};
    // A single phrase found anywhere in the text is enough to count the connection as lost.
    for (const char* sign : kSigns)
        if (text.contains(QLatin1String(sign), Qt::CaseInsensitive))
            return true;
    return false;
}

// A lost connection wins over any state, because after it nothing about the statement can be
// known. Other states map one to one, with class 28 and 42501 sharing the logon wording. Any state
// not listed, an empty one included, gets the general sentence.
QString userText(const QString& state, bool lost) {
    if (lost)
        return QStringLiteral("The connection to the database was lost.");
    if (state == QLatin1String("23505"))
        return QStringLiteral("Another record already has this number or key.");
    if (state == QLatin1String("23514"))
        return QStringLiteral("The database refused a value outside its allowed range.");
    if (state == QLatin1String("23503"))
        return QStringLiteral("A record this one refers to is missing or still in use.");
    if (state == QLatin1String("23502"))
        return QStringLiteral("A value the database needs is missing.");
    if (state == QLatin1String("22003"))
        return QStringLiteral("A number is too large for the database.");
    if (state == QLatin1String("22021") || state == QLatin1String("22P05"))
        return QStringLiteral("A text holds a character the database cannot store.");
    if (state == QLatin1String("22001"))
        return QStringLiteral("A text is longer than the database keeps.");
    if (state == QLatin1String("40001") || state == QLatin1String("40P01") ||
        state == QLatin1String("55P03"))
        return QStringLiteral("Another workstation was changing the same records.");
    if (state == QLatin1String("57014"))
        return QStringLiteral("The database cancelled the work.");
    if (state.startsWith(QLatin1String("28")) || state == QLatin1String("42501"))
        return QStringLiteral("The database refused this logon or right.");
    return QStringLiteral("The database could not do this.");
}

// The first line of a server message without its level and state.
QString plainMessage(const QString& serverText) {
    // Only the first line is kept, so context and hint lines that follow are dropped. For example
    // "ERROR:  balance too low (P0001)\nCONTEXT: ..." becomes "balance too low".
    QString text = serverText.section(QLatin1Char('\n'), 0, 0).trimmed();
    static const QRegularExpression level(QStringLiteral("^(ERROR|FATAL|PANIC):\\s*"));
    static const QRegularExpression state(QStringLiteral("\\s*\\([0-9A-Z]{5}\\)$"));
    return text.remove(level).remove(state).trimmed();
}

// Why a connection could not be opened, in the administrator's terms.
QString connectText(const QString& serverText, const QString& state, bool lost) {
    // The service and user or role names are taken from inside the double quotes of the server
    // text, so the user is shown the exact name that failed.
    static const QRegularExpression service(QStringLiteral("service \"([^\"]*)\" not found"));
    static const QRegularExpression user(QStringLiteral("(?:user|role) \"([^\"]*)\""));
    // A missing service is checked first, before any state, so it is reported even when the text
    // also matches the logon tests below.
    if (const auto m = service.match(serverText); m.hasMatch())
        return QStringLiteral("The database service %1 is not set up on this workstation.")
            .arg(m.captured(1));
    // A user or role name in the text is preferred. Failing that, the mere word "database" points
    // to a wrong database name, and otherwise the logon itself was refused.
    if (state.startsWith(QLatin1String("28")) ||
        serverText.contains(QLatin1String("authentication failed")) ||
        serverText.contains(QLatin1String("does not exist"))) {
        if (const auto m = user.match(serverText); m.hasMatch())
            return QStringLiteral("The database refused the logon of %1.").arg(m.captured(1));
        if (serverText.contains(QLatin1String("database")))
            return QStringLiteral("The database named in the connection does not exist.");
        return QStringLiteral("The database refused this logon.");
    }
    // Reached only when no logon sign matched, so a lost connection here means the server was
    // never reached.
    if (lost)
        return QStringLiteral("The database server could not be reached.");
    return QStringLiteral("The database connection could not be opened.");
}

} // namespace

DbError DbError::fromServer(const QString& serverText, const QString& sqlState,
                            const QString& statement, bool connectionError) {
    // A connection error flagged by the driver, a state of class 08 or 57P, or lost-connection
    // wording each mark the statement as lost. connectionLost() reports this to callers deciding
    // what became of a commit.
    const bool lost = connectionError || sqlState.startsWith(QLatin1String("08")) ||
                      sqlState.startsWith(QLatin1String("57P")) || lostConnectionText(serverText);
    QString text = userText(sqlState, lost);
    // "connect" is used as the statement name for opening a connection, and it replaces the
    // sentence chosen by state.
    if (statement == QLatin1String("connect"))
        text = connectText(serverText, sqlState, lost);
    else if (sqlState == QLatin1String("P0001"))
        // Raised by the database's own procedures, in words meant for the user.
        text = plainMessage(serverText);
    // The trimmed server text becomes the detail, and so serverText(), through the private
    // constructor, while the user sees only the chosen sentence.
    DbError e(text, serverText.trimmed(), statement);
    e.m_sqlState = sqlState;
    e.m_connectionLost = lost;
    return e;
}

// databaseText is preferred because it carries the server's own message. When it is empty, the
// driver's text is used, so the detail is never left blank if either has words.
DbError DbError::fromServer(const QSqlError& error, const QString& statement) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return fromServer(text, error.nativeErrorCode(), statement,
                      error.type() == QSqlError::ConnectionError);
}

} // namespace orv
