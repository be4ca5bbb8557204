/*
 * Draws dashboard charts as widgets, images or printed pages. ChartView paints the frame, the
 * title, and either the subclass's body or a no-data message. On screen it collects hover areas
 * with their texts, and event shows the text under the mouse from the last paint. Subclasses
 * supply hasData and paintBody and work out their geometry from the body rectangle that contentOf
 * leaves. TargetChart draws horizontal bars with target and due-by-today marks, AgeChart draws one
 * column per age bucket, and VisitChart stacks each day's visits by method. All of them use
 * paintLegend, which can also measure a legend without drawing it.
 */
#include "Charts.h"

#include <QEvent>
#include <QHelpEvent>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace orv {

namespace chartcolours {
// A palette that stays distinct for the common kinds of colour blindness.
QColor collected() {
    return QColor(0x00, 0x72, 0xB2);
}
QColor mark() {
    return QColor(0x1a, 0x1a, 0x1a);
}
QColor age() {
    return QColor(0xD5, 0x5E, 0x00);
}
QColor method(int m) {
    // Methods 1 to 4 have their own colours; any other value, including 0, is grey.
    switch (m) {
    case 1:
        return QColor(0x00, 0x72, 0xB2);
    case 2:
        return QColor(0xE6, 0x9F, 0x00);
    case 3:
        return QColor(0x00, 0x9E, 0x73);
    case 4:
        return QColor(0xCC, 0x79, 0xA7);
    default:
        return QColor(0x9a, 0x9a, 0x9a);
    }
}
} // namespace chartcolours

namespace {

const QColor kGround(Qt::white);
const QColor kText(0x22, 0x22, 0x22);
const QColor kFaint(0x6b, 0x6b, 0x6b);
const QColor kRule(0xd0, 0xd5, 0xdc);
const QColor kStripe(0xf3, 0xf5, 0xf8);
constexpr qreal kPad = 6;

qreal toDouble(const Amount& a) {
    // Converts the amount from units to whole currency.
    return double(a.units()) / double(Amount::kUnitsPerOne);
}

// Length of value on a scale of max over width; nothing for values at or below zero.
qreal along(qreal value, qreal max, qreal width) {
    // The value is capped at max, so anything above it fills the width. For example, 50 of 200
    // over 400 gives 100.
    if (max <= 0 || value <= 0)
        return 0;
    return std::min(value, max) / max * width;
}

QString grouped(const Amount& a) {
    return a.toGroupedString(2);
}

QFont titleFont(const QFont& f) {
    QFont b = f;
    b.setBold(true);
    return b;
}

// The upper end of a count axis: 1, 2 or 5 times a power of ten.
int niceCeil(int n) {
    if (n <= 1)
        return 1;
    // For example, n 7 tries 1, 2 and 5, then 10, giving 10; n 150 gives 200. A qint64 step keeps
    // the multiplication from overflowing.
    qint64 step = 1;
    while (true) {
        for (const int k : {1, 2, 5})
            if (k * step >= n)
                return int(k * step);
        step *= 10;
    }
}

QRectF contentOf(const QFont& font, const QRectF& rect) {
    const qreal titleH = QFontMetricsF(titleFont(font)).height() + kPad;
    // Removes padding on every side and, on top, the title line plus padding. This matches the
    // title area that paintInto draws.
    return rect.adjusted(kPad, titleH + kPad, -kPad, -kPad);
}

} // namespace

// ---------------------------------------------------------------------------------------

