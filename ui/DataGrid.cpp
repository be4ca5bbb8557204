/*
 * A table view for query results that sorts rows through its own proxy, either locally or by
 * asking the owner for a server-side sort, and measures column widths and titles through caches so
 * repeated refills stay cheap. A click on a column title runs sortgridbycolumn, which picks the
 * direction, bolds that title, hands a "field [DESC]" text to the proxy and records field,
 * direction and column in the session. The proxy maps field names to columns regardless of case
 * and compares numeric query columns by their raw values. makeGrid sets up a grid the way the
 * program uses it, and findrow looks up a row by a field's text, fetching more rows as it goes.
 */
#include "DataGrid.h"

#include "Amount.h"
#include "Session.h"

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSqlField>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyle>
#include <QStyledItemDelegate>

namespace orv {

namespace {

const QSqlQueryModel* queryModel(const QAbstractItemModel* m) {
    return qobject_cast<const QSqlQueryModel*>(m);
}

// Column titles measured once per text and look for the whole program: the style lays a title
// out afresh each time, and a grid measures all its titles again at every model reset.
class GridHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    // The cached size is the base class's result for the first header that asks with a given key.
    // Titles with their own size hint or icon, and a header without a model, are measured every
    // time. The cache is static, shared by every GridHeader and never emptied.
    QSize sectionSizeFromContents(int logicalIndex) const override {
        const QAbstractItemModel* m = model();
        if (!m || m->headerData(logicalIndex, orientation(), Qt::SizeHintRole).isValid() ||
            m->headerData(logicalIndex, orientation(), Qt::DecorationRole).isValid())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        // As the base measures: the title's own font, or the header's, made bold.
        const QVariant f = m->headerData(logicalIndex, orientation(), Qt::FontRole);
        QFont font = f.isValid() && f.canConvert<QFont>() ? qvariant_cast<QFont>(f) : this->font();
        font.setWeight(QFont::Bold);
        const Key key{style(),
                      orientation(),
                      isSortIndicatorShown(),
                      int(defaultAlignment()),
                      font,
                      m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()};
        static QHash<Key, QSize> sizes;
        if (const auto it = sizes.constFind(key); it != sizes.cend())
            return *it;
        const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        sizes.insert(key, size);
        return size;
    }

private:
    struct Key {
        const QStyle* style;
        Qt::Orientation orientation;
        bool sortIndicator;
        int alignment;
        QFont font;
        QString text;
        bool operator==(const Key&) const = default;
    };
    // Hashes the same members that operator== compares, so equal keys always fall into the same
    // bucket.
    friend size_t qHash(const Key& k, size_t seed) {
        return qHashMulti(seed, quintptr(k.style), int(k.orientation), k.sortIndicator, k.alignment,
                          k.font, k.text);
    }
};

} // namespace

GridSortModel::GridSortModel(QObject* parent) : QSortFilterProxyModel(parent) {
    // As the old server compared texts.
    setSortCaseSensitivity(Qt::CaseInsensitive);
    // Rows keep their place when the source changes. The order changes only through the sort()
    // calls in setSortText.
    setDynamicSortFilter(false);
}

