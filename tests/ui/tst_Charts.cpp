// The dashboard charts drawn offscreen on fixed data: marks where their values put them, the
// largest amount a column holds without overflow, and "No data" on an empty chart.

#include "Charts.h"
#include "TestMain.h"

#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace orv;

namespace {

// Every image is drawn at this size, and kRect is the same area in floating point, so geometry
// asked for with kRect matches the pixels drawn.
const QSize kSize(640, 300);
const QRectF kRect(QPointF(0, 0), QSizeF(kSize));

// Rounds to hundredths before scaling, so 9999999999.99 becomes 999999999999 hundredths and then
// units, instead of multiplying a double that is slightly off; 12.345 becomes 1235 hundredths, or
// 123500 units.
Amount rupees(double v) {
    return Amount::fromUnits(std::llround(v * 100) * 100);
}

double value(const Amount& a) {
    return double(a.units()) / Amount::kUnitsPerOne;
}

// A tolerance of one pixel for comparing geometry with expected positions.
bool near(double a, double b) {
    return std::abs(a - b) <= 1.0;
}

// Whether a pixel within one of x on row y has the colour.
bool colourNear(const QImage& img, qreal x, qreal y, const QColor& colour) {
    // Looks at x - 1, x and x + 1 on one row, skips points outside the image and compares RGB
    // exactly, ignoring alpha.
    for (int dx = -1; dx <= 1; ++dx) {
        const QPoint p(int(std::floor(x)) + dx, int(std::floor(y)));
        if (img.rect().contains(p) && img.pixelColor(p).rgb() == colour.rgb())
            return true;
    }
    return false;
}

int pixelsOf(const QImage& img, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y).rgb() == colour.rgb();
    return n;
}

// Nothing of the chart's own colours, and dark text in the middle of the body.
void checkNoData(const ChartView& chart, const QRectF& body, const QList<QColor>& colours) {
    QVERIFY(!chart.hasData());
    const QImage img = chart.image(kSize);
    for (const QColor& c : colours)
        QCOMPARE(pixelsOf(img, c), 0);
    int dark = 0;
    // A 120 by 24 box centred on the body; more than 20 pixels darker than mid-grey there are
    // taken as the "No data" text.
    const QRect middle = QRectF(body.center() - QPointF(60, 12), QSizeF(120, 24)).toRect();
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x)
            dark += qGray(img.pixel(x, y)) < 128;
    QVERIFY(dark > 20);
}

struct TargetRow {
    const char* name;
    double collected;
    double target;
};

} // namespace

// Needed so the list of rows can be a QTest data column.
Q_DECLARE_METATYPE(QList<TargetRow>)

class Charts : public QObject {
    Q_OBJECT

private slots:
    void targets_data() {
        QTest::addColumn<QList<TargetRow>>("rows");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("days");
        QTest::newRow("under, on and over target")
            << QList<TargetRow>{{"GITA", 350, 10000}, {"RAJU", 5000, 5000}, {"HARI", 12000, 8000}}
            << 15 << 30;
        // Day 29 of 29 puts each share mark on its full target; LARGEST checks the biggest amount
        // without overflow, and NO TARGET checks the -1 positions.
        QTest::newRow("nothing and the largest amount")
            << QList<TargetRow>{{"NOTHING YET", 0, 250000},
                                {"LARGEST", 9999999999.99, 9999999999.99},
                                {"NO TARGET", 125000.50, 0}}
            << 29 << 29;
        QTest::newRow("a name longer than the chart is wide")
            << QList<TargetRow>{{"SHREE KRISHNA PRASAD BHATTARAI ADHIKARI CHHETRI SHARMA "
                                 "UPADHYAYA",
                                 4000, 6000},
                                {"RAM", 1000, 2000}}
            << 1 << 32;
    }