ChartView::ChartView(const QString& title, QWidget* parent) : QWidget(parent), m_title(title) {
    // paintInto fills the whole rectangle, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

QString ChartView::compact(const Amount& a) {
    // Rounds to whole rupees first. Magnitudes below 100000 print grouped; larger ones are scaled
    // with two decimals. For example, 2345678 gives "23.46 L". The sign is kept.
    const qint64 rupees = std::llround(toDouble(a));
    const qint64 magnitude = rupees < 0 ? -rupees : rupees;
    if (magnitude < 100000)
        return Amount::fromWhole(rupees).toGroupedString(0);
    if (magnitude < 10000000)
        return QString::number(double(rupees) / 1e5, 'f', 2) + QStringLiteral(" L");
    return QString::number(double(rupees) / 1e7, 'f', 2) + QStringLiteral(" Cr");
}

void ChartView::paint(QPainter& p, const QRectF& rect) const {
    paintInto(p, rect, nullptr);
}

void ChartView::paintInto(QPainter& p, const QRectF& rect, QList<Tip>* tips) const {
    // Saving and restoring leaves the caller's painter as it was. Antialiasing is off so the rules
    // and bars have sharp edges.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(font());
    p.fillRect(rect, kGround);
    p.setPen(kRule);
    // Shrunk by one so the right and bottom edges fall inside the rectangle.
    p.drawRect(rect.adjusted(0, 0, -1, -1));
    p.setPen(kText);
    p.setFont(titleFont(font()));
    const QFontMetricsF tm(p.font());
    const QRectF titleArea(rect.left() + kPad, rect.top() + kPad / 2, rect.width() - 2 * kPad,
                           tm.height() + kPad / 2);
    p.drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter,
               tm.elidedText(m_title, Qt::ElideRight, titleArea.width()));
    p.setFont(font());
    const QRectF body = contentOf(font(), rect);
    if (hasData()) {
        paintBody(p, body, tips);
    } else {
        p.setPen(kFaint);
        p.drawText(body, Qt::AlignCenter, QString::fromLatin1(kNoData));
    }
    p.restore();
}

QImage ChartView::image(const QSize& size) const {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(kGround);
    QPainter p(&img);
    paint(p, QRectF(QPointF(0, 0), QSizeF(size)));
    return img;
}

void ChartView::print(QPagedPaintDevice& device) const {
    QPainter p(&device);
    // The page size is in device units.
    const QRectF page(0, 0, device.width(), device.height());
    // Drawn at the screen's scale, twice as fine, then fitted to the page keeping its shape.
    const QSize logical = size().isEmpty() ? QSize(640, 360) : size();
    // A device pixel ratio of 2 lets paint work in logical units while the image holds twice as
    // many pixels.
    QImage img(logical * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    img.fill(kGround);
    {
        QPainter ip(&img);
        paint(ip, QRectF(QPointF(0, 0), QSizeF(logical)));
    }
    // The image keeps its aspect ratio and is placed at the page's top-left corner.
    const QSizeF fitted = QSizeF(logical).scaled(page.size(), Qt::KeepAspectRatio);
    p.drawImage(QRectF(page.topLeft(), fitted), img);
}

QString ChartView::toolTipAt(const QPointF& pos) const {
    // Returns the first tip whose area holds the point. The tips come from the last paintEvent
    // only.
    for (const Tip& t : m_tips)
        if (t.area.contains(pos))
            return t.text;
    return {};
}

void ChartView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Cleared before painting so areas from an older layout drop out.
    m_tips.clear();
    paintInto(p, QRectF(rect()), &m_tips);
}

