#pragma once

#include <QColor>
#include <QHash>
#include <QSet>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <functional>

namespace orv {

// Rows of one statement for a grid, with the looks a screen gives them: a colour or a type
// style for whole rows (decided from the row's own fields, shown or not), amount columns
// in "###,##0.00" and columns drawn bold in a colour of their own.
class StyledQueryModel : public QSqlQueryModel {
    Q_OBJECT
public:
    struct RowStyle {
        QColor background; // invalid: the grid's own
        bool strikeOut = false;
        bool bold = false;
        bool italic = false;
        bool underline = false;
    };
    using RowStyler = std::function<RowStyle(const QSqlRecord& row)>;

    explicit StyledQueryModel(QObject* parent = nullptr);

    // fields: those the styler reads, when it reads few of many; its record then holds only
    // them, as a record of the whole row converts every value of it. None: the whole row.
    void setRowStyler(RowStyler styler, const QStringList& fields = {});
    // Fields shown as amounts, right-aligned.
    void setAmountFields(const QStringList& fields);
    // Fields whose values are centred (counts under short titles).
    void setCentredFields(const QStringList& fields);
    // Fields drawn bold in the given colour.
    void setHighlightFields(const QStringList& fields, const QColor& colour);
    // Fields drawn on a background of their own, where the row has none.
    void setShadedFields(const QStringList& fields, const QColor& background);

    QVariant data(const QModelIndex& item, int role = Qt::DisplayRole) const override;
    // The values of a row; a model that reads its rows otherwise says how.
    virtual QSqlRecord rowRecord(int row) const { return record(row); }

protected:
    void queryChange() override;
    // A cell's value as read, before the looks.
    virtual QVariant cellValue(const QModelIndex& item, int role) const {
        return QSqlQueryModel::data(item, role);
    }
    // Forgets the row looks worked out so far.
    void forgetStyles() { m_styles.clear(); }

private:
    const RowStyle& rowStyle(int row) const;
    QSqlRecord styleRecord(int row) const;
    void findColumns();

    RowStyler m_styler;
    QSet<QString> m_amountFields;
    QSet<QString> m_highlightFields;
    QSet<QString> m_centredFields;
    QColor m_highlightColour;
    QSet<QString> m_shadedFields;
    QColor m_shade;
    // Worked out once per statement: record() makes a new record on every call.
    QSet<int> m_amountColumns;
    QSet<int> m_highlightColumns;
    QSet<int> m_centredColumns;
    QSet<int> m_shadedColumns;
    mutable QHash<int, RowStyle> m_styles;
    QSet<QString> m_styleFields;
    QSqlRecord m_styleRecord; // the styler's fields, without values
    QList<int> m_styleColumns;
};

} // namespace orv
