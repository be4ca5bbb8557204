/*
 * A dialog that lists invoices under a set of filters, shows their totals, and offers actions and
 * reports on the listed rows. Each run builds an InvoiceBookFilter from the widgets and the
 * session, reads the totals and row count, and opens a paged model that fetches rows from the same
 * read server as the grid reaches them. The run's statement, filter and order are kept for
 * reports, export and locating a row. setRole, called before the dialog is shown, chooses between
 * the book and the due or not-distributed lists. Data loads on the first show, and the widget
 * signals refresh the list only after that. A pay-day editor floats over the grid's pay_day cell
 * and saves on Enter.
 */
#include "InvoiceBook_frm.h"

#include "Amount.h"
#include "BillingFunction.h"
#include "BookPosting.h"
#include "BookScreenKit.h"
#include "BsDateEdit.h"
#include "Calendar.h"
#include "ClientInvoice_frm.h"
#include "DataAccess.h"
#include "DataGrid.h"
#include "DateRangeFrm.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Fields.h"
#include "FiscalYearCombo.h"
#include "InvoiceBook_qrp.h"
#include "LookupDialog.h"
#include "Modal.h"
#include "PagedQueryModel.h"
#include "PostingReport.h"
#include "Prompter.h"
#include "ReadServer.h"
#include "ReportExport.h"
#include "Session.h"
#include "StyledQueryModel.h"
#include "Telephone_frm.h"
#include "TextRoutines.h"
#include "invoice_qrp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace orv {

using bookkit::adText;
using bookkit::tick;
using bookkit::totalField;

