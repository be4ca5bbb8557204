/*
 * Builds the strip of three charts and decides when they are read. The constructor puts the target
 * chart in a scroll area beside the age and visit charts, gives each chart a print menu, and
 * follows resets of the staff dues model. refresh runs the dashboard procedure only while seen()
 * holds; otherwise it sets m_owed, and the window event filter or setWanted settle that later. An
 * unchanged result is not redrawn. Target rows come from the staff dues model through
 * takeStaffRows, and refresh supplies the current day and month length that showTargets passes
 * along with them.
 */
#include "DashboardStrip.h"

#include "DataAccess.h"
#include "Db.h"
#include "Dialect.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Modal.h"
#include "ReadServer.h"
#include "Session.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace orv {

DashboardStrip::DashboardStrip(const Session& session, const QSqlQueryModel& staffDues,
                               QWidget* parent)
    : QWidget(parent), m_session(session), m_staffDues(staffDues) {
    setObjectName(QStringLiteral("chartStrip"));
    // Created without a parent; setWidget on the scroll area below makes the scroll area its
    // parent.
    m_targets = new TargetChart;
    m_ages = new AgeChart(this);
    m_visits = new VisitChart(this);
    // Many staff members scroll rather than squeeze their names.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("targetScroll"));
    scroll->setWidget(m_targets);
    scroll->setWidgetResizable(true);
    // With the widget resizable and no horizontal bar, the target chart always fits the width and
    // grows only downward.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // Stretch factors 4:3:5 share the width among the target, age and visit charts.
    row->addWidget(scroll, 4);
    row->addWidget(m_ages, 3);
    row->addWidget(m_visits, 5);
    setMinimumHeight(230);
    for (ChartView* chart : {static_cast<ChartView*>(m_targets), static_cast<ChartView*>(m_ages),
                             static_cast<ChartView*>(m_visits)}) {
        chart->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(chart, &QWidget::customContextMenuRequested, this,
                [this, chart](const QPoint& pos) { contextMenu(chart, pos); });
    }
    // Each reset of the staff dues model brings new target rows; takeStaffRows ignores it while
    // the strip is not shown.
    connect(&m_staffDues, &QAbstractItemModel::modelReset, this, [this] { takeStaffRows(); });
    // Stays hidden until setAllowed and setWanted together make shown() true; m_allowed starts
    // false.
    setVisible(false);
}

void DashboardStrip::setAllowed(bool allowed) {
    m_allowed = allowed;
    setVisible(shown());
}

void DashboardStrip::setWanted(bool wanted) {
    m_wanted = wanted;
    setVisible(shown());
    // Turned on: read at once rather than at the next tick.
    if (shown())
        refresh();
}

void DashboardStrip::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The top-level window is only certain once shown; the filter is installed a single time, and
    // not when the strip is itself the window.
    if (!m_watching && window() != this) {
        window()->installEventFilter(this);
        m_watching = true;
    }
    // Picks up staff rows that changed while hidden, since resets were ignored then.
    takeStaffRows();
}

bool DashboardStrip::eventFilter(QObject* watched, QEvent* event) {
    // Back from minimised or from under a screen: what was skipped meanwhile is read now.
    if (watched == window() && m_owed &&
        (event->type() == QEvent::WindowActivate ||
         (event->type() == QEvent::WindowStateChange && !window()->isMinimized())))
        refresh();
    return QWidget::eventFilter(watched, event);
}

bool DashboardStrip::seen() const {
    // Any modal screen open in the application counts as covering the strip.
    return shown() && isVisible() && !window()->isMinimized() &&
           QApplication::activeModalWidget() == nullptr;
}

