#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QSortFilterProxyModel>
#include <QTableView>

class QSqlRecord;

namespace orv {

struct Session;

// The rows under a grid, sortable in memory as the title clicks ask. The sort is kept as a
// text, "field ASC" or "field DESC"; the clicked column's title is bold.
class GridSortModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit GridSortModel(QObject* parent = nullptr);

    QString sortText() const { return m_sortText; }
    // Sorts by the column of that field; an empty text or unknown field leaves the source
    // order.
    void setSortText(const QString& text);
    // The field behind a column: the query's column name, else the title.
    QString fieldName(int column) const;
    int columnOfField(const QString& field) const;

    int boldSection() const { return m_boldSection; }
    void setBoldSection(int section);

    // For lists too long to read whole: the rows come ordered by the server, so a sort text
    // is only kept and announced through serverSortRequested, for the screen to run its
    // statement again in that order.
    void setServerSorted(bool on) { m_serverSorted = on; }
    bool serverSorted() const { return m_serverSorted; }

    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    void serverSortRequested(int column, bool descending);

protected:
    // Numbers compare as numbers (numeric columns arrive as text), nulls first.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    bool isNumericColumn(int column) const;

    QString m_sortText;
    int m_boldSection = -1;
    bool m_serverSorted = false;
};

// The shared grid: a table over a model, sorted by clicks on the column titles.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    // Title clicks sort and record the sort in this session.
    void setSession(Session* session) { m_session = session; }
    // Shows the rows of source (a QSqlQueryModel or any model) through the sort model.
    void setSourceModel(QAbstractItemModel* source);
    // Null when the grid shows a model of its own that cannot sort.
    GridSortModel* sortModel() const;

signals:
    // After a title click has sorted; screens copy the session's orderfield and orderby.
    void titleClicked(int column);

protected:
    // The widest text of the column among the rows the header's precision covers, from the
    // font's character widths: the style would lay out every cell as if to draw it, which
    // costs more than reading the rows.
    int sizeHintForColumn(int column) const override;

private:
    int textWidth(const QFont& font, const QString& text) const;

    GridSortModel* m_sort;
    Session* m_session = nullptr;
    // Character widths per font, learnt as texts are measured.
    struct Advances {
        QFont font;
        QHash<char16_t, int> widths;
    };
    mutable QList<Advances> m_advances;
};

// A title click: first click on a column sorts ascending, the next descending, and so on;
// another column starts ascending again and takes the bold title. Records ColumnIndex,
// orderfield and orderby (" ASC " or " desc", empty when the grid cannot sort) in the
// session.
void sortgridbycolumn(DataGrid& grid, int column, Session& session);

// A read-only grid that selects whole rows one at a time, as the screens lay them out.
DataGrid* makeGrid(QWidget* parent, const char* name, Session& session);
// The first row of the grid whose field shows that text, reading on through rows not fetched
// yet; -1 when there is none.
int findrow(const DataGrid& grid, const QString& field, const QString& text);
// A column of a row as text; empty for null.
QString recordText(const QSqlRecord& record, const char* column);

} // namespace orv
