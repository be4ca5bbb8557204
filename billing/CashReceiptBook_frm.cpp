/*
 * A modal cash receipt book that lists receipts in the session's date range, filtered by staff,
 * collector, clearing year and month, cheque and discount ticks, and a client-name search. Each
 * run builds a ReceiptBookFilter from the widgets and reads the totals and row count from the read
 * server. A paged model then fetches the rows a page at a time. The last successful statement,
 * filter, search and sort order are kept, because export, locate and server re-sorting reuse them.
 * Supervisors also get cheque posting, bounce and cancel actions, which act on the current row and
 * then rerun the list and find the receipt again. The clearing month of a row is typed in a masked
 * field and saved with Enter.
 */
#include "CashReceiptBook_frm.h"

#include "Amount.h"
#include "BillingFunction.h"
#include "BookPosting.h"
#include "BookScreenKit.h"
#include "Calendar.h"
#include "ChequeBounce_frm.h"
#include "ChequeStates.h"
#include "ClientInfo_frm.h"
#include "DataGrid.h"
#include "DateRangeFrm.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Fields.h"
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
#include <QSqlRecord>
#include <QVBoxLayout>

namespace orv {

using bookkit::adText;
using bookkit::tick;
using bookkit::totalField;

namespace {

// Deposited after the working day, or a cheque in hand dated after it.
const QColor kLater(255, 128, 0);

} // namespace

// Keeps references to the session, prompter, date-range dialog and workstation, so all of them
// must outlive the screen. The combo lists stay empty until the first show.
TCashReceiptBook_frm::TCashReceiptBook_frm(Session& session, Prompter& prompter,
                                           TDateRangeFrm& dateRange, const Workstation& workstation,
                                           QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_dateRange(dateRange),
      m_workstation(workstation) {
    setObjectName(QStringLiteral("TCashReceiptBook_frm"));
    setWindowTitle(QStringLiteral("Cash Receipt Book"));
    buildScreen();
    setWindowState(Qt::WindowMaximized);
}

TCashReceiptBook_frm::~TCashReceiptBook_frm() = default;

void TCashReceiptBook_frm::buildScreen() {
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);

    auto* g = new QGridLayout;
    Button1 = new QPushButton(QStringLiteral("&Date Range"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    // Filled only by dateRange(), which writes the session range into them as BS or AD text.
    txtinit = textField(this, "txtinit", 0, true);
    txtfinal = textField(this, "txtfinal", 0, true);
    txtinit->setMaximumWidth(110);
    txtfinal->setMaximumWidth(110);
    txtsearch = textField(this, "txtsearch", 100);
    txtsearch->setPlaceholderText(QStringLiteral("Client name"));
    // Filled in opening(). key() returns the chosen entry's id, and the "All Staff" entry is keyed
    // 0.
    cbostaff = new KeyedList(this, "cbostaff", QStringLiteral("Employee"));
    cbostaff1 = new KeyedList(this, "cbostaff1", QStringLiteral("Collected By"));
    chkbank = tick(this, "chkbank", QStringLiteral("Bank Date Year"));
    // The year text and the first two characters of the month text are joined into the
    // clearing-month filter in filter().
    cboyear = new QComboBox(this);
    cboyear->setObjectName(QStringLiteral("cboyear"));
    cbomonth = new QComboBox(this);
    cbomonth->setObjectName(QStringLiteral("cbomonth"));
    cbomonth->setMinimumWidth(130);
    chkCheque = tick(this, "chkCheque", QStringLiteral("Cheque Only"));
    chkunpost = tick(this, "chkunpost", QStringLiteral("Cheque UnPost"));
    chkdiscount = tick(this, "chkdiscount", QStringLiteral("Discount"));
    chk100_disc = tick(this, "chk100_disc", QStringLiteral("100 % Disc"));
    chkpartdisc = tick(this, "chkpartdisc", QStringLiteral("Partial Disc"));
    chkinhand = tick(this, "chkinhand", QStringLiteral("Cheques in Hand"));
    txtbsmonth = textField(this, "txtbsmonth");
    // Four digits, a slash and two digits are required, matching the YYYY/MM clearing month, for
    // example 2080/04.
    txtbsmonth->setInputMask(QStringLiteral("9999/99"));
    txtbsmonth->setMaximumWidth(90);
    // Filtered so that Enter saves the month; see eventFilter().
    txtbsmonth->installEventFilter(this);

    int col = 0;
    g->addWidget(Button1, 0, col++);
    g->addWidget(new QLabel(QStringLiteral("From"), this), 0, col++);
    g->addWidget(txtinit, 0, col++);
    g->addWidget(new QLabel(QStringLiteral("To"), this), 0, col++);
    g->addWidget(txtfinal, 0, col++);
    g->addWidget(new QLabel(QStringLiteral("Search"), this), 0, col++);
    g->addWidget(txtsearch, 0, col, 1, 5);
    col = 0;
    g->addWidget(new QLabel(QStringLiteral("Employee"), this), 1, col++);
    g->addWidget(cbostaff, 1, col++, 1, 2);
    // cbostaff spans columns 1–2, but col++ moved col only to 2, so the extra step moves the next
    // widget on to column 3.
    ++col;
    g->addWidget(new QLabel(QStringLiteral("Collected By"), this), 1, col++);
    g->addWidget(cbostaff1, 1, col++);
    g->addWidget(chkbank, 1, col++);
    g->addWidget(cboyear, 1, col++);
    g->addWidget(new QLabel(QStringLiteral("Month"), this), 1, col++);
    g->addWidget(cbomonth, 1, col++);
    // Row 1 ends at column 8, so column 9 takes the spare width. The search field in row 0 spans
    // columns 6–10, which is why the tick row below spans all 11 columns.
    g->setColumnStretch(col, 1);
    {
        auto* h = new QHBoxLayout;
        for (QCheckBox* c :
             {chkCheque, chkunpost, chkdiscount, chk100_disc, chkpartdisc, chkinhand})
            h->addWidget(c);
        h->addSpacing(20);
        h->addWidget(new QLabel(QStringLiteral("Clearing Month"), this));
        h->addWidget(txtbsmonth);
        h->addStretch(1);
        g->addLayout(h, 2, 0, 1, 11);
    }
    outer->addLayout(g);

    DBGrid1 = makeGrid(this, "DBGrid1", m_session);
    // The model holds only the pages read so far, so a header click asks the server for a new
    // order instead of sorting the rows already loaded.
    DBGrid1->sortModel()->setServerSorted(true);
    // Column widths from a screenful of rows, as the first page brings them.
    DBGrid1->horizontalHeader()->setResizeContentsPrecision(30);
    DBGrid1->horizontalHeader()->setCursor(Qt::PointingHandCursor);
    DBGrid1->installEventFilter(this);
    m_model = new PagedQueryModel(this);
    // Paging failures arrive as a signal rather than an exception, and are shown as plain
    // information.
    connect(m_model, &PagedQueryModel::readFailed, this,
            [this](const QString& message) { m_prompter.information(message); });
    m_model->setAmountFields({QStringLiteral("total"), QStringLiteral("discount"),
                              QStringLiteral("tds"), QStringLiteral("amount")});
    // The checks run in order and later ones win. For example, a Deactive row deposited after the
    // working day ends up red, not orange. The strike-out starts from the bounced state and is
    // then forced on for cancelled receipts.
    m_model->setRowStyler([this](const QSqlRecord& r) {
        StyledQueryModel::RowStyle s;
        const QDate deposit = r.value(QStringLiteral("deposit_date")).toDate();
        if (deposit.isValid() && deposit > m_session.gDate)
            s.background = kLater;
        const QString state = r.value(QStringLiteral("cheque_state")).toString();
        const QDate chequeDate = r.value(QStringLiteral("cheque_date")).toDate();
        if (state == chequestate::kReceived && chequeDate.isValid() && chequeDate > m_session.gDate)
            s.background = kLater;
        s.strikeOut = state == chequestate::kBounced;
        if (r.value(QStringLiteral("status")).toString() == QLatin1String("Deactive"))
            s.background = QColor(Qt::red);
        // A receipt that settles by discount alone, with no money received.
        if (Amount::fromSql(r.value(QStringLiteral("discount"))) > Amount() &&
            Amount::fromSql(r.value(QStringLiteral("total"))).isZero())
            s.background = QColor(Qt::red);
        // Cancelled receipts stay listed with their numbers, struck out, as bounced ones are.
        if (!r.value(QStringLiteral("cancelled_at")).isNull())
            s.strikeOut = true;
        return s;
    });
    DBGrid1->setSourceModel(m_model);
    outer->addWidget(DBGrid1, 1);

    auto* totals = new QGridLayout;
    int c = 0;
    // Each call puts the caption in row 0 and the field below it in row 1, then advances c, which
    // is captured by reference.
    const auto total = [&](const char* name, const QString& caption) {
        totals->addWidget(new QLabel(caption, this), 0, c);
        QLineEdit* e = totalField(this, name);
        totals->addWidget(e, 1, c++);
        return e;
    };
    txtamount = total("txtamount", QStringLiteral("Total"));
    txtdiscount = total("txtdiscount", QStringLiteral("Discount"));
    txttds = total("txttds", QStringLiteral("Tds"));
    txtdisc_100 = total("txtdisc_100", QStringLiteral("Disc 100"));
    txtdisc_part = total("txtdisc_part", QStringLiteral("Disc Part"));
    txtbankamount = total("txtbankamount", QStringLiteral("Bank Amount"));
    txtbounced = total("txtbounced", QStringLiteral("Bounced"));
    // After seven fields c is 7, so the stretch column keeps the totals packed to the left.
    totals->setColumnStretch(c, 1);
    outer->addLayout(totals);

    buildMenu(bar);

    connect(Button1, &QPushButton::clicked, this, [this] { dateRange(); });
    // textEdited fires only on user typing, not on setText, so each keystroke reruns the list with
    // the text as typed.
    connect(txtsearch, &QLineEdit::textEdited, this, [this](const QString& t) { refresh(t); });
    // The filters of the list take effect at once, each with the search text typed.
    for (QCheckBox* box :
         {chkCheque, chkunpost, chkdiscount, chk100_disc, chkpartdisc, chkbank, chkinhand})
        connect(box, &QCheckBox::clicked, this, [this] { refresh(txtsearch->text()); });
    // The casts give the initializer list one element type. A pick in these combos reruns the list
    // only after it has run once, so choosing values on a fresh screen starts no query.
    for (QComboBox* list :
         {static_cast<QComboBox*>(cbostaff), static_cast<QComboBox*>(cbostaff1), cboyear, cbomonth})
        connect(list, &QComboBox::activated, this, [this] {
            if (!m_statement.isEmpty())
                refresh(txtsearch->text());
        });
    // Both a click and a keyboard move show the row's clearing month in txtbsmonth.
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { showClearingMonth(); });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { showClearingMonth(); });
    connect(DBGrid1, &DataGrid::titleClicked, this, [this] {
        OrderField = m_session.orderfield;
        OrderBy = m_session.orderby;
    });
    // The new order is always stored, but the list is rerun with the last search only if it has
    // already run. Otherwise the order takes effect on the next run.
    connect(DBGrid1->sortModel(), &GridSortModel::serverSortRequested, this,
            [this](int column, bool descending) {
                m_order = {column, descending};
                if (!m_statement.isEmpty())
                    runList(m_search);
            });
    resize(1200, 700);
}

// The caller passes the QMenuBar made in buildScreen, so the static cast holds. The supervisor
// actions start hidden, and posting also starts disabled, until opening() checks the session.
void TCashReceiptBook_frm::buildMenu(QWidget* barWidget) {
    auto* bar = static_cast<QMenuBar*>(barWidget);
    QMenu* menu = bar->addMenu(QStringLiteral("Function"));
    menu->setObjectName(QStringLiteral("Function"));
    // The slot is taken as auto so each lambda connects with its own type.
    const auto item = [&](const char* name, const QString& caption, const QKeySequence& key,
                          auto action) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, action);
        return a;
    };
    item("Preview", QStringLiteral("Preview"), QKeySequence(), [this] { preview(); });
    item("EmployeeCollection", QStringLiteral("Employee Collection"), QKeySequence(),
         [this] { employeeCollection(); });
    item("Telephone", QStringLiteral("Telephone"), Qt::Key_F4, [this] {
        TTelephone_frm directory(m_session, m_prompter, this);
        execModal(directory);
    });
    item("ClientInfo", QStringLiteral("Client Info"), Qt::Key_F2, [this] { clientInfo(); });
    actReceiptCancel = item("ReceiptCancel", QStringLiteral("Receipt Cancel"), QKeySequence(),
                            [this] { cancelReceipt(); });
    item("Export", QStringLiteral("Export"), QKeySequence(), [this] { exportList(); });
    item("MonthlyCollection", QStringLiteral("Monthly Collection"), QKeySequence(),
         [this] { monthlyCollection(); });
    actChequePosting = item("ChequePosting", QStringLiteral("Cheque Posting"), Qt::Key_F6,
                            [this] { chequePosting(); });
    actChequeBounce = item("ChequeBounce", QStringLiteral("Cheque Bounce"), QKeySequence(),
                           [this] { chequeBounce(); });
    menu->addSeparator();
    // Escape rejects the dialog, closing the screen without any result.
    item("Exit", QStringLiteral("Exit"), Qt::Key_Escape, [this] { reject(); });
    actReceiptCancel->setVisible(false);
    actChequeBounce->setVisible(false);
    actChequePosting->setVisible(false);
    actChequePosting->setEnabled(false);
}

