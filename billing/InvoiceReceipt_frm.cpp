/*
 * A dialog that takes a client's cash or cheque payment against one of that client's unpaid
 * invoices. The user chooses a firm, picks a client through the search opened by Enter in the
 * client id, and double-clicks an invoice in the grid. The received, discount and TDS amounts add
 * up into the net. Post builds a ReceiptPosting from the fields, validates it, asks for
 * confirmation, posts it, sends the payment notices and then resets the screen through opening.
 * m_opened keeps firm-list changes from renumbering while opening refills the lists. m_chosen
 * marks the highlighted invoice. Whether the PAN and mobile fields are read-only decides whether
 * those values are saved.
 */
#include "InvoiceReceipt_frm.h"

#include "BillingFunction.h"
#include "BsDateEdit.h"
#include "Calendar.h"
#include "ClientFunction.h"
#include "ClientInfo_frm.h"
#include "ClientQueries.h"
#include "ClientSearch_frm.h"
#include "ConfigLookups.h"
#include "DataGrid.h"
#include "Dialect.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Fields.h"
#include "FiscalYears.h"
#include "LookupDialog.h"
#include "Modal.h"
#include "Notices.h"
#include "PaymentNotices.h"
#include "PostingReport.h"
#include "Prompter.h"
#include "ReceiptPosting.h"
#include "Session.h"
#include "StyledQueryModel.h"
#include "Telephone_frm.h"
#include "TextRoutines.h"
#include "invoice_qrp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSqlRecord>
#include <QTimer>
#include <QVBoxLayout>

namespace orv {

namespace {

// The share of the received amount the client's tax office keeps back.
const QString kTdsFactor = QStringLiteral("0.013453");

} // namespace

// The screen is only built here. Clearing, list filling and numbering wait for the first show.
TInvoiceReceipt_frm::TInvoiceReceipt_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TInvoiceReceipt_frm"));
    setWindowTitle(tr("Invoice Receipt"));
    buildScreen();
}

TInvoiceReceipt_frm::~TInvoiceReceipt_frm() = default;

// The number of decimal places for amounts, taken from the session. It is applied to every amount
// field and to the TDS rounding.
int TInvoiceReceipt_frm::places() const {
    return amountPlaces(m_session);
}