    void targets() {
        QFETCH(QList<TargetRow>, rows);
        QFETCH(int, day);
        QFETCH(int, days);
        TargetChart chart;
        QList<TargetChart::Row> data;
        // The largest collected or target value over all rows, which sets the full scale.
        double max = 0;
        for (const TargetRow& r : rows) {
            data.append({QString::fromLatin1(r.name), rupees(r.collected), rupees(r.target)});
            max = std::max({max, r.collected, r.target});
        }
        chart.setData(data, day, days);
        const QRectF body = chart.bodyRect(kRect);
        // The full scale: where the largest value of any row ends.
        const qreal x0 = chart.geometry(body, 0).bar.left();
        qreal full = 0;
        for (int i = 0; i < rows.size(); ++i) {
            const auto g = chart.geometry(body, i);
            full = std::max({full, g.bar.width(), g.targetX - x0});
        }
        // Even with a very long name, limited to 30% of the width below, the scale must keep more
        // than a third of the width.
        QVERIFY(full > kRect.width() / 3);
        const QImage img = chart.image(kSize);
        for (int i = 0; i < rows.size(); ++i) {
            const TargetRow& r = rows[i];
            const auto g = chart.geometry(body, i);
            // Bar width is proportional to what was collected: in the first row GITA's 350 against
            // a maximum of 12000 gives 350/12000 of the full scale.
            QVERIFY2(near(g.bar.width(), r.collected / max * full), r.name);
            QVERIFY(g.bar.right() <= body.right());
            QVERIFY(g.nameArea.width() <= body.width() * 0.3);
            const qreal y = g.bar.center().y();
            // A bar under 3 pixels need not show its colour at both ends, but nothing collected
            // must mean no bar at all.
            if (g.bar.width() >= 3) {
                QVERIFY(colourNear(img, g.bar.left() + 1, y, chartcolours::collected()));
                QVERIFY(colourNear(img, g.bar.right() - 2, y, chartcolours::collected()));
            } else if (r.collected == 0) {
                QCOMPARE(g.bar.width(), 0.0);
            }
            // Three pixels past a bar's end the collected colour must not continue unless a mark
            // is drawn there.
            if (g.bar.right() + 3 < x0 + full)
                QVERIFY(!colourNear(img, g.bar.right() + 3, y, chartcolours::collected()) ||
                        colourNear(img, g.bar.right() + 3, y, chartcolours::mark()));
            if (r.target > 0) {
                QVERIFY(near(g.targetX - x0, r.target / max * full));
                // The share is the target scaled by day/days; for GITA, 10000 × 15 / 30 = 5000,
                // half way to the target mark.
                QVERIFY(near(g.shareX - x0, r.target * day / days / max * full));
                QVERIFY2(colourNear(img, g.targetX, g.bar.top() - 2, chartcolours::mark()), r.name);
                // The share's mark is dashed: some of its pixels are the mark's colour.
                bool dashed = false;
                // Scans from three pixels above the bar to three below it, so a dashed mark is
                // found by any of its dashes.
                for (qreal dy = g.bar.top() - 3; dy <= g.bar.bottom() + 3; ++dy)
                    dashed = dashed || colourNear(img, g.shareX, dy, chartcolours::mark());
                QVERIFY2(dashed, r.name);
            } else {
                QCOMPARE(g.targetX, -1.0);
                QCOMPARE(g.shareX, -1.0);
            }
        }
        // Values in the tooltips, to the paisa.
        chart.resize(kSize);
        QImage onWidget(kSize, QImage::Format_ARGB32_Premultiplied);
        chart.render(&onWidget);
        const auto g = chart.geometry(chart.bodyRect(QRectF(chart.rect())), 1);
        const QString tip = chart.toolTipAt(g.nameArea.center());
        QVERIFY2(tip.contains(data[1].collected.toGroupedString(2)), qPrintable(tip));
    }

    void targetsEmptyAndMany() {
        TargetChart chart;
        chart.setData({}, 10, 30);
        checkNoData(chart, chart.bodyRect(kRect), {chartcolours::collected()});
        // Many staff members: the chart asks for the height of all its rows, to be scrolled.
        QList<TargetChart::Row> many;
        for (int i = 0; i < 40; ++i)
            many.append({QStringLiteral("STAFF %1").arg(i), rupees(i * 100), rupees(5000)});
        chart.setData(many, 10, 30);
        // Forty rows need at least forty row heights, so the chart can be scrolled rather than
        // squeezed.
        QVERIFY(chart.minimumSizeHint().height() >= 40 * chart.rowHeight());
    }