bool ChartView::event(QEvent* event) {
    // The event counts as handled either way. With no text, any shown tip is hidden and the event
    // is ignored.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}

qreal ChartView::paintLegend(QPainter* p, const QRectF& area,
                             const QList<LegendItem>& items) const {
    const QFontMetricsF fm(font());
    const qreal swatch = fm.height() * 0.7;
    const qreal lineH = fm.height() + 2;
    // Laid out in lines from the top of a block that ends at the bottom of area.
    QList<QList<int>> lines{{}};
    qreal x = 0;
    for (int i = 0; i < items.size(); ++i) {
        const qreal w = swatch + 4 + fm.horizontalAdvance(items[i].text) + 12;
        if (x > 0 && x + w > area.width()) {
            lines.append(QList<int>());
            x = 0;
        }
        lines.last().append(i);
        x += w;
    }
    const qreal height = lines.size() * lineH;
    if (!p)
        return height;
    qreal y = area.bottom() - height;
    p->save();
    for (const QList<int>& line : lines) {
        qreal lx = area.left();
        for (const int i : line) {
            const LegendItem& item = items[i];
            const QRectF box(lx, y + (lineH - swatch) / 2, swatch, swatch);
            if (item.shape == LegendItem::Box) {
                p->fillRect(box, item.colour);
            } else {
                QPen pen(item.colour, 2,
                         item.shape == LegendItem::DashedLine ? Qt::DashLine : Qt::SolidLine);
                // Setting a dash pattern makes the pen a custom dash; a plain Line is switched
                // back to solid, and a DashedLine keeps the pattern.
                pen.setDashPattern({2, 1.5});
                if (item.shape == LegendItem::Line)
                    pen.setStyle(Qt::SolidLine);
                p->setPen(pen);
                p->drawLine(QPointF(box.center().x(), box.top() - 1),
                            QPointF(box.center().x(), box.bottom() + 1));
            }
            p->setPen(kText);
            const qreal tw = fm.horizontalAdvance(item.text);
            p->drawText(QRectF(box.right() + 4, y, tw + 2, lineH), Qt::AlignLeft | Qt::AlignVCenter,
                        item.text);
            lx = box.right() + 4 + tw + 12;
        }
        y += lineH;
    }
    p->restore();
    return height;
}

// ---------------------------------------------------------------------------------------

TargetChart::TargetChart(QWidget* parent)
    : ChartView(QStringLiteral("Collections against target, this month"), parent) {
    setObjectName(QStringLiteral("targetChart"));
}

void TargetChart::setData(const QList<Row>& rows, int dayOfMonth, int daysInMonth) {
    m_rows = rows;
    m_day = dayOfMonth;
    m_days = daysInMonth;
    // updateGeometry is called because the size hints depend on the number of rows.
    updateGeometry();
    update();
}

int TargetChart::rowHeight() const {
    return QFontMetrics(font()).height() + 8;
}

qreal TargetChart::scaleMax() const {
    qreal max = 0;
    for (const Row& r : m_rows)
        max = std::max({max, toDouble(r.collected), toDouble(r.target)});
    return max;
}

qreal TargetChart::share() const {
    // The elapsed share of the month, clamped to 0..1; for example, day 10 of 30 gives about
    // 0.333. It is 0 when the day count is not positive.
    return m_days > 0 ? std::clamp(qreal(m_day) / qreal(m_days), qreal(0), qreal(1)) : 0;
}

QRectF TargetChart::bodyRect(const QRectF& rect) const {
    return contentOf(font(), rect);
}

TargetChart::RowGeometry TargetChart::geometry(const QRectF& body, int row) const {
    const QFontMetricsF fm(font());
    qreal names = 0;
    for (const Row& r : m_rows)
        names = std::max(names, fm.horizontalAdvance(r.name));
    // The name column is the longest name plus 8, at least 40 and at most 30% of the body. For
    // example, a 600-wide body and a 250-wide name give 180.
    const qreal nameW = std::clamp(names + 8, qreal(40), std::max(qreal(40), body.width() * 0.3));
    const qreal valueW = fm.horizontalAdvance(QStringLiteral(">999%")) + 10;
    const qreal x0 = body.left() + nameW;
    const qreal width = std::max(qreal(0), body.right() - valueW - x0);
    const qreal rh = rowHeight();
    // Rows start below the legend, which the body shares with them.
    const qreal y = body.top() + legendHeight(body) + row * rh;
    const Row& r = m_rows.at(row);
    // All rows share one scale, the largest collected or target amount, so the bars can be
    // compared.
    const qreal max = scaleMax();
    RowGeometry g;
    g.nameArea = QRectF(body.left(), y, nameW - 6, rh);
    g.bar = QRectF(x0, y + 4, along(toDouble(r.collected), max, width), rh - 8);
    const bool hasTarget = r.target > Amount();
    // A target mark is drawn only for a positive target; -1 means no mark.
    g.targetX = hasTarget ? x0 + along(toDouble(r.target), max, width) : -1;
    g.shareX = hasTarget && m_days > 0 ? x0 + along(toDouble(r.target) * share(), max, width) : -1;
    return g;
}

QSize TargetChart::sizeHint() const {
    return QSize(380, minimumSizeHint().height());
}

QSize TargetChart::minimumSizeHint() const {
    const QFontMetrics fm(font());
    const int title = QFontMetrics(titleFont(font())).height() + int(2 * kPad);
    // At least three rows of room, so a short list still gets a sensible height.
    const int rows = std::max(int(m_rows.size()), 3);
    // Room for every row: past that the strip scrolls instead of squeezing them.
    return QSize(220, title + rows * rowHeight() + 2 * (fm.height() + 2) + int(2 * kPad));
}

QList<ChartView::LegendItem> TargetChart::legend() const {
    return {{chartcolours::collected(), QStringLiteral("Collected"), LegendItem::Box},
            {chartcolours::mark(), QStringLiteral("Target"), LegendItem::Line},
            {chartcolours::mark(), dueCaption(), LegendItem::DashedLine}};
}

QString TargetChart::dueCaption() const {
    return QStringLiteral("Due by today (day %1 of %2)").arg(m_day).arg(m_days);
}

qreal TargetChart::legendHeight(const QRectF& body) const {
    // The measured legend plus a 4-pixel gap above the first row.
    return paintLegend(nullptr, body, legend()) + 4;
}

void TargetChart::paintBody(QPainter& p, const QRectF& body, QList<Tip>* tips) const {
    const QFontMetricsF fm(font());
    const qreal rh = rowHeight();
    const QString dueCaption = this->dueCaption();
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row& r = m_rows.at(i);
        const RowGeometry g = geometry(body, i);
        const QRectF rowArea(body.left(), g.nameArea.top(), body.width(), rh);
        // Every second row gets a background stripe.
        if (i % 2 == 1)
            p.fillRect(rowArea, kStripe);
        p.setPen(kText);
        p.drawText(g.nameArea, Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(r.name, Qt::ElideRight, g.nameArea.width()));
        if (g.bar.width() > 0)
            p.fillRect(g.bar, chartcolours::collected());
        const auto markAt = [&](qreal x, bool dashed) {
            if (x < 0)
                return;
            QPen pen(chartcolours::mark(), 2);
            if (dashed)
                pen.setDashPattern({2, 1.5});
            p.setPen(pen);
            p.drawLine(QPointF(x, g.bar.top() - 3), QPointF(x, g.bar.bottom() + 3));
        };
        markAt(g.targetX, false);
        markAt(g.shareX, true);
        // Rows without a target show a dash.
        QString value = QStringLiteral("–");
        QString tip = r.name + QStringLiteral("\nCollected: ") + grouped(r.collected);
        if (r.target > Amount()) {
            // Rounded down, negative values shown as 0, and anything above 999 shown as ">999%".
            // For example, 45000 collected of 60000 gives 75%.
            const qreal pct = toDouble(r.collected) / toDouble(r.target) * 100;
            value = pct > 999 ? QStringLiteral(">999%")
                              : QString::number(std::max(0.0, std::floor(pct))) + QLatin1Char('%');
            // The part of the target due so far, rounded to whole units.
            const Amount dueNow =
                Amount::fromUnits(qint64(std::llround(double(r.target.units()) * share())));
            tip += QStringLiteral("\nTarget: ") + grouped(r.target) + QLatin1Char('\n') +
                   dueCaption + QStringLiteral(": ") + grouped(dueNow) +
                   QStringLiteral("\nOf target: ") + value;
        } else {
            tip += QStringLiteral("\nNo target this month");
        }
        p.setPen(kText);
        // Right-aligned in a column as wide as ">999%", so every possible value fits.
        p.drawText(QRectF(body.right() - fm.horizontalAdvance(QStringLiteral(">999%")) - 4,
                          rowArea.top(), fm.horizontalAdvance(QStringLiteral(">999%")) + 4, rh),
                   Qt::AlignRight | Qt::AlignVCenter, value);
        if (tips)
            tips->append({rowArea, tip});
    }
    // The legend above the rows, seen first also when there are many.
    paintLegend(&p, QRectF(body.left(), body.top(), body.width(), legendHeight(body) - 4),
                legend());
}

