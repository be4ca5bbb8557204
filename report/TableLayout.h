#pragma once

#include "BandedReport.h"

#include <QDateTime>
#include <QImage>
#include <QString>

namespace orv {

// What every page of every report carries: the house and the request above, the user, the
// time printed and the page number below.
struct ReportHeading {
    QString company, address, pan, title, period, adate, bdate, user;
    QDateTime printed;
};

struct ReportColumn {
    enum class Kind { Text, Count, Amount, Hours };
    QString header;
    QString field; // column of the statement, lower case
    qreal width;   // relative: the columns are spread over the page's width
    Kind kind = Kind::Text;
    bool total = false;
};

// A report that is a list: one line per row of a statement, optionally grouped on a column
// (a heading before each group and its totals after it, or a page per group), with totals
// at the end. The statement does the work; the layout only places and sums its rows.
struct TableLayout {
    QString title;
    QList<ReportColumn> columns;
    QString groupField;
    QString groupCaption; // "Staff": the group heading reads "Staff: <value>"
    bool pagePerGroup = false;
    bool landscape = false;
    qreal points = 8.5; // the body's font size
    QImage chart;       // drawn above the list when set
    qreal chartHeightMm = 0;
};

// The shown text of a value of a column kind: amounts "###,##0.00", hours with two places.
QString columnText(ReportColumn::Kind kind, const QVariant& value);

BandedReport tableReport(const ReportHeading& heading, const TableLayout& layout,
                         const QList<ReportRecord>& rows);

} // namespace orv
