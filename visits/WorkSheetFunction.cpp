/*
 * Builds and runs the daily work sheet's procedure calls, with Dialect::procedureCall supplying
 * the call text. staffworksheetinsert binds every field of one WorkSheetLine and executes the
 * insert at once. worksheetqueries::select runs nothing: it fills the caller's bind map and
 * returns the call text for the caller to execute.
 */
#include "WorkSheetFunction.h"

#include "Dialect.h"

namespace orv {

namespace {

// An empty optional becomes a null QVariant that still carries the Int type, so the parameter is
// bound as a typed integer NULL.
QVariant orNull(const std::optional<int>& value) {
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Int));
}

} // namespace

void staffworksheetinsert(const Dialect& d, const WorkSheetLine& line, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.prepare(d.procedureCall(QStringLiteral("sp_staff_worksheetInsert"),
                              {QStringLiteral(":ddate"), QStringLiteral(":staff"),
                               QStringLiteral(":sn"), QStringLiteral(":id"),
                               QStringLiteral(":remarks"), QStringLiteral(":userid")}))
        .bind(QStringLiteral(":ddate"), line.ddate)
        .bind(QStringLiteral(":staff"), line.staff)
        .bind(QStringLiteral(":sn"), orNull(line.sn))
        .bind(QStringLiteral(":id"), orNull(line.id))
        .bind(QStringLiteral(":remarks"), line.remarks)
        .bind(QStringLiteral(":userid"), line.userid)
        .exec();
}

// Trims before converting, so " 42 " gives 42, while "", "abc" or "4.2" give nullopt because toInt
// reports failure.
std::optional<int> typedkey(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

namespace worksheetqueries {

QString select(const Dialect& d, const QString& search, int staff, const QDate& day,
               QVariantMap& binds) {
    // These keys are the same placeholder names passed to procedureCall below, so the caller can
    // bind the map directly onto the returned call.
    binds.insert(QStringLiteral(":search"), search);
    binds.insert(QStringLiteral(":staff"), staff);
    binds.insert(QStringLiteral(":day"), day);
    return d.procedureCall(
        QStringLiteral("sp_WorkSheetselect"),
        {QStringLiteral(":search"), QStringLiteral(":staff"), QStringLiteral(":day")});
}

} // namespace worksheetqueries

} // namespace orv