// ---------------------------------------------------------------------------------------

const std::array<const char*, AgeChart::kBuckets> AgeChart::kLabels{
    "0–30", "31–60", "61–90", "91–180", "181–365", "over 365"};

AgeChart::AgeChart(QWidget* parent)
    : ChartView(QStringLiteral("Dues by age (days since the invoice)"), parent) {
    setObjectName(QStringLiteral("ageChart"));
    setMinimumSize(260, 180);
}

void AgeChart::setData(const std::array<Bucket, kBuckets>& buckets) {
    m_buckets = buckets;
    update();
}

bool AgeChart::hasData() const {
    return std::any_of(m_buckets.begin(), m_buckets.end(),
                       [](const Bucket& b) { return b.count != 0; });
}

QRectF AgeChart::bodyRect(const QRectF& rect) const {
    return contentOf(font(), rect);
}

QRectF AgeChart::plotArea(const QRectF& body) const {
    const qreal lh = QFontMetricsF(font()).height();
    // The amounts above the columns, two lines of labels and the legend below.
    return body.adjusted(0, lh + 2, 0, -(3 * lh + 12));
}

QRectF AgeChart::columnRect(const QRectF& body, int bucket) const {
    const QRectF plot = plotArea(body);
    qreal max = 0;
    for (const Bucket& b : m_buckets)
        max = std::max(max, toDouble(b.due));
    const qreal slot = plot.width() / kBuckets;
    // Columns are scaled to the largest due amount.
    const qreal h = along(toDouble(m_buckets.at(bucket).due), max, plot.height());
    // The column uses the middle 64% of its slot; for example, a 100-wide slot gives x + 18 and
    // width 64.
    return QRectF(plot.left() + bucket * slot + slot * 0.18, plot.bottom() - h, slot * 0.64, h);
}

