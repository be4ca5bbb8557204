/*
 * Lays out a printed list of invoices on Letter portrait paper and loads its rows. The constructor
 * builds three bands from an InvoiceBookHeading: a page header with the firm, address, caption,
 * working dates, range, a "Page n of m" line and the column headings; a 5-high detail band with
 * date, client, narration, amount and due; and a summary band with the two totals. open must be
 * called before the report is rendered, because it fills the records that both the detail band and
 * the totals read.
 */
#include "InvoiceBook_qrp.h"

#include "Amount.h"

namespace orv {

namespace {

using Kind = ReportBand::Kind;
// Shared by the page number, the amount columns and the totals, so the figures line up on the
// right edge of their boxes.
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

// Inside the margins of Letter portrait: 215.9 - 2 x 12.7.
constexpr qreal kWidth = 190.5;
// Left edges of the columns, in the same millimetres as kWidth. Each text column ends where the
// next begins, so Date is 22 wide, Client 66 and Narration 48. Amount and Due are 26.5 wide each,
// and Due ends at 164 + 26.5 = 190.5, the right margin.
constexpr qreal kClientX = 22;
constexpr qreal kNarrationX = 88;
constexpr qreal kAmountX = 136;
constexpr qreal kDueX = 164;
constexpr qreal kAmountWidth = 26.5;

// Adds the column across every loaded record, not only those on the current page, and formats the
// result with two places and digit grouping. With no records the sum stays the empty Amount it
// starts as.
QString sumOf(const ReportContext& x, const QString& column) {
    Amount sum;
    for (const ReportRecord& r : x.records)
        sum = sum + Amount::fromSql(r.value(column));
    return sum.toGroupedString(2);
}

} // namespace

TInvoiceBook_Qrp::TInvoiceBook_Qrp(const InvoiceBookHeading& heading) {
    BandedReport& r = m_report;
    r.title = QStringLiteral("Invoice Book");
    r.pageSize = QPageSize(QPageSize::Letter);
    r.orientation = QPageLayout::Portrait;
    r.fontPoints = 9;

    // The header band is 40 high. Its rows sit at 0, 7, 12, 19, 24, 29 and 34, and the rule at
    // 39.5 falls just inside the band's bottom.
    ReportBand& head = r.addBand(Kind::PageHeader, 40);
    ReportElement& firm =
        head.label(QStringLiteral("lblfirmname"), {0, 0, kWidth, 7}, heading.firmName, kCentre);
    firm.points = 14;
    firm.bold = true;
    head.label(QStringLiteral("lbladdress"), {0, 7, kWidth, 5}, heading.address, kCentre);
    ReportElement& caption =
        head.label(QStringLiteral("lblcaption"), {0, 12, kWidth, 6}, heading.caption, kCentre);
    caption.points = 11;
    caption.bold = true;
    head.label(QStringLiteral("lbldate"), {0, 19, 90, 5},
               QStringLiteral("Date: ") + heading.workingDateAd);
    head.label(QStringLiteral("lblbsdate"), {0, 24, 90, 5}, heading.workingDateBs);
    head.label(QStringLiteral("lblrange"), {0, 29, 130, 5}, heading.range);
    // Worked out anew for each page from the context, so page 2 of 5 prints "Page 2 of 5". The box
    // ends at kWidth, level with the Due column's right edge.
    head.expression(
        QStringLiteral("lblpage"), {kWidth - 50, 24, 50, 5},
        [](const ReportContext& x) {
            return QStringLiteral("Page ") + QString::number(x.page) + QStringLiteral(" of ") +
                   QString::number(x.pages);
        },
        kRight);
    // Each heading takes the same x and width as its detail column below, so a column moved in the
    // constants moves its heading with it.
    for (const auto& [name, x, w, text, align] :
         {std::tuple{"hdate", 0.0, kClientX, "Date", Qt::Alignment(Qt::AlignLeft)},
          std::tuple{"hclient", kClientX, kNarrationX - kClientX, "Client Name",
                     Qt::Alignment(Qt::AlignLeft)},
          std::tuple{"hnaration", kNarrationX, kAmountX - kNarrationX, "Naration",
                     Qt::Alignment(Qt::AlignLeft)},
          std::tuple{"hamount", kAmountX, kAmountWidth, "Amount", Qt::Alignment(Qt::AlignRight)},
          std::tuple{"hdue", kDueX, kAmountWidth, "Due", Qt::Alignment(Qt::AlignRight)}}) {
        ReportElement& e = head.label(QLatin1String(name), {x, 34, w, 5}, QLatin1String(text),
                                      align | Qt::AlignVCenter);
        e.bold = true;
    }
    head.line(QStringLiteral("headrule"), {0, 39.5, kWidth, 0});

    ReportBand& detail = r.addBand(Kind::Detail, 5);
    // The text fields are 1 narrower than their column so that long text stops short of the next
    // column.
    detail.field(QStringLiteral("bs_date"), {0, 0, kClientX, 5}, QStringLiteral("bs_date"));
    detail.field(QStringLiteral("clientname"), {kClientX, 0, kNarrationX - kClientX - 1, 5},
                 QStringLiteral("clientname"));
    detail.field(QStringLiteral("naration"), {kNarrationX, 0, kAmountX - kNarrationX - 1, 5},
                 QStringLiteral("naration"));
    // Amount and due pass through Amount so they print with two grouped places, whatever text the
    // database returns.
    detail.expression(
        QStringLiteral("amount"), {kAmountX, 0, kAmountWidth, 5},
        [](const ReportContext& x) {
            return Amount::fromSql(x.value(QStringLiteral("amount"))).toGroupedString(2);
        },
        kRight);
    detail.expression(
        QStringLiteral("due"), {kDueX, 0, kAmountWidth, 5},
        [](const ReportContext& x) {
            return Amount::fromSql(x.value(QStringLiteral("due"))).toGroupedString(2);
        },
        kRight);

    ReportBand& summary = r.addBand(Kind::Summary, 9);
    // The rule runs from the Amount column to the right margin (136 to 190.5), covering only the
    // two totals.
    summary.line(QStringLiteral("sumrule"), {kAmountX, 1, kWidth - kAmountX, 0});
    ReportElement& total =
        summary.label(QStringLiteral("lbltotal"), {kNarrationX, 2, 40, 6}, QStringLiteral("Total"));
    total.bold = true;
    // The column name is copied into a QString that the lambda captures by value. The expression
    // is called when the report renders, long after this loop has finished.
    for (const auto& [name, x, column] :
         {std::tuple{"sumamount", kAmountX, "amount"}, std::tuple{"sumdue", kDueX, "due"}}) {
        const QString col = QLatin1String(column);
        ReportElement& e = summary.expression(
            QLatin1String(name), {x, 2, kAmountWidth, 6},
            [col](const ReportContext& c) { return sumOf(c, col); }, kRight);
        e.bold = true;
    }
}

// Any records from an earlier open are replaced by the rows of this statement.
void TInvoiceBook_Qrp::open(const QString& statement, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.exec(statement);
    m_report.records = readRecords(q);
}

} // namespace orv
