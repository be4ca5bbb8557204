/*
 * A QSqlQueryModel that adds display looks per column and per row. Each setter stores its field
 * names in lower case and calls findColumns, which maps them to column numbers in the current
 * record. queryChange redoes that mapping and drops the cached row styles whenever the statement
 * changes. data() answers the look roles from these column sets and from rowStyle, which runs the
 * styler once per row and caches the result. Every value is read through cellValue, so a subclass
 * that reads its rows another way keeps the looks.
 */
#include "StyledQueryModel.h"

#include "Amount.h"

#include <QFont>
#include <QSqlField>
#include <QSqlRecord>

namespace orv {

StyledQueryModel::StyledQueryModel(QObject* parent) : QSqlQueryModel(parent) {}

void StyledQueryModel::setRowStyler(RowStyler styler, const QStringList& fields) {
    m_styler = std::move(styler);
    m_styleFields.clear();
    // Names are lower-cased on both sides so they match whatever case the driver gives the
    // columns.
    for (const QString& f : fields)
        m_styleFields.insert(f.toLower());
    // Styles worked out by the previous styler no longer apply.
    m_styles.clear();
    findColumns();
}

void StyledQueryModel::setAmountFields(const QStringList& fields) {
    m_amountFields.clear();
    for (const QString& f : fields)
        m_amountFields.insert(f.toLower());
    findColumns();
}

void StyledQueryModel::setCentredFields(const QStringList& fields) {
    m_centredFields.clear();
    for (const QString& f : fields)
        m_centredFields.insert(f.toLower());
    findColumns();
}

void StyledQueryModel::setHighlightFields(const QStringList& fields, const QColor& colour) {
    m_highlightFields.clear();
    for (const QString& f : fields)
        m_highlightFields.insert(f.toLower());
    m_highlightColour = colour;
    findColumns();
}

void StyledQueryModel::setShadedFields(const QStringList& fields, const QColor& background) {
    m_shadedFields.clear();
    for (const QString& f : fields)
        m_shadedFields.insert(f.toLower());
    m_shade = background;
    findColumns();
}

void StyledQueryModel::queryChange() {
    m_styles.clear();
    findColumns();
}

void StyledQueryModel::findColumns() {
    m_amountColumns.clear();
    m_highlightColumns.clear();
    m_centredColumns.clear();
    m_shadedColumns.clear();
    m_styleRecord.clear();
    m_styleColumns.clear();
    const QSqlRecord r = record();
    for (int c = 0; c < r.count(); ++c) {
        const QString name = r.fieldName(c).toLower();
        if (m_amountFields.contains(name))
            m_amountColumns.insert(c);
        if (m_highlightFields.contains(name))
            m_highlightColumns.insert(c);
        if (m_centredFields.contains(name))
            m_centredColumns.insert(c);
        if (m_shadedFields.contains(name))
            m_shadedColumns.insert(c);
        // A name that occurs twice in the record is taken once, at its first column.
        if (m_styleFields.contains(name) && !m_styleRecord.contains(r.fieldName(c))) {
            m_styleRecord.append(r.field(c));
            m_styleColumns.append(c);
        }
    }
}

QSqlRecord StyledQueryModel::styleRecord(int row) const {
    // Without chosen fields the styler gets the whole row, read through the overridable rowRecord.
    if (m_styleFields.isEmpty())
        return rowRecord(row);
    // The copy holds the fields in the order of m_styleColumns, so value i belongs to column
    // m_styleColumns[i].
    QSqlRecord r = m_styleRecord;
    for (int i = 0; i < m_styleColumns.size(); ++i)
        r.setValue(i, cellValue(index(row, m_styleColumns.at(i)), Qt::EditRole));
    return r;
}

const StyledQueryModel::RowStyle& StyledQueryModel::rowStyle(int row) const {
    auto it = m_styles.find(row);
    if (it == m_styles.end())
        it = m_styles.insert(row, m_styler ? m_styler(styleRecord(row)) : RowStyle{});
    return *it;
}

QVariant StyledQueryModel::data(const QModelIndex& item, int role) const {
    if (!item.isValid())
        return QSqlQueryModel::data(item, role);
    switch (role) {
    case Qt::DisplayRole:
        if (m_amountColumns.contains(item.column())) {
            const QVariant v = cellValue(item, Qt::EditRole);
            // A null amount shows as empty, not as zero.
            return v.isNull() ? QVariant() : QVariant(Amount::fromSql(v).toGroupedString(2));
        }
        break;
    case Qt::TextAlignmentRole:
        if (m_amountColumns.contains(item.column()))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        if (m_centredColumns.contains(item.column()))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        break;
    case Qt::BackgroundRole: {
        const RowStyle& s = rowStyle(item.row());
        // A row's own background takes precedence over a shaded column.
        if (s.background.isValid())
            return s.background;
        if (m_shadedColumns.contains(item.column()))
            return m_shade;
        break;
    }
    case Qt::ForegroundRole:
        if (m_highlightColumns.contains(item.column()))
            return m_highlightColour;
        // Text on a row background is forced to black. Highlight columns, checked first, keep
        // their colour.
        if (rowStyle(item.row()).background.isValid())
            return QColor(Qt::black);
        break;
    case Qt::FontRole: {
        const RowStyle& s = rowStyle(item.row());
        const bool highlight = m_highlightColumns.contains(item.column());
        // A font is returned only when something differs from the default. Otherwise the role
        // falls through to cellValue.
        if (s.strikeOut || s.bold || s.italic || s.underline || highlight) {
            QFont f;
            f.setStrikeOut(s.strikeOut);
            f.setUnderline(s.underline);
            f.setBold(s.bold || highlight);
            f.setItalic(s.italic);
            return f;
        }
        break;
    }
    default:
        break;
    }
    // Other roles, and cases that set nothing, get the value as read.
    return cellValue(item, role);
}

} // namespace orv
