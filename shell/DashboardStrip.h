#pragma once

#include "Charts.h"

#include <QDate>
#include <QVariantList>
#include <QWidget>

class QSqlQueryModel;

namespace orv {

struct Session;

// The charts under the main menu's dashboards: collections against target from the rows the
// staff due summary grid holds, and dues by age and the last thirty days' visits from one
// statement. It reads only while somebody can see it: not without the right, not when turned
// off, not while the window is minimised or a screen covers it; a read that was skipped is
// made as soon as the window is back. An unchanged result is not drawn again.
class DashboardStrip : public QWidget {
    Q_OBJECT
public:
    DashboardStrip(const Session& session, const QSqlQueryModel& staffDues,
                   QWidget* parent = nullptr);

    // The user's right to the charts and the menu item's tick; shown with both.
    void setAllowed(bool allowed);
    void setWanted(bool wanted);
    bool shown() const { return m_allowed && m_wanted; }

    // Reads the charts' statement when they can be seen, else marks the read as owed.
    void refresh();

    // Statements sent and redraws made since the strip was built.
    int reads() const { return m_reads; }
    int redraws() const { return m_redraws; }

    TargetChart* targets() const { return m_targets; }
    AgeChart* ages() const { return m_ages; }
    VisitChart* visits() const { return m_visits; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool seen() const;
    void takeStaffRows();
    void showTargets();
    void contextMenu(ChartView* chart, const QPoint& pos);

    const Session& m_session;
    const QSqlQueryModel& m_staffDues;
    TargetChart* m_targets = nullptr;
    AgeChart* m_ages = nullptr;
    VisitChart* m_visits = nullptr;
    QList<TargetChart::Row> m_staffRows;
    QList<QVariantList> m_last;
    int m_day = 0;
    int m_days = 0;
    bool m_allowed = false;
    bool m_wanted = true;
    bool m_owed = true;
    bool m_watching = false;
    int m_reads = 0;
    int m_redraws = 0;
};

} // namespace orv
