#pragma once

#include "Db.h"
#include "StyledQueryModel.h"

#include <QHash>
#include <QList>
#include <functional>

namespace orv {

// A list too long to read whole, read a page at a time as the grid reaches its rows. The
// screen counts the rows and gives the statement of any page in the list's order; the first
// page is read at once and gives the columns, the others when a row of theirs is asked for.
// Pages read are kept until the list is opened again.
class PagedQueryModel : public StyledQueryModel {
    Q_OBJECT
public:
    // The statement of at most `limit` rows from row `offset` (from 0) in the list's order.
    using PageStatement = std::function<QString(int offset, int limit)>;

    explicit PagedQueryModel(QObject* parent = nullptr);

    void setPageSize(int rows);
    int pageSize() const { return m_pageSize; }
    // A list of `rows` rows. Throws DbError, leaving the model empty.
    void open(int rows, PageStatement page, const QSqlDatabase& db = mainDb());
    // A list read from its start without counting it first: it grows by a page each time the
    // grid reaches its last row read, until a page comes back short. Throws DbError, leaving
    // the model empty.
    void openGrowing(PageStatement page, const QSqlDatabase& db = mainDb());
    // The pages read since the list was opened.
    int pagesRead() const { return int(m_pages.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    // A counted list has nothing to fetch in batches; a growing one its next page.
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;
    QSqlRecord rowRecord(int row) const override;

signals:
    // A page could not be read; its rows show empty. Sent after the read, not from within it.
    void readFailed(const QString& message);

protected:
    QVariant cellValue(const QModelIndex& item, int role) const override;

private:
    using Row = QVariantList;
    const QList<Row>& page(int n) const;
    static QList<Row> readRows(QSqlQuery& query);

    void start(int rows, bool growing, PageStatement page, const QSqlDatabase& db);

    int m_rows = 0;
    // More rows may follow the last page read.
    bool m_growing = false;
    // Qt asks for more rows while the statement is being set: they are not wanted yet.
    bool m_opening = false;
    int m_pageSize = 50;
    PageStatement m_statement;
    QString m_connection;
    // The values of each row read, by page; a row's record is made only when asked for.
    mutable QHash<int, QList<Row>> m_pages;
};

} // namespace orv
