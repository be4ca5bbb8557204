#include "QueryFill.h"

#include <QSqlQuery>
#include <QSqlQueryModel>

namespace orv {

void fillquery(QSqlQueryModel& model, const Statement& statement, const QSqlDatabase& db) {
    QSqlQuery q(db);
    // A connection that went away fails before Qt is asked, which would only warn.
    const bool ok = db.isOpen() && q.prepare(statement.text) && [&] {
        for (auto it = statement.binds.begin(); it != statement.binds.end(); ++it)
            q.bindValue(it.key(), it.value());
        return q.exec();
    }();
    if (!ok) {
        model.clear();
        throwQueryError(q, statement.text);
    }
    model.setQuery(std::move(q));
    while (model.canFetchMore())
        model.fetchMore();
}

} // namespace orv
