#pragma once

#include "Db.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace orv {

// The rows of one statement as read.
struct ListRows {
    QStringList columns;
    QList<QVariantList> values;

    // The place of a column by name, in any letter case; -1 when there is none.
    int column(const QString& name) const;
};

// The reference lists the entry screens offer (platforms, program types and versions, staff,
// sectors, areas, billing firms), read once a session instead of on every opening. The server
// counts the writes to their tables; a screen reads that count once as it opens (renew), and
// a count that moved, by a write from this workstation or any other, forgets every list.
class ListCache {
public:
    // Reads the count of the lists' writes and forgets the lists when it moved. Throws
    // DbError.
    void renew(const QSqlDatabase& db = mainDb());
    // The statement's rows, read once until the lists are forgotten. Throws DbError.
    const ListRows& rows(const QString& statement, const QSqlDatabase& db = mainDb());

private:
    qint64 m_writes = -1;
    QHash<QString, ListRows> m_rows;
};

// The lists of a connection's session, made on first use and gone with the connection.
ListCache& listCache(const QSqlDatabase& db = mainDb());

} // namespace orv
