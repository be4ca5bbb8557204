/*
 * Four report screens over visit data, each a dialog with a filter row, a grid on a
 * StyledQueryModel and a menu bar. Each one builds its Statement from visitreportqueries using the
 * session's dialect, its date range or a fiscal year, and the keys of its lists. It runs the
 * statement through reportkit::run and then sizes the columns. The export items build their
 * statement again instead of reading the grid. The client summary writes the chosen fiscal year
 * into the session, while the monthly list passes the year's text. Three screens open
 * TVisitReport_frm for one client on a double-click, through showClientVisits.
 */
#include "VisitSummaries_frm.h"

#include "Calendar.h"
#include "DataGrid.h"
#include "DateRangeFrm.h"
#include "Dialect.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Fields.h"
#include "FiscalYearCombo.h"
#include "LookupDialog.h"
#include "Modal.h"
#include "Prompter.h"
#include "ReportExport.h"
#include "Session.h"
#include "StyledQueryModel.h"
#include "VisitReportKit.h"
#include "VisitReport_frm.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlField>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace orv {

namespace {

// Title bar with maximize and close buttons only; all four screens set these flags.
constexpr Qt::WindowFlags kReportFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                                         Qt::WindowCloseButtonHint;

// autoDefault is off, so Enter in a field does not press the button.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// The label goes into the field's parent widget and becomes its buddy, so the field must already
// be parented.
void addLabelled(QHBoxLayout* row, const QString& caption, QWidget* field) {
    auto* l = new QLabel(caption, field->parentWidget());
    l->setBuddy(field);
    row->addWidget(l);
    row->addWidget(field);
}

KeyedList* list(QWidget* parent, const char* name, const QString& caption) {
    auto* l = new KeyedList(parent, name, caption);
    l->setMinimumContentsLength(16);
    return l;
}

// The bar is installed as the layout's menu bar, so it sits above every row added to outer.
QMenuBar* menuBar(QDialog* screen, QVBoxLayout* outer) {
    auto* bar = new QMenuBar(screen);
    outer->setMenuBar(bar);
    return bar;
}

// The open fiscal years up to the working date, the session's own chosen.
void loadYears(QComboBox* box, FiscalYearList& years, const Session& session, Prompter& prompter) {
    try {
        loadfiscalyears(box, years, adtobs(session.gDate), session.gCurrentFiscalYear, false);
    } catch (const DbError& e) {
        showError(prompter, e);
    }
}

// The year's last day; the last year loaded has no following one to end before.
QDate yearEnd(const FiscalYearList& years, int index) {
    // The stored end date is used only when it is valid and not before the start.
    const QDate start = years.fiscalstartat(index);
    const QDate end = years.fiscalendat(index);
    if (end.isValid() && end >= start)
        return end;
    // Otherwise the end is the day before the next start. The first four characters of the BS
    // start, read as a number, get 1 added and "/04/01" appended: a start shown as 2079/05/10
    // gives 2080/04/01, which is converted to AD and stepped back one day. If that text does not
    // convert, the end falls back to one AD year after the start, less a day.
    const QDate next =
        bstoad(QString::number(adtobs(start).left(4).toInt() + 1) + QStringLiteral("/04/01"));
    return next.isValid() ? next.addDays(-1) : start.addYears(1).addDays(-1);
}

// The visit report of one client over the session's range, its panel locked.
void showClientVisits(Session& session, Prompter& prompter, TDateRangeFrm& dateRange,
                      QWidget* parent, const QSqlRecord& row, bool askRange) {
    // Takes id, sn and firmname by name; an empty record or a null id returns before any dialog is
    // built.
    if (row.isEmpty() || row.value(QStringLiteral("id")).isNull())
        return;
    // The report gets the same session and range dialog as its caller.
    TVisitReport_frm report(session, prompter, dateRange, parent);
    report.presetClient(row.value(QStringLiteral("id")).toInt(),
                        row.value(QStringLiteral("sn")).toInt(),
                        row.value(QStringLiteral("firmname")).toString(), !askRange);
    // With askRange the panel stays unlocked and a range is asked for first; without it the panel
    // is locked and the session's current range is used at once.
    if (askRange)
        report.DateRangeClick();
    else
        report.runQuery();
    execModal(report);
}

// A row of the model by the field names exactly as the statement gives them: "SN", the
// row kind, and "sn", the contract row, differ only in case.
QVariant exactField(const QSqlRecord& r, const QString& name) {
    // Looking a field up by name in a QSqlRecord ignores case, so it can hit the wrong one of two
    // names that differ only in case; comparing with == keeps the case. A name that is not found
    // gives an invalid QVariant, which reads as null and converts to 0.
    for (int c = 0; c < r.count(); ++c)
        if (r.fieldName(c) == name)
            return r.value(c);
    return {};
}

} // namespace