void AgeChart::paintBody(QPainter& p, const QRectF& body, QList<Tip>* tips) const {
    const QFontMetricsF fm(font());
    const QRectF plot = plotArea(body);
    const qreal slot = plot.width() / kBuckets;
    for (int i = 0; i < kBuckets; ++i) {
        const Bucket& b = m_buckets.at(i);
        const QRectF col = columnRect(body, i);
        if (col.height() > 0)
            p.fillRect(col, chartcolours::age());
        const QRectF slotArea(plot.left() + i * slot, body.top(), slot, body.height());
        p.setPen(kText);
        const QString amount = compact(b.due);
        // The amount sits just above the top of its column.
        p.drawText(QRectF(slotArea.left(), col.top() - fm.height() - 2, slot, fm.height()),
                   Qt::AlignHCenter | Qt::AlignBottom, fm.elidedText(amount, Qt::ElideRight, slot));
        const QString label = QString::fromUtf8(kLabels.at(i));
        p.drawText(QRectF(slotArea.left(), plot.bottom() + 3, slot, fm.height()),
                   Qt::AlignHCenter | Qt::AlignTop, fm.elidedText(label, Qt::ElideRight, slot));
        p.setPen(kFaint);
        const QString count = QStringLiteral("%1 inv.").arg(b.count);
        p.drawText(QRectF(slotArea.left(), plot.bottom() + 3 + fm.height(), slot, fm.height()),
                   Qt::AlignHCenter | Qt::AlignTop, fm.elidedText(count, Qt::ElideRight, slot));
        if (tips)
            tips->append({slotArea, QStringLiteral("%1 days\nOpen invoices: %2\nDue: %3")
                                        .arg(label)
                                        .arg(b.count)
                                        .arg(grouped(b.due))});
    }
    p.setPen(kRule);
    p.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));
    // A single legend item at the bottom of the body, inside the room that plotArea leaves.
    paintLegend(&p, body,
                {{chartcolours::age(), QStringLiteral("Open amount (invoices counted below)"),
                  LegendItem::Box}});
}

// ---------------------------------------------------------------------------------------

const std::array<const char*, VisitChart::kMethods> VisitChart::kMethodNames{
    "Not given", "Site Visit", "Remote Support", "Telephone Support", "Extra Activities"};

namespace {
// Bottom to top; visits without a method on top.
constexpr std::array<int, VisitChart::kMethods> kStackOrder{1, 2, 3, 4, 0};
} // namespace

VisitChart::VisitChart(QWidget* parent)
    : ChartView(QStringLiteral("Visits per day, last 30 days"), parent) {
    setObjectName(QStringLiteral("visitChart"));
    setMinimumSize(320, 180);
}

void VisitChart::setData(const QList<Day>& days) {
    m_days = days;
    update();
}

bool VisitChart::hasData() const {
    return std::any_of(m_days.begin(), m_days.end(), [](const Day& d) {
        return std::any_of(d.visits.begin(), d.visits.end(), [](int n) { return n != 0; });
    });
}

QRectF VisitChart::bodyRect(const QRectF& rect) const {
    return contentOf(font(), rect);
}

int VisitChart::scaleMax() const {
    // Negative counts add nothing. The largest daily total is rounded up by niceCeil; for example,
    // 13 gives 20.
    int max = 0;
    for (const Day& d : m_days) {
        int total = 0;
        for (const int n : d.visits)
            total += std::max(n, 0);
        max = std::max(max, total);
    }
    return niceCeil(max);
}