void TInvoiceReceipt_frm::buildScreen() {
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);
    buildMenu(bar);

    // Client
    auto* clientBox = new QGroupBox(this);
    auto* g = new QGridLayout(clientBox);
    g->setVerticalSpacing(4);
    firmList = new KeyedList(clientBox, "cbofirm", tr("Bill From"));
    receiptNoField = textField(clientBox, "txtr_no", 0, true);
    clientIdField = textField(clientBox, "txtid");
    clientIdField->setMaximumWidth(80);
    contractRowField = textField(clientBox, "txtsn", 0, true);
    contractRowField->setMaximumWidth(80);
    clientNameField = textField(clientBox, "txtfirmname", 0, true);
    addressField = textField(clientBox, "txtaddress", 0, true);
    accountCodeField = textField(clientBox, "txtac_code", 0, true);
    accountCodeField->setMaximumWidth(80);
    accountNameField = textField(clientBox, "txtparticular", 0, true);
    panField = textField(clientBox, "txtpan", 9, true);
    mobileField = textField(clientBox, "txtmobileno", 10, true);
    int row = 0;
    g->addWidget(new QLabel(tr("Bill From"), clientBox), row, 0);
    g->addWidget(firmList, row, 1);
    g->addWidget(new QLabel(tr("R No"), clientBox), row, 2);
    g->addWidget(receiptNoField, row, 3);
    ++row;
    g->addWidget(new QLabel(tr("Firmname"), clientBox), row, 0);
    {
        auto* h = new QHBoxLayout;
        h->addWidget(clientIdField);
        h->addWidget(contractRowField);
        h->addWidget(clientNameField, 1);
        g->addLayout(h, row, 1, 1, 3);
    }
    ++row;
    g->addWidget(new QLabel(tr("Address"), clientBox), row, 0);
    g->addWidget(addressField, row, 1, 1, 3);
    ++row;
    g->addWidget(new QLabel(tr("*Account Code"), clientBox), row, 0);
    {
        auto* h = new QHBoxLayout;
        h->addWidget(accountCodeField);
        h->addWidget(accountNameField, 1);
        g->addLayout(h, row, 1, 1, 3);
    }
    ++row;
    g->addWidget(new QLabel(tr("PAN "), clientBox), row, 0);
    g->addWidget(panField, row, 1);
    g->addWidget(new QLabel(tr("Mobile No."), clientBox), row, 2);
    g->addWidget(mobileField, row, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // Invoice
    auto* invoiceBox = new QGroupBox(this);
    auto* gi = new QGridLayout(invoiceBox);
    invoiceNoField = textField(invoiceBox, "txtinv_no", 0, true);
    // Despite its label, this field is filled with the chosen invoice's due amount, not its total.
    invoiceDueField = new AmountField(invoiceBox, "txtinv_amount", tr("Invoice Amount"), true);
    invoicePaidField = new AmountField(invoiceBox, "txtpaided", tr("Paid"), true);
    gi->addWidget(new QLabel(tr("Invoice No."), invoiceBox), 0, 0);
    gi->addWidget(invoiceNoField, 0, 1);
    gi->addWidget(new QLabel(tr("Invoice Amount"), invoiceBox), 1, 0);
    gi->addWidget(invoiceDueField, 1, 1);
    gi->addWidget(new QLabel(tr("Paid"), invoiceBox), 2, 0);
    gi->addWidget(invoicePaidField, 2, 1);
    gi->setRowStretch(3, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(clientBox, 3);
    top->addWidget(invoiceBox, 1);
    outer->addLayout(top);

    // Amounts
    auto* amountBox = new QGroupBox(this);
    auto* ga = new QGridLayout(amountBox);
    ga->setVerticalSpacing(4);
    manualNoField = textField(amountBox, "txtdoc_no", 11);
    receivedField = new AmountField(amountBox, "txttotal", tr("Amount"));
    tdsCalculateBox = new QCheckBox(tr("TDS Calculate"), amountBox);
    tdsCalculateBox->setObjectName(QStringLiteral("chktds"));
    discountField = new AmountField(amountBox, "txtdiscount", tr("Discount"));
    remarksField = textField(amountBox, "txtremarks", 100);
    tdsField = new AmountField(amountBox, "txtTDS", tr("TDS"));
    netField = new AmountField(amountBox, "txtamount", tr("Net Amount"), true);
    // Shows any sum of the three; the post refuses one the receipt cannot hold.
    netField->setLimit(Amount::fromUnits(AmountField::columnLimit().units() * 3));
    invoiceStaffIdField = textField(amountBox, "txtstaff", 0, true);
    invoiceStaffIdField->setMaximumWidth(60);
    invoiceStaffNameField = textField(amountBox, "txtstaff_name", 0, true);
    collectorList = new KeyedList(amountBox, "cbostaff1", tr("Colltection By"));
    cashButton = new QRadioButton(tr("Cash"), amountBox);
    cashButton->setObjectName(QStringLiteral("chkCash"));
    chequeButton = new QRadioButton(tr("Cheque"), amountBox);
    chequeButton->setObjectName(QStringLiteral("chkCheque"));
    bankNameField = textField(amountBox, "txtbankname", 50, true);
    chequeNoField = textField(amountBox, "txtchequeno", 50, true);
    chequeDateField = new BsDateEdit(amountBox);
    chequeDateField->setObjectName(QStringLiteral("txtcheque_date"));
    chequeDateField->setReadOnly(true);
    depositDateField = new BsDateEdit(amountBox);
    depositDateField->setObjectName(QStringLiteral("txtdeposit_date"));
    depositAccountList = new KeyedList(amountBox, "cbobank", tr("Deposit To"));

    row = 0;
    ga->addWidget(new QLabel(tr("Manual R. No."), amountBox), row, 0);
    ga->addWidget(manualNoField, row, 1);
    ga->addWidget(new QLabel(tr("Invoice User"), amountBox), row, 2);
    {
        auto* h = new QHBoxLayout;
        h->addWidget(invoiceStaffIdField);
        h->addWidget(invoiceStaffNameField, 1);
        ga->addLayout(h, row, 3);
    }
    ++row;
    ga->addWidget(new QLabel(tr("Amount"), amountBox), row, 0);
    ga->addWidget(receivedField, row, 1);
    ga->addWidget(tdsCalculateBox, row, 2);
    ++row;
    ga->addWidget(new QLabel(tr("Discount"), amountBox), row, 0);
    ga->addWidget(discountField, row, 1);
    ga->addWidget(new QLabel(tr("Remarks"), amountBox), row, 2);
    ga->addWidget(remarksField, row, 3);
    ++row;
    ga->addWidget(new QLabel(tr("TDS"), amountBox), row, 0);
    ga->addWidget(tdsField, row, 1);
    ga->addWidget(new QLabel(tr("Colltection By"), amountBox), row, 2);
    ga->addWidget(collectorList, row, 3);
    ++row;
    ga->addWidget(new QLabel(tr("Net Amount"), amountBox), row, 0);
    ga->addWidget(netField, row, 1);
    {
        auto* h = new QHBoxLayout;
        h->addWidget(cashButton);
        h->addWidget(chequeButton);
        h->addStretch(1);
        ga->addLayout(h, row, 2, 1, 2);
    }
    ++row;
    ga->addWidget(new QLabel(tr("Bank Name"), amountBox), row, 0);
    ga->addWidget(bankNameField, row, 1);
    ga->addWidget(new QLabel(tr("Cheque No"), amountBox), row, 2);
    ga->addWidget(chequeNoField, row, 3);
    ++row;
    ga->addWidget(new QLabel(tr("Cheque Date"), amountBox), row, 0);
    ga->addWidget(chequeDateField, row, 1);
    ga->addWidget(new QLabel(tr("Deposit Date"), amountBox), row, 2);
    ga->addWidget(depositDateField, row, 3);
    ++row;
    ga->addWidget(new QLabel(tr("Deposit To"), amountBox), row, 2);
    ga->addWidget(depositAccountList, row, 3);
    ga->setColumnStretch(1, 1);
    ga->setColumnStretch(3, 1);

    invoicesGrid = makeGrid(this, "DBGrid1", m_session);
    m_invoices = new StyledQueryModel(this);
    m_invoices->setAmountFields(
        {QStringLiteral("amount"), QStringLiteral("paid"), QStringLiteral("due")});
    invoicesGrid->setSourceModel(m_invoices);
    connect(invoicesGrid, &QAbstractItemView::doubleClicked, this, [this] { chooseInvoice(); });

    auto* middle = new QHBoxLayout;
    middle->addWidget(amountBox, 3);
    middle->addWidget(invoicesGrid, 2);
    outer->addLayout(middle, 1);

    auto* buttons = new QHBoxLayout;
    savedLabel = new QLabel(this);
    savedLabel->setObjectName(QStringLiteral("lbl_saved"));
    savedLabel->setStyleSheet(QStringLiteral("color: #006000; font-weight: bold;"));
    buttons->addWidget(savedLabel);
    buttons->addStretch(1);
    postButton = new QPushButton(tr("&Post"), this);
    postButton->setObjectName(QStringLiteral("btnpost"));
    closeButton = new QPushButton(tr("&Close"), this);
    closeButton->setObjectName(QStringLiteral("btnclose"));
    closeButton->setAutoDefault(false);
    buttons->addWidget(postButton);
    buttons->addWidget(closeButton);
    outer->addLayout(buttons);
    // Close goes straight to QDialog::reject and skips the "Are You Sure" question. Escape and
    // Exit go through reject() below, which asks.
    connect(postButton, &QPushButton::clicked, this, [this] { Post(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { QDialog::reject(); });

    connect(chequeButton, &QRadioButton::toggled, this, [this] { chequeToggled(); });
    connect(tdsCalculateBox, &QCheckBox::toggled, this, [this] { computeNet(); });
    // Renumbers on a user's firm change only. While opening refills the firm list, m_opened is
    // false and opening numbers once itself.
    connect(firmList, &QComboBox::currentIndexChanged, this, [this] {
        if (m_opened)
            provisionalNumber();
    });

    // Runs after all the amount fields exist, so each one formats with the session's places.
    for (AmountField* f : findChildren<AmountField*>())
        f->setPlaces(places());
    // The tax kept back follows the amount as it is typed.
    connect(receivedField, &QLineEdit::textEdited, this, [this] {
        if (tdsCalculateBox->isChecked())
            tdsField->setAmount(receivedField->amount().times(kTdsFactor, places()));
        computeNet();
    });
    // Leaving any of the three amounts recomputes the net, which also catches a TDS or discount
    // typed by hand.
    for (AmountField* f : {receivedField, discountField, tdsField})
        connect(f, &AmountField::left, this, [this] { computeNet(); });
    reportRefusals(this, m_prompter);
    chainEnter();
    resize(1100, 620);
}

// The caller passes the QMenuBar created in buildScreen.
void TInvoiceReceipt_frm::buildMenu(QWidget* barWidget) {
    auto* bar = static_cast<QMenuBar*>(barWidget);
    QMenu* function = bar->addMenu(tr("Function"));
    function->setObjectName(QStringLiteral("Function"));
    const auto item = [&](const char* name, const QString& caption, const QKeySequence& key) {
        QAction* a = function->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        return a;
    };
    connect(item("ClientInfo", tr("Client Info"), Qt::Key_F2), &QAction::triggered, this,
            [this] { ClientInfo(); });
    actRefresh = item("Refresh", tr("Refresh"), Qt::Key_F5);
    // Refresh does not query again. Like a double-click, it copies the grid's current row into the
    // invoice fields.
    connect(actRefresh, &QAction::triggered, this, [this] { chooseInvoice(); });
    connect(item("Telephone", tr("Telephone"), Qt::Key_F4), &QAction::triggered, this, [this] {
        TTelephone_frm directory(m_session, m_prompter, this);
        execModal(directory);
    });
    function->addSeparator();
    connect(item("Exit", tr("E&xit"), Qt::Key_Escape), &QAction::triggered, this,
            [this] { reject(); });
}

// Enter moves focus along these links. Enter in the client id opens the client search instead, and
// the manual number jumps to the read-only net field.
void TInvoiceReceipt_frm::chainEnter() {
    m_enter = new EnterChain(this);
    m_enter->link(firmList, clientIdField)
        .link(manualNoField, netField)
        .link(receivedField, discountField)
        .link(discountField, tdsField)
        .link(tdsField, collectorList)
        .link(bankNameField, chequeNoField)
        .link(chequeNoField, chequeDateField)
        .link(chequeDateField, depositDateField)
        .link(depositDateField, depositAccountList)
        .link(depositAccountList, postButton)
        .onEntered(clientIdField, [this] { pickClient(); });
}

// opening runs only on the first show, because it sets m_opened at its end. Later shows keep what
// is on the screen.
void TInvoiceReceipt_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_opened)
        return;
    opening();
}

// Leaving the module needs an explicit Yes; the default answer is No.
void TInvoiceReceipt_frm::reject() {
    if (m_prompter.question(QStringLiteral("Are You Sure"), QStringLiteral("End Module"),
                            Prompter::Buttons::YesNo,
                            Prompter::Answer::No) == Prompter::Answer::Yes)
        QDialog::reject();
}

void TInvoiceReceipt_frm::fail(const std::exception& e) {
    showError(m_prompter, e);
}

// A database error stops the remaining lists from filling. The fill order is collectors, firms,
// then deposit accounts.
void TInvoiceReceipt_frm::fillLists() {
    try {
        collectorList->fill(billingqueries::staffList(), QStringLiteral("id"),
                            QStringLiteral("empname"));
        firmList->fill(billingqueries::activeFirms(), QStringLiteral("firm"),
                       QStringLiteral("shortfirm"));
        depositAccountList->fill(billingqueries::bankAccounts(true), QStringLiteral("ac_code"),
                                 QStringLiteral("shortname"));
    } catch (const DbError& e) {
        fail(e);
    }
}

// Shows the number the next receipt of this firm would get. Post takes its own number, so the two
// can differ. With no firm chosen (key 0) the field is emptied.
void TInvoiceReceipt_frm::provisionalNumber() {
    const int firm = firmList->key();
    if (firm == 0) {
        receiptNoField->clear();
        return;
    }
    try {
        receiptNoField->setText(nextreceiptno(Dialect::of(m_session), m_session.curprefix, firm,
                                              billingfirmtype(firm)));
    } catch (const std::exception& e) {
        fail(e);
    }
}

// Ready for the next receipt.
void TInvoiceReceipt_frm::opening() {
    const FirstErrorOnly once;
    // Cleared first, so that filling the firm list does not renumber on every change of selection.
    m_opened = false;
    panField->clear();
    tdsCalculateBox->setChecked(false);
    fillLists();
    provisionalNumber();
    for (QLineEdit* e :
         {clientIdField, contractRowField, clientNameField, remarksField, bankNameField,
          chequeNoField, manualNoField, accountNameField, addressField, mobileField})
        e->clear();
    for (AmountField* e : {receivedField, discountField, tdsField, netField})
        e->setAmount(Amount());
    clearInvoice();
    cashButton->setChecked(true);
    // The account code stays 0 until a client is picked.
    accountCodeField->setText(QStringLiteral("0"));
    // If the working date cannot be converted, both date fields are left empty and the post
    // refuses them.
    QString today;
    try {
        today = adtobs(m_session.gDate);
    } catch (const DbError& e) {
        fail(e);
    }
    depositDateField->setText(today);
    chequeDateField->setText(today);
    // PAN and mobile stay locked until a client is picked who lacks a full-length value.
    panField->setReadOnly(true);
    mobileField->setReadOnly(true);
    m_invoices->clear();
    m_opened = true;
    firmList->setFocus();
}

// Only the bank name, cheque number and cheque date depend on the choice. The deposit date and
// account stay editable for cash as well.
void TInvoiceReceipt_frm::chequeToggled() {
    const bool cheque = chequeButton->isChecked();
    // What was typed stays when Cash is chosen again.
    for (QLineEdit* e : {bankNameField, chequeNoField, static_cast<QLineEdit*>(chequeDateField)})
        e->setReadOnly(!cheque);
}

// For example, 1000 received + 50 discount + 13.45 TDS gives a net of 1063.45.
void TInvoiceReceipt_frm::computeNet() {
    netField->setAmount(receivedField->amount() + discountField->amount() + tdsField->amount());
}

// Also clears the grid highlight through setChosen.
void TInvoiceReceipt_frm::clearInvoice() {
    for (QLineEdit* e : {invoiceNoField, invoiceStaffIdField, invoiceStaffNameField})
        e->clear();
    invoiceDueField->setAmount(Amount());
    invoicePaidField->setAmount(Amount());
    setChosen(QString());
}

// ---------------------------------------------------------------------------------------
// Client and invoice

void TInvoiceReceipt_frm::pickClient() {
    TClientSearch_frm search(m_session, m_prompter, this);
    search.due = QStringLiteral("YES");
    execModal(search);
    clearInvoice();
    takeClient(search);
    fillGrid();
    panField->setText(search.regno);
    accountCodeField->setText(QString::number(search.ac_code));
    accountNameField->setText(search.particular);
    readSite();
    provisionalNumber();
    mobileField->setReadOnly(mobileField->text().size() == 10);
    panField->setReadOnly(panField->text().size() == 9);
    invoiceNoField->setFocus();
}

// An id or contract row of 0 or below leaves the field empty, so closing the search without a
// choice clears the client.
void TInvoiceReceipt_frm::takeClient(const TClientSearch_frm& search) {
    // No client chosen leaves the client fields empty, which the post refuses.
    clientIdField->setText(search.id > 0 ? QString::number(search.id) : QString());
    clientNameField->setText(search.firmname);
    contractRowField->setText(search.sn > 0 ? QString::number(search.sn) : QString());
    mobileField->setText(search.mobile);
}

// The address is cleared before the lookup, so a failed or empty lookup never leaves the previous
// client's address. The collector is matched to the invoice user's name, which is empty until an
// invoice is chosen.
void TInvoiceReceipt_frm::readSite() {
    const int id = safestrtoint(clientIdField->text());
    addressField->clear();
    if (id <= 0)
        return;
    try {
        SqlQuery q;
        q.exec(clientqueries::siteRow(id));
        if (q.next()) {
            addressField->setText(q.value(QStringLiteral("address")).toString());
            collectorList->selectText(invoiceStaffNameField->text());
            firmList->selectText(q.value(QStringLiteral("shortfirm")).toString());
        }
    } catch (const DbError& e) {
        fail(e);
    }
}

// The highlight is dropped before the refill, because the chosen invoice may not be among the new
// rows. On a database error the columns are left as they were.
void TInvoiceReceipt_frm::fillGrid() {
    const int sn = safestrtoint(contractRowField->text());
    setChosen(QString());
    try {
        fillModel(*m_invoices, billingqueries::unpaidInvoices(sn));
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    showColumns(*invoicesGrid, *m_invoices,
                {{QStringLiteral("bs_date"), QStringLiteral("Date")},
                 {QStringLiteral("inv_no"), QStringLiteral("Invoice No.")},
                 {QStringLiteral("amount"), QStringLiteral(" Amount")},
                 {QStringLiteral("paid"), QStringLiteral(" Paid")},
                 {QStringLiteral("due"), QStringLiteral("Due")},
                 {QStringLiteral("staff"), QStringLiteral("Staff ")},
                 {QStringLiteral("naration"), QStringLiteral("naration")}});
    invoicesGrid->resizeColumnsToContents();
}

// The styler colours yellow the row whose inv_no matches. It declares inv_no as the only column it
// reads, and the viewport is repainted so the change shows at once.
void TInvoiceReceipt_frm::setChosen(const QString& invNo) {
    m_chosen = invNo;
    m_invoices->setRowStyler(
        [invNo](const QSqlRecord& r) {
            StyledQueryModel::RowStyle s;
            if (!invNo.isEmpty() && r.value(QStringLiteral("inv_no")).toString() == invNo)
                s.background = QColor(Qt::yellow);
            return s;
        },
        {QStringLiteral("inv_no")});
    invoicesGrid->viewport()->update();
}

// Takes the current row. The collector and firm follow the invoice's staff member and firm, and
// the row is highlighted.
void TInvoiceReceipt_frm::chooseInvoice() {
    if (m_invoices->rowCount() == 0)
        return;
    const QSqlRecord r = currentRecord(*invoicesGrid, *m_invoices);
    const int p = places();
    invoiceNoField->setText(recordText(r, "inv_no"));
    invoiceDueField->setText(formatamount(Amount::fromSql(r.value(QStringLiteral("due"))), p));
    invoicePaidField->setText(formatamount(Amount::fromSql(r.value(QStringLiteral("paid"))), p));
    invoiceStaffIdField->setText(recordText(r, "staff"));
    invoiceStaffNameField->setText(recordText(r, "empname"));
    collectorList->selectText(recordText(r, "empname"));
    firmList->selectText(recordText(r, "shortfirm"));
    setChosen(recordText(r, "inv_no"));
}

// The client info screen is closed before the client is re-read. The search is never shown; it is
// used only to run its queries for this contract row with the Active status, so that takeClient
// and readSite pick up any changes.
void TInvoiceReceipt_frm::ClientInfo() {
    const int sn = safestrtoint(contractRowField->text());
    {
        TClientInfo_frm screen(m_session, m_prompter, this);
        screen.SN1 = sn;
        screen.invoicePrinter = [this, &screen](const QString& invNo) {
            invoiceprint(invNo, QStringLiteral("Preview"), m_session, m_prompter, &screen);
        };
        execModal(screen);
    }
    if (sn <= 0)
        return;
    TClientSearch_frm search(m_session, m_prompter, this);
    search.client_status = QStringLiteral("Active");
    search.SN1 = sn;
    search.refreshqry1();
    search.refreshqry(QString());
    search.refreshqry3();
    takeClient(search);
    readSite();
}

// ---------------------------------------------------------------------------------------
// Post

ReceiptPosting TInvoiceReceipt_frm::document() const {
    // saveMobile and savePan follow the read-only state set in pickClient: an editable field is
    // one whose value the client did not have yet.
    ReceiptDocument d = ReceiptDocument::forSession(m_session);
    d.firm = firmList->key();
    d.clientId = safestrtoint(clientIdField->text());
    d.sn = safestrtoint(contractRowField->text());
    d.clientAccount = safestrtoint(accountCodeField->text());
    d.clientName = clientNameField->text();
    d.invNo = invoiceNoField->text();
    d.total = receivedField->amount();
    d.discount = discountField->amount();
    d.tds = tdsField->amount();
    d.cash = cashButton->isChecked();
    d.bankName = bankNameField->text();
    d.chequeNo = chequeNoField->text();
    d.chequeDateText = chequeDateField->text();
    d.depositDateText = depositDateField->text();
    d.depositAccount = depositAccountList->key();
    d.remarks = remarksField->text();
    d.mobile = mobileField->text();
    d.saveMobile = !mobileField->isReadOnly();
    d.pan = panField->text();
    d.savePan = !panField->isReadOnly();
    d.manualNo = manualNoField->text();
    d.collector = collectorList->key();
    return ReceiptPosting(d, Dialect::of(m_session));
}

// computeNet runs first so the net matches the fields even when a value was typed without leaving
// its field. Validation and the two contact lookups happen before the confirmation, so a refusal
// or database error never asks needlessly.
void TInvoiceReceipt_frm::Post() {
    const Dialect dialect = Dialect::of(m_session);
    computeNet();
    ReceiptPosting posting = document();
    const ReceiptDocument& d = posting.document();
    StaffContact invoiceUserContact;
    StaffContact collectorContact;
    try {
        if (showFirstRefusal(this, m_prompter, posting.validate()))
            return;
        invoiceUserContact = emplistbyid(dialect, safestrtoint(invoiceStaffIdField->text()));
        collectorContact = emplistbyid(dialect, d.collector);
    } catch (const std::exception& e) {
        fail(e);
        return;
    }
    if (m_prompter.question(QStringLiteral("All Information Correct"),
                            QStringLiteral("Client Cash/Cheque Receipt"), Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    posting.setStepHook(postHook);
    try {
        r_no = posting.post().receiptNo;
    } catch (const std::exception& e) {
        // After a failure, only a post confirmed as stored continues. The number then comes from
        // the posting, because post() did not return it.
        const Outcome outcome = reportFailedPost(
            this, m_prompter, e, QStringLiteral("Receipt post failed."),
            [&posting] { return posting.savedAfterFailure(mainDb()); }, mainDb());
        if (outcome != Outcome::Saved)
            return;
        r_no = posting.number();
    }
    savedLabel->setText(QStringLiteral("Saved: receipt ") + r_no);
    notify(d.clientName, collectorList->currentText(), invoiceStaffNameField->text(),
           collectorContact.email, invoiceUserContact.email, d.mobile, d.total);
    // The receipt is saved whatever became of the notices; a screen left filled would only
    // invite posting it twice.
    opening();
}

// A total of zero or less sends nothing. The mail goes to the collector, to the invoice user when
// that is a different person, and to the head-office addresses. An SMS is sent only to a
// 10-character mobile. Any failure is reported as a saved receipt whose notices failed, so it
// never reads as a failed post.
void TInvoiceReceipt_frm::notify(const QString& clientName, const QString& collector,
                                 const QString& invoiceUser, const QString& collectorEmail,
                                 const QString& invoiceUserEmail, const QString& mobile,
                                 const Amount& total) {
    if (total <= Amount())
        return;
    const QString amountText = formatamount(total, places());
    try {
        QStringList recipients{collectorEmail};
        if (collector != invoiceUser)
            recipients << invoiceUserEmail;
        recipients << headofficeemails(3);
        sendPaymentEmails(Dialect::of(m_session), m_session, recipients, collector, clientName,
                          amountText);
        if (mobile.size() == 10)
            sendclientsms(Dialect::of(m_session), m_session.gIRDURL, QStringLiteral("KoriVa"),
                          m_session.GSMSPASSWORD, mobile,
                          QStringLiteral("Dear ") + clientName + QStringLiteral(", Rs.") +
                              amountText + QStringLiteral(" received by ") + collector +
                              QStringLiteral(" on ") + adtobs(m_session.gDate) +
                              QStringLiteral(".Thank you KORIVA."),
                          m_prompter, this, QStringLiteral("receipt ") + r_no);
    } catch (const std::exception& e) {
        showError(m_prompter, e, Outcome::Saved,
                  QStringLiteral("The notices of receipt %1 could not be sent.").arg(r_no));
    }
}

} // namespace orv
