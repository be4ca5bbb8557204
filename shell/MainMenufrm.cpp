/*
 * Builds and runs the program's main window after the login: a menu bar whose items are kept by
 * object name, four dashboard grids with their styled models, a strip of charts fed from the
 * staff-due model, and top and bottom strips showing the user, the firm, the working date and a
 * clock. Most items stay disabled until setScreen registers a callable for their name; runScreen
 * calls it and then activate refreshes the labels, rights, firm menu and charts unless the program
 * has ended meanwhile. Two timers, started by activate, tick the clock every second and reread the
 * dashboards every ten seconds; the reread is skipped while the main server's stamp and the
 * working date are unchanged. The expected order is construction, setScreen for each screen, then
 * start; closing asks for confirmation, closes the user log and the database and emits closed,
 * while endProgram skips both the question and the log.
 */
#include "MainMenufrm.h"

#include "Amount.h"
#include "Calendar.h"
#include "ConfigLookups.h"
#include "DashboardStrip.h"
#include "DataAccess.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "DateRangeFrm.h"
#include "Dialect.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Loginfrm.h"
#include "Modal.h"
#include "Prompter.h"
#include "ReadServer.h"
#include "Session.h"
#include "ShellFunction.h"
#include "StyledQueryModel.h"
#include "TextRoutines.h"
#include "Theme.h"
#include "UptoDate_Frm.h"
#include "Workstation.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QProcess>
#include <QSqlError>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

namespace orv {

namespace {

// The orange of rows that need attention.
const QColor kAttention(255, 128, 0);

// How buildMenus wires an item: Later items look up m_screens when triggered, None items are never
// connected, and Own items are connected by name to a handler of this class.
enum class Action {
    Later, // opens a screen given through setScreen; disabled until then
    None,  // does nothing
    Own,   // handled here
};

// Matched case-insensitively against the statement's field names by showColumns.
struct Column {
    const char* field;
    const char* title; // empty: the field name
};

// Rights are checked for these menu ids only.
bool rightsApply(int id) {
    // Ids 15 to 18, 28, 29 and 49 fall outside every range, so items "_15" to "_18", "_28", "_29"
    // and Exit ("_49") stay visible whatever rights the user has; "_30", for example, is hidden
    // without right 30.
    return (id >= 1 && id <= 14) || (id >= 19 && id <= 27) || (id >= 30 && id <= 48) || id == 50 ||
           (id >= 51 && id <= 55);
}

// Shows the named columns with their titles, in the order the statement gives them, and
// hides the others.
void showColumns(DataGrid* grid, StyledQueryModel* model, const QList<Column>& columns) {
    // Runs after each setQuery because a new statement may bring other fields; on a failed query
    // the record is empty and nothing changes. For example "dy" is shown titled "day", while
    // "cnt", given an empty title, is titled "cnt".
    const QSqlRecord r = model->record();
    for (int c = 0; c < r.count(); ++c) {
        const auto it = std::find_if(columns.begin(), columns.end(), [&](const Column& col) {
            return r.fieldName(c).compare(QLatin1String(col.field), Qt::CaseInsensitive) == 0;
        });
        grid->setColumnHidden(c, it == columns.end());
        if (it != columns.end())
            model->setHeaderData(c, Qt::Horizontal,
                                 QString::fromLatin1(*it->title ? it->title : it->field));
    }
}

// The label is parented to the strip, which owns it; only font size and weight differ between the
// strips' labels.
QLabel* stripLabel(QWidget* parent, const char* name, int pointSize, bool bold) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

} // namespace

// The name is both the action's object name and its key in m_items and m_screens; names of the
// form "_n" are the ones applyRights can hide.
struct TMainMenufrm::ItemSpec {
    const char* name;
    const char* caption;
    QKeySequence shortcut;
    Action action;
    bool hidden = false; // hidden from the start and never shown
};

TMainMenufrm::TMainMenufrm(Session& session, DataModule& dm, const Workstation& workstation,
                           Prompter& prompter, TLoginfrm& login, TDateRangeFrm& dateRange,
                           TUptoDate_Frm& uptoDate, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_dm(dm), m_workstation(workstation),
      m_prompter(prompter), m_login(login), m_dateRange(dateRange), m_uptoDate(uptoDate) {
    // buildMenus must run before buildBody only as far as nothing reaches m_charts yet; the timers
    // are made after buildBody because the refresh timer is connected to m_charts. Neither timer
    // starts until activate.
    setObjectName(QStringLiteral("MainMenufrm"));
    buildMenus();
    buildBody();
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &TMainMenufrm::tick);
    m_refresh = new QTimer(this);
    m_refresh->setInterval(10000);
    connect(m_refresh, &QTimer::timeout, this, &TMainMenufrm::refreshDashboards);
    connect(m_refresh, &QTimer::timeout, m_charts, &DashboardStrip::refresh);
}

TMainMenufrm::~TMainMenufrm() = default;

// Later items start disabled and are enabled by setScreen; the lambda captures the name and looks
// the screen up when triggered, so a screen registered after the menus are built is still found,
// and a missing one makes the item do nothing.
QAction* TMainMenufrm::addItem(QMenu* menu, const ItemSpec& spec) {
    QAction* a = menu->addAction(QString::fromLatin1(spec.caption));
    const QString name = QLatin1String(spec.name);
    a->setObjectName(name);
    a->setShortcut(spec.shortcut);
    m_items.insert(name, a);
    if (spec.hidden) {
        a->setVisible(false);
        m_hiddenForGood.insert(name);
    }
    if (spec.action == Action::Later) {
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, [this, name] {
            const auto it = m_screens.constFind(name);
            if (it != m_screens.constEnd())
                runScreen(*it);
        });
    }
    return a;
}