// The base show runs first. m_opened then limits opening() to the first show, so later shows do
// not refill the lists.
void TCashReceiptBook_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_opened)
        opening();
}

void TCashReceiptBook_frm::opening() {
    const FirstErrorOnly once;
    // Only supervisors see the posting, cancel and bounce actions. The actions also check the flag
    // themselves.
    actChequePosting->setVisible(m_session.supervisor);
    actChequePosting->setEnabled(m_session.supervisor);
    actReceiptCancel->setVisible(m_session.supervisor);
    actChequeBounce->setVisible(m_session.supervisor);
    try {
        cbostaff->fill(billingqueries::staffList(), QStringLiteral("id"),
                       QStringLiteral("empname"));
        cbostaff->prependEntry(QStringLiteral("All Staff"), 0);
        // The collector list copies the staff entries, including "All Staff" keyed 0, so both
        // lists come from one query.
        cbostaff1->copyEntries(*cbostaff);
        cboyear->clear();
        cbomonth->clear();
        SqlQuery years;
        years.exec(QStringLiteral("select a.*, b.ad_date from fiscalyr a left join calendar b on "
                                  "a.startdate=b.bs_date order by a.startdate "));
        while (years.next())
            cboyear->addItem(years.value(QStringLiteral("startdate")).toString().left(4));
        SqlQuery months;
        // A serial of 4 becomes "04 " followed by the month name, and filter() reads back "04"
        // with left(2).
        months.exec(QStringLiteral("select * from nepalimonth order by serial "));
        // The clearing month is matched as YYYY/MM: the month's number has two digits.
        while (months.next())
            cbomonth->addItem(QStringLiteral("%1").arg(
                                  months.value(QStringLiteral("serial")).toString().trimmed(), 2,
                                  QLatin1Char('0')) +
                              QLatin1Char(' ') +
                              months.value(QStringLiteral("monthname")).toString());
        // The BS text is read as YYYY/MM/DD: for "2080/04/15", left(4) gives 2080 and mid(5,2)
        // gives 04.
        const QString today = adtobs(m_session.gDate);
        selectText(cboyear, today.left(4));
        // The month is selected only if "04 " plus nepalimonthname() matches a combo entry
        // exactly, so that name must agree with the monthname column.
        selectText(cbomonth, today.mid(5, 2) + QLatin1Char(' ') + nepalimonthname(m_session.gDate));
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
    // Set even after a failure, so opening() is not retried on a later show.
    m_opened = true;
    // Only the cheques-in-hand screen lists at once. The plain book waits for a date range or a
    // filter pick.
    if (m_inHandAtOpening)
        refresh(QString());
}

// Must be called before the first show, because opening() reads m_inHandAtOpening only then.
void TCashReceiptBook_frm::showChequesInHand() {
    setWindowTitle(QStringLiteral("Cheques in Hand"));
    chkinhand->setChecked(true);
    // Cheque Posting works on the cheque list.
    chkCheque->setChecked(true);
    m_inHandAtOpening = true;
}

// The dialog's result is ignored: whatever range the session holds afterwards is shown and listed.
// The fields show BS unless datetype is "AD".
void TCashReceiptBook_frm::dateRange() {
    execModal(m_dateRange);
    const bool bs = m_session.datetype != QLatin1String("AD");
    try {
        txtinit->setText(bs ? adtobs(m_session.fromdate) : adText(m_session.fromdate));
        txtfinal->setText(bs ? adtobs(m_session.todate) : adText(m_session.todate));
    } catch (const std::exception& e) {
        showError(m_prompter, e);
        // If the conversion fails, the list is not rerun and the old rows stay.
        return;
    }
    // The search passed is empty, even if txtsearch still shows text.
    refresh(QString());
}

ReceiptBookFilter TCashReceiptBook_frm::filter(const QString& search) const {
    ReceiptBookFilter f;
    f.bankMonth = chkbank->isChecked();
    // Year "2080" and month "04 …" give "2080/04". Empty combos give just "/".
    f.clearingMonth = cboyear->currentText() + QLatin1Char('/') + cbomonth->currentText().left(2);
    f.fromDate = m_session.fromdate;
    f.toDate = m_session.todate;
    f.staff = cbostaff->key();
    f.collector = cbostaff1->key();
    f.discountOnly = chkdiscount->isChecked();
    f.fullDiscount = chk100_disc->isChecked();
    f.partDiscount = chkpartdisc->isChecked();
    f.chequeOnly = chkCheque->isChecked();
    f.unposted = chkunpost->isChecked();
    f.inHand = chkinhand->isChecked();
    f.search = search;
    return f;
}

void TCashReceiptBook_frm::refresh(const QString& search) {
    runList(search);
}

// Totals run first because their row count sizes the paged model. The page lambda copies d, f and
// order, so later widget changes do not alter pages of this run. The statement, filter and search
// are stored only after everything succeeds, so they always describe the list on screen. Returns
// false after showing the error.
bool TCashReceiptBook_frm::runList(const QString& search) {
    try {
        const Dialect d = Dialect::of(m_session);
        const ReceiptBookFilter f = filter(search);
        const ListOrder order = m_order;
        // The count comes with the totals, and the rows a page at a time as the grid reaches
        // them, all from one server.
        const QSqlDatabase db = readDb();
        const int rows = showTotals(f, db);
        m_model->open(
            rows,
            [d, f, order](int offset, int limit) {
                return bookqueries::receiptBookPage(d, f, order, offset, limit);
            },
            db);
        m_statement = bookqueries::receiptBookList(d, f, order);
        m_filter = f;
        m_search = search;
        // Must follow the m_filter assignment, because showColumns() reads m_filter.inHand.
        showColumns();
        // Cleared because the new list has no current row whose month it could show.
        txtbsmonth->clear();
        return true;
    } catch (const std::exception& e) {
        showError(m_prompter, e);
        return false;
    }
}

// Both queries read their first row without checking next(). Each amount is shown grouped with two
// decimals. The returned "rows" value is the total match count, not a page size.
int TCashReceiptBook_frm::showTotals(const ReceiptBookFilter& f, const QSqlDatabase& db) {
    const Dialect d = Dialect::of(m_session);
    SqlQuery q(db);
    q.exec(bookqueries::receiptBookTotals(d, f));
    q.next();
    const auto show = [](QLineEdit* e, const QVariant& v) {
        e->setText(Amount::fromSql(v).toGroupedString(2));
    };
    show(txtamount, q.value(QStringLiteral("amount")));
    show(txtdiscount, q.value(QStringLiteral("discount")));
    show(txttds, q.value(QStringLiteral("tds")));
    show(txtdisc_100, q.value(QStringLiteral("discount_100")));
    show(txtdisc_part, q.value(QStringLiteral("discount_partial")));
    show(txtbounced, q.value(QStringLiteral("bounced")));
    SqlQuery bank(db);
    bank.exec(bookqueries::receiptBankAmount(d, f));
    bank.next();
    show(txtbankamount, bank.value(QStringLiteral("amount")));
    return q.value(QStringLiteral("rows")).toInt();
}

// The table's column order is the grid's column order.
void TCashReceiptBook_frm::showColumns() {
    QList<GridColumn> columns{{QStringLiteral("dy"), {}},
                              {QStringLiteral("bs_date"), {}},
                              {QStringLiteral("r_no"), {}},
                              {QStringLiteral("docno"), {}},
                              {QStringLiteral("sn"), {}},
                              {QStringLiteral("firmname"), {}},
                              {QStringLiteral("total"), QStringLiteral("Total")},
                              {QStringLiteral("discount"), QStringLiteral("Discount")},
                              {QStringLiteral("tds"), QStringLiteral("Tds")},
                              {QStringLiteral("amount"), {}},
                              {QStringLiteral("remarks"), {}},
                              {QStringLiteral("deposit_date"), {}},
                              {QStringLiteral("cash"), {}},
                              {QStringLiteral("bankname"), {}},
                              {QStringLiteral("empname"), QStringLiteral("EMPNAME")},
                              {QStringLiteral("empname1"), QStringLiteral("Collected By")},
                              {QStringLiteral("chequeno"), {}},
                              {QStringLiteral("cheque_state"), QStringLiteral("Cheque State")},
                              {QStringLiteral("bs_month"), QStringLiteral("Clearing Month")},
                              {QStringLiteral("userid"), {}},
                              {QStringLiteral("status"), QStringLiteral("Status")},
                              {QStringLiteral("inv_no"), {}},
                              {QStringLiteral("cancel_reason"), QStringLiteral("Cancel Reason")}};
    // Cheques in hand are told apart by the day they can be cleared.
    if (m_filter.inHand)
        columns.insert(17, {QStringLiteral("cheque_date"), QStringLiteral("Cheque Date")});
    // Sizes columns by the first rows read, using the precision of 30 set in buildScreen().
    orv::showColumns(*DBGrid1, *m_model, columns);
    DBGrid1->resizeColumnsToContents();
}

// The grid index is mapped through the sort model to the source row. An empty record means nothing
// is current, and callers test for it with isEmpty().
QSqlRecord TCashReceiptBook_frm::currentRow() const {
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid())
        return {};
    return m_model->rowRecord(DBGrid1->sortModel()->mapToSource(current).row());
}

