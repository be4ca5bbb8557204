/*
 * Keeps each connection's reference-list query results in memory, keyed by statement text. A
 * server-side write counter, read by renew, decides when they are all dropped. listCache hands out
 * one ListCache per driver and removes it when that driver is destroyed.
 */
#include "ListCache.h"

#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlRecord>
#include <memory>

namespace orv {

int ListRows::column(const QString& name) const {
    for (int c = 0; c < columns.size(); ++c)
        if (columns.at(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void ListCache::renew(const QSqlDatabase& db) {
    const qint64 writes =
        lookupValue(QStringLiteral("select writes from reference_list_writes"), {}, db)
            .toLongLong();
    // m_writes starts at -1, so the first renew always treats the count as moved.
    if (writes != m_writes)
        m_rows.clear();
    m_writes = writes;
}

const ListRows& ListCache::rows(const QString& statement, const QSqlDatabase& db) {
    if (auto it = m_rows.constFind(statement); it != m_rows.constEnd())
        return *it;
    SqlQuery q(db);
    // Read once through: the columns' tables are not asked for.
    q.raw().setForwardOnly(true);
    q.exec(statement);
    ListRows rows;
    const QSqlRecord r = q.raw().record();
    for (int c = 0; c < r.count(); ++c)
        rows.columns << r.fieldName(c);
    while (q.next()) {
        QVariantList row;
        row.reserve(rows.columns.size());
        for (int c = 0; c < rows.columns.size(); ++c)
            row << q.value(c);
        rows.values << row;
    }
    // The columns are taken from the record before any row is read, so a statement that returns no
    // rows is still cached with its column names.
    return *m_rows.insert(statement, rows);
}

ListCache& listCache(const QSqlDatabase& db) {
    static QMutex mutex;
    static QHash<const QSqlDriver*, std::shared_ptr<ListCache>> caches;
    // The key is the driver object rather than the connection name, so each open connection has
    // its own cache.
    const QSqlDriver* driver = db.driver();
    QMutexLocker lock(&mutex);
    auto it = caches.find(driver);
    if (it == caches.end()) {
        it = caches.insert(driver, std::make_shared<ListCache>());
        // The removal takes the same mutex, so it cannot run while another thread is looking up or
        // inserting.
        QObject::connect(driver, &QObject::destroyed, [driver] {
            QMutexLocker gone(&mutex);
            caches.remove(driver);
        });
    }
    return **it;
}

} // namespace orv
