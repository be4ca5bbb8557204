/*
 * Closes the current fiscal year. runyearclosing copies the session's working date, fiscal year
 * end, prefix, user and login number into a YearClosing, asks validate for refusals and has the
 * user confirm. It then calls post, which checks the stored PREFIX, advances it, logs the user out
 * and stamps the login record inside one transaction. Only after that commit does it add the later
 * fiscal years through extendfiscalyears, so a failure there is reported but leaves the closing in
 * place.
 */
#include "YearClosing.h"

#include "Db.h"
#include "ErrorReport.h"
#include "FiscalYears.h"
#include "Prompter.h"
#include "Session.h"

namespace orv {

// Adds one to the first character's code, so "B" gives "C"; characters after the first are
// dropped. runyearclosing calls validate before post, and validate refuses Z, so no character past
// Z is written.
QString YearClosing::nextprefix() const {
    if (curprefix.isEmpty())
        return {};
    return QString(QChar(curprefix.at(0).unicode() + 1));
}

Refusals YearClosing::validate() const {
    Refusals refusals;
    // Refuses at once, with no prefix check, when fyend is unset or the working date is not
    // exactly the day after it. For example, a year ending on the fifteenth accepts only the
    // sixteenth.
    if (!fyend.isValid() || workingDate != fyend.addDays(1)) {
        refusals.append({QString(), wrongDateMessage()});
        return refusals;
    }
    const QString prefix = curprefix.toUpper();
    // Compared in upper case, so "z" is refused like "Z". Anything below A is refused too, which
    // leaves only A to Y able to advance.
    if (prefix.isEmpty() || prefix.at(0) < QLatin1Char('A') || prefix.at(0) >= QLatin1Char('Z'))
        refusals.append({QString(), QStringLiteral("The fiscal year \"%1\" is the last one the "
                                                   "prefixes allow (A to Z); it cannot be closed.")
                                        .arg(curprefix)});
    return refusals;
}

void YearClosing::post(const QSqlDatabase& db) const {
    // post throws when it cannot finish, and then nothing is written; only the commit at the end
    // makes the three updates stand.
    Transaction t(db);
    // A second closing of the same year, from another workstation, must not skip a letter.
    const QString stored =
        scalar(QStringLiteral("select value from config where item='PREFIX' for update"), {}, db)
            .toString()
            .trimmed();
    // The comparison ignores case, so a stored "b" still matches a session prefix "B". A real
    // mismatch means another closing already advanced PREFIX under this row lock.
    if (stored.compare(curprefix, Qt::CaseInsensitive) != 0)
        throw PostingRefused({QString(), QStringLiteral("The fiscal year %1 was already closed "
                                                        "(the current prefix is %2); log in again.")
                                             .arg(curprefix, stored)});
    SqlQuery q(db);
    q.prepare(QStringLiteral("update config set value=:cValue where item=:item "))
        .bind(QStringLiteral(":cValue"), nextprefix())
        .bind(QStringLiteral(":item"), QStringLiteral("PREFIX"))
        .exec();
    // Logs the closing user out, since the program must end after a closing.
    q.prepare(QStringLiteral("update userlist set logedin=0 where userid=:userid"))
        .bind(QStringLiteral(":userid"), userId)
        .exec();
    q.prepare(QStringLiteral("update userlog set OutDate=:OutDate where sno=:sno"))
        .bind(QStringLiteral(":OutDate"), closedAt)
        .bind(QStringLiteral(":sno"), logNo)
        .exec();
    t.commit();
}

bool runyearclosing(Session& session, Prompter& prompter, const QSqlDatabase& db) {
    YearClosing closing;
    closing.workingDate = session.gDate;
    closing.fyend = session.fyend;
    closing.curprefix = session.curprefix;
    closing.userId = session.gUserId;
    closing.logNo = session.gLogNo;
    // The time is taken before the question is asked, so OutDate records when the closing began,
    // not when it was confirmed.
    closing.closedAt = QDateTime::currentDateTime();
    const Refusals refusals = closing.validate();
    if (!refusals.isEmpty()) {
        prompter.warning(refusals.first().message, QStringLiteral("Year Closing"));
        return false;
    }
    // No is the default answer, so dismissing the question closes nothing.
    if (prompter.question(QStringLiteral("Are You Sure"), QStringLiteral("Year Closing"),
                          Prompter::Buttons::YesNo, Prompter::Answer::No) != Prompter::Answer::Yes)
        return false;
    // A PostingRefused is shown as a plain warning. Any other std::exception is reported as
    // NothingSaved because the transaction never committed.
    try {
        closing.post(db);
    } catch (const PostingRefused& e) {
        prompter.warning(e.message(), QStringLiteral("Year Closing"));
        return false;
    } catch (const std::exception& e) {
        showError(prompter, e, Outcome::NothingSaved, QStringLiteral("The year was not closed."));
        return false;
    }
    prompter.information(QStringLiteral("Year Closing Complete"), QStringLiteral("Year Closing"));
    // Returns true even when this throws: the year is already committed as closed, so the caller
    // must still end the program.
    try {
        extendfiscalyears(db);
    } catch (const std::exception& e) {
        showError(prompter, e, Outcome::Saved,
                  QStringLiteral("The year was closed, but the fiscal years after it could not "
                                 "be added."));
    }
    return true;
}

} // namespace orv