    void ages() {
        AgeChart chart;
        // Each bucket is a count and the amount due; buckets 2 and 4 have nothing due, and bucket
        // 5 holds the largest amount.
        std::array<AgeChart::Bucket, AgeChart::kBuckets> buckets{{{3, rupees(1500)},
                                                                  {1, rupees(500)},
                                                                  {0, {}},
                                                                  {2, rupees(3000)},
                                                                  {1, Amount()},
                                                                  {1, rupees(9999999999.99)}}};
        chart.setData(buckets);
        const QRectF body = chart.bodyRect(kRect);
        // Column 5 holds the largest amount, so its height is the full scale.
        const qreal full = chart.columnRect(body, 5).height();
        QVERIFY(full > 50);
        const QImage img = chart.image(kSize);
        for (int i = 0; i < AgeChart::kBuckets; ++i) {
            const QRectF col = chart.columnRect(body, i);
            // Heights are proportional to the largest amount, so 1500 against 9999999999.99 is far
            // under a pixel; all columns share one baseline.
            QVERIFY(near(col.height(), value(buckets[i].due) / 9999999999.99 * full));
            QCOMPARE(col.bottom(), chart.columnRect(body, 5).bottom());
            // A column under 2 pixels must leave no coloured speck at its foot.
            if (col.height() >= 2)
                QVERIFY(colourNear(img, col.center().x(), col.bottom() - 1, chartcolours::age()));
            else
                QVERIFY(!colourNear(img, col.center().x(), col.bottom() - 1, chartcolours::age()));
        }
        // Nearer amounts than the largest one keep their own proportions.
        buckets[5] = {1, rupees(750)};
        chart.setData(buckets);
        // With 750 in place of the largest amount the maximum is 3000, so 1500 is half of it and
        // 500 is a sixth.
        QVERIFY(near(chart.columnRect(body, 0).height() * 2, chart.columnRect(body, 3).height()));
        QVERIFY(near(chart.columnRect(body, 1).height() * 6, chart.columnRect(body, 3).height()));
        chart.resize(kSize);
        QImage onWidget(kSize, QImage::Format_ARGB32_Premultiplied);
        chart.render(&onWidget);
        const QString tip =
            chart.toolTipAt(chart.columnRect(chart.bodyRect(QRectF(chart.rect())), 0).center());
        // Bucket 0's tooltip gives its range, its count of 3 and its amount with grouping and two
        // decimals.
        QVERIFY2(tip.contains(QStringLiteral("0–30")) && tip.contains(QStringLiteral("3")) &&
                     tip.contains(QStringLiteral("1,500.00")),
                 qPrintable(tip));

        chart.setData({});
        checkNoData(chart, body, {chartcolours::age()});
    }

    void visits() {
        VisitChart chart;
        QList<VisitChart::Day> days;
        for (int d = 0; d < 30; ++d) {
            VisitChart::Day day;
            day.bsDate = QStringLiteral("2083/08/%1").arg(d + 1, 2, 10, QLatin1Char('0'));
            // None, site, remote, telephone and extra in a pattern that peaks on day 20.
            day.visits = {d == 20 ? 1 : 0, d % 2, d % 5, d % 3, d == 20 ? 7 : 0};
            days.append(day);
        }
        chart.setData(days);
        const QRectF body = chart.bodyRect(kRect);
        // The busiest day, 1 + 0 + 0 + 2 + 7 = 10 visits, on an axis up to 10.
        qreal perVisit = 0;
        for (int m = 0; m < VisitChart::kMethods; ++m)
            perVisit += chart.segmentRect(body, 20, m).height();
        perVisit /= 10;
        QVERIFY(perVisit > 3);
        const QImage img = chart.image(kSize);
        for (int d = 0; d < 30; ++d) {
            // The bottom of day 0's method 1 segment serves as the shared baseline where each
            // day's stack starts.
            qreal bottom = chart.segmentRect(body, 0, 1).bottom();
            // Methods 1 to 4 stack from the bottom and method 0 sits on top; each segment must
            // start where the previous one ended.
            for (const int m : {1, 2, 3, 4, 0}) {
                const QRectF seg = chart.segmentRect(body, d, m);
                QVERIFY(near(seg.height(), days[d].visits[size_t(m)] * perVisit));
                // Stacked without gaps, bottom to top.
                QVERIFY(near(seg.bottom(), bottom));
                bottom = seg.top();
                if (seg.height() >= 2)
                    QVERIFY(colourNear(img, seg.center().x(), seg.center().y(),
                                       chartcolours::method(m)));
            }
        }
        chart.resize(kSize);
        QImage onWidget(kSize, QImage::Format_ARGB32_Premultiplied);
        chart.render(&onWidget);
        // Day index 20 carries the date 2083/08/21, since the dates start at day 1.
        const QString tip = chart.toolTipAt(
            chart.segmentRect(chart.bodyRect(QRectF(chart.rect())), 20, 4).center());
        QVERIFY2(tip.startsWith(QStringLiteral("2083/08/21")) &&
                     tip.contains(QStringLiteral("Extra Activities: 7")) &&
                     tip.contains(QStringLiteral("Total: 10")),
                 qPrintable(tip));

        // The days stay but every count is zero, which must still count as no data.
        for (VisitChart::Day& day : days)
            day.visits = {};
        chart.setData(days);
        checkNoData(chart, body, {chartcolours::method(1), chartcolours::method(2)});
    }

    // The printed page comes from the same drawing.
    void printsToAPage() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("chart.pdf"));
        AgeChart chart;
        chart.setData({{{1, rupees(100)}, {}, {}, {}, {}, {}}});
        chart.resize(kSize);
        {
            QPdfWriter pdf(file);
            chart.print(pdf);
        }
        // More than 1000 bytes is taken as a page carrying the chart's drawing, not an empty
        // document.
        QVERIFY(QFileInfo(file).size() > 1000);
    }
};

ORV_TEST(Charts)
#include "tst_Charts.moc"
