/*
 * Checks document fields before a post and works out what happened after a post failed. Each field
 * check adds a Refusal to the list instead of throwing. When a post lost its connection, askAside
 * and countAside open a second connection cloned from the first and ask whether the document was
 * saved. outcomeOfFailedPost turns that answer into Saved, NothingSaved or Unknown. reconnect and
 * reconnectAll open dead connections again and restore their session settings through
 * prepareSession.
 */
#include "Posting.h"

#include "Db.h"

#include <QSqlError>

namespace orv {

void checkText(Refusals& refusals, const QString& field, const QString& caption,
               const QString& text, int maxLength) {
    // The loop stops at the first control character other than tab, so a text gets at most one
    // such refusal and its length is then not checked. Line breaks count as control characters
    // here.
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t')) {
            refusals.append({field, caption + QStringLiteral(": remove the control character "
                                                             "(it cannot be stored).")});
            return;
        }
    // A maxLength of 0 or less means no length limit. The length is counted in UTF-16 units.
    if (maxLength > 0 && text.size() > maxLength)
        refusals.append(
            {field, caption + QStringLiteral(": at most %1 characters.").arg(maxLength)});
}

void checkAmountRange(Refusals& refusals, const QString& field, const QString& caption,
                      const Amount& value, const Amount& limit) {
    // The two cases exclude each other, so a value gets at most one refusal. A value equal to the
    // limit passes.
    if (value < Amount())
        refusals.append({field, caption + QStringLiteral(": may not be below 0.")});
    else if (value > limit)
        refusals.append(
            {field, caption + QStringLiteral(": at most %1.").arg(limit.toGroupedString(2))});
}

void checkFiscalPeriod(Refusals& refusals, const QString& field, const QDate& day,
                       const QDate& start, const QDate& end) {
    // Both start and end are inclusive. A null or invalid date is refused like one outside the
    // period.
    if (!day.isValid() || day < start || day > end)
        refusals.append({field, kBeyondFiscalPeriod});
}

QSqlDatabase freshConnection(const QSqlDatabase& db, const QString& name) {
    // A leftover connection under the same name from an earlier look-up is removed first, so
    // cloneDatabase can take the name.
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
    QSqlDatabase fresh = QSqlDatabase::cloneDatabase(db, name);
    if (!fresh.open())
        throw DbError::fromServer(fresh.lastError(), QStringLiteral("connect"));
    // The new connection gets the same session settings as the program's others before any
    // question runs on it.
    prepareSession(fresh);
    return fresh;
}

std::optional<bool> askAside(const QSqlDatabase& like, const QString& name,
                             const std::function<bool(const QSqlDatabase&)>& question) {
    std::optional<bool> answer;
    // A DbError from opening or from the question leaves answer empty, which callers read as
    // "could not ask".
    try {
        QSqlDatabase db = freshConnection(like, name);
        answer = question(db);
        db.close();
    } catch (const DbError&) {
    }
    // This runs after db has gone out of scope in the try block, so no handle to the connection
    // remains when it is removed.
    QSqlDatabase::removeDatabase(name);
    return answer;
}

std::optional<bool> countAside(const QSqlDatabase& like, const QString& name,
                               const QString& statement, const QVariantMap& binds) {
    return askAside(like, name, [&](const QSqlDatabase& db) {
        // Any count above zero counts as found.
        return scalar(statement, binds, db).toInt() > 0;
    });
}

bool reconnect(QSqlDatabase& db) {
    // A trivial round trip tells whether a connection that still looks open works. If the query
    // throws, the code falls through to reopen it.
    if (db.isOpen()) {
        try {
            SqlQuery(db).exec(QStringLiteral("select 1"));
            return true;
        } catch (const DbError&) {
        }
    }
    // Closing first drops the broken handle, so open() starts a new session.
    db.close();
    if (!db.open())
        return false;
    try {
        // A reopened session lacks the settings of the old one. Failing to apply them counts as
        // unusable.
        prepareSession(db);
    } catch (const DbError&) {
        return false;
    }
    return true;
}

bool reconnectAll() {
    bool ok = true;
    // A connection whose server went away may have been closed by the driver.
    for (const QString& name : QStringList(sessionConnections())) {
        // The list may still name connections that have since been removed.
        if (!QSqlDatabase::contains(name))
            continue;
        // The false argument means the connection is not opened here, so reconnect alone decides.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        // reconnect comes before && so that every connection is tried even after one has failed.
        ok = reconnect(db) && ok;
    }
    return ok;
}

Outcome outcomeOfFailedPost(const std::exception& e,
                            const std::function<std::optional<bool>()>& savedAfterFailure) {
    // Only a DbError that reports a lost connection leaves the commit in doubt.
    const auto* db = dynamic_cast<const DbError*>(&e);
    // Any other failure comes before the commit, which then never runs.
    if (!db || !db->connectionLost())
        return Outcome::NothingSaved;
    // With no look-up function the outcome is Unknown, the same as when the look-up could not
    // reach the database.
    const std::optional<bool> saved = savedAfterFailure ? savedAfterFailure() : std::nullopt;
    if (!saved)
        return Outcome::Unknown;
    return *saved ? Outcome::Saved : Outcome::NothingSaved;
}

} // namespace orv
