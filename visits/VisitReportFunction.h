#pragma once

#include "Db.h"
#include "QueryFill.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

// The statements of the visit reports. Each returns the text to run and puts the values it
// binds in binds, so a grid and its export run the same statement.
namespace orv {

class Dialect;

namespace visitreportqueries {

// A heading row per day (sn1 1, the BS date in bsdate) and the day's visits (sn1 2) under
// it by employee name; staff 0 and clientId 0 take all.
Statement visitReport(const QDate& from, const QDate& to, int staff, int clientId);
Statement annualFee(const Dialect& d, const QDate& from, const QDate& to, const QDate& fyStart,
                    const QDate& fyEnd);
Statement monthly(const Dialect& d, const QString& fiscalYear, int sector, int programType,
                  int version, int staff);
Statement newClients(const Dialect& d, const QDate& from, const QDate& to, int sector, int staff,
                     const QString& search);
Statement visitMethod(const Dialect& d, const QDate& from, const QDate& to);
Statement visitTimewise(const Dialect& d, const QDate& from, const QDate& to);

// The reviews kept for a visit.
Statement reviews(const QString& invNo);

} // namespace visitreportqueries

// Who wrote a review of a visit.
enum class ReviewKind { TeamLeader, Client };

// Keeps the review of that kind for the visit, replacing an earlier one. One statement.
// Throws DbError.
void visitreviewupdate(const Dialect& d, const QString& review, int userId, const QString& invNo,
                       ReviewKind kind, const QSqlDatabase& db = mainDb());

} // namespace orv
