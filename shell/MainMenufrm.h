#pragma once

#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <QSqlDatabase>
#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QTimer;

namespace orv {

class DashboardStrip;
class DataGrid;
class DataModule;
class Prompter;
class StyledQueryModel;
class TDateRangeFrm;
class TLoginfrm;
class TUptoDate_Frm;
class Workstation;
struct Session;

// The desktop of a session: the menu bar that opens every screen, the Firm menu that picks
// the current firm, four dashboard grids, a clock and the working date in both calendars.
// Items the user has no right to are hidden. Closing it ends the program.
class TMainMenufrm : public QMainWindow {
    Q_OBJECT
public:
    using Screen = std::function<void()>;

    TMainMenufrm(Session& session, DataModule& dm, const Workstation& workstation,
                 Prompter& prompter, TLoginfrm& login, TDateRangeFrm& dateRange,
                 TUptoDate_Frm& uptoDate, QWidget* parent = nullptr);
    ~TMainMenufrm() override;

    // Gives the item of that object name the screen it opens; until then the item is
    // disabled. The screen runs modally; when it returns the menu is activated again.
    void setScreen(const QString& itemName, Screen screen);
    // The backup offered after "End Program" is confirmed.
    void setBackupOnClose(Screen backup) { m_backupOnClose = std::move(backup); }
    // F6 in the log-in grid.
    void setAttendanceEntry(Screen screen) { m_attendanceEntry = std::move(screen); }

    // Shows the window for the logged-in session.
    void start();
    // Ends the session without the question and the backup offer, the login record already
    // closed (year closing); the program ends.
    void endProgram();
    // Runs a modal screen opened from here, then activates the menu again (rights, firm 1).
    void runScreen(const Screen& screen);

    QAction* item(const QString& name) const;
    // The charts under the dashboards (menu item "Dashboard Charts").
    DashboardStrip* charts() const { return m_charts; }

    // The dashboard grids: the timer re-reads the first three, the due list is read when the
    // menu opens.
    enum class Dashboard { Logins, Visits, StaffDues, DueList };
    // Re-reads one dashboard grid from its procedure.
    void refreshDashboard(Dashboard which, const QSqlDatabase& db);
    // What the refresh timer does: re-reads the first three grids when the server's change
    // stamp or the day moved since their last read; a failure is said once until a refresh
    // succeeds again.
    void refreshDashboards();

signals:
    // The close was confirmed and the session ended.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ItemSpec;
    void buildMenus();
    void buildBody();
    QAction* addItem(QMenu* menu, const ItemSpec& spec);
    void activate();
    void applyRights();
    void fillFirmMenu();
    void chooseFirm(int firm);
    void showFirm();
    void openDueList();
    void tick();

    void staffDailyCensus();
    void staffDailySheet();
    void staffDueBalanceSummary();
    void runReport(const QString& report, const QString& caption, const QDate& init,
                   const QDate& final, const QString& invno, const QString& fromdate);
    void calculator();
    void dataConnect();

    Session& m_session;
    DataModule& m_dm;
    const Workstation& m_workstation;
    Prompter& m_prompter;
    TLoginfrm& m_login;
    TDateRangeFrm& m_dateRange;
    TUptoDate_Frm& m_uptoDate;

    QHash<QString, QAction*> m_items;
    QHash<QString, Screen> m_screens;
    QList<QAction*> m_firmItems; // firm1 .. firm26
    QSet<QString> m_hiddenForGood;
    std::optional<QSet<int>> m_rights; // read once per session
    Screen m_backupOnClose;
    Screen m_attendanceEntry;
    bool m_refreshing = false;
    bool m_dashboardsFailing = false;
    // The server's change stamp and the day of the grids' last good read; empty forces one.
    QString m_dashboardStamp;
    bool m_ended = false;

    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* lbl_nepali_date = nullptr;
    DataGrid* DBGrid1 = nullptr;
    DataGrid* DBGrid2 = nullptr;
    DataGrid* DBGrid4 = nullptr;
    DataGrid* DBGrid9 = nullptr;
    StyledQueryModel* m_logins = nullptr;
    StyledQueryModel* m_visits = nullptr;
    StyledQueryModel* m_dues = nullptr;
    StyledQueryModel* m_dueList = nullptr;
    QTimer* m_clock = nullptr;
    QTimer* m_refresh = nullptr;
    DashboardStrip* m_charts = nullptr;
};

} // namespace orv
