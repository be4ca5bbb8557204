/*
 * Turns the rows of a statement into a printable banded report. First it builds one flat list of
 * records, putting a group heading record before each run of equal group values and a subtotal
 * record after it; these extra records are marked by their _kind value. It sums the totalled
 * columns per group and over all rows, and spreads the page's printable width over the columns by
 * their relative weights. It then adds bands in this order: page header, optional chart, detail,
 * summary and page footer. The detail band's expressions read each record's _kind and decide
 * whether it draws a heading, a subtotal or an ordinary line.
 */
#include "TableLayout.h"

#include "Amount.h"

#include <QLocale>

namespace orv {

namespace {

using Kind = ReportColumn::Kind;

// Heading and subtotal records carry _kind and _label. Statement rows have no _kind, so their kind
// text is empty, and the detail expressions test for that.
const QString kKind = QStringLiteral("_kind");
const QString kGroup = QStringLiteral("group");
const QString kSubtotal = QStringLiteral("subtotal");
const QString kLabel = QStringLiteral("_label");

// Height in millimetres of one detail line and of the total label cells.
constexpr qreal kRow = 5.0;

// A Text column flagged total is never summed. It is skipped in the sums, the label width, the
// subtotal expressions and the grand total.
bool summed(const ReportColumn& c) {
    return c.total && c.kind != ReportColumn::Kind::Text;
}

// Sums of the summed columns over a run of rows; amounts exactly, hours as the server's
// double precision gives them.
struct Sums {
    // Sums are keyed by the column's field. A field not yet added reads back as a default Amount
    // or 0 through value().
    QHash<QString, Amount> amounts;
    QHash<QString, double> numbers;