// Each top menu's own action is registered under its name, so applyRights can hide a whole menu,
// for example "_2" (Client Profile), just as it hides an item.
void TMainMenufrm::buildMenus() {
    QMenuBar* bar = menuBar();
    const auto topMenu = [&](const char* name, const char* caption) {
        QMenu* m = bar->addMenu(QString::fromLatin1(caption));
        m->setObjectName(QStringLiteral("menu") + QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        m_items.insert(QLatin1String(name), m->menuAction());
        return m;
    };
    const auto addAll = [&](QMenu* menu, const QList<ItemSpec>& specs) {
        for (const ItemSpec& s : specs)
            addItem(menu, s);
    };
    const QKeySequence none;

    QMenu* firm = topMenu("_1", "&Firm");
    // Item n is at index n-1 of m_firmItems; fillFirmMenu and activate depend on that order, and
    // item 1 is never hidden.
    for (int n = 1; n <= 26; ++n) {
        QAction* a = firm->addAction(QStringLiteral("Firm %1").arg(n));
        a->setObjectName(QStringLiteral("firm%1").arg(n));
        connect(a, &QAction::triggered, this, [this, n] { chooseFirm(n); });
        m_firmItems.append(a);
        m_items.insert(a->objectName(), a);
    }

    addAll(topMenu("_2", "Client Profile"),
           {{"_3", "Client Info", QKeySequence(Qt::CTRL | Qt::Key_C), Action::Later},
            {"_4", "Hardware Bill Entry", none, Action::Later, true},
            {"_5", "Staffwise Client List", none, Action::Later},
            {"_6", "Prog Typewise Client List", none, Action::Later},
            {"_7", "Companywise Client List", none, Action::Later, true},
            {"_8", "Visit Charge Client List", none, Action::Later, true},
            {"_9", "Deactivated Client List", none, Action::Later},
            {"StaffDailyCensus", "Staff Daily Census", none, Action::Own},
            {"StaffDailySheet", "Staff Daily Sheet", none, Action::Own},
            {"ChequePrint", "Cheque Print", none, Action::Later},
            {"QuotationProposals", "Quotation/Proposals", none, Action::Later}});
    addAll(topMenu("_10", "Visit"),
           {{"_11", "Visit Entry", QKeySequence(Qt::CTRL | Qt::Key_V), Action::Later},
            {"DailyWorkSheet", "Daily WorkSheet", none, Action::Later},
            {"_14", "Staff Visit Detail", none, Action::Later},
            {"_12", "Client Visit Summary", none, Action::Later},
            {"_13", "Staff Visit Summary", none, Action::Later},
            {"NewClientVisitStatus", "New Client Visit Status", none, Action::Later},
            {"_15", "Servicetype Visit Detail", none, Action::None},
            {"MonthlyClientVisit", "Monthly Client Visit", none, Action::Later}});
    addAll(topMenu("_16", "Invoice"),
           {{"_17", "Invoice Estimate", QKeySequence(Qt::CTRL | Qt::Key_I), Action::Later},
            {"_18", "Invoice Book", none, Action::Later},
            {"_19", "AMC Bill Not Raised", none, Action::Later},
            {"_51", "AMC Invoice Run", none, Action::Later},
            {"_20", "Invoice Not Distributed", none, Action::Later},
            {"_21", "Original Invoice not Distributed", none, Action::Later},
            {"StaffDueBalanceSummary", "Staff Due Balance Summary", none, Action::Own},
            {"FiscalYearwiseClientDue", "Fiscal Yearwise Client Due", none, Action::Later},
            {"_22", "Due Report", none, Action::Later},
            {"MultipleInvoiceList", "Multiple Invoice List", none, Action::Later},
            {"_52", "Due Reminders", none, Action::Later}});
    addAll(topMenu("_23", "Receipt"),
           {{"_24", "Cash / Cheque Receipt", QKeySequence(Qt::CTRL | Qt::Key_R), Action::Later},
            {"_25", "Receipt Book", none, Action::Later},
            {"_53", "Cheques in Hand", none, Action::Later},
            {"_26", "Staffwise Collection / Target", none, Action::Later},
            {"_27", "AMC Collection Report", none, Action::None, true}});
    addAll(topMenu("_28", "Catalogue"),
           {{"_29", "Staff Setup", none, Action::None},
            {"_30", "Prg Type Setup", none, Action::None},
            {"_31", "Version Setup", none, Action::None},
            {"_32", "Compile Type Setup", none, Action::None},
            {"QuotationTemplate", "Quotation Template", none, Action::Later}});
    addAll(topMenu("_33", "Maintaince && Utility"),
           {{"_34", "Data Import", none, Action::None},
            {"_35", "Closing Balance", none, Action::None},
            {"_36", "Telephone", QKeySequence(Qt::Key_F4), Action::Later},
            {"_37", "Year Closing", QKeySequence(Qt::CTRL | Qt::Key_F10), Action::Later},
            {"_38", "Fiscal Year Close", none, Action::None},
            {"_39", "Fiscal Year Re-Open", none, Action::None},
            {"_40", "Calculator", QKeySequence(Qt::Key_F8), Action::Own},
            {"_41", "Change Effective Date", QKeySequence(Qt::ALT | Qt::Key_Z), Action::Later},
            {"_42", "Date Convertor", QKeySequence(Qt::Key_F12), Action::Later},
            {"_43", "Backup Database", none, Action::Later},
            {"_55", "Dashboard Charts", none, Action::Own}});
    addAll(topMenu("_44", "&Setup"),
           {{"_45", "&User Setup", none, Action::Later},
            {"_50", "Company Profile", none, Action::Later},
            {"_46", "Master Password Change", none, Action::Later},
            {"_47", "Menu Control", none, Action::Later},
            {"_48", "Change Password", none, Action::Later},
            {"_54", "Audit Trail", none, Action::Later},
            {"DataConnect", "Data Connect", QKeySequence(Qt::Key_F5), Action::Own},
            {"WebClientInsert", "Web Client Insert", none, Action::None}});
    // Added to the window as well as to the bar so Escape works as a window shortcut; it only
    // calls close, so closeEvent still asks before ending.
    QAction* exit = bar->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("_49"));
    exit->setShortcut(QKeySequence(Qt::Key_Escape));
    exit->setShortcutContext(Qt::WindowShortcut);
    addAction(exit);
    m_items.insert(exit->objectName(), exit);
    connect(exit, &QAction::triggered, this, &TMainMenufrm::close);

    // The Own items are found by name; each name must match a spec above, since item returns null
    // for an unknown one.
    connect(item(QStringLiteral("StaffDailyCensus")), &QAction::triggered, this,
            &TMainMenufrm::staffDailyCensus);
    connect(item(QStringLiteral("StaffDailySheet")), &QAction::triggered, this,
            &TMainMenufrm::staffDailySheet);
    connect(item(QStringLiteral("StaffDueBalanceSummary")), &QAction::triggered, this,
            &TMainMenufrm::staffDueBalanceSummary);
    connect(item(QStringLiteral("_40")), &QAction::triggered, this, &TMainMenufrm::calculator);
    // A switch rather than a screen: ticked, the charts show under the dashboards.
    QAction* charts = item(QStringLiteral("_55"));
    // Checked before the toggled connection exists, so no signal reaches m_charts, which buildBody
    // has not created yet.
    charts->setCheckable(true);
    charts->setChecked(true);
    connect(charts, &QAction::toggled, this, [this](bool on) { m_charts->setWanted(on); });
    connect(item(QStringLiteral("DataConnect")), &QAction::triggered, this,
            &TMainMenufrm::dataConnect);
}