// Only builds the widgets; fiscal years, staff and service types are loaded by opening() when the
// dialog is first shown.
TInvoiceBook_frm::TInvoiceBook_frm(Session& session, Prompter& prompter, TDateRangeFrm& dateRange,
                                   const Workstation& workstation, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_dateRange(dateRange),
      m_workstation(workstation) {
    setObjectName(QStringLiteral("TInvoiceBook_frm"));
    setWindowTitle(QStringLiteral("Invoice Book"));
    buildScreen();
    setWindowState(Qt::WindowMaximized);
}

TInvoiceBook_frm::~TInvoiceBook_frm() = default;

void TInvoiceBook_frm::buildScreen() {
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);

    auto* filters = new QGridLayout;
    Button1 = new QPushButton(QStringLiteral("&Date Range"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    panel3 = new QWidget(this);
    panel3->setObjectName(QStringLiteral("panel3"));
    {
        auto* h = new QHBoxLayout(panel3);
        h->setContentsMargins(0, 0, 0, 0);
        cbodate = new QComboBox(panel3);
        cbodate->setObjectName(QStringLiteral("cbodate"));
        cbodate->addItems(
            {QStringLiteral("Invoice"), QStringLiteral("Issue"), QStringLiteral("Payment")});
        txtinit = textField(panel3, "txtinit", 0, true);
        txtfinal = textField(panel3, "txtfinal", 0, true);
        txtinit->setMaximumWidth(110);
        txtfinal->setMaximumWidth(110);
        h->addWidget(cbodate);
        h->addWidget(new QLabel(QStringLiteral("From"), panel3));
        h->addWidget(txtinit);
        h->addWidget(new QLabel(QStringLiteral("To"), panel3));
        h->addWidget(txtfinal);
    }
    chkfirm = tick(this, "chkfirm", QStringLiteral("All Firm"));
    chkfirm->setChecked(true);
    txtsearch = textField(this, "txtsearch", 100);
    txtsearch->setPlaceholderText(QStringLiteral("Client name"));
    cbotype = new KeyedList(this, "cbotype", QStringLiteral("Service Type"));
    cbostaff = new KeyedList(this, "cbostaff", QStringLiteral("Employee"));
    cboFy = new QComboBox(this);
    cboFy->setObjectName(QStringLiteral("cboFy"));
    cboFy->setMinimumWidth(110);
    chkfy = tick(this, "chkfy", QStringLiteral("All Fiscal Year"));
    chkfy->setChecked(true);
    chkpay_date = tick(this, "chkpay_date", QStringLiteral("Expected Payment Datewise"));
    txtpay_date_init = new BsDateEdit(this);
    txtpay_date_init->setObjectName(QStringLiteral("txtpay_date_init"));
    txtpay_date_final = new BsDateEdit(this);
    txtpay_date_final->setObjectName(QStringLiteral("txtpay_date_final"));
    chkEnvelop = tick(this, "chkEnvelop", QStringLiteral("Envelop"));
    chkprint = tick(this, "chkprint", QStringLiteral("Direct Print"));
    // They only carry the role into the list's conditions.
    chkdue = tick(this, "chkdue", QStringLiteral("Due Invoice"));
    chkdistribute = tick(this, "chkdistribute", QStringLiteral("Distribute"));
    chkorg_inv = tick(this, "chkorg_inv", QStringLiteral("Org Inv Distribute"));
    // setRole ticks the hidden box of its role, and filter() reads these boxes, so they act as
    // flags the user never sees.
    for (QCheckBox* hidden : {chkdue, chkdistribute, chkorg_inv})
        hidden->setVisible(false);

    filters->addWidget(Button1, 0, 0);
    filters->addWidget(panel3, 0, 1, 1, 3);
    filters->addWidget(chkfirm, 0, 4);
    filters->addWidget(new QLabel(QStringLiteral("Search"), this), 0, 5);
    filters->addWidget(txtsearch, 0, 6);
    filters->addWidget(new QLabel(QStringLiteral("Service Type"), this), 1, 0);
    filters->addWidget(cbotype, 1, 1);
    filters->addWidget(new QLabel(QStringLiteral("Employee"), this), 1, 2);
    filters->addWidget(cbostaff, 1, 3);
    filters->addWidget(new QLabel(QStringLiteral("Fiscal Year"), this), 1, 4);
    {
        auto* h = new QHBoxLayout;
        h->addWidget(cboFy);
        h->addWidget(chkfy);
        h->addStretch(1);
        filters->addLayout(h, 1, 5, 1, 2);
    }
    {
        auto* h = new QHBoxLayout;
        h->addWidget(chkpay_date);
        h->addWidget(txtpay_date_init);
        h->addWidget(txtpay_date_final);
        h->addSpacing(20);
        h->addWidget(chkEnvelop);
        h->addWidget(chkprint);
        h->addStretch(1);
        filters->addLayout(h, 2, 0, 1, 7);
    }
    filters->setColumnStretch(6, 1);
    outer->addLayout(filters);

    DBGrid1 = makeGrid(this, "DBGrid1", m_session);
    // With server sorting, a header click emits serverSortRequested instead of sorting the loaded
    // rows, and the list is read again in the new order.
    DBGrid1->sortModel()->setServerSorted(true);
    // Column widths from a screenful of rows, as the first page brings them.
    DBGrid1->horizontalHeader()->setResizeContentsPrecision(30);
    DBGrid1->horizontalHeader()->setCursor(Qt::PointingHandCursor);
    // Read errors from the paged model, which can come while the user scrolls, are shown as
    // messages instead of being thrown.
    m_model = new PagedQueryModel(this);
    connect(m_model, &PagedQueryModel::readFailed, this,
            [this](const QString& message) { m_prompter.information(message); });
    m_model->setAmountFields({QStringLiteral("amount"), QStringLiteral("discount"),
                              QStringLiteral("paid"), QStringLiteral("due")});
    m_model->setCentredFields({QStringLiteral("prints")});
    // Cancelled invoices stay listed with their numbers, struck out.
    m_model->setRowStyler([](const QSqlRecord& r) {
        StyledQueryModel::RowStyle s;
        s.strikeOut = !r.value(QStringLiteral("cancelled_at")).isNull();
        return s;
    });
    DBGrid1->setSourceModel(m_model);
    outer->addWidget(DBGrid1, 1);
    // Parented to the viewport so that visualRect, which is in viewport coordinates, can be used
    // directly as its geometry. The event filter gives it the arrow and Enter keys.
    txtpay_day = textField(DBGrid1->viewport(), "txtpay_day", 5);
    txtpay_day->hide();
    txtpay_day->installEventFilter(this);

    auto* totals = new QGridLayout;
    totals->setColumnStretch(0, 1);
    totals->addWidget(new QLabel(QStringLiteral("Total"), this), 1, 1);
    int column = 2;
    // Each call puts a caption in row 0 and a read-only field in row 1 of the next column, so the
    // order of the four calls sets the columns 2 to 5.
    const auto total = [&](const char* name, const QString& caption) {
        totals->addWidget(new QLabel(caption, this), 0, column, Qt::AlignRight);
        QLineEdit* e = totalField(this, name);
        totals->addWidget(e, 1, column++);
        return e;
    };
    txtamount = total("txtamount", QStringLiteral("Amount"));
    txtdiscount = total("txtdiscount", QStringLiteral("Discount"));
    txtpaid = total("txtpaid", QStringLiteral("Paid"));
    txtdue = total("txtdue", QStringLiteral("Due"));
    outer->addLayout(totals);

    buildMenu(bar);

    connect(Button1, &QPushButton::clicked, this, [this] { refreshButton(); });
    // Guarded by m_opened because opening() sets this index and fills the staff list; without the
    // guard those signals would run a list before the screen is ready.
    connect(cbodate, &QComboBox::currentIndexChanged, this, [this] {
        if (m_opened)
            refreshButton();
    });
    connect(cbostaff, &QComboBox::currentIndexChanged, this, [this] {
        if (m_opened)
            refreshButton();
    });
    // textEdited fires only on user typing, not on setText. Each keystroke runs the list again
    // with the typed client name.
    connect(txtsearch, &QLineEdit::textEdited, this,
            [this](const QString& text) { refresh(text); });
    // Keeps the session's selected fiscal year in step with the box; dueList reads selprefix from
    // the session.
    connect(cboFy, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_session.selprefix = m_years.fiscalprefixat(i);
        m_session.selfystart = m_years.fiscalstartat(i);
        m_session.selfyend = m_years.fiscalendat(i);
    });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { printRow(); });
    connect(DBGrid1, &DataGrid::titleClicked, this, [this] {
        OrderField = m_session.orderfield;
        OrderBy = m_session.orderby;
    });
    // Remembers the order always, but reads again only when a list has already been run; before
    // that, the order waits for the first refresh.
    connect(DBGrid1->sortModel(), &GridSortModel::serverSortRequested, this,
            [this](int column, bool descending) {
                m_order = {column, descending};
                if (!m_statement.isEmpty())
                    runList(m_search);
            });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { placePayDay(); });
    // The box keeps to its cell as the grid scrolls.
    for (QScrollBar* bar : {DBGrid1->verticalScrollBar(), DBGrid1->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (txtpay_day->isVisible())
                txtpay_day->setGeometry(DBGrid1->visualRect(DBGrid1->currentIndex()));
        });
    resize(1200, 700);
}

