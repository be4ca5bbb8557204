#pragma once

#include "Db.h"
#include "Dialect.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>

// One value of the configuration, of a firm, or of the server. Texts are empty when no row
// matches.
namespace orv {

struct Session;

// The config item's value as stored, and trimmed.
QString readconfig(const QString& item, const QSqlDatabase& db = mainDb());
QString configvalue(const QString& item, const QSqlDatabase& db = mainDb());
// Several items in one statement, as readconfig gives each (an item without a row is empty).
QHash<QString, QString> readconfigs(const QStringList& items, const QSqlDatabase& db = mainDb());

// The firm's name; also kept as the session's curfirmname, which the main menu shows.
QString firmname(int firm, Session& session, const QSqlDatabase& db = mainDb());
// The same name without touching the session.
QString readfirmname(int firm, const QSqlDatabase& db = mainDb());
// The firm's type letter; also kept as the session's curfirmtype.
QString firmtype(int firm, Session& session, const QSqlDatabase& db = mainDb());
QString firmshortname(int firm, const QSqlDatabase& db = mainDb());
QString firmregno(int firm, const QSqlDatabase& db = mainDb());
QString firmpan(int firm, const QSqlDatabase& db = mainDb());
bool firmactive(int firm, const QSqlDatabase& db = mainDb());

// The server's clock (its date and its time of day, in the workstation's zone) and its
// version text.
QDate servertoday(const Dialect& d, const QSqlDatabase& db = mainDb());
QTime servertime(const Dialect& d, const QSqlDatabase& db = mainDb());
QString serverversion(const Dialect& d, const QSqlDatabase& db = mainDb());

} // namespace orv