void TMainMenufrm::buildBody() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("desktop"));
    central->setStyleSheet(QStringLiteral("#desktop { background: #e4eaf1; }"
                                          "#topStrip { background: #1d3557; }"
                                          "#topStrip QLabel { color: white; }"
                                          "#bottomStrip { background: #000080; }"
                                          "#bottomStrip QLabel { color: white; }"));

    auto* topStrip = new QWidget(central);
    topStrip->setObjectName(QStringLiteral("topStrip"));
    topStrip->setAttribute(Qt::WA_StyledBackground);
    Label6 = stripLabel(topStrip, "Label6", 11, true);
    Label5 = stripLabel(topStrip, "Label5", 11, false);
    Label4 = stripLabel(topStrip, "Label4", 20, true);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* top = new QHBoxLayout(topStrip);
    top->setContentsMargins(14, 8, 14, 8);
    auto* who = new QVBoxLayout;
    who->addWidget(Label6);
    who->addWidget(Label5);
    top->addLayout(who);
    top->addStretch();
    top->addWidget(Label4);

    // Each grid gets its own StyledQueryModel, parented to the grid so they are destroyed
    // together; the lambda returns both for the std::tie lines below.
    const auto grid = [&](const char* name) {
        auto* g = new DataGrid(central);
        g->setObjectName(QLatin1String(name));
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
        g->verticalHeader()->hide();
        // Column widths from the first rows; measuring a thousand rows costs more than the
        // statement itself.
        g->horizontalHeader()->setResizeContentsPrecision(60);
        auto* m = new StyledQueryModel(g);
        g->setSourceModel(m);
        return std::pair{g, m};
    };
    // Only DBGrid1 is filtered, for the F6 key handled in eventFilter.
    std::tie(DBGrid1, m_logins) = grid("DBGrid1");
    std::tie(DBGrid2, m_visits) = grid("DBGrid2");
    std::tie(DBGrid4, m_dues) = grid("DBGrid4");
    std::tie(DBGrid9, m_dueList) = grid("DBGrid9");
    DBGrid1->horizontalHeader()->hide();
    DBGrid1->installEventFilter(this);
    // The due list is shown at 85% of the usual font size, with rows sized to that smaller font
    // plus 4 pixels.
    QFont small = DBGrid9->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    DBGrid9->setFont(small);
    DBGrid9->verticalHeader()->setDefaultSectionSize(QFontMetrics(small).height() + 4);

    // A row whose cnt exceeds 600 is orange and struck out: cnt 601 is marked, 600 is not.
    m_logins->setRowStyler([](const QSqlRecord& r) {
        StyledQueryModel::RowStyle s;
        if (r.value(QStringLiteral("cnt")).toInt() > 600) {
            s.background = kAttention;
            s.strikeOut = true;
        }
        return s;
    });
    // Any due above a zero Amount marks the visit row orange; zero or negative dues leave it
    // plain.
    m_visits->setRowStyler([](const QSqlRecord& r) {
        StyledQueryModel::RowStyle s;
        if (Amount::fromSql(r.value(QStringLiteral("due"))) > Amount())
            s.background = kAttention;
        return s;
    });
    m_visits->setAmountFields({QStringLiteral("due")});
    m_dues->setAmountFields({QStringLiteral("amt"), QStringLiteral("discount"),
                             QStringLiteral("receipt"), QStringLiteral("target"),
                             QStringLiteral("remaing_target"), QStringLiteral("daily_target"),
                             QStringLiteral("twodays")});
    // The palette's highlight colour darkened by darker(140) marks the two target columns.
    m_dues->setHighlightFields({QStringLiteral("target"), QStringLiteral("daily_target")},
                               palette().color(QPalette::Highlight).darker(140));
    m_dueList->setAmountFields(
        {QStringLiteral("vatbill"), QStringLiteral("advance"), QStringLiteral("due")});

    // Log-ins beside the visits; the staff summary beside the due list, which needs the
    // room of its seven columns.
    auto* upper = new QHBoxLayout;
    upper->setSpacing(10);
    upper->addWidget(DBGrid1, 1);
    upper->addWidget(DBGrid2, 4);
    auto* lower = new QHBoxLayout;
    lower->setSpacing(10);
    lower->addWidget(DBGrid4, 4);
    lower->addWidget(DBGrid9, 3);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 10, 10, 10);
    body->setSpacing(10);
    body->addLayout(upper, 3);
    body->addLayout(lower, 2);

    // The charts read the same staff-due model as DBGrid4, so they see whatever the last dashboard
    // refresh loaded.
    m_charts = new DashboardStrip(m_session, *m_dues, central);
    body->addWidget(m_charts, 2);

    auto* bottomStrip = new QWidget(central);
    bottomStrip->setObjectName(QStringLiteral("bottomStrip"));
    bottomStrip->setAttribute(Qt::WA_StyledBackground);
    Label3 = stripLabel(bottomStrip, "Label3", 11, true);
    lbl_nepali_date = stripLabel(bottomStrip, "lbl_nepali_date", 11, true);
    lbl_nepali_date->setAlignment(Qt::AlignCenter);
    Label1 = stripLabel(bottomStrip, "Label1", 11, true);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* bottom = new QHBoxLayout(bottomStrip);
    bottom->setContentsMargins(14, 6, 14, 6);
    bottom->addWidget(Label3, 1);
    bottom->addWidget(lbl_nepali_date, 1);
    bottom->addWidget(Label1, 1);

    auto* page = new QVBoxLayout(central);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(topStrip);
    page->addLayout(body, 1);
    page->addWidget(bottomStrip);
    setCentralWidget(central);
}