void TInvoiceBook_frm::buildMenu(QWidget* barWidget) {
    // The caller must pass a QMenuBar; buildScreen passes the dialog's own bar.
    auto* bar = static_cast<QMenuBar*>(barWidget);
    QMenu* menu = bar->addMenu(QStringLiteral("Report"));
    menu->setObjectName(QStringLiteral("Report"));
    const auto item = [&](const char* name, const QString& caption, const QKeySequence& key,
                          auto action) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, action);
        return a;
    };
    item("Edit", QStringLiteral("Edit"), Qt::Key_F2, [this] { editInvoice(); });
    item("Telephone", QStringLiteral("Telephone"), Qt::Key_F4, [this] {
        TTelephone_frm directory(m_session, m_prompter, this);
        execModal(directory);
    });
    actDistribute = item("InvoiceDistribute", QStringLiteral("Invoice Distribute"), Qt::Key_F6,
                         [this] { distribute(DistributionMark::Estimate); });
    actOriginal = item("OriginalInvoiceDistribute", QStringLiteral("Original Invoice Distribute"),
                       Qt::Key_F7, [this] { distribute(DistributionMark::Original); });
    // Both distribution actions stay disabled unless setRole chooses the matching not-distributed
    // list.
    actDistribute->setEnabled(false);
    actOriginal->setEnabled(false);
    actInvoiceCancel = item("InvoiceCancel", QStringLiteral("Invoice Cancel"), QKeySequence(),
                            [this] { cancelInvoice(); });
    // Shown only to supervisors by opening(); cancelInvoice checks the same flag again.
    actInvoiceCancel->setVisible(false);
    menu->addSeparator();
    item("ReportPreview", QStringLiteral("Report"), QKeySequence(), [this] { report(); });
    item("DueList", QStringLiteral("Due List"), QKeySequence(), [this] { dueList(); });
    item("AgeingList", QStringLiteral("Ageing List"), QKeySequence(), [this] { ageingList(); });
    item("Export", QStringLiteral("Export"), QKeySequence(), [this] { exportList(); });
    item("WeeklyTarget", QStringLiteral("Weekly Target Vs Collection Export"), QKeySequence(),
         [this] { weeklyTarget(); });
    QAction* exit = bar->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("Exit"));
    exit->setShortcut(Qt::Key_Escape);
    connect(exit, &QAction::triggered, this, [this] { reject(); });
}