    // Count and Hours columns are both added as doubles into numbers. Only Amount columns go
    // through Amount::fromSql.
    void add(const QList<ReportColumn>& columns, const ReportRecord& row) {
        for (const ReportColumn& c : columns) {
            if (!summed(c))
                continue;
            const QVariant v = row.value(c.field);
            if (c.kind == ReportColumn::Kind::Amount)
                amounts[c.field] += Amount::fromSql(v);
            else
                numbers[c.field] += v.toDouble();
        }
    }
    // Writes the sums into a record under each column's own field, so the same columnText call
    // formats subtotals and grand totals just like ordinary values.
    void store(const QList<ReportColumn>& columns, ReportRecord& row) const {
        for (const ReportColumn& c : columns) {
            if (!summed(c))
                continue;
            if (c.kind == ReportColumn::Kind::Amount)
                row.insert(c.field, amounts.value(c.field).toSql());
            else
                row.insert(c.field, numbers.value(c.field));
        }
    }
};

// Text is left-aligned and every numeric kind is right-aligned, so header, value and total line up
// in each column.
Qt::Alignment alignmentOf(ReportColumn::Kind kind) {
    return (kind == ReportColumn::Kind::Text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

} // namespace

// A null value gives an empty text, so columns a record lacks print blank. Hours always show two
// places: 7.5 prints "7.50".
QString columnText(ReportColumn::Kind kind, const QVariant& value) {
    if (value.isNull())
        return {};
    switch (kind) {
    case ReportColumn::Kind::Text:
        return value.toString();
    case ReportColumn::Kind::Count:
        return QString::number(value.toLongLong());
    case ReportColumn::Kind::Amount:
        return Amount::fromSql(value).toGroupedString();
    case ReportColumn::Kind::Hours:
        return QString::number(value.toDouble(), 'f', 2);
    }
    // Reached only for a kind value outside the four enumerators.
    return {};
}

BandedReport tableReport(const ReportHeading& heading, const TableLayout& layout,
                         const QList<ReportRecord>& rows) {
    BandedReport r;
    r.title = heading.title;
    r.orientation = layout.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    r.margins = QMarginsF(10, 10, 10, 10);
    r.fontPoints = layout.points;
    // Printable width in millimetres after the 10 mm margins, for the chosen orientation. Every x
    // position below is derived from it.
    const qreal width = r.pageLayout().paintRect(QPageLayout::Millimeter).width();

    // Rows of the page: group headings and subtotals in between the statement's rows.
    const bool grouped = !layout.groupField.isEmpty();
    QList<ReportRecord> out;
    Sums group, all;
    QString current;
    // Uses current and group as they stand, so it must run before either is reset for the next
    // group.
    const auto closeGroup = [&] {
        ReportRecord total;
        total.insert(kKind, kSubtotal);
        total.insert(kLabel, QStringLiteral("Total of ") + current);
        group.store(layout.columns, total);
        out.append(total);
    };
    for (int i = 0; i < rows.size(); ++i) {
        const ReportRecord& row = rows[i];
        if (grouped) {
            const QString value = row.value(layout.groupField).toString();
            // A group starts at the first row and at every change of value. Rows must therefore
            // come ordered on the group field: values A, A, B, A give three groups (A, B, A), each
            // with its own subtotal.
            if (i == 0 || value != current) {
                if (i > 0)
                    closeGroup();
                current = value;
                // Sums restart for each group; all is never reset.
                group = Sums();
                ReportRecord head;
                head.insert(kKind, kGroup);
                head.insert(kLabel, layout.groupCaption.isEmpty()
                                        ? value
                                        : layout.groupCaption + QStringLiteral(": ") + value);
                out.append(head);
            }
            group.add(layout.columns, row);
        }
        all.add(layout.columns, row);
        out.append(row);
    }
    // Closes the last group. With no rows there is neither a heading nor a subtotal.
    if (grouped && !rows.isEmpty())
        closeGroup();
    r.records = out;
    // The lambda copies out because it outlives this function. It asks for a new page before each
    // group heading record.
    if (grouped && layout.pagePerGroup)
        r.newPageBefore = [rowsOut = out](int row) {
            return rowsOut[row].value(kKind).toString() == kGroup;
        };

    // Each column gets width times weight over the total weight. Example: width 190 and weights 2,
    // 1, 1 give spans (0, 95), (95, 47.5) and (142.5, 47.5).
    qreal totalWeight = 0;
    for (const ReportColumn& c : layout.columns)
        totalWeight += c.width;
    QList<QPair<qreal, qreal>> spans; // x, width in millimetres
    qreal x = 0;
    for (const ReportColumn& c : layout.columns) {
        const qreal w = width * c.width / totalWeight;
        spans.append({x, w});
        x += w;
    }
    // Cells are inset 0.5 mm on the right and 0.5 mm on the left, or 3 mm when a text column
    // follows a non-text one. Example: span (95, 47.5) becomes x 98, width 44.
    const auto cell = [&](int i, qreal y, qreal h = kRow) {
        // A text after a number would touch it: both sit on the line between them.
        const qreal gap = i > 0 && layout.columns[i].kind == Kind::Text &&
                                  layout.columns[i - 1].kind != Kind::Text
                              ? 3.0
                              : 0.5;
        return QRectF(spans[i].first + gap, y, spans[i].second - gap - 0.5, h);
    };
    // A total's label takes the columns before the first sum.
    qreal labelWidth = width;
    // The label ends at the first summed column's x, but is never narrower than the first column.
    // Example: first sum at x 142.5 gives 142.5; first sum in column 0 gives column 0's width.
    // With no summed column it takes the full width.
    for (int i = 0; i < layout.columns.size(); ++i)
        if (summed(layout.columns[i])) {
            labelWidth = std::max(spans[i].first, spans[0].second);
            break;
        }
    // Inset 0.8 mm on both sides.
    const auto labelCell = [&](qreal y) { return QRectF(0.8, y, labelWidth - 1.6, kRow); };

    // Header, 38 mm: company, address, PAN, title, then period and dates, a rule, the column heads
    // in 31 to 37.5, and a closing rule.
    ReportBand& head = r.addBand(ReportBand::Kind::PageHeader, 38);
    // label returns the element it adds, and elements.last() reaches that same company element to
    // make it bold.
    head.label(QStringLiteral("company"), QRectF(0, 0, width, 7), heading.company, Qt::AlignCenter)
        .points = 14;
    head.elements.last().bold = true;
    head.label(QStringLiteral("address"), QRectF(0, 7, width, 5), heading.address, Qt::AlignCenter);
    // With no PAN the line stays blank, not a bare "PAN: ".
    head.label(QStringLiteral("pan"), QRectF(0, 12, width, 5),
               heading.pan.isEmpty() ? QString() : QStringLiteral("PAN: ") + heading.pan,
               Qt::AlignCenter);
    ReportElement& title = head.label(QStringLiteral("title"), QRectF(0, 17.5, width, 6),
                                      heading.title, Qt::AlignCenter);
    title.points = 12;
    title.bold = true;
    title.underline = true;
    head.label(QStringLiteral("period"), QRectF(0, 24.5, width * 0.6, 5), heading.period);
    // Example: adate "A" and bdate "B" give "A   B"; an equal or empty bdate gives "A"; an empty
    // adate gives "B" alone.
    QString dates = heading.adate;
    if (!heading.bdate.isEmpty() && heading.bdate != heading.adate)
        dates += (dates.isEmpty() ? QString() : QStringLiteral("   ")) + heading.bdate;
    head.label(QStringLiteral("dates"), QRectF(width * 0.6, 24.5, width * 0.4, 5), dates,
               Qt::AlignRight | Qt::AlignVCenter);
    head.line(QStringLiteral("headTop"), QRectF(0, 30.5, width, 0));
    for (int i = 0; i < layout.columns.size(); ++i) {
        const ReportColumn& c = layout.columns[i];
        ReportElement& e = head.label(QStringLiteral("head_") + c.field, cell(i, 31, 6.5), c.header,
                                      alignmentOf(c.kind));
        e.bold = true;
        e.wordWrap = true;
        // Column heads wrap within 6.5 mm and use at most 8 points, or the body size when that is
        // smaller.
        e.points = std::min<qreal>(8, layout.points);
    }
    head.line(QStringLiteral("headBottom"), QRectF(0, 37.6, width, 0));

    // The chart band exists only when an image is set. It is 3 mm taller than the picture, which
    // starts at y 1.
    if (!layout.chart.isNull()) {
        ReportBand& chart = r.addBand(ReportBand::Kind::Title, layout.chartHeightMm + 3);
        chart.picture(QStringLiteral("chart"), QRectF(0, 1, width, layout.chartHeightMm),
                      layout.chart);
    }

    // Every record draws all detail expressions, and each expression returns empty text unless the
    // record's kind matches. So one band shows a heading, a subtotal, or an ordinary line.
    ReportBand& detail = r.addBand(ReportBand::Kind::Detail, kRow);
    const auto kindOf = [](const ReportContext& x) { return x.text(kKind); };
    detail
        .expression(QStringLiteral("groupHeading"), QRectF(0, 0, width, kRow),
                    [kindOf](const ReportContext& x) {
                        return kindOf(x) == kGroup ? x.text(kLabel) : QString();
                    })
        .bold = true;
    detail
        .expression(QStringLiteral("subtotalLabel"), labelCell(0),
                    [kindOf](const ReportContext& x) {
                        return kindOf(x) == kSubtotal ? x.text(kLabel) : QString();
                    })
        .bold = true;
    for (int i = 0; i < layout.columns.size(); ++i) {
        // Copied so the stored expression does not depend on layout outliving the returned report.
        const ReportColumn c = layout.columns[i];
        detail.expression(
            QStringLiteral("field_") + c.field, cell(i, 0),
            [kindOf, c](const ReportContext& x) {
                return kindOf(x).isEmpty() ? columnText(c.kind, x.value(c.field)) : QString();
            },
            alignmentOf(c.kind));
        // A subtotal shares the field's cell; the two never both print, since one needs an empty
        // kind and the other a subtotal kind.
        if (summed(c))
            detail
                .expression(
                    QStringLiteral("subtotal_") + c.field, cell(i, 0),
                    [kindOf, c](const ReportContext& x) {
                        return kindOf(x) == kSubtotal ? columnText(c.kind, x.value(c.field))
                                                      : QString();
                    },
                    alignmentOf(c.kind))
                .bold = true;
    }

    bool anyTotal = false;
    for (const ReportColumn& c : layout.columns)
        anyTotal = anyTotal || summed(c);
    ReportBand& summary = r.addBand(ReportBand::Kind::Summary, 8);
    summary.line(QStringLiteral("summaryRule"), QRectF(0, 0.8, width, 0));
    // No rows gives a note instead of totals. With rows but no summed column, the summary holds
    // only its rule.
    if (rows.isEmpty()) {
        summary.label(QStringLiteral("empty"), QRectF(0, 1.5, width, kRow),
                      QStringLiteral("Nothing to show for this request."));
    } else if (anyTotal) {
        ReportRecord grand;
        // The grand total is built as a record, like the subtotals, so columnText formats it the
        // same way.
        all.store(layout.columns, grand);
        summary.label(QStringLiteral("grandLabel"), labelCell(1.5), QStringLiteral("Grand Total"))
            .bold = true;
        for (int i = 0; i < layout.columns.size(); ++i) {
            const ReportColumn& c = layout.columns[i];
            if (summed(c))
                summary
                    .label(QStringLiteral("grand_") + c.field, cell(i, 1.5),
                           columnText(c.kind, grand.value(c.field)), alignmentOf(c.kind))
                    .bold = true;
        }
    }

    // The footer is split into thirds: user, print time, page number. The C locale keeps the time
    // format independent of system settings.
    ReportBand& foot = r.addBand(ReportBand::Kind::PageFooter, 7);
    foot.line(QStringLiteral("footRule"), QRectF(0, 1, width, 0));
    foot.label(QStringLiteral("user"), QRectF(0, 1.5, width / 3, 5),
               QStringLiteral("Printed by: ") + heading.user);
    foot.label(QStringLiteral("printed"), QRectF(width / 3, 1.5, width / 3, 5),
               QLocale::c().toString(heading.printed, QStringLiteral("yyyy-MM-dd HH:mm")),
               Qt::AlignCenter);
    foot.expression(
        QStringLiteral("pageNo"), QRectF(width * 2 / 3, 1.5, width / 3, 5),
        [](const ReportContext& x) {
            // page and pages come from the context when each page is drawn.
            return QStringLiteral("Page %1 of %2").arg(x.page).arg(x.pages);
        },
        Qt::AlignRight | Qt::AlignVCenter);
    return r;
}

} // namespace orv