// ---------------------------------------------------------------------------------------

TClientVisitSummary_frm::TClientVisitSummary_frm(Session& session, Prompter& prompter,
                                                 TDateRangeFrm& dateRange, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_dateRange(dateRange) {
    setObjectName(QStringLiteral("ClientVisitSummary_frm"));
    setWindowTitle(QStringLiteral("Client Visit Summary"));
    setWindowFlags(kReportFlags);
    auto* outer = new QVBoxLayout(this);
    QMenuBar* bar = menuBar(this, outer);
    auto* top = new QHBoxLayout;
    btndaterange = button(this, "btndaterange", QStringLiteral("&Date Range"));
    txtfrom = reportkit::rangeField(this, "txtfrom");
    txtto = reportkit::rangeField(this, "txtto");
    cbocategory = new QComboBox(this);
    cbocategory->setObjectName(QStringLiteral("cbocategory"));
    cbocategory->addItems({QStringLiteral("-- All --"), QStringLiteral("A"), QStringLiteral("B"),
                           QStringLiteral("C")});
    cbofy = new QComboBox(this);
    cbofy->setObjectName(QStringLiteral("cbofy"));
    top->addWidget(btndaterange);
    addLabelled(top, QStringLiteral("From"), txtfrom);
    addLabelled(top, QStringLiteral("To"), txtto);
    addLabelled(top, QStringLiteral("Category"), cbocategory);
    addLabelled(top, QStringLiteral("Fiscal Year"), cbofy);
    top->addStretch();
    outer->addLayout(top);
    m_rows = new StyledQueryModel(this);
    m_rows->setAmountFields(
        {QStringLiteral("due"), QStringLiteral("annualfee"), QStringLiteral("visit_amt")});
    DBGrid1 = reportkit::reportGrid(this, m_session, m_rows);
    outer->addWidget(DBGrid1, 1);

    reportkit::addItem(bar, "Exit", QStringLiteral("Exit"), Qt::Key_Escape, [this] { reject(); });
    QMenu* report = bar->addMenu(QStringLiteral("Report"));
    report->setObjectName(QStringLiteral("Report"));
    reportkit::addItem(report, "Export", QStringLiteral("Export"), {}, [this] { ExportClick(); });
    reportkit::addSearch(report, DBGrid1);

    connect(btndaterange, &QPushButton::clicked, this, [this] { DateRangeClick(); });
    // Any index change, whether from the user or from code, updates the session's fiscal year;
    // showEvent blocks this while it loads.
    connect(cbofy, &QComboBox::currentIndexChanged, this, [this] { yearChosen(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    resize(1150, 650);
}

// Runs on every show, not only the first: the category goes back to its first entry and the years
// are loaded again.
void TClientVisitSummary_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    cbocategory->setCurrentIndex(0);
    {
        // Signals are blocked while the combo fills, so yearChosen does not run for each index on
        // the way; it runs once below, on the final choice.
        const QSignalBlocker quiet(cbofy);
        loadYears(cbofy, m_years, m_session, m_prompter);
    }
    yearChosen();
}

// Writes the chosen year's prefix, start and end into the session; runQuery and ExportClick read
// the start and end from there. With no year loaded the index is -1 and the end is left invalid.
void TClientVisitSummary_frm::yearChosen() {
    const int i = cbofy->currentIndex();
    m_session.selprefix = m_years.fiscalprefixat(i);
    m_session.selfystart = m_years.fiscalstartat(i);
    m_session.selfyend = i < 0 ? QDate() : yearEnd(m_years, i);
}

void TClientVisitSummary_frm::DateRangeClick() {
    execModal(m_dateRange);
    runQuery();
}

void TClientVisitSummary_frm::runQuery() {
    txtfrom->setText(reportkit::rangeText(m_session, m_session.fromdate));
    txtto->setText(reportkit::rangeText(m_session, m_session.todate));
    if (!reportkit::run(*m_rows,
                        visitreportqueries::annualFee(Dialect::of(m_session), m_session.fromdate,
                                                      m_session.todate, m_session.selfystart,
                                                      m_session.selfyend),
                        m_prompter))
        return;
    DBGrid1->resizeColumnsToContents();
}

// Builds the same statement as runQuery from the session, so the export follows the session's
// current range and year even if the grid was filled earlier.
void TClientVisitSummary_frm::ExportClick() {
    reportkit::exportStatement(
        m_prompter, m_session, QStringLiteral("Visit Summary"),
        visitreportqueries::annualFee(Dialect::of(m_session), m_session.fromdate, m_session.todate,
                                      m_session.selfystart, m_session.selfyend),
        true);
}

// Opens the visit report for the current row, locked to that client and run over the session's
// range, with no range dialog.
void TClientVisitSummary_frm::DBGrid1DblClick() {
    if (!DBGrid1->currentIndex().isValid())
        return;
    showClientVisits(m_session, m_prompter, m_dateRange, this, currentRecord(*DBGrid1, *m_rows),
                     false);
}

// ---------------------------------------------------------------------------------------

TClientVisitMonthly_frm::TClientVisitMonthly_frm(Session& session, Prompter& prompter,
                                                 TDateRangeFrm& dateRange, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_dateRange(dateRange) {
    setObjectName(QStringLiteral("ClientVisitMonthly_frm"));
    setWindowTitle(QStringLiteral("Program Typewise Client List"));
    setWindowFlags(kReportFlags);
    auto* outer = new QVBoxLayout(this);
    QMenuBar* bar = menuBar(this, outer);
    cbostaff = list(this, "cbostaff", QStringLiteral("Employee"));
    cboplatform = list(this, "cboplatform", QStringLiteral("Platform"));
    cboprogram_type = list(this, "cboprogram_type", QStringLiteral("Prog Type"));
    cboversion = list(this, "cboversion", QStringLiteral("Version"));
    cbosector = list(this, "cbosector", QStringLiteral("Sector"));
    cbofy = new QComboBox(this);
    cbofy->setObjectName(QStringLiteral("cbofy"));
    btnrefresh = button(this, "btnrefresh", QStringLiteral("&Refresh"));
    auto* top = new QHBoxLayout;
    addLabelled(top, QStringLiteral("Employee"), cbostaff);
    addLabelled(top, QStringLiteral("* Platform"), cboplatform);
    addLabelled(top, QStringLiteral("* Prog Type"), cboprogram_type);
    addLabelled(top, QStringLiteral("* Version"), cboversion);
    addLabelled(top, QStringLiteral("Sector"), cbosector);
    addLabelled(top, QStringLiteral("FY"), cbofy);
    top->addWidget(btnrefresh);
    top->addStretch();
    outer->addLayout(top);

    m_rows = new StyledQueryModel(this);
    m_rows->setAmountFields({QStringLiteral("ANNUALFEE"), QStringLiteral("due")});
    // Rows are styled by the upper-case SN field: 1 and 3 are bold, 6 is italic and any other
    // value is plain. exactField keeps this from reading the lower-case sn instead.
    m_rows->setRowStyler([](const QSqlRecord& r) {
        StyledQueryModel::RowStyle s;
        const int kind = exactField(r, QStringLiteral("SN")).toInt();
        s.bold = kind == 1 || kind == 3;
        s.italic = kind == 6;
        return s;
    });
    DBGrid1 = reportkit::reportGrid(this, m_session, m_rows);
    outer->addWidget(DBGrid1, 1);

    QMenu* report = bar->addMenu(QStringLiteral("Report"));
    report->setObjectName(QStringLiteral("Report"));
    reportkit::addItem(report, "Export", QStringLiteral("Export"), {}, [this] { ExportClick(); });
    reportkit::addItem(report, "MonthlyVisitList", QStringLiteral("Monthly Visit List"), {},
                       [this] { MonthlyVisitListClick(); });
    reportkit::addItem(bar, "Exit", QStringLiteral("Exit"), Qt::Key_Escape, [this] { reject(); });
    reportkit::addSearch(report, DBGrid1);

    connect(btnrefresh, &QPushButton::clicked, this, [this] { RefreshClick(); });
    // activated fires only on a user's choice, not on setCurrentIndex, so the refills inside
    // fillKeyed do not set off this chain; showEvent starts it by hand.
    connect(cboplatform, &QComboBox::activated, this, [this] { loadProgramTypes(); });
    connect(cbofy, &QComboBox::activated, this, [this] { loadProgramTypes(); });
    connect(cboprogram_type, &QComboBox::activated, this, [this] { loadVersions(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    resize(1200, 680);
}

// Loads only once: staff, platforms and sectors, then the years, then program types. Program types
// read the platform key and in turn load the versions.
void TClientVisitMonthly_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    const FirstErrorOnly once;
    reportkit::fillKeyed(cbostaff, QStringLiteral("-- All Staff -- "),
                         QStringLiteral("select * from emplist order by empname"),
                         QStringLiteral("id"), QStringLiteral("empname"), m_prompter);
    reportkit::fillKeyed(cboplatform, QStringLiteral("-- All Platform --"),
                         QStringLiteral("select * from platform_type order by sn"),
                         QStringLiteral("sn"), QStringLiteral("platform_type"), m_prompter);
    reportkit::fillKeyed(cbosector, QStringLiteral("-- All Sector --"),
                         QStringLiteral("select * from sector "), QStringLiteral("sect_code"),
                         QStringLiteral("sector"), m_prompter);
    loadYears(cbofy, m_years, m_session, m_prompter);
    loadProgramTypes();
}

// With "All" chosen the platform key is 0, which gives "... where platform_id=0 order by sn"; key
// 3 gives platform_id=3. The refill resets program type to "All", so the versions are reloaded
// after it.
void TClientVisitMonthly_frm::loadProgramTypes() {
    // The platform key is a number from the list, never typed.
    reportkit::fillKeyed(cboprogram_type, QStringLiteral("-- All Program Type --"),
                         QStringLiteral("select * from program_type where platform_id=") +
                             QString::number(cboplatform->key()) + QStringLiteral(" order by sn"),
                         QStringLiteral("sn"), QStringLiteral("program_type"), m_prompter);
    loadVersions();
}

// Reads the program type key as it stands, which is 0 straight after loadProgramTypes because that
// refill chose "All".
void TClientVisitMonthly_frm::loadVersions() {
    reportkit::fillKeyed(cboversion, QStringLiteral("-- All Program Version --"),
                         QStringLiteral("select * from program_version where program_type_id=") +
                             QString::number(cboprogram_type->key()) +
                             QStringLiteral(" order by sn"),
                         QStringLiteral("sn"), QStringLiteral("version_name"), m_prompter);
}

// The fiscal year is passed as the combo's text, not as an index or as dates, and each list passes
// its key, with 0 for "All".
void TClientVisitMonthly_frm::RefreshClick() {
    const Statement s =
        visitreportqueries::monthly(Dialect::of(m_session), cbofy->currentText(), cbosector->key(),
                                    cboprogram_type->key(), cboversion->key(), cbostaff->key());
    if (!reportkit::run(*m_rows, s, m_prompter))
        return;
    // The fixed columns come first, in this order, followed by the twelve month columns.
    QList<GridColumn> columns{
        {QStringLiteral("EMPNAME"), {}},      {QStringLiteral("PROGRAM_TYPE"), {}},
        {QStringLiteral("VERSION_NAME"), {}}, {QStringLiteral("SECTOR"), {}},
        {QStringLiteral("firmname"), {}},     {QStringLiteral("address"), {}},
        {QStringLiteral("status"), {}},       {QStringLiteral("ANNUALFEE"), {}},
        {QStringLiteral("ddate"), {}},        {QStringLiteral("due"), {}},
        {QStringLiteral("TotalVisit"), {}}};
    // Appended in the order written: "04 SHRAWAN" through "12 CHAITRA", then "01 BAISAKH" to "03
    // ASHAD".
    for (const char* month :
         {"04 SHRAWAN", "05 BHADRA", "06 ASHWIN", "07 KARTIK", "08 MANGSIR", "09 POUSH", "10 MAGH",
          "11 FALGUN", "12 CHAITRA", "01 BAISAKH", "02 JESTHA", "03 ASHAD"})
        columns.append({QLatin1String(month), {}});
    showColumns(*DBGrid1, *m_rows, columns);
    DBGrid1->resizeColumnsToContents();
}

// Runs the statement directly instead of reading the grid, so the export follows the lists'
// current choices even without a Refresh; the HTML table with five columns is built here.
void TClientVisitMonthly_frm::ExportClick() {
    const Statement s =
        visitreportqueries::monthly(Dialect::of(m_session), cbofy->currentText(), cbosector->key(),
                                    cboprogram_type->key(), cboversion->key(), cbostaff->key());
    try {
        SqlQuery q;
        q.prepare(s.text);
        for (auto it = s.binds.begin(); it != s.binds.end(); ++it)
            q.bind(it.key(), it.value());
        q.exec();
        QString header;
        // The header cells are written in the same order as each row's cells below.
        for (const char* title : {"Platform", "Employee", "Firm Name", "Address", "Compile Type"})
            header += htmlheadercell(QLatin1String(title));
        QString body;
        while (q.next()) {
            const QSqlRecord r = q.raw().record();
            // Rows whose upper-case SN is 6 get their firm name written with the "<I>" attribute;
            // the grid draws the same rows in italic.
            const bool other = exactField(r, QStringLiteral("SN")).toInt() == 6;
            body += QStringLiteral("<TR>\r\n") + htmlcell(r, QStringLiteral("platform_type")) +
                    htmlcell(r, QStringLiteral("EMPNAME")) +
                    (other ? htmlcellattr(r, QStringLiteral("firmname"), QStringLiteral("<I>"))
                           : htmlcell(r, QStringLiteral("firmname"))) +
                    htmlcell(r, QStringLiteral("address")) +
                    htmlcell(r, QStringLiteral("compile_type")) + QStringLiteral("\r\n");
        }
        // The built header and body go out with the firm, title and date line; the empty QString
        // leaves out the period line, since this list is chosen by year and not by range.
        exportprebuilt(m_prompter, m_session.curfirmname, m_session.companyaddress,
                       QStringLiteral("Program Typewise Client List"), dateline(m_session.gDate),
                       QString(), header, body, {}, {}, {}, 5);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

// Exports the monthly statement's rows as the database returns them, instead of the five-column
// table that ExportClick builds.
void TClientVisitMonthly_frm::MonthlyVisitListClick() {
    reportkit::exportStatement(
        m_prompter, m_session, QStringLiteral("Monthly Client Visit"),
        visitreportqueries::monthly(Dialect::of(m_session), cbofy->currentText(), cbosector->key(),
                                    cboprogram_type->key(), cboversion->key(), cbostaff->key()),
        false);
}

void TClientVisitMonthly_frm::DBGrid1DblClick() {
    if (!DBGrid1->currentIndex().isValid())
        return;
    const QSqlRecord r = currentRecord(*DBGrid1, *m_rows);
    // Headings name no contract row.
    if (exactField(r, QStringLiteral("sn")).isNull())
        return;
    // The new record carries id and firmname as found by name, and sn taken with exactField, so
    // the lower-case sn is not replaced by SN.
    QSqlRecord row;
    for (const char* name : {"id", "firmname"})
        row.append(r.field(QLatin1String(name)));
    QSqlField sn(QStringLiteral("sn"), QMetaType(QMetaType::Int));
    sn.setValue(exactField(r, QStringLiteral("sn")));
    row.append(sn);
    // askRange is true: the report's panel stays unlocked, and the report asks for a range before
    // its first query.
    showClientVisits(m_session, m_prompter, m_dateRange, this, row, true);
}

// ---------------------------------------------------------------------------------------

TNewClientVisitSummary_frm::TNewClientVisitSummary_frm(Session& session, Prompter& prompter,
                                                       TDateRangeFrm& dateRange, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_dateRange(dateRange) {
    setObjectName(QStringLiteral("NewClientVisitSummary_frm"));
    setWindowTitle(QStringLiteral("NewClient Visit Summary"));
    setWindowFlags(kReportFlags);
    auto* outer = new QVBoxLayout(this);
    QMenuBar* bar = menuBar(this, outer);
    cbosector = list(this, "cbosector", QStringLiteral("Sector"));
    cbostaff = list(this, "cbostaff", QStringLiteral("Employee"));
    txtsearch = textField(this, "txtsearch");
    txtsearch->setMinimumWidth(200);
    // Every key release in the search box runs the query again; see eventFilter.
    txtsearch->installEventFilter(this);
    btndaterange = button(this, "btndaterange", QStringLiteral("&Date Range"));
    auto* top = new QHBoxLayout;
    addLabelled(top, QStringLiteral("Sector"), cbosector);
    addLabelled(top, QStringLiteral("Employee"), cbostaff);
    addLabelled(top, QStringLiteral("Search"), txtsearch);
    top->addWidget(btndaterange);
    top->addStretch();
    outer->addLayout(top);
    m_rows = new StyledQueryModel(this);
    m_rows->setAmountFields({QStringLiteral("bill_amount"), QStringLiteral("collection_amount"),
                             QStringLiteral("due_amount")});
    DBGrid1 = reportkit::reportGrid(this, m_session, m_rows);
    outer->addWidget(DBGrid1, 1);
    QMenu* function = bar->addMenu(QStringLiteral("Function"));
    function->setObjectName(QStringLiteral("Function"));
    reportkit::addItem(function, "Exit", QStringLiteral("Exit"), Qt::Key_Escape,
                       [this] { reject(); });
    reportkit::addSearch(function, DBGrid1);
    // Export builds the statement again from the session range, the current lists and the search
    // text.
    reportkit::addItem(function, "Export", QStringLiteral("Export"), {}, [this] {
        reportkit::exportStatement(m_prompter, m_session, QStringLiteral("NewClient Visit Summary"),
                                   visitreportqueries::newClients(
                                       Dialect::of(m_session), m_session.fromdate, m_session.todate,
                                       cbosector->key(), cbostaff->key(), txtsearch->text()),
                                   true);
    });
    connect(btndaterange, &QPushButton::clicked, this, [this] { DateRangeClick(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    resize(1200, 650);
}

void TNewClientVisitSummary_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    const FirstErrorOnly once;
    reportkit::fillKeyed(cbosector, QStringLiteral("-- All Sector --"),
                         QStringLiteral("select * from sector "), QStringLiteral("sect_code"),
                         QStringLiteral("sector"), m_prompter);
    // Chooses the first real sector after "All" when one exists, so the screen opens on a single
    // sector.
    if (cbosector->count() > 1)
        cbosector->setCurrentIndex(1);
    reportkit::fillKeyed(cbostaff, QStringLiteral("-- All Staff -- "),
                         QStringLiteral("select * from emplist where status=1 order by empname"),
                         QStringLiteral("id"), QStringLiteral("empname"), m_prompter);
}

// Key release is used because the filter sees a key press before the field has changed its text,
// while on release the typed character is already in place. Auto-repeated releases are skipped, so
// holding a key down does not query on each repeat. The event is still passed on to the field.
bool TNewClientVisitSummary_frm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtsearch && event->type() == QEvent::KeyRelease &&
        !static_cast<QKeyEvent*>(event)->isAutoRepeat())
        runQuery();
    return QDialog::eventFilter(watched, event);
}

void TNewClientVisitSummary_frm::DateRangeClick() {
    execModal(m_dateRange);
    runQuery();
}

// Reads the session range, both keys and the search text as they stand at this moment.
void TNewClientVisitSummary_frm::runQuery() {
    if (!reportkit::run(*m_rows,
                        visitreportqueries::newClients(Dialect::of(m_session), m_session.fromdate,
                                                       m_session.todate, cbosector->key(),
                                                       cbostaff->key(), txtsearch->text()),
                        m_prompter))
        return;
    showColumns(*DBGrid1, *m_rows,
                {{QStringLiteral("serial"), {}},
                 {QStringLiteral("BS_DATE"), {}},
                 {QStringLiteral("install_day"), {}},
                 {QStringLiteral("empname"), {}},
                 {QStringLiteral("firmname"), {}},
                 {QStringLiteral("address"), {}},
                 {QStringLiteral("tel"), {}},
                 {QStringLiteral("support"), {}},
                 {QStringLiteral("last_visit_date"), {}},
                 {QStringLiteral("bill_amount"), {}},
                 {QStringLiteral("collection_amount"), {}},
                 {QStringLiteral("due_amount"), {}}});
    DBGrid1->resizeColumnsToContents();
}

// Opens the report the same way as the client summary: locked to the client, with no range dialog.
void TNewClientVisitSummary_frm::DBGrid1DblClick() {
    if (!DBGrid1->currentIndex().isValid())
        return;
    showClientVisits(m_session, m_prompter, m_dateRange, this, currentRecord(*DBGrid1, *m_rows),
                     false);
}

// ---------------------------------------------------------------------------------------

TClientVisitMethod_frm::TClientVisitMethod_frm(Session& session, Prompter& prompter,
                                               TDateRangeFrm& dateRange, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_dateRange(dateRange) {
    setObjectName(QStringLiteral("ClientVisitMethod_frm"));
    setWindowTitle(QStringLiteral("ClientVisitMethod_frm"));
    setWindowFlags(kReportFlags);
    auto* outer = new QVBoxLayout(this);
    QMenuBar* bar = menuBar(this, outer);
    btnrefresh = button(this, "btnrefresh", QStringLiteral("&Refresh"));
    auto* top = new QHBoxLayout;
    top->addWidget(btnrefresh);
    top->addStretch();
    outer->addLayout(top);
    m_rows = new StyledQueryModel(this);
    m_rows->setCentredFields({QStringLiteral("site_visit"), QStringLiteral("Remote_Support"),
                              QStringLiteral("Tel_Support"), QStringLiteral("Total")});
    DBGrid1 = reportkit::reportGrid(this, m_session, m_rows);
    outer->addWidget(DBGrid1, 1);
    QMenu* report = bar->addMenu(QStringLiteral("Report"));
    report->setObjectName(QStringLiteral("Report"));
    reportkit::addItem(report, "Export", QStringLiteral("Export"), {}, [this] { ExportClick(); });
    reportkit::addItem(report, "TimewiseExport", QStringLiteral("Time-wise Export"), {},
                       [this] { TimewiseExportClick(); });
    reportkit::addItem(bar, "Exit", QStringLiteral("Exit"), Qt::Key_Escape, [this] { reject(); });
    reportkit::addSearch(report, DBGrid1);
    connect(btnrefresh, &QPushButton::clicked, this, [this] { RefreshClick(); });
    resize(900, 600);
}

// Each Refresh asks for the range first and then queries, whatever the dialog returned; this
// screen shows no range text.
void TClientVisitMethod_frm::RefreshClick() {
    execModal(m_dateRange);
    if (!reportkit::run(*m_rows,
                        visitreportqueries::visitMethod(Dialect::of(m_session), m_session.fromdate,
                                                        m_session.todate),
                        m_prompter))
        return;
    showColumns(*DBGrid1, *m_rows,
                {{QStringLiteral("team_name"), {}},
                 {QStringLiteral("staff"), {}},
                 {QStringLiteral("empname"), {}},
                 {QStringLiteral("site_visit"), {}},
                 {QStringLiteral("Remote_Support"), {}},
                 {QStringLiteral("Tel_Support"), {}},
                 {QStringLiteral("Total"), {}}});
    DBGrid1->resizeColumnsToContents();
}

void TClientVisitMethod_frm::ExportClick() {
    reportkit::exportStatement(m_prompter, m_session, QStringLiteral("Methosiwse Visit "),
                               visitreportqueries::visitMethod(
                                   Dialect::of(m_session), m_session.fromdate, m_session.todate),
                               true);
}

// Uses visitTimewise rather than visitMethod, so this export's rows are not the ones shown in the
// grid.
void TClientVisitMethod_frm::TimewiseExportClick() {
    reportkit::exportStatement(m_prompter, m_session, QStringLiteral("Timewise Visit"),
                               visitreportqueries::visitTimewise(
                                   Dialect::of(m_session), m_session.fromdate, m_session.todate),
                               true);
}

} // namespace orv
