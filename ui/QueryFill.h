#pragma once

#include "Db.h"

#include <QString>
#include <QVariantMap>

class QSqlQueryModel;

namespace orv {

// A statement with its bound values.
struct Statement {
    QString text;
    QVariantMap binds;
};

// Runs the statement into the model, every row fetched.
void fillquery(QSqlQueryModel& model, const Statement& statement,
               const QSqlDatabase& db = mainDb());

} // namespace orv