// Must run before the dialog is shown, because opening() reads duewise to relabel Button1. Setting
// duewise to "YES" makes Button1 skip the date range dialog and makes filter() use the due roles
// with an upper date. The Due role hides the date panel, so rangeText gives nothing.
void TInvoiceBook_frm::setRole(Role role) {
    m_role = role;
    switch (role) {
    case Role::Book:
        setWindowTitle(QStringLiteral("Invoice Book"));
        duewise.clear();
        break;
    case Role::Due:
        setWindowTitle(QStringLiteral("Due Invoice"));
        panel3->setVisible(false);
        duewise = QStringLiteral("YES");
        chkdue->setChecked(true);
        break;
    case Role::NotDistributed:
        setWindowTitle(QStringLiteral("Invoice Not Distribute"));
        actDistribute->setEnabled(true);
        duewise = QStringLiteral("YES");
        chkdistribute->setChecked(true);
        break;
    case Role::OriginalNotDistributed:
        setWindowTitle(QStringLiteral("Original Invoice Not Distribute"));
        actOriginal->setEnabled(true);
        duewise = QStringLiteral("YES");
        chkorg_inv->setChecked(true);
        break;
    }
}

void TInvoiceBook_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // opening() runs on the first show only; it sets m_opened, so later shows skip it.
    if (!m_opened)
        opening();
}