bool TCashReceiptBook_frm::locate(const QString& rNo) {
    // The position query uses the stored filter and order, so it finds the row only in the list as
    // last run.
    const int column = DBGrid1->sortModel()->columnOfField(QStringLiteral("r_no"));
    // The server says where the receipt stands: the rows before it need not be read.
    const QVariant row =
        scalar(bookqueries::receiptBookPosition(Dialect::of(m_session), m_filter, m_order, rNo));
    // A null position (the receipt is not in the list) or one beyond the rows the grid reports
    // counts as not found. Exceptions from scalar() reach the caller.
    if (row.isNull() || row.toInt() >= DBGrid1->model()->rowCount())
        return false;
    DBGrid1->setCurrentIndex(DBGrid1->model()->index(row.toInt(), column));
    return true;
}

// ---------------------------------------------------------------------------------------
// Clearing month

void TCashReceiptBook_frm::showClearingMonth() {
    const QSqlRecord r = currentRow();
    txtbsmonth->setText(r.isEmpty() ? QString() : r.value(QStringLiteral("bs_month")).toString());
}

// The steps are: check for a current row, validate the month, save it, rerun the list without the
// search text, then find the receipt again and focus the grid.
void TCashReceiptBook_frm::saveClearingMonth() {
    const QSqlRecord r = currentRow();
    if (r.isEmpty()) {
        m_prompter.information(
            QStringLiteral("Clearing Month: choose a receipt in the list first."));
        return;
    }
    const QString month = txtbsmonth->text();
    // A non-empty refusal text means the month is rejected, and it is shown against the txtbsmonth
    // field.
    if (const QString refusal = clearingmonthrefusal(month); !refusal.isEmpty()) {
        showRefusal(this, m_prompter, {QStringLiteral("txtbsmonth"), refusal});
        return;
    }
    const QString rNo = r.value(QStringLiteral("r_no")).toString();
    try {
        // false means no row with that receipt number was updated.
        if (!setclearingmonth(rNo, month)) {
            m_prompter.information(
                QStringLiteral("Receipt %1 is no longer in the database.").arg(rNo));
            return;
        }
    } catch (const std::exception& e) {
        showError(m_prompter, e, Outcome::NothingSaved);
        return;
    }
    // The save has already happened here, so later failures are reported as plain errors, not as
    // NothingSaved.
    if (!runList(QString()))
        return;
    try {
        locate(rNo);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
    DBGrid1->setFocus();
}

// Return and Enter are both consumed, so the dialog's default button never sees them. Every other
// key passes on.
bool TCashReceiptBook_frm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == txtbsmonth && enter) {
            saveClearingMonth();
            return true;
        }
        if (watched == DBGrid1 && enter) {
            txtbsmonth->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Posting and cancelling

void TCashReceiptBook_frm::chequePosting() {
    // Checked again here as well as through the action's visibility.
    if (!m_session.supervisor)
        return;
    const QSqlRecord r = currentRow();
    if (r.isEmpty()) {
        m_prompter.information(
            QStringLiteral("Cheque Posting: choose a receipt in the list first."));
        return;
    }
    const QString rNo = r.value(QStringLiteral("r_no")).toString();
    // The posting is refused unless the list is limited to cheques, with the refusal pointed at
    // that tick box.
    if (!chkCheque->isChecked()) {
        showRefusal(this, m_prompter,
                    {QStringLiteral("chkCheque"),
                     QStringLiteral("Cheque Posting: tick \"Cheque Only\" first.")});
        return;
    }
    const QString posted = QStringLiteral("Receipt %1 is already posted to the ledger.").arg(rNo);
    // A payment taken with an invoice is marked posted but its cheque waits for clearing; a
    // bounced cheque is refused by the posting.
    const QString state = r.value(QStringLiteral("cheque_state")).toString();
    // The already-posted test runs before any posting call.
    if (state == chequestate::kCleared ||
        (state.isEmpty() && r.value(QStringLiteral("ledgerpost")).toInt() != 0)) {
        m_prompter.information(posted);
        return;
    }
    ChequePostDocument d = ChequePostDocument::forSession(m_session);
    d.rNo = rNo;
    ChequePosting posting(d, Dialect::of(m_session));
    try {
        // Each result only informs the user. Nothing reruns the list, so the row keeps its old
        // state until the next refresh.
        switch (posting.post()) {
        case ChequePostResult::Posted:
            break;
        case ChequePostResult::AlreadyPosted:
            m_prompter.information(posted);
            break;
        case ChequePostResult::NotCheque:
            m_prompter.information(
                QStringLiteral("Receipt %1 is a cash receipt: it was posted when it was saved.")
                    .arg(rNo));
            break;
        }
    } catch (const std::exception& e) {
        // Besides the message, reportFailedPost receives a lookup that counts the receipt as
        // ledger-posted on the main database.
        reportFailedPost(
            this, m_prompter, e, QStringLiteral("Cheque posting failed."),
            [rNo] {
                return countAside(mainDb(), QStringLiteral("orvante_chequepost_lookup"),
                                  QStringLiteral("select count(*) from cashreceipt where "
                                                 "r_no=:r_no and ledgerpost=1"),
                                  {{QStringLiteral(":r_no"), rNo}});
            },
            mainDb());
    }
}

void TCashReceiptBook_frm::chequeBounce() {
    if (!m_session.supervisor)
        return;
    const QSqlRecord r = currentRow();
    if (r.isEmpty()) {
        m_prompter.information(
            QStringLiteral("Cheque Bounce: choose a receipt in the list first."));
        return;
    }
    const QString rNo = r.value(QStringLiteral("r_no")).toString();
    TChequeBounce_frm dialog(m_session, m_prompter, this);
    dialog.r_no = rNo;
    // Produces text such as "Receipt R12, firm, cheque 4471 of bank (12,500.00)".
    dialog.description =
        QStringLiteral("Receipt %1, %2, cheque %3 of %4 (%5)")
            .arg(rNo, r.value(QStringLiteral("firmname")).toString(),
                 r.value(QStringLiteral("chequeno")).toString(),
                 r.value(QStringLiteral("bankname")).toString(),
                 Amount::fromSql(r.value(QStringLiteral("total"))).toGroupedString(2));
    // Only an accepted dialog reruns the list, keeping the last search, and looks for the receipt
    // again.
    if (execModal(dialog) != QDialog::Accepted)
        return;
    if (!runList(m_search))
        return;
    try {
        locate(rNo);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

void TCashReceiptBook_frm::cancelReceipt() {
    if (!m_session.supervisor)
        return;
    const QSqlRecord r = currentRow();
    if (r.isEmpty()) {
        m_prompter.information(
            QStringLiteral("Receipt Cancel: choose a receipt in the list first."));
        return;
    }
    ReceiptCancelDocument d = ReceiptCancelDocument::forSession(m_session);
    d.rNo = r.value(QStringLiteral("r_no")).toString();
    // A bounced cheque is refused before its reason is asked for.
    try {
        // The false argument and the main database are passed as given. Any refusal stops the
        // cancel before the reason prompt appears.
        if (const auto bounced = bouncedreceiptrefusal(d.rNo, false, mainDb())) {
            showFirstRefusal(this, m_prompter, Refusals{*bounced});
            return;
        }
    } catch (const std::exception& e) {
        showError(m_prompter, e);
        return;
    }
    bool typed = false;
    d.reason = m_prompter.text(QStringLiteral("Receipt Cancel"),
                               QStringLiteral("Reason for cancelling %1:").arg(d.rNo), &typed);
    // A dismissed prompt stops here. An empty reason that was typed goes on to validate().
    if (!typed)
        return;
    ReceiptCancelPosting posting(d, Dialect::of(m_session));
    // confirmAndPost receives the validation, the confirmation title, the post, the failure text
    // and a count of this receipt as cancelled. The list is rerun without the search text only
    // when it reports success.
    if (confirmAndPost(
            this, m_prompter, [&] { return posting.validate(); }, QStringLiteral("Cancel Receipt"),
            [&] { posting.post(); }, QStringLiteral("Receipt cancel failed."),
            QStringLiteral("select count(*) from cashreceipt where r_no=:r_no and cancelled_at "
                           "is not null"),
            {{QStringLiteral(":r_no"), d.rNo}}))
        runList(QString());
}

// ---------------------------------------------------------------------------------------
// Other screens, reports and export

void TCashReceiptBook_frm::clientInfo() {
    const QSqlRecord r = currentRow();
    TClientInfo_frm screen(m_session, m_prompter, this);
    // 0 is passed when no row is current.
    screen.SN1 = r.isEmpty() ? 0 : r.value(QStringLiteral("sn")).toInt();
    // Previews are parented to the client screen. The lambda holds a reference to that stack
    // object, so it is valid only while execModal(screen) runs.
    screen.invoicePrinter = [this, &screen](const QString& invNo) {
        invoiceprint(invNo, QStringLiteral("Preview"), m_session, m_prompter, &screen);
    };
    execModal(screen);
}

void TCashReceiptBook_frm::runReport(const QString& report, const QString& init,
                                     const QString& final, const QString& invno) {
    try {
        ReportRequest r = bookreportrequest(m_session);
        r.report = report;
        r.init = init;
        r.final = final;
        r.invno = invno;
        // The range line is in BS. adtobs can throw, which is why it sits inside the try.
        r.fromdate = QStringLiteral("From: ") + adtobs(m_session.fromdate) +
                     QStringLiteral(" To ") + adtobs(m_session.todate);
        requestreport(m_workstation, m_prompter, m_session, r);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

void TCashReceiptBook_frm::preview() {
    // The staff key travels in the invno slot, and it is 0 for "All Staff".
    runReport(QStringLiteral("CLIENT_RECEIPT_BOOK"), reportdate(m_session.fromdate),
              reportdate(m_session.todate), QString::number(cbostaff->key()));
}

void TCashReceiptBook_frm::employeeCollection() {
    // The dialog's result is ignored, and the report runs with whatever range the session then
    // holds.
    execModal(m_dateRange);
    runReport(QStringLiteral("EMPLOYEEVSCOLLECTION"), reportdate(m_session.fromdate),
              reportdate(m_session.todate), QStringLiteral("0"));
}

void TCashReceiptBook_frm::monthlyCollection() {
    execModal(m_dateRange);
    try {
        // left(7) keeps YYYY/MM: "2080/04/15" gives "2080/04". The conversions run before
        // runReport's own try, so they need this one.
        runReport(QStringLiteral("MONTHCOLLECTION"), adtobs(m_session.fromdate).left(7),
                  adtobs(m_session.todate).left(7), QString::number(cbostaff->key()));
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

void TCashReceiptBook_frm::exportList() {
    // Exports the statement of the last successful run, titled with the From/To texts on screen.
    bookkit::exportList(m_prompter, m_session, QStringLiteral("Receipt Book"), txtinit->text(),
                        txtfinal->text(), m_statement);
}

} // namespace orv