QRectF VisitChart::plotArea(const QRectF& body) const {
    const QFontMetricsF fm(font());
    // The axis is as wide as its widest label, the top value.
    const qreal axis = fm.horizontalAdvance(QString::number(scaleMax())) + 6;
    // Day labels and two lines of legend below.
    return body.adjusted(axis, fm.height() / 2, 0, -(fm.height() + 4 + 2 * (fm.height() + 2) + 4));
}

QRectF VisitChart::segmentRect(const QRectF& body, int day, int method) const {
    const QRectF plot = plotArea(body);
    // Walks the stack from the bottom, adding the heights below the requested method. The segment
    // uses the middle 75% of its day's slot. A method not in the stack gives an empty rect.
    const qreal slot = m_days.isEmpty() ? 0 : plot.width() / m_days.size();
    const qreal max = scaleMax();
    const Day& d = m_days.at(day);
    qreal below = 0;
    for (const int m : kStackOrder) {
        const qreal h = along(d.visits.at(m), max, plot.height());
        if (m == method)
            return QRectF(plot.left() + day * slot + slot * 0.125, plot.bottom() - below - h,
                          slot * 0.75, h);
        below += h;
    }
    return {};
}

void VisitChart::paintBody(QPainter& p, const QRectF& body, QList<Tip>* tips) const {
    const QFontMetricsF fm(font());
    const QRectF plot = plotArea(body);
    const int max = scaleMax();
    // Grid lines at zero, half and the top of the axis.
    for (const int tick : {0, max / 2, max}) {
        // The middle line is skipped when max is odd or below 2. For example, max 5 gives lines at
        // 0 and 5; max 20 gives 0, 10 and 20.
        if (tick == max / 2 && (max % 2 != 0 || max < 2))
            continue;
        const qreal y = plot.bottom() - along(tick, max, plot.height());
        p.setPen(kRule);
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(kFaint);
        p.drawText(
            QRectF(body.left(), y - fm.height() / 2, plot.left() - body.left() - 4, fm.height()),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(tick));
    }
    const qreal slot = plot.width() / m_days.size();
    // Day labels far enough apart to be read, today's always among them.
    const qreal labelW = fm.horizontalAdvance(QStringLiteral("00/00")) + 6;
    // Labels every step days. For example, a 40-wide label on 12-wide slots gives step 4.
    const int step = std::max(1, int(std::ceil(labelW / std::max(slot, qreal(1)))));
    QString labelledMonth;
    for (int i = 0; i < m_days.size(); ++i) {
        const Day& d = m_days.at(i);
        int total = 0;
        QString tip = d.bsDate;
        for (const int m : kStackOrder) {
            const QRectF seg = segmentRect(body, i, m);
            if (seg.height() > 0)
                p.fillRect(seg, chartcolours::method(m));
            if (d.visits.at(m) != 0)
                tip += QLatin1Char('\n') + QString::fromLatin1(kMethodNames.at(m)) +
                       QStringLiteral(": ") + QString::number(d.visits.at(m));
            total += d.visits.at(m);
        }
        tip += QStringLiteral("\nTotal: ") + QString::number(total);
        // Counted back from the last day, so the last day is always labelled.
        if ((m_days.size() - 1 - i) % step == 0) {
            // The month with the first label and with the first label in a new month.
            const QString month = d.bsDate.left(7);
            const QString text = month != labelledMonth ? d.bsDate.mid(5, 5) : d.bsDate.mid(8, 2);
            labelledMonth = month;
            p.setPen(kText);
            p.drawText(QRectF(plot.left() + i * slot + slot / 2 - labelW, plot.bottom() + 2,
                              2 * labelW, fm.height()),
                       Qt::AlignHCenter | Qt::AlignTop, text);
        }
        if (tips)
            tips->append({QRectF(plot.left() + i * slot, plot.top(), slot, plot.height()), tip});
    }
    QList<LegendItem> legend;
    // The legend follows the stacking order, from bottom to top.
    for (const int m : kStackOrder)
        legend.append({chartcolours::method(m), QString::fromLatin1(kMethodNames.at(m))});
    paintLegend(&p, body, legend);
}

} // namespace orv