void TInvoiceBook_frm::opening() {
    const FirstErrorOnly once;
    actInvoiceCancel->setVisible(m_session.supervisor);
    try {
        // The selected year is also copied into the session here, so the session holds the year
        // shown even if filling the box emitted no index change.
        loadfiscalyears(cboFy, m_years, adtobs(m_session.gDate), m_session.gCurrentFiscalYear,
                        true);
        const int i = cboFy->currentIndex();
        m_session.selprefix = m_years.fiscalprefixat(i);
        m_session.selfystart = m_years.fiscalstartat(i);
        m_session.selfyend = m_years.fiscalendat(i);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
    cbodate->setCurrentIndex(0);
    // The due roles have no date range to ask for, so the button only reruns the list.
    if (duewise == QLatin1String("YES"))
        Button1->setText(QStringLiteral("&Refresh"));
    try {
        // Each list gets an "All" entry with key 0. For the service type, key 0 leaves the
        // filter's salesType unset.
        cbostaff->fill(billingqueries::staffList(), QStringLiteral("id"),
                       QStringLiteral("empname"));
        cbostaff->prependEntry(QStringLiteral("All Staff"), 0);
        cbotype->fill(billingqueries::serviceTypes(), QStringLiteral("sn"),
                      QStringLiteral("service_type"), QStringLiteral("salestype"));
        cbotype->prependEntry(QStringLiteral("All Service"), 0);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
    // Set last, so the index changes caused by filling the boxes above do not trigger a refresh.
    m_opened = true;
}

// For the book role, the modal date range dialog sets the session's from and to dates, which are
// shown as BS or AD according to the session's date type. A failed conversion stops the refresh.
// The list is then run with an empty search, not with the text in the search box.
void TInvoiceBook_frm::refreshButton() {
    if (duewise != QLatin1String("YES")) {
        execModal(m_dateRange);
        const bool bs = m_session.datetype != QLatin1String("AD");
        try {
            txtinit->setText(bs ? adtobs(m_session.fromdate) : adText(m_session.fromdate));
            txtfinal->setText(bs ? adtobs(m_session.todate) : adText(m_session.todate));
        } catch (const std::exception& e) {
            showError(m_prompter, e);
            return;
        }
    }
    refresh(QString());
}

InvoiceBookFilter TInvoiceBook_frm::filter(const QString& search) const {
    InvoiceBookFilter f;
    // The combo items Invoice, Issue and Payment map by index onto DateKind. max(0, …) turns the
    // −1 of an empty combo into Invoice.
    f.dateKind = static_cast<InvoiceBookFilter::DateKind>(std::max(0, cbodate->currentIndex()));
    f.dueRoles = duewise == QLatin1String("YES");
    f.fromDate = m_session.fromdate;
    f.toDate = m_session.todate;
    if (f.dueRoles)
        f.upperDate = maxdate(QStringLiteral("INVOICE"));
    f.notDistributed = chkdistribute->isChecked();
    f.originalNotIssued = chkorg_inv->isChecked();
    f.allFirms = chkfirm->isChecked();
    f.firm = m_session.curfirm;
    f.search = search;
    if (cbotype->key() > 0)
        f.salesType = cbotype->extra().toString();
    f.staff = cbostaff->key();
    f.dueOnly = chkdue->isChecked();
    f.payDateRange = chkpay_date->isChecked();
    // The expected payment dates are typed in BS and converted to AD for the query. refresh() has
    // already checked that they are valid BS dates.
    if (f.payDateRange) {
        f.payDateFrom = bstoad(txtpay_date_init->text());
        f.payDateTo = bstoad(txtpay_date_final->text());
    }
    return f;
}

// Stops at the first pay date that is not a valid BS date, pointing the refusal at that field by
// its object name, and nothing is run.
void TInvoiceBook_frm::refresh(const QString& search) {
    if (chkpay_date->isChecked()) {
        try {
            for (BsDateEdit* e : {txtpay_date_init, txtpay_date_final})
                if (!bsdateexists(e->text())) {
                    showRefusal(this, m_prompter,
                                {QLatin1String(e->objectName().toLatin1()),
                                 QStringLiteral("Expected Payment Datewise: %1 is not a BS date.")
                                     .arg(e->text())});
                    return;
                }
        } catch (const std::exception& e) {
            showError(m_prompter, e);
            return;
        }
    }
    runList(search);
}

// Hides the pay-day editor first, because the rows under it are about to change. Returns false
// when the read fails, leaving the previous statement, filter and search in place.
bool TInvoiceBook_frm::runList(const QString& search) {
    txtpay_day->hide();
    try {
        const Dialect d = Dialect::of(m_session);
        const InvoiceBookFilter f = filter(search);
        const ListOrder order = m_order;
        // The count comes with the totals, and the rows a page at a time as the grid reaches
        // them, all from one server.
        const QSqlDatabase db = readDb();
        const int rows = showTotals(f, db);
        // The totals query gives the row count the model needs before it fetches any page. The
        // page lambda keeps its own copies of the dialect, filter and order, so pages fetched
        // later still match this run even if the widgets change.
        m_model->open(
            rows,
            [d, f, order](int offset, int limit) {
                return bookqueries::invoiceBookPage(d, f, order, offset, limit);
            },
            db);
        // Kept for report(), exportList() and locate(); m_filter and m_order must describe the
        // same list as the grid, so they are saved together only after the model has opened.
        m_statement = bookqueries::invoiceBookList(d, f, order);
        m_filter = f;
        m_search = search;
        showColumns();
        return true;
    } catch (const std::exception& e) {
        showError(m_prompter, e);
        return false;
    }
}

// Reads one row that holds the four sums, shown grouped to two places, and the count of listed
// rows, which is returned.
int TInvoiceBook_frm::showTotals(const InvoiceBookFilter& f, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.exec(bookqueries::invoiceBookTotals(Dialect::of(m_session), f));
    q.next();
    const auto show = [&q](QLineEdit* e, const char* column) {
        e->setText(Amount::fromSql(q.value(QLatin1String(column))).toGroupedString(2));
    };
    show(txtamount, "amount");
    show(txtdiscount, "discount");
    show(txtpaid, "paid");
    show(txtdue, "due");
    return q.value(QStringLiteral("rows")).toInt();
}

void TInvoiceBook_frm::showColumns() {
    orv::showColumns(*DBGrid1, *m_model,
                     {{QStringLiteral("pay_day"), {}},
                      {QStringLiteral("serial"), {}},
                      {QStringLiteral("days"), {}},
                      {QStringLiteral("bs_date"), QStringLiteral("Date")},
                      {QStringLiteral("inv_no"), QStringLiteral("Inv No.")},
                      {QStringLiteral("id"), QStringLiteral("Id ")},
                      {QStringLiteral("version_name"), {}},
                      {QStringLiteral("clientname"), QStringLiteral("Client")},
                      {QStringLiteral("naration"), QStringLiteral("Naration ")},
                      {QStringLiteral("amount"), QStringLiteral(" Amount")},
                      {QStringLiteral("discount"), QStringLiteral(" Discount")},
                      {QStringLiteral("paid"), QStringLiteral(" Paid")},
                      {QStringLiteral("due"), QStringLiteral(" Due")},
                      {QStringLiteral("empname"), QStringLiteral("Employee")},
                      {QStringLiteral("status"), QStringLiteral("Status")},
                      {QStringLiteral("bs_issue_date"), QStringLiteral("IssueDt")},
                      {QStringLiteral("bs_payment_date"), QStringLiteral("Pay Dt")},
                      {QStringLiteral("last_reminded"), QStringLiteral("Last Reminded")},
                      {QStringLiteral("period"), QStringLiteral("Period ")},
                      {QStringLiteral("remarks"), QStringLiteral("Remarks ")},
                      {QStringLiteral("address"), QStringLiteral("Add ")},
                      {QStringLiteral("prints"), QStringLiteral("Prints")},
                      {QStringLiteral("cancel_reason"), QStringLiteral("Cancel Reason")}});
    // Widths are measured over the rows already read; the header's resize precision of 30 keeps
    // this to about one screenful.
    DBGrid1->resizeColumnsToContents();
}

QSqlRecord TInvoiceBook_frm::currentRow() const {
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid())
        return {};
    // The current index belongs to the sorting proxy, so it is mapped to the source row before the
    // record is read. An empty record means no row is current.
    return m_model->rowRecord(DBGrid1->sortModel()->mapToSource(current).row());
}

// ---------------------------------------------------------------------------------------
// Row actions

void TInvoiceBook_frm::editInvoice() {
    const QSqlRecord r = currentRow();
    if (r.isEmpty()) {
        m_prompter.information(QStringLiteral("Edit: choose an invoice in the list first."));
        return;
    }
    // Only an unpaid invoice that is not cancelled can be edited. When invoiceEditor is set it
    // takes the invoice number instead of the built-in edit screen. The list is not read again
    // afterwards.
    if (!Amount::fromSql(r.value(QStringLiteral("paid"))).isZero()) {
        m_prompter.information(QStringLiteral("Sorry, Paid Inovice"));
        return;
    }
    const QString invNo = r.value(QStringLiteral("inv_no")).toString();
    if (!r.value(QStringLiteral("cancelled_at")).isNull()) {
        m_prompter.information(
            QStringLiteral("Invoice %1 is cancelled; it cannot be changed.").arg(invNo));
        return;
    }
    if (invoiceEditor) {
        invoiceEditor(invNo);
        return;
    }
    TClientInvoice_frm screen(m_session, m_prompter, this);
    screen.mode = EditMode::Edit;
    screen.inv_no = invNo;
    execModal(screen);
}

// Supervisor only. The user must type a reason; closing the prompt without it cancels. Both the
// validation and the post run through confirmAndPost. The statement passed with it counts the
// invoice only when it carries cancelled_at. On success the list is read again, so the row shows
// struck out.
void TInvoiceBook_frm::cancelInvoice() {
    if (!m_session.supervisor)
        return;
    const QSqlRecord r = currentRow();
    if (r.isEmpty()) {
        m_prompter.information(
            QStringLiteral("Invoice Cancel: choose an invoice in the list first."));
        return;
    }
    InvoiceCancelDocument d;
    d.invNo = r.value(QStringLiteral("inv_no")).toString();
    bool typed = false;
    d.reason = m_prompter.text(QStringLiteral("Invoice Cancel"),
                               QStringLiteral("Reason for cancelling %1:").arg(d.invNo), &typed);
    if (!typed)
        return;
    InvoiceCancelPosting posting(d, Dialect::of(m_session));
    if (confirmAndPost(
            this, m_prompter, [&] { return posting.validate(); }, QStringLiteral("Cancel Invoice"),
            [&] { posting.post(); }, QStringLiteral("Invoice cancel failed."),
            QStringLiteral("select count(*) from invoice where inv_no=:inv_no and cancelled_at "
                           "is not null"),
            {{QStringLiteral(":inv_no"), d.invNo}}))
        runList(m_search);
}

void TInvoiceBook_frm::distribute(DistributionMark mark) {
    const QSqlRecord r = currentRow();
    if (r.isEmpty()) {
        m_prompter.information(QStringLiteral("Choose an invoice in the list first."));
        return;
    }
    const bool estimate = mark == DistributionMark::Estimate;
    // The default answer is Yes for the estimate and No for the original, so pressing Enter at the
    // original's question declines. A failure is reported as nothing saved. The list is not read
    // again afterwards.
    if (m_prompter.question(QStringLiteral("Are You Sure"),
                            estimate ? QStringLiteral("Estimated Invoice Distributed")
                                     : QStringLiteral("Original Invoice Distributed"),
                            Prompter::Buttons::YesNo,
                            estimate ? Prompter::Answer::Yes : Prompter::Answer::No) !=
        Prompter::Answer::Yes)
        return;
    try {
        markdistributed(r.value(QStringLiteral("inv_no")).toString(), mark);
    } catch (const std::exception& e) {
        showError(m_prompter, e, Outcome::NothingSaved);
    }
}

// Runs on a double-click. Envelop takes precedence over invoice printing and needs envelopePrinter
// to be set. Otherwise the invoice is printed or previewed according to Direct Print, through
// invoicePrinter when it is set.
void TInvoiceBook_frm::printRow() {
    const QSqlRecord r = currentRow();
    if (r.isEmpty())
        return;
    try {
        if (chkEnvelop->isChecked()) {
            if (!envelopePrinter) {
                m_prompter.information(QStringLiteral("Envelop: no envelope layout is set up."));
                return;
            }
            envelopePrinter(QStringLiteral("M/S ") +
                                propercase(r.value(QStringLiteral("clientname")).toString()),
                            propercase(r.value(QStringLiteral("address")).toString()));
            return;
        }
        const QString invNo = r.value(QStringLiteral("inv_no")).toString();
        const QString how =
            chkprint->isChecked() ? QStringLiteral("Print") : QStringLiteral("Preview");
        if (invoicePrinter)
            invoicePrinter(invNo, how);
        else
            invoiceprint(invNo, how, m_session, m_prompter, this);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

// ---------------------------------------------------------------------------------------
// Pay day

void TInvoiceBook_frm::placePayDay() {
    const QModelIndex current = DBGrid1->currentIndex();
    const int payDayColumn = DBGrid1->sortModel()->columnOfField(QStringLiteral("pay_day"));
    if (!current.isValid() || payDayColumn < 0 || current.column() != payDayColumn) {
        txtpay_day->hide();
        return;
    }
    const QRect cell = DBGrid1->visualRect(current);
    txtpay_day->setGeometry(cell);
    txtpay_day->setText(current.data().toString());
    txtpay_day->show();
    txtpay_day->selectAll();
    txtpay_day->setFocus();
}

// Moving past the rows already read asks the paged model for the next page first. If the row is
// still out of range after that, nothing moves.
void TInvoiceBook_frm::moveRow(int by) {
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row() + by;
    QAbstractItemModel* m = DBGrid1->model();
    if (row >= m->rowCount() && m->canFetchMore({}))
        m->fetchMore({});
    if (row < 0 || row >= m->rowCount())
        return;
    DBGrid1->setCurrentIndex(m->index(row, current.column()));
}

// Asks the server for the invoice's position under the current list's filter and order. It only
// succeeds when that row is already loaded in the grid. Selecting the pay_day column makes the
// editor appear over it.
bool TInvoiceBook_frm::locate(const QString& invNo) {
    const int payDayColumn = DBGrid1->sortModel()->columnOfField(QStringLiteral("pay_day"));
    // The server says where the invoice stands: the rows before it need not be read.
    const QVariant row =
        scalar(bookqueries::invoiceBookPosition(Dialect::of(m_session), m_filter, m_order, invNo));
    if (row.isNull() || row.toInt() >= DBGrid1->model()->rowCount())
        return false;
    DBGrid1->setCurrentIndex(DBGrid1->model()->index(row.toInt(), payDayColumn));
    return true;
}

// Validates and posts the typed days. On success it reads the list again with the search box text,
// finds the same invoice, and moves one row down so the next pay day can be typed. A failed post
// passes an empty optional as the saved check.
void TInvoiceBook_frm::enterPayDay() {
    const QSqlRecord r = currentRow();
    PayDayDocument d = PayDayDocument::forSession(m_session);
    d.invNo = r.value(QStringLiteral("inv_no")).toString();
    d.daysText = txtpay_day->text();
    PayDayPosting posting(d);
    if (showFirstRefusal(this, m_prompter, posting.validate()))
        return;
    try {
        posting.post();
    } catch (const std::exception& e) {
        reportFailedPost(
            this, m_prompter, e, QStringLiteral("The pay day was not saved."),
            [] { return std::optional<bool>(); }, mainDb());
        return;
    }
    if (!runList(txtsearch->text()))
        return;
    try {
        if (locate(d.invNo))
            moveRow(1);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

// Only the arrow keys and Enter are taken from the editor; any other key goes on to it as usual.
bool TInvoiceBook_frm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtpay_day && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Down:
            moveRow(1);
            return true;
        case Qt::Key_Up:
            moveRow(-1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            enterPayDay();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Reports and export

QString TInvoiceBook_frm::rangeText() const {
    if (!panel3->isVisibleTo(this))
        return QString();
    return cbodate->currentText() + QStringLiteral(" Date| From: ") + txtinit->text() +
           QStringLiteral(" To ") + txtfinal->text();
}

// Prints the statement of the last run, so the report follows the filters of that run, not the
// widgets as they are now. The caption adds the staff entry shown.
void TInvoiceBook_frm::report() {
    if (m_statement.isEmpty()) {
        m_prompter.information(QStringLiteral("Report: refresh the list first."));
        return;
    }
    try {
        InvoiceBookHeading h;
        h.firmName = m_session.curfirmname;
        h.address = m_session.companyaddress;
        h.caption = windowTitle() + QLatin1Char(' ') + cbostaff->currentText();
        h.workingDateAd = adText(m_session.gDate);
        h.workingDateBs = adtobs(m_session.gDate);
        h.range = rangeText();
        TInvoiceBook_Qrp layout(h);
        layout.open(m_statement);
        layout.report().preview(m_prompter, this);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

void TInvoiceBook_frm::exportList() {
    bookkit::exportList(m_prompter, m_session, QStringLiteral("Invoice Book"), txtinit->text(),
                        txtfinal->text(), m_statement);
}

// The request fields are positional, and each report gives them its own values. dueList, for
// example, sends the fiscal prefix as caption and the staff key as invno. The remaining fields
// come from the session through bookreportrequest.
void TInvoiceBook_frm::runReport(const QString& report, const QString& caption, const QString& init,
                                 const QString& final, const QString& invno,
                                 const QString& fromdate) {
    try {
        ReportRequest r = bookreportrequest(m_session);
        r.report = report;
        r.caption = caption;
        r.init = init;
        r.final = final;
        r.invno = invno;
        r.fromdate = fromdate;
        requestreport(m_workstation, m_prompter, m_session, r);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

void TInvoiceBook_frm::dueList() {
    try {
        // With All Fiscal Year ticked, no fiscal prefix and no FY text are sent. Otherwise the
        // session's selected year, set through cboFy, is used.
        const bool allYears = chkfy->isChecked();
        runReport(QStringLiteral("CLIENTDUELIST"), allYears ? QString() : m_session.selprefix,
                  cbotype->extra().toString(), reportdate(m_session.todate),
                  QString::number(cbostaff->key()),
                  QStringLiteral("From: ") + adtobs(m_session.fromdate) + QStringLiteral(" To ") +
                      adtobs(m_session.todate) + QLatin1Char(' ') +
                      (allYears ? QString() : QStringLiteral(" FY: ") + cboFy->currentText()));
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

void TInvoiceBook_frm::ageingList() {
    try {
        // The same dates and staff as the due list, with no fiscal year.
        runReport(QStringLiteral("CLIENTAGEDUELIST"), QString(), cbotype->extra().toString(),
                  reportdate(m_session.todate), QString::number(cbostaff->key()),
                  QStringLiteral("From: ") + adtobs(m_session.fromdate) + QStringLiteral(" To ") +
                      adtobs(m_session.todate));
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

void TInvoiceBook_frm::weeklyTarget() {
    // Asks for a date range first. This changes the session dates that the next list run also
    // uses. The staff key is always "0" here.
    execModal(m_dateRange);
    try {
        runReport(QStringLiteral("TEAMWISECOLLECTION"), QString(), reportdate(m_session.fromdate),
                  reportdate(m_session.todate), QStringLiteral("0"),
                  QStringLiteral("From: ") + adtobs(m_session.fromdate) + QStringLiteral(" To ") +
                      adtobs(m_session.todate));
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

} // namespace orv
