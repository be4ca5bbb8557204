/*
 * Reads a list a page at a time and keeps each page's rows as plain value lists in m_pages, keyed
 * by page number. open and openGrowing both go through start, which runs page 0 at once, sets the
 * row count and hands the finished query to the base model so that it learns the columns. Later
 * pages are read by page() only when rowRecord or cellValue reach one of their rows. In growing
 * mode fetchMore reads the next page and inserts its rows, and it stops once a page comes back
 * short. A later read that fails leaves its page empty and reports this through a queued
 * readFailed.
 */
#include "PagedQueryModel.h"

#include <QMetaObject>
#include <QSqlError>

namespace orv {

PagedQueryModel::PagedQueryModel(QObject* parent) : StyledQueryModel(parent) {}

void PagedQueryModel::setPageSize(int rows) {
    // A size of 0 or less would make the row-to-page divisions fail, so it is held at 1 or more.
    m_pageSize = std::max(1, rows);
}

void PagedQueryModel::open(int rows, PageStatement page, const QSqlDatabase& db) {
    start(rows, false, std::move(page), db);
}

void PagedQueryModel::openGrowing(PageStatement page, const QSqlDatabase& db) {
    start(0, true, std::move(page), db);
}

void PagedQueryModel::start(int rows, bool growing, PageStatement page, const QSqlDatabase& db) {
    const QString text = page(0, m_pageSize);
    QSqlQuery q(db);
    // A connection that went away fails before Qt is asked, which would only warn.
    if (!db.isOpen() || !q.exec(text)) {
        // All state is reset before the throw, so the model is left empty rather than showing the
        // old list.
        m_rows = 0;
        m_growing = false;
        m_pages.clear();
        clear();
        throwQueryError(q, text);
    }
    const QList<Row> first = readRows(q);
    const bool full = first.size() >= m_pageSize;
    // The count and the first page are two statements: the list may have changed between.
    m_rows = !full || growing ? int(first.size()) : std::max(rows, int(first.size()));
    m_growing = growing && full;
    m_statement = std::move(page);
    m_connection = db.connectionName();
    m_pages.clear();
    m_pages.insert(0, first);
    // The finished statement gives the model its columns and titles.
    m_opening = true;
    // m_opening keeps canFetchMore false while setQuery runs, so only page 0 is read here.
    setQuery(std::move(q));
    m_opening = false;
}

int PagedQueryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

bool PagedQueryModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_growing && !m_opening;
}

void PagedQueryModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    // Pages are full but the last, so the rows read so far end a page.
    const QList<Row>& rows = page(m_rows / m_pageSize);
    // Example with page size 50 and 100 rows read: page 2 is read. 50 rows keep the list growing,
    // 20 rows are added and stop it, and an empty page stops it without inserting anything.
    m_growing = rows.size() >= m_pageSize;
    if (rows.isEmpty())
        return;
    beginInsertRows(QModelIndex(), m_rows, m_rows + int(rows.size()) - 1);
    m_rows += int(rows.size());
    endInsertRows();
}

QList<PagedQueryModel::Row> PagedQueryModel::readRows(QSqlQuery& query) {
    QList<Row> rows;
    const int columns = query.record().count();
    while (query.next()) {
        Row row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << query.value(c);
        rows << row;
    }
    return rows;
}

const QList<PagedQueryModel::Row>& PagedQueryModel::page(int n) const {
    auto it = m_pages.constFind(n);
    if (it != m_pages.constEnd())
        return *it;
    // The entry is made before the read, so a page that fails stays cached as empty and is not
    // read again on every paint.
    QList<Row>& rows = m_pages[n];
    // false looks the connection up without opening it, so a closed one is reported instead of
    // being reopened here.
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const QString text = m_statement(n * m_pageSize, m_pageSize);
    QSqlQuery q(db);
    if (!db.isOpen() || !q.exec(text)) {
        const QString message =
            db.isOpen() ? q.lastError().text() : QStringLiteral("The connection was lost.");
        // Not from within a paint: the grid may be drawing the rows.
        auto* self = const_cast<PagedQueryModel*>(this);
        QMetaObject::invokeMethod(
            self, [self, message] { emit self->readFailed(message); }, Qt::QueuedConnection);
        return rows;
    }
    rows = readRows(q);
    return rows;
}

QSqlRecord PagedQueryModel::rowRecord(int row) const {
    QSqlRecord r = record();
    if (row < 0 || row >= m_rows)
        return r;
    const QList<Row>& rows = page(row / m_pageSize);
    // Example: row 123 with page size 50 is row 23 of page 2. The size check below covers a short
    // or failed page.
    const int at = row % m_pageSize;
    if (at < rows.size())
        for (int c = 0; c < r.count() && c < rows.at(at).size(); ++c)
            r.setValue(c, rows.at(at).at(c));
    return r;
}

QVariant PagedQueryModel::cellValue(const QModelIndex& item, int role) const {
    if (!item.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole) ||
        item.row() >= m_rows)
        return QVariant();
    const QList<Row>& rows = page(item.row() / m_pageSize);
    // A row past the end of a page that came back short or failed shows an empty value.
    const int at = item.row() % m_pageSize;
    return at < rows.size() ? rows.at(at).value(item.column()) : QVariant();
}

} // namespace orv