// Returns null for a name never registered, which callers check before use.
QAction* TMainMenufrm::item(const QString& name) const {
    return m_items.value(name);
}

// A name with no menu item is still stored, but nothing gets enabled for it.
void TMainMenufrm::setScreen(const QString& itemName, Screen screen) {
    m_screens.insert(itemName, std::move(screen));
    if (QAction* a = item(itemName))
        a->setEnabled(true);
}

// m_ended is cleared so a window ended earlier can be started again. The due list is read only
// here, not at each tick; activate then starts the timers.
void TMainMenufrm::start() {
    m_ended = false;
    // The house's window style, as last chosen on the company profile.
    applytheme(m_session.gTheme);
    showMaximized();
    refreshDashboards();
    openDueList();
    activate();
}

// A screen that ended the program (through endProgram or closeEvent, which set m_ended) must not
// be followed by activate, which would restart the timers.
void TMainMenufrm::runScreen(const Screen& screen) {
    screen();
    if (!m_ended)
        activate();
}

// Unlike closeEvent, there is no question, no backup hook and no closeuserlog; m_ended is set
// before close() so closeEvent accepts at once.
void TMainMenufrm::endProgram() {
    m_ended = true;
    m_clock->stop();
    m_refresh->stop();
    mainDb().close();
    close();
    emit closed();
}

