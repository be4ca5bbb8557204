#pragma once

#include "Posting.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace orv {

class Prompter;
struct Session;

// Moves the installation to the next fiscal year: PREFIX advances one letter, the closing
// user is logged out and the login record closed, all in one transaction.
struct YearClosing {
    QDate workingDate; // the session's working date
    QDate fyend;       // last day of the current fiscal year
    QString curprefix; // the session's prefix
    int userId = 0;
    int logNo = 0;
    QDateTime closedAt; // written as the login record's OutDate

    // The prefix after curprefix (A gives B).
    QString nextprefix() const;

    // The working date must be the first day of the new year; the year Z has no successor.
    Refusals validate() const;
    // Throws DbError, or PostingRefused when PREFIX no longer says curprefix (closed on
    // another workstation meanwhile); nothing is written then.
    void post(const QSqlDatabase& db) const;

    static QString wrongDateMessage() {
        return QStringLiteral("Date is not the first day of the New Fiscal Year");
    }
};

// "Year Closing" after the master password: the checks, the question, the closing and the
// fiscal years after it. True when the year was closed and the program must end.
bool runyearclosing(Session& session, Prompter& prompter, const QSqlDatabase& db);

} // namespace orv
