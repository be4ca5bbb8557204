#pragma once

#include "Amount.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <array>

class QPainter;
class QPagedPaintDevice;

namespace orv {

// A chart drawn with QPainter. paint() serves the screen, the printer and images alike; the
// title and a legend say what each colour stands for, every mark's values are in its tooltip,
// and a chart without data says so.
class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(const QString& title, QWidget* parent = nullptr);

    // Draws the whole chart into rect: white ground, title, body or "No data".
    void paint(QPainter& p, const QRectF& rect) const;
    // The chart alone on an image of that size, as the screen would draw it.
    QImage image(const QSize& size) const;
    // The chart on a page of its own, fitted inside the printable area.
    void print(QPagedPaintDevice& device) const;
    // The tooltip of the mark at pos on the widget as last painted; empty between marks.
    QString toolTipAt(const QPointF& pos) const;

    virtual bool hasData() const = 0;

    // Amounts in a few characters: whole rupees, then lakhs (L) and crores (Cr).
    static QString compact(const Amount& a);

    static constexpr const char* kNoData = "No data";

protected:
    struct Tip {
        QRectF area;
        QString text;
    };
    // The chart below the title; tips, when given, collect the marks' areas and texts.
    virtual void paintBody(QPainter& p, const QRectF& body, QList<Tip>* tips) const = 0;
    // A row of colour swatches (or line marks) with their names along the bottom of area;
    // returns the height it took.
    struct LegendItem {
        QColor colour;
        QString text;
        enum Shape { Box, Line, DashedLine } shape = Box;
    };
    // Without a painter it only measures.
    qreal paintLegend(QPainter* p, const QRectF& area, const QList<LegendItem>& items) const;

    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

    QString m_title;

private:
    void paintInto(QPainter& p, const QRectF& rect, QList<Tip>* tips) const;
    QList<Tip> m_tips;
};

// Collections against target per staff member: one bar per member, a solid mark at the target
// and a dashed mark at the share of it due by today.
class TargetChart : public ChartView {
    Q_OBJECT
public:
    struct Row {
        QString name;
        Amount collected;
        Amount target;
        friend bool operator==(const Row&, const Row&) = default;
    };
    explicit TargetChart(QWidget* parent = nullptr);

    // dayOfMonth of daysInMonth gives today's pro-rata share of each target.
    void setData(const QList<Row>& rows, int dayOfMonth, int daysInMonth);
    bool hasData() const override { return !m_rows.isEmpty(); }
    const QList<Row>& rows() const { return m_rows; }

    // Where row i is drawn inside body: the bar and the x of both marks (negative: no target).
    struct RowGeometry {
        QRectF bar;
        qreal targetX;
        qreal shareX;
        QRectF nameArea;
    };
    RowGeometry geometry(const QRectF& body, int row) const;
    // The body of the chart drawn into rect (below the title).
    QRectF bodyRect(const QRectF& rect) const;
    int rowHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintBody(QPainter& p, const QRectF& body, QList<Tip>* tips) const override;

private:
    qreal scaleMax() const;
    qreal share() const;
    QList<LegendItem> legend() const;
    QString dueCaption() const;
    qreal legendHeight(const QRectF& body) const;
    QList<Row> m_rows;
    int m_day = 0;
    int m_days = 0;
};

// Open dues by age: six columns with the amount above and the count of invoices below.
class AgeChart : public ChartView {
    Q_OBJECT
public:
    struct Bucket {
        int count = 0;
        Amount due;
        friend bool operator==(const Bucket&, const Bucket&) = default;
    };
    static constexpr int kBuckets = 6;
    static const std::array<const char*, kBuckets> kLabels;

    explicit AgeChart(QWidget* parent = nullptr);
    void setData(const std::array<Bucket, kBuckets>& buckets);
    bool hasData() const override;
    const std::array<Bucket, kBuckets>& buckets() const { return m_buckets; }

    QRectF columnRect(const QRectF& body, int bucket) const;
    QRectF bodyRect(const QRectF& rect) const;

protected:
    void paintBody(QPainter& p, const QRectF& body, QList<Tip>* tips) const override;

private:
    QRectF plotArea(const QRectF& body) const;
    std::array<Bucket, kBuckets> m_buckets{};
};

// Visits per day, stacked by how the support was given.
class VisitChart : public ChartView {
    Q_OBJECT
public:
    static constexpr int kMethods = 5;
    static const std::array<const char*, kMethods> kMethodNames;
    struct Day {
        QString bsDate; // YYYY/MM/DD
        std::array<int, kMethods> visits{};
        friend bool operator==(const Day&, const Day&) = default;
    };

    explicit VisitChart(QWidget* parent = nullptr);
    void setData(const QList<Day>& days);
    bool hasData() const override;
    const QList<Day>& days() const { return m_days; }

    // The part of day's column that method takes inside body.
    QRectF segmentRect(const QRectF& body, int day, int method) const;
    QRectF bodyRect(const QRectF& rect) const;

protected:
    void paintBody(QPainter& p, const QRectF& body, QList<Tip>* tips) const override;

private:
    QRectF plotArea(const QRectF& body) const;
    int scaleMax() const;
    QList<Day> m_days;
};

// The colours of the charts, told apart also by readers who do not see red and green.
namespace chartcolours {
QColor collected();
QColor mark();
QColor age();
QColor method(int m);
} // namespace chartcolours

} // namespace orv