void DashboardStrip::refresh() {
    if (!seen()) {
        // Owed only while the strip should be shown; a read skipped while not allowed or turned
        // off is not owed.
        m_owed = shown();
        return;
    }
    const QSqlDatabase db = readDb();
    // Not inside a transaction a screen holds open, nor on a connection that went away; the
    // dashboards above say so once.
    if (!db.isOpen() || inTransaction(db))
        return;
    m_owed = false;
    QList<QVariantList> rows;
    try {
        const Dialect d = Dialect::of(m_session);
        SqlQuery q(db);
        // Counted before the statement runs, so a failing statement is counted too.
        ++m_reads;
        q.exec(d.procedureCall(QStringLiteral("sp_DashboardCharts"), {d.sqldate(m_session.gDate)}));
        while (q.next()) {
            QVariantList r;
            // Columns used below: 0 kind, 1 slot, 2 method, 3 BS date, 4 count, 5 amount.
            for (int c = 0; c < 6; ++c)
                r.append(q.value(c));
            rows.append(r);
        }
    } catch (const std::exception& e) {
        logError(e, QStringLiteral("dashboard charts"));
        // A failed read stays owed and leaves m_last and the charts as they were.
        m_owed = true;
        return;
    }
    // The same rows would draw the same charts; only m_reads has moved.
    if (rows == m_last)
        return;
    m_last = rows;
    ++m_redraws;
    std::array<AgeChart::Bucket, AgeChart::kBuckets> ages{};
    QList<VisitChart::Day> days;
    // Reset so that a result without a "month" row passes zero for both.
    m_day = 0;
    m_days = 0;
    for (const QVariantList& r : rows) {
        const QString kind = r.at(0).toString();
        const int slot = r.at(1).toInt();
        if (kind == QLatin1String("month")) {
            m_day = slot;
            m_days = r.at(4).toInt();
        } else if (kind == QLatin1String("age") && slot >= 0 && slot < AgeChart::kBuckets) {
            // Age rows whose slot falls outside 0 to kBuckets-1 are dropped.
            ages[size_t(slot)] = {r.at(4).toInt(), Amount::fromSql(r.at(5))};
        } else if (kind == QLatin1String("visit") && slot >= 0) {
            // Visit slots may come sparse or out of order; for example slot 3 on an empty list
            // appends four empty days.
            while (days.size() <= slot)
                days.append(VisitChart::Day());
            days[slot].bsDate = r.at(3).toString();
            const int method = r.at(2).toInt();
            // A method out of range still sets the day's date but adds no count.
            if (method >= 0 && method < VisitChart::kMethods)
                days[slot].visits[size_t(method)] = r.at(4).toInt();
        }
    }
    m_ages->setData(ages);
    m_visits->setData(days);
    showTargets();
}

void DashboardStrip::takeStaffRows() {
    if (!shown())
        return;
    QList<TargetChart::Row> rows;
    for (int i = 0; i < m_staffDues.rowCount(); ++i) {
        const QSqlRecord r = m_staffDues.record(i);
        TargetChart::Row row{r.value(QStringLiteral("empname")).toString(),
                             Amount::fromSql(r.value(QStringLiteral("receipt"))),
                             Amount::fromSql(r.value(QStringLiteral("target")))};
        // Members with dues only have nothing to show here.
        if (row.target > Amount() || !row.collected.isZero())
            rows.append(row);
    }
    // Unchanged staff rows cause no redraw.
    if (rows == m_staffRows)
        return;
    m_staffRows = rows;
    ++m_redraws;
    showTargets();
}

void DashboardStrip::showTargets() {
    m_targets->setData(m_staffRows, m_day, m_days);
}

void DashboardStrip::contextMenu(ChartView* chart, const QPoint& pos) {
    QMenu menu(this);
    QAction* print = menu.addAction(QStringLiteral("&Print Chart..."));
    print->setObjectName(QStringLiteral("printChart"));
    // Any other choice, or closing the menu, prints nothing.
    if (menu.exec(chart->mapToGlobal(pos)) != print)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (execModal(dialog) == QDialog::Accepted)
        chart->print(printer);
}

} // namespace orv