// The first word names the field. Only a second word equal to DESC, in any case, sorts descending:
// "amount desc" sorts high to low, while "amount" or "amount ASC" sorts low to high. With
// m_serverSorted set, the proxy never sorts itself: a known field is passed on through
// serverSortRequested, and an empty text or unknown field does nothing.
void GridSortModel::setSortText(const QString& text) {
    m_sortText = text;
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int column = parts.isEmpty() ? -1 : columnOfField(parts.first());
    if (m_serverSorted) {
        if (column >= 0)
            emit serverSortRequested(
                column, parts.size() > 1 &&
                            parts.at(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0);
        return;
    }
    // An empty text or an unknown field restores the source's own order.
    if (column < 0) {
        sort(-1);
        return;
    }
    // A query model hands its rows over in batches; all of them take part in a sort.
    if (auto* q = qobject_cast<QSqlQueryModel*>(sourceModel()))
        while (q->canFetchMore())
            q->fetchMore();
    const bool descending =
        parts.size() > 1 && parts.at(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Returns the query's column name for a query model and the horizontal title otherwise. The result
// is empty when there is no source or the column is out of range.
QString GridSortModel::fieldName(int column) const {
    if (!sourceModel() || column < 0 || column >= sourceModel()->columnCount())
        return QString();
    if (const auto* q = queryModel(sourceModel()))
        return q->record().fieldName(column);
    return sourceModel()->headerData(column, Qt::Horizontal).toString();
}

// Returns the first column whose field name matches regardless of case, or -1.
int GridSortModel::columnOfField(const QString& field) const {
    if (!sourceModel())
        return -1;
    for (int c = 0; c < sourceModel()->columnCount(); ++c)
        if (fieldName(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// Both the old and the new section are announced, so views also redraw the title that loses its
// bold. A section of -1 clears the bold.
void GridSortModel::setBoldSection(int section) {
    const int old = m_boldSection;
    m_boldSection = section;
    if (old >= 0)
        emit headerDataChanged(Qt::Horizontal, old, old);
    if (section >= 0)
        emit headerDataChanged(Qt::Horizontal, section, section);
}

QVariant GridSortModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::FontRole && orientation == Qt::Horizontal && section == m_boldSection) {
        // The bold is laid over the source's font, or over a default font when the source gives
        // none.
        QFont f = QSortFilterProxyModel::headerData(section, orientation, role).value<QFont>();
        f.setBold(true);
        return f;
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

// Decided from the field's type in the query record, so only a query model has numeric columns.
bool GridSortModel::isNumericColumn(int column) const {
    const auto* q = queryModel(sourceModel());
    if (!q)
        return false;
    switch (q->record().field(column).metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Nulls sort before every other value, and two nulls count as equal. Numeric columns compare the
// Amount of each raw value, so grouped texts such as "1,200" and "950" still order by size.
bool GridSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    // Numbers compare by the query's own values: a styled model may show them grouped.
    if (isNumericColumn(left.column())) {
        const auto* q = queryModel(sourceModel());
        // The indexes passed in are source indexes, so their rows address the query model
        // directly.
        const QVariant l = q->record(left.row()).value(left.column());
        const QVariant r = q->record(right.row()).value(right.column());
        if (l.isNull() || r.isNull())
            return l.isNull() && !r.isNull();
        return Amount::fromSql(l) < Amount::fromSql(r);
    }
    const QVariant l = left.data(sortRole());
    const QVariant r = right.data(sortRole());
    if (l.isNull() || r.isNull())
        return l.isNull() && !r.isNull();
    return QSortFilterProxyModel::lessThan(left, right);
}

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), m_sort(new GridSortModel(this)) {
    // As the table's own header is set up.
    auto* header = new GridHeader(Qt::Horizontal, this);
    header->setSectionsClickable(true);
    header->setHighlightSections(true);
    setHorizontalHeader(header);
    setModel(m_sort);
    // Column widths from the rows in sight and a few more: measuring a thousand rows of text
    // costs more than reading them, and a grid filled at every keystroke or pick measures
    // them each time.
    horizontalHeader()->setResizeContentsPrecision(20);
    horizontalHeader()->setSectionsClickable(true);
    // The sort runs before titleClicked is emitted, so listeners see the new order and session
    // values. Without a session, a click only emits the signal.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (m_session)
            sortgridbycolumn(*this, column, *m_session);
        emit titleClicked(column);
    });
}

// The proxy is put back if another model replaced it. The bold title and the sort text are then
// cleared, so a new source starts in its own order.
void DataGrid::setSourceModel(QAbstractItemModel* source) {
    if (model() != m_sort)
        setModel(m_sort);
    m_sort->setSourceModel(source);
    m_sort->setBoldSection(-1);
    m_sort->setSortText(QString());
}

GridSortModel* DataGrid::sortModel() const {
    // Returns null when another model has been set on the view; sortgridbycolumn and findrow check
    // for that.
    return model() == m_sort ? m_sort : nullptr;
}

// Sums cached per-character advances line by line and returns the widest line: for "ab\ncde" that
// is the larger of a+b and c+d+e. Advances are kept per font and per UTF-16 unit, so each
// character is measured once for each font.
int DataGrid::textWidth(const QFont& font, const QString& text) const {
    auto known = std::find_if(m_advances.begin(), m_advances.end(),
                              [&font](const Advances& a) { return a.font == font; });
    if (known == m_advances.end())
        known = m_advances.insert(m_advances.end(), {font, {}});
    QHash<char16_t, int>& advances = known->widths;
    const QFontMetrics metrics(font);
    int widest = 0;
    int width = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            widest = std::max(widest, width);
            width = 0;
            continue;
        }
        auto it = advances.constFind(c.unicode());
        if (it == advances.constEnd())
            it = advances.insert(c.unicode(), metrics.horizontalAdvance(c));
        width += *it;
    }
    return std::max(widest, width);
}

int DataGrid::sizeHintForColumn(int column) const {
    const QAbstractItemModel* m = model();
    // Returns -1 without a model, and falls back to the base measure when the delegate is not a
    // QStyledItemDelegate.
    if (!m)
        return -1;
    ensurePolished();
    const auto* delegate = qobject_cast<const QStyledItemDelegate*>(itemDelegateForColumn(column));
    if (!delegate)
        delegate = qobject_cast<const QStyledItemDelegate*>(itemDelegate());
    if (!delegate)
        return QTableView::sizeHintForColumn(column);
    // As the style measures an item's text: its width and a margin on either side.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    const QHeaderView* rows = verticalHeader();
    const int precision = horizontalHeader()->resizeContentsPrecision();
    // As the header's precision says: that many rows from the first one shown but never fewer
    // than are in sight, only the rows shown (0), or all of them (below 0).
    const int count = m->rowCount();
    const int first = std::max(0, rows->visualIndexAt(0));
    // visualIndexAt gives -1 below the last row. In that case the rows end inside the viewport,
    // and all count rows count as shown.
    const int bottom = rows->visualIndexAt(viewport()->height());
    const int shown = bottom < 0 ? count : bottom + 1;
    int last = count;
    // With 1000 rows, row 0 first and rows 0 to 14 in sight, shown is 15. A precision of 20 then
    // gives last = min(1000, max(20, 15)) = 20.
    if (precision > 0)
        last = std::min(count, std::max(first + precision, shown));
    else if (precision == 0)
        last = shown;
    int hint = 0;
    for (int v = first; v < last; ++v) {
        const int row = rows->logicalIndex(v);
        if (rows->isSectionHidden(row))
            continue;
        const QModelIndex index = m->index(row, column);
        QFont font = this->font();
        // Any font attributes the row leaves unset are taken from the view's font.
        if (const QVariant f = index.data(Qt::FontRole); f.isValid())
            font = qvariant_cast<QFont>(f).resolve(font);
        const QString text = delegate->displayText(index.data(Qt::DisplayRole), locale());
        hint = std::max(hint, textWidth(font, text) + margin);
    }
    // One more pixel for the grid line.
    return showGrid() ? hint + 1 : hint;
}

// A first click on a column sorts it ascending, a second click on the same column sorts it
// descending, and a third sorts it ascending again. The session's orderby becomes " ASC " or "
// desc", because left(5) trims only the longer text's trailing space. Without a sort model, field
// is the column title and orderby is empty.
void sortgridbycolumn(DataGrid& grid, int column, Session& session) {
    QString field;
    QString direction;
    if (GridSortModel* m = grid.sortModel()) {
        field = m->fieldName(column);
        // The title is bolded before the sort text changes, even when the sort is left to the
        // server.
        m->setBoldSection(column);
        const QString current = m->sortText();
        const QString currentField = current.section(QLatin1Char(' '), 0, 0);
        if (currentField.compare(field, Qt::CaseInsensitive) != 0 ||
            current.contains(QLatin1String(" DESC"))) {
            m->setSortText(field + QStringLiteral(" ASC"));
            direction = QStringLiteral(" ASC ");
        } else {
            m->setSortText(field + QStringLiteral(" DESC"));
            direction = QStringLiteral(" desc ");
        }
    } else if (grid.model()) {
        field = grid.model()->headerData(column, Qt::Horizontal).toString();
    }
    session.ColumnIndex = column;
    session.orderfield = field;
    session.orderby = direction.left(5);
}

DataGrid* makeGrid(QWidget* parent, const char* name, Session& session) {
    auto* g = new DataGrid(parent);
    g->setObjectName(QLatin1String(name));
    g->setSession(&session);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One line a row: names sized to fit rather than wrapped or cut.
    g->setWordWrap(false);
    g->verticalHeader()->hide();
    // Each row is the font's line height plus six pixels.
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QString recordText(const QSqlRecord& record, const char* column) {
    const QVariant v = record.value(QLatin1String(column));
    // A null value gives an empty string rather than a conversion of the null.
    return v.isNull() ? QString() : v.toString();
}

// Searches rows in the view's sorted order, compares texts exactly and case-sensitively, and
// returns the first match's view row. When the loaded rows run out, more are fetched. It returns
// -1 once nothing more can be fetched or a fetch adds no rows. It also returns -1 when there is no
// sort model or the field is unknown.
int findrow(const DataGrid& grid, const QString& field, const QString& text) {
    const GridSortModel* sort = grid.sortModel();
    const int column = sort ? sort->columnOfField(field) : -1;
    QAbstractItemModel* m = grid.model();
    if (column < 0 || !m)
        return -1;
    for (int row = 0;; ++row) {
        if (row >= m->rowCount()) {
            if (!m->canFetchMore({}))
                return -1;
            m->fetchMore({});
            if (row >= m->rowCount())
                return -1;
        }
        if (m->index(row, column).data().toString() == text)
            return row;
    }
}

} // namespace orv
