#pragma once

#include "Db.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

// The daily work sheet's reads and its write, through the sheet's procedures.
namespace orv {

class Dialect;

// One line of a staff member's day. A line need not name a client.
struct WorkSheetLine {
    QDate ddate;
    int staff = 0;
    std::optional<int> sn;
    std::optional<int> id;
    QString remarks;
    int userid = 0;
};

// One statement; runs inside the caller's transaction. Throws DbError.
void staffworksheetinsert(const Dialect& d, const WorkSheetLine& line,
                          const QSqlDatabase& db = mainDb());

// A key typed into a field: a whole number, or nothing when the field holds none.
std::optional<int> typedkey(const QString& text);

namespace worksheetqueries {

// The lines of a day: of one staff member, or of all with staff 0. Bound values in binds.
QString select(const Dialect& d, const QString& search, int staff, const QDate& day,
               QVariantMap& binds);

} // namespace worksheetqueries

} // namespace orv
