#pragma once

#include "Db.h"

#include <QString>

// The statements of the telephone directory: the house's own entries merged with the
// clients' numbers, and the writes of the own entries.
namespace orv {

class Dialect;

// The directory list for a search text: own entries (type empty) and clients with a
// telephone (type "C"), ordered by name. Columns sn, name, address, telno, note, type.
QString telephonelist(const Dialect& d, const QString& search);

// Mode "Insert" adds the entry sn, "Edit" changes it; any other mode is refused with a
// DbError. Runs inside the caller's transaction. Throws DbError.
void telephonesave(const Dialect& d, const QString& mode, const QString& name, const QString& email,
                   int sn, const QString& note, const QString& telno, const QString& address,
                   const QSqlDatabase& db = mainDb());

} // namespace orv