// Runs at start and after every screen: the alias and user labels are reset, the timers restarted,
// and tick called so the clock shows at once instead of after a second.
void TMainMenufrm::activate() {
    Label5->setText(m_login.alias());
    Label6->setText(QStringLiteral("User : ") + m_session.gUserName);
    m_clock->start();
    m_refresh->start();
    tick();
    try {
        applyRights();
        const QDate day = m_login.pickerDate();
        const QString bs = adtobs(day);
        // The adtobs string is cut by position: characters 9 and 10 are taken as the day and the
        // first four as the year, so it must have at least ten characters in that layout.
        lbl_nepali_date->setText(nepalimonthname(day) + QLatin1Char(' ') + bs.mid(8, 2) +
                                 QStringLiteral(", ") + bs.left(4));
        Label3->setText(QLocale().toString(day, QStringLiteral("dddd, MMMM dd, yyyy ")));
        fillFirmMenu();
        // The current firm is reset to firm 1 at every activation, so a firm chosen from the Firm
        // menu lasts until the next screen closes.
        m_session.curfirm = 1;
        firmtype(1, m_session);
        firmname(1, m_session);
        m_firmItems.first()->setText(escapeampersand(m_session.curfirmname));
        showFirm();
        m_charts->refresh();
    } catch (const DbError& e) {
        // Activation follows every screen: a connection lost meanwhile was said by the screen,
        // or is said by the next action, with the offer to reconnect.
        if (e.connectionLost())
            logError(e, QStringLiteral("main menu"));
        else
            showError(m_prompter, e);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

// Rights are read once and kept in m_rights for the window's life. User id 1 sees every item and
// the charts; other users need right 55 for the charts.
void TMainMenufrm::applyRights() {
    if (!m_rights)
        m_rights = usermenuids(m_session.gUserId);
    m_charts->setAllowed(m_session.gUserId == 1 || m_rights->contains(55));
    if (m_session.gUserId == 1)
        return;
    // Items are only ever hidden here, never shown again, so a right added while the window is
    // open takes effect only for a new window.
    for (int id = 1; id <= 55; ++id)
        if (rightsApply(id) && !m_rights->contains(id))
            if (QAction* a = item(QLatin1Char('_') + QString::number(id)))
                a->setVisible(false);
}

// Firms 2 to 26 are matched against the firm list by number; firm 1 is named by activate instead.
void TMainMenufrm::fillFirmMenu() {
    const QList<FirmRow> firms = firmlist();
    for (int n = 2; n <= 26; ++n) {
        QAction* a = m_firmItems.at(n - 1);
        const auto row =
            std::find_if(firms.begin(), firms.end(), [n](const FirmRow& f) { return f.firm == n; });
        // A number without a firm row is hidden like an inactive firm.
        const bool shown = row != firms.end() && row->active;
        if (shown)
            a->setText(escapeampersand(row->firmname));
        a->setVisible(shown);
    }
}

// curfirm is set before the name and type are read, so a failure in either leaves curfirm changed
// while the title still shows the old firm.
void TMainMenufrm::chooseFirm(int firm) {
    try {
        m_session.curfirm = firm;
        firmname(firm, m_session);
        firmtype(firm, m_session);
        showFirm();
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

void TMainMenufrm::showFirm() {
    setWindowTitle(m_session.curfirmname);
    Label4->setText(m_session.curfirmname);
}

// The hour stays in 24-hour form and only the suffix depends on it: 14 o'clock reads "14:…:… PM".
void TMainMenufrm::tick() {
    const QTime now = QTime::currentTime();
    Label1->setText(now.toString(QStringLiteral("HH:mm:ss")) +
                    (now.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM")));
}

void TMainMenufrm::refreshDashboards() {
    // A message about the visits grid must not pile up under the next tick, and a tick that
    // comes while a screen holds a transaction open must not read (or fail) inside it.
    const QSqlDatabase db = mainDb();
    if (m_refreshing || m_ended || !db.isOpen() || inTransaction(db))
        return;
    m_refreshing = true;
    // One small read on the main server says whether anything the grids show moved since they
    // were read. A read server may lag behind it, so grids read there are read at every tick.
    const QSqlDatabase from = readDb();
    // Main and read connections are compared by connection name; the same name means the grids
    // read from the main server and the stamp can be trusted.
    const bool onMain = from.connectionName() == db.connectionName();
    QString stamp;
    std::optional<DbError> failed;
    try {
        // The working date is appended to the server's stamp, so a changed working date forces a
        // reread even when the server's data did not move. Off the main server the stamp stays
        // empty.
        if (onMain)
            stamp = lookupValue(QStringLiteral("select dash_stamp()"), {}, db).toString() +
                    QLatin1Char(';') + m_session.gDate.toString(Qt::ISODate);
    } catch (const DbError& e) {
        // A failed stamp read skips all three grids (the loop breaks at once) and goes straight to
        // the error reporting below.
        failed = e;
    }
    // Only an unchanged stamp read from the main server skips the work; with a read server this
    // condition is never true.
    if (!failed && onMain && stamp == m_dashboardStamp) {
        m_refreshing = false;
        return;
    }
    // Column widths are sized only on the first filled read, so widths the user sets are not reset
    // every ten seconds; while reads keep failing the log-ins model stays empty and sizing waits.
    const bool first = m_logins->columnCount() == 0;
    for (const Dashboard which : {Dashboard::Logins, Dashboard::Visits, Dashboard::StaffDues}) {
        if (failed)
            break;
        refreshDashboard(which, from);
        // The connection went away under the first: the others would only fail the same way.
        if (!db.isOpen())
            break;
    }
    if (first)
        for (DataGrid* g : {DBGrid1, DBGrid2, DBGrid4})
            g->resizeColumnsToContents();
    // The first model with an error wins, in the order log-ins, visits, staff dues, and replaces
    // any stamp error.
    QSqlError failure;
    for (const QSqlQueryModel* m :
         {static_cast<QSqlQueryModel*>(m_logins), static_cast<QSqlQueryModel*>(m_visits),
          static_cast<QSqlQueryModel*>(m_dues)})
        if (m->lastError().isValid()) {
            failure = m->lastError();
            break;
        }
    if (failure.isValid())
        failed = DbError::fromServer(failure, QStringLiteral("dashboard"));
    // A failed read is tried again at the next tick whatever the stamp says.
    m_dashboardStamp = failed ? QString() : stamp;
    // Said once, not at every tick; the lists come back by themselves with the connection.
    if (!failed) {
        // Clearing the flag on success lets the next failure be reported once again.
        m_dashboardsFailing = false;
    } else if (!m_dashboardsFailing) {
        m_dashboardsFailing = true;
        showError(m_prompter, *failed, Outcome::NoWrite,
                  QStringLiteral("The main menu's lists could not be read."));
    }
    m_refreshing = false;
}

// The Dialect is built from the session on every call; the visits grid covers the day before the
// working date through the working date itself.
void TMainMenufrm::refreshDashboard(Dashboard which, const QSqlDatabase& db) {
    const Dialect d = Dialect::of(m_session);
    switch (which) {
    case Dashboard::Logins:
        m_logins->setQuery(
            d.procedureCall(QStringLiteral("sp_StaffLoginByDate"), {d.sqldate(m_session.gDate)}),
            db);
        showColumns(DBGrid1, m_logins, {{"username", ""}, {"logtime", ""}, {"outtime", ""}});
        break;
    case Dashboard::Visits:
        m_visits->setQuery(
            d.procedureCall(QStringLiteral("sp_visitwithworksheet"),
                            {d.sqldate(m_session.gDate.addDays(-1)), d.sqldate(m_session.gDate)}),
            db);
        showColumns(DBGrid2, m_visits,
                    {{"dayss", "Date"},
                     {"billtime", ""},
                     {"empname", "Staff"},
                     {"firmname", "FirmName "},
                     {"visit", "Visit"},
                     {"due", ""},
                     {"ld", "Last Inv Date"},
                     {"visit_cnt", ""}});
        break;
    case Dashboard::StaffDues:
        m_dues->setQuery(d.procedureCall(QStringLiteral("sp_StaffDueSummary"), {}), db);
        showColumns(DBGrid4, m_dues,
                    {{"empname", "Staff"},
                     {"cnt", ""},
                     {"amt", "Due"},
                     {"r_cnt", ""},
                     {"discount", ""},
                     {"receipt", ""},
                     {"target", "Monthly Target"},
                     {"remaing_target", "Remaning Target"},
                     {"daily_target", ""},
                     {"twodays", ""}});
        break;
    case Dashboard::DueList:
        m_dueList->setQuery(d.procedureCall(QStringLiteral("sp_DueListFromAccount"), {}), db);
        // Only the due list skips showColumns on an error; the other cases call it anyway, where
        // an empty record changes nothing.
        if (m_dueList->lastError().isValid())
            return;
        showColumns(DBGrid9, m_dueList,
                    {{"empname", ""},
                     {"particular", ""},
                     {"regno", ""},
                     {"dy", "day"},
                     {"vatbill", ""},
                     {"advance", ""},
                     {"due", "Client Progm"}});
        break;
    }
}

// Read from the read server; unlike the dashboards, every failure here is reported, and column
// widths are resized after each successful read.
void TMainMenufrm::openDueList() {
    refreshDashboard(Dashboard::DueList, readDb());
    if (m_dueList->lastError().isValid()) {
        showError(m_prompter,
                  DbError::fromServer(m_dueList->lastError(), QStringLiteral("due list")),
                  Outcome::NoWrite, QStringLiteral("The due list could not be read."));
        return;
    }
    DBGrid9->resizeColumnsToContents();
}

// F6 on the log-ins grid is consumed even when no attendance screen is registered; other keys and
// events go to the base class.
bool TMainMenufrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F6) {
        if (m_attendanceEntry)
            runScreen(m_attendanceEntry);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Dates pass through reportdate and the output is always a preview; any exception from building or
// requesting the report is shown and swallowed.
void TMainMenufrm::runReport(const QString& report, const QString& caption, const QDate& init,
                             const QDate& final, const QString& invno, const QString& fromdate) {
    try {
        ReportRequest r;
        r.company = m_session.curfirmname;
        r.address = m_session.companyaddress;
        r.report = report;
        r.caption = caption;
        r.init = reportdate(init);
        r.final = reportdate(final);
        r.invno = invno;
        r.poweredby = QStringLiteral("CRYSTAL");
        r.fromdate = fromdate;
        r.output = QStringLiteral("Preview");
        requestreport(m_workstation, m_prompter, m_session, r);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

// The report runs whether or not the dialog was accepted, using whatever m_session.uptodate holds
// afterwards. runScreen calls activate in between, so curfirmname is firm 1's when the report is
// requested.
void TMainMenufrm::staffDailyCensus() {
    try {
        runScreen([this] { execModal(m_uptoDate); });
        const QDate day = m_session.uptodate;
        runReport(QStringLiteral("STAFFDAILY"), QString(), day, day, QString(),
                  QStringLiteral("Date: ") + adtobs(day));
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

void TMainMenufrm::staffDailySheet() {
    try {
        runScreen([this] { execModal(m_dateRange); });
        // The three answers become the report caption "YES", "NO" or "CANCEL", which the report
        // itself interprets; Cancel is the default.
        const Prompter::Answer answer =
            m_prompter.question(QStringLiteral("YES=SUMMARY; NO=DETAIL; CANCEL=SAME PAGE DEETAIL"),
                                QStringLiteral("Report Type"), Prompter::Buttons::YesNoCancel,
                                Prompter::Answer::Cancel);
        const QString caption = answer == Prompter::Answer::Yes  ? QStringLiteral("YES")
                                : answer == Prompter::Answer::No ? QStringLiteral("NO")
                                                                 : QStringLiteral("CANCEL");
        runReport(QStringLiteral("STAFFDAILYSHEEET"), caption, m_session.fromdate, m_session.todate,
                  QStringLiteral("0"),
                  QStringLiteral("From: ") + adtobs(m_session.fromdate) + QStringLiteral(" To ") +
                      adtobs(m_session.todate));
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

void TMainMenufrm::staffDueBalanceSummary() {
    try {
        runScreen([this] { execModal(m_dateRange); });
        const Prompter::Answer answer =
            m_prompter.question(QStringLiteral("YES=STAFF SUMMARY, NO=CLIENT DETAIL"),
                                QStringLiteral("Staffwise Client Balance Report"),
                                Prompter::Buttons::YesNo, Prompter::Answer::No);
        // Yes chooses the staff summary report "CLIENTBALANCEREPORT1", any other answer the client
        // detail "CLIENTBALANCEREPORT".
        runReport(answer == Prompter::Answer::Yes ? QStringLiteral("CLIENTBALANCEREPORT1")
                                                  : QStringLiteral("CLIENTBALANCEREPORT"),
                  QString(), m_session.fromdate, m_session.todate, QStringLiteral("0"),
                  QStringLiteral("From: ") + adtobs(m_session.fromdate) + QStringLiteral(" To ") +
                      adtobs(m_session.todate));
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

// Programs are tried in this order; one that is found but fails to start is passed over for the
// next.
void TMainMenufrm::calculator() {
    for (const char* program :
         {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(program));
        if (!path.isEmpty() && QProcess::startDetached(path, {}))
            return;
    }
    m_prompter.information(QStringLiteral("No calculator program is installed."));
}

// Reopens the main connection under the session's alias; nothing here catches an exception from
// opendatabase.
void TMainMenufrm::dataConnect() {
    m_dm.opendatabase(DataModule::Main, m_session.alias);
}

// An ended program closes without asking, which is the path endProgram takes and what a second
// close meets.
void TMainMenufrm::closeEvent(QCloseEvent* event) {
    if (m_ended) {
        event->accept();
        return;
    }
    if (m_prompter.question(QStringLiteral("Are You Sure"), QStringLiteral("End Program"),
                            Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes) {
        event->ignore();
        return;
    }
    // The backup hook runs after the user confirms and before the timers stop and the log closes.
    if (m_backupOnClose)
        m_backupOnClose();
    m_ended = true;
    // Timers stop before the database closes so no tick or refresh reads a closed connection.
    m_clock->stop();
    m_refresh->stop();
    try {
        closeuserlog(m_session.gLogNo, QDateTime::currentDateTime());
        mainDb().close();
    } catch (const std::exception&) {
        // A failure to close the user log or database is only reported; the window still closes
        // and closed is emitted.
        m_prompter.information(QStringLiteral("Network Busy"));
    }
    event->accept();
    emit closed();
}

} // namespace orv
