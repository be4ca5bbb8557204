/*
 * Creates a client invoice, or changes one, with an optional payment taken with a new invoice. The
 * caller sets mode, inv_no, sn1 and dataConnect before the first show. That show starts the due
 * label's blinking and runs opening, which either clears the screen for a new invoice or loads the
 * one to change. Choosing a client through the search screen fills the client, fee, address,
 * staff, client invoice grid and due. Post builds an InvoicePosting from the fields, validates it,
 * asks for confirmations and posts. It then sends payment notices and either reopens for the next
 * invoice or closes.
 */
#include "ClientInvoice_frm.h"

#include "AppSettings.h"
#include "BillingFunction.h"
#include "Blink.h"
#include "BsDateEdit.h"
#include "Calendar.h"
#include "ClientInfo_frm.h"
#include "ClientQueries.h"
#include "ClientSearch_frm.h"
#include "DataAccess.h"
#include "DataGrid.h"
#include "Dialect.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Fields.h"
#include "FiscalYears.h"
#include "InvoicePosting.h"
#include "LookupDialog.h"
#include "Modal.h"
#include "Notices.h"
#include "PaymentNotices.h"
#include "PostingReport.h"
#include "Prompter.h"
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
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace orv {

namespace {

// The service type whose narration is filled in and whose amount is compared with the client's
// annual fee.
const QString kAnnual = QStringLiteral("ANNUAL SERVICE");

BsDateEdit* dateEdit(QWidget* parent, const char* name) {
    auto* e = new BsDateEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

TClientInvoice_frm::TClientInvoice_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TClientInvoice_frm"));
    setWindowTitle(tr("Client Inoice"));
    buildScreen();
    // Created after buildScreen because it needs dueLabel, and started at the first show.
    m_blink = blinktimer(dueLabel, this);
}

TClientInvoice_frm::~TClientInvoice_frm() = default;

// The number of decimals used by every amount field and every zero shown on this screen.
int TClientInvoice_frm::places() const {
    return amountPlaces(m_session);
}

void TClientInvoice_frm::buildScreen() {
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);
    buildMenu(bar);

    auto* upper = new QGroupBox(this);
    auto* g = new QGridLayout(upper);
    g->setVerticalSpacing(4);
    invoiceNoField = textField(upper, "txtinv_no", 0, true);
    // Tab passes over the invoice number and the date; only a click reaches them.
    invoiceNoField->setFocusPolicy(Qt::ClickFocus);
    billDateField = dateEdit(upper, "txtdate");
    // Read-only: filled with today's date or with the loaded invoice's date.
    billDateField->setReadOnly(true);
    billDateField->setFocusPolicy(Qt::ClickFocus);
    clientIdField = textField(upper, "txtid", 0, true);
    clientIdField->setMaximumWidth(80);
    contractRowField = textField(upper, "txtsn", 0, true);
    contractRowField->setMaximumWidth(80);
    clientNameField = textField(upper, "txtfirmname", 0, true);
    addressField = textField(upper, "txtaddress", 0, true);
    mobileField = textField(upper, "txtmobileno", 10, true);
    firmList = new KeyedList(upper, "cbofirm", tr("Bill From"));
    typeList = new KeyedList(upper, "cbotype", tr("Type"));
    narrationField = textField(upper, "txtnaration", 100);
    periodField = textField(upper, "txtperiod");
    amountField = new AmountField(upper, "txtamount", tr("Amount"));
    staffList = new KeyedList(upper, "cbostaff", tr("Staff"));
    remarksField = textField(upper, "txtremarks", 50);
    dueLabel = new QLabel(QStringLiteral("Due: "), upper);
    dueLabel->setObjectName(QStringLiteral("lbl_due"));
    {
        QFont f = dueLabel->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() + 2);
        dueLabel->setFont(f);
        dueLabel->setStyleSheet(QStringLiteral("color: #c00000;"));
        // It blinks: the layout keeps its place while it is off.
        QSizePolicy keep = dueLabel->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        dueLabel->setSizePolicy(keep);
    }
    paymentBox = new QCheckBox(tr("Payment"), upper);
    paymentBox->setObjectName(QStringLiteral("chkreceived"));

    int row = 0;
    g->addWidget(new QLabel(tr("Invoice No."), upper), row, 0);
    g->addWidget(invoiceNoField, row, 1);
    g->addWidget(new QLabel(tr("Date"), upper), row, 2);
    g->addWidget(billDateField, row, 3);
    ++row;
    g->addWidget(new QLabel(tr("Type"), upper), row, 0);
    g->addWidget(typeList, row, 1);
    g->addWidget(new QLabel(tr("Bill From"), upper), row, 2);
    g->addWidget(firmList, row, 3);
    ++row;
    g->addWidget(new QLabel(tr("Firmname"), upper), row, 0);
    {
        auto* h = new QHBoxLayout;
        h->addWidget(clientIdField);
        h->addWidget(contractRowField);
        h->addWidget(clientNameField, 1);
        g->addLayout(h, row, 1, 1, 3);
    }
    ++row;
    g->addWidget(new QLabel(tr("Address"), upper), row, 0);
    g->addWidget(addressField, row, 1, 1, 3);
    ++row;
    g->addWidget(new QLabel(tr("Mobile No."), upper), row, 0);
    g->addWidget(mobileField, row, 1);
    g->addWidget(dueLabel, row, 2, 1, 2);
    ++row;
    g->addWidget(new QLabel(tr("Naration"), upper), row, 0);
    g->addWidget(narrationField, row, 1, 1, 3);
    ++row;
    g->addWidget(new QLabel(tr("Period"), upper), row, 0);
    g->addWidget(periodField, row, 1, 1, 3);
    ++row;
    g->addWidget(new QLabel(tr("Amount"), upper), row, 0);
    g->addWidget(amountField, row, 1);
    g->addWidget(new QLabel(tr("Staff"), upper), row, 2);
    g->addWidget(staffList, row, 3);
    ++row;
    g->addWidget(new QLabel(tr("Remarks"), upper), row, 0);
    g->addWidget(remarksField, row, 1, 1, 3);
    ++row;
    g->addWidget(paymentBox, row, 1);
    savedLabel = new QLabel(upper);
    savedLabel->setObjectName(QStringLiteral("lbl_saved"));
    savedLabel->setStyleSheet(QStringLiteral("color: #006000; font-weight: bold;"));
    g->addWidget(savedLabel, row, 2, 1, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    paymentGroup = new QGroupBox(this);
    paymentGroup->setObjectName(QStringLiteral("GroupBox2"));
    auto* p = new QGridLayout(paymentGroup);
    p->setVerticalSpacing(4);
    receivedField = new AmountField(paymentGroup, "txtr_amount", tr("Received Amount"));
    cashButton = new QRadioButton(tr("Cash"), paymentGroup);
    cashButton->setObjectName(QStringLiteral("chkCash"));
    // Cash is checked at start, which matches the cheque fields being read-only.
    cashButton->setChecked(true);
    chequeButton = new QRadioButton(tr("Cheque"), paymentGroup);
    chequeButton->setObjectName(QStringLiteral("chkCheque"));
    bankNameField = textField(paymentGroup, "txtbankname", 50, true);
    chequeNoField = textField(paymentGroup, "txtchequeno", 50, true);
    chequeDateField = dateEdit(paymentGroup, "txtcheque_date");
    chequeDateField->setReadOnly(true);
    depositAccountList = new KeyedList(paymentGroup, "cbobank", tr("Deposit To"));
    depositDateField = dateEdit(paymentGroup, "txtdeposit_date");
    tdsField = new AmountField(paymentGroup, "txttds", tr("TDS"));
    documentNoField = textField(paymentGroup, "txtdocno", 11, true);
    // One column of captions and fields, row for row beside the invoice's.
    const auto field = [&](int at, const QString& caption, QWidget* w) {
        if (!caption.isEmpty())
            p->addWidget(new QLabel(caption, paymentGroup), at, 0);
        p->addWidget(w, at, 1);
    };
    {
        auto* modeRow = new QWidget(paymentGroup);
        auto* h = new QHBoxLayout(modeRow);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(cashButton);
        h->addWidget(chequeButton);
        h->addStretch(1);
        field(0, tr("Amount"), receivedField);
        field(1, QString(), modeRow);
    }
    field(2, tr("Bank Name"), bankNameField);
    field(3, tr("Cheque No"), chequeNoField);
    field(4, tr("Cheque Date"), chequeDateField);
    field(5, tr("Deposit To"), depositAccountList);
    field(6, tr("Deposit Date"), depositDateField);
    field(7, tr("TDS"), tdsField);
    field(8, QString(), documentNoField);
    p->setColumnStretch(1, 1);
    // Stretch on the row after the last field keeps the fields at the top of the box.
    p->setRowStretch(9, 1);
    // Hidden until Payment is checked.
    paymentGroup->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(upper, 2);
    top->addWidget(paymentGroup, 1);
    outer->addLayout(top);

    invoicesGrid = makeGrid(this, "DBGrid1", m_session);
    m_invoices = new StyledQueryModel(this);
    m_invoices->setAmountFields({QStringLiteral("amount"), QStringLiteral("discount"),
                                 QStringLiteral("paid"), QStringLiteral("due")});
    // A due above zero gives an orange row, and a cancelled invoice is struck out. For example,
    // due 150 shows orange and due 0 shows plain. The second argument lists the fields the styler
    // reads.
    m_invoices->setRowStyler(
        [](const QSqlRecord& r) {
            StyledQueryModel::RowStyle s;
            if (Amount::fromSql(r.value(QStringLiteral("due"))) > Amount())
                s.background = QColor(255, 128, 0);
            s.strikeOut = !r.value(QStringLiteral("cancelled_at")).isNull();
            return s;
        },
        {QStringLiteral("due"), QStringLiteral("cancelled_at")});
    invoicesGrid->setSourceModel(m_invoices);
    // A double click previews the invoice under the current row.
    connect(invoicesGrid, &QAbstractItemView::doubleClicked, this, [this] { printInvoice(); });
    outer->addWidget(invoicesGrid, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    postButton = new QPushButton(tr("&Post"), this);
    postButton->setObjectName(QStringLiteral("btnpost"));
    closeButton = new QPushButton(tr("&Close"), this);
    closeButton->setObjectName(QStringLiteral("btnclose"));
    closeButton->setAutoDefault(false);
    buttons->addWidget(postButton);
    buttons->addWidget(closeButton);
    outer->addLayout(buttons);
    connect(postButton, &QPushButton::clicked, this, [this] { Post(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { reject(); });

    connect(paymentBox, &QCheckBox::clicked, this, [this] { paymentClicked(); });
    connect(chequeButton, &QRadioButton::toggled, this, [this] { chequeToggled(); });
    // A new type numbers the invoice with the chosen firm's type as the second part. A new firm,
    // and opening, number it with "A".
    connect(typeList, &QComboBox::activated, this, [this] {
        provisionalNumber(true);
        narrationRule();
    });
    connect(firmList, &QComboBox::activated, this, [this] { provisionalNumber(false); });

    for (AmountField* f : {amountField, receivedField, tdsField})
        f->setPlaces(places());
    reportRefusals(this, m_prompter);
    chainEnter();
    resize(1000, 640);
}

void TClientInvoice_frm::buildMenu(QWidget* barWidget) {
    // The argument is cast to a QMenuBar; buildScreen passes one.
    auto* bar = static_cast<QMenuBar*>(barWidget);
    QMenu* function = bar->addMenu(tr("Function"));
    function->setObjectName(QStringLiteral("Function"));
    // Creates a Function menu item with its object name and shortcut, and returns it for
    // connecting.
    const auto item = [&](const char* name, const QString& caption, const QKeySequence& key) {
        QAction* a = function->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        return a;
    };
    connect(item("ClientInfo", tr("Client Info"), Qt::Key_F2), &QAction::triggered, this,
            [this] { ClientInfo(); });
    connect(item("Telephone", tr("Telephone"), Qt::Key_F4), &QAction::triggered, this, [this] {
        TTelephone_frm directory(m_session, m_prompter, this);
        execModal(directory);
    });
    connect(item("Exit", tr("E&xit"), Qt::Key_Escape), &QAction::triggered, this,
            [this] { reject(); });
    actDataConnect = item("DataConnect", tr("Data Connect"), Qt::Key_F5);
    // Does nothing while dataConnect is unset.
    connect(actDataConnect, &QAction::triggered, this, [this] {
        if (dataConnect)
            dataConnect();
    });
}

void TClientInvoice_frm::chainEnter() {
    m_enter = new EnterChain(this);
    // Enter moves from field to field as linked here. Reaching the client id opens the client
    // search.
    m_enter->link(narrationField, periodField)
        .link(periodField, amountField)
        .link(amountField, staffList)
        .link(staffList, remarksField)
        .link(remarksField, postButton)
        .link(typeList, clientIdField)
        .link(firmList, addressField)
        .link(receivedField, depositDateField)
        .link(depositDateField, depositAccountList)
        .link(depositAccountList, remarksField)
        .onEntered(clientIdField, [this] { pickClient(0); });
}

void TClientInvoice_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    // Read once at the first show, so dataConnect must be assigned before then.
    actDataConnect->setEnabled(bool(dataConnect));
    m_blink->start();
    const FirstErrorOnly once;
    opening();
}

void TClientInvoice_frm::fail(const std::exception& e) {
    showError(m_prompter, e);
}

// A failure skips the lists after it in the try. The banks are filled separately and are still
// read.
void TClientInvoice_frm::fillLists() {
    try {
        staffList->fill(billingqueries::staffList(), QStringLiteral("id"),
                        QStringLiteral("empname"));
        // The list's extra column, salestype, gives the sales type used for numbering and for the
        // posting.
        typeList->fill(billingqueries::serviceTypes(), QStringLiteral("sn"),
                       QStringLiteral("service_type"), QStringLiteral("salestype"));
        firmList->fill(billingqueries::activeFirms(), QStringLiteral("firm"),
                       QStringLiteral("shortfirm"));
    } catch (const DbError& e) {
        fail(e);
    }
    fillBanks();
}

void TClientInvoice_frm::fillBanks() {
    try {
        depositAccountList->fill(billingqueries::bankAccounts(false), QStringLiteral("ac_code"),
                                 QStringLiteral("shortname"));
    } catch (const DbError& e) {
        fail(e);
    }
}

void TClientInvoice_frm::provisionalNumber(bool withFirmType) {
    const QString salesType = typeList->extra().toString();
    try {
        // The number shown is provisional: after posting, inv_no takes the posted number.
        const QString head2 = withFirmType ? billingfirmtype(firmList->key()) : QStringLiteral("A");
        invoiceNoField->setText(
            nextinvoiceno(Dialect::of(m_session), m_session.curprefix, head2, salesType));
    } catch (const std::exception& e) {
        fail(e);
    }
}

void TClientInvoice_frm::narrationRule() {
    // The annual type gets "ANNUAL SERVICE CHARGE FOR " followed by the fiscal year of the current
    // prefix. Every other type clears the narration.
    if (typeList->currentText() == kAnnual) {
        try {
            narrationField->setText(
                QStringLiteral("ANNUAL SERVICE CHARGE FOR ") +
                fiscalyearofprefix(Dialect::of(m_session), m_session.curprefix));
        } catch (const DbError& e) {
            fail(e);
        }
    } else {
        narrationField->clear();
    }
}

// Ready for a new invoice, or showing the one to change.
void TClientInvoice_frm::opening() {
    // Lists are filled first so that the selections below have entries to pick.
    fillLists();
    const QString zero = formatamount(Amount(), places());
    receivedField->setText(zero);
    tdsField->setText(zero);
    QString today;
    try {
        today = adtobs(m_session.gDate);
    } catch (const DbError& e) {
        fail(e);
    }
    depositDateField->setText(today);
    chequeDateField->setText(today);
    // In Edit mode an invoice is changed, never paid: a payment needs its receipt row.
    paymentBox->setEnabled(mode == EditMode::Insert);
    if (mode == EditMode::Insert) {
        billDateField->setText(today);
        amountField->setText(zero);
        // Chooses the first entry, or none when the list is empty.
        for (KeyedList* c : {firmList, staffList, typeList})
            c->setCurrentIndex(c->count() > 0 ? 0 : -1);
        provisionalNumber(false);
        // Without a preset contract row the client and grid are cleared. With one, pickClient at
        // the end fills them again.
        if (sn1 <= 0) {
            for (QLineEdit* e : {clientIdField, contractRowField, clientNameField, addressField,
                                 narrationField, periodField, remarksField})
                e->clear();
            mobileField->clear();
            mobileField->setReadOnly(true);
            m_invoices->clear();
            due = Amount();
            dueLabel->setText(QStringLiteral("Due: "));
        }
        narrationRule();
        // Type first: Enter there goes on to the client.
        typeList->setFocus();
    } else {
        // The payment box is unchecked and the payment group hidden before the invoice loads.
        paymentBox->setChecked(false);
        paymentClicked();
        loadInvoice();
    }
    // With a preset contract row the client is read without showing the search, in either mode.
    if (sn1 > 0)
        pickClient(sn1);
}

void TClientInvoice_frm::loadInvoice() {
    try {
        SqlQuery q;
        q.prepare(billingqueries::invoiceForEdit()).bind(QStringLiteral(":inv_no"), inv_no).exec();
        // When no invoice matches, the fields stay as they were and neither the banks nor the grid
        // is read again.
        if (!q.next())
            return;
        const auto text = [&q](const char* column) {
            return q.value(QLatin1String(column)).toString();
        };
        // Lists are matched by their shown text, not by key.
        typeList->selectText(text("service_type"));
        billDateField->setText(text("bs_date"));
        invoiceNoField->setText(text("inv_no"));
        clientIdField->setText(text("id"));
        contractRowField->setText(text("sn"));
        clientNameField->setText(text("firmname"));
        addressField->setText(text("address"));
        narrationField->setText(text("naration"));
        periodField->setText(text("period"));
        remarksField->setText(text("remarks"));
        mobileField->setText(text("mobile"));
        firmList->selectText(text("shortfirm"));
        staffList->selectText(text("empname"));
        amountField->setText(
            formatamount(Amount::fromSql(q.value(QStringLiteral("amount"))), places()));
    } catch (const DbError& e) {
        fail(e);
    }
    fillBanks();
    refreshGrid();
}

// ---------------------------------------------------------------------------------------
// Client

void TClientInvoice_frm::pickClient(int presetSn) {
    TClientSearch_frm search(m_session, m_prompter, this);
    search.client_status = QStringLiteral("Active");
    search.SN1 = presetSn;
    // With no preset, the search screen is shown. Otherwise its queries run directly with status
    // "All".
    if (presetSn <= 0) {
        execModal(search);
    } else {
        search.cbostatus->setCurrentText(QStringLiteral("All"));
        search.refreshqry1();
        search.refreshqry(QString());
        search.refreshqry3();
    }
    takeClient(search);
    firmList->selectText(search.shortfirm);
    // The amount defaults to the client's annual fee.
    amountField->setText(formatamount(search.annualfee, places()));
    readSite();
    refreshGrid();
    readDue();
    // The mobile stays editable unless it has exactly 10 characters. document() saves the mobile
    // only while the field is editable.
    mobileField->setReadOnly(mobileField->text().size() == 10);
    narrationField->setFocus();
}

void TClientInvoice_frm::takeClient(const TClientSearch_frm& search) {
    clientIdField->setText(search.id > 0 ? QString::number(search.id) : QString());
    clientNameField->setText(search.firmname);
    contractRowField->setText(search.sn > 0 ? QString::number(search.sn) : QString());
    mobileField->setText(search.mobile);
}

void TClientInvoice_frm::readSite() {
    const int id = safestrtoint(clientIdField->text());
    addressField->clear();
    // Without a client id the address stays empty and the staff list is left alone.
    if (id <= 0)
        return;
    try {
        SqlQuery q;
        q.exec(clientqueries::siteRow(id));
        if (q.next()) {
            addressField->setText(q.value(QStringLiteral("address")).toString());
            // Staff follows the site's employee.
            staffList->selectText(q.value(QStringLiteral("empname")).toString());
        }
    } catch (const DbError& e) {
        fail(e);
    }
}

void TClientInvoice_frm::refreshGrid() {
    try {
        fillModel(*m_invoices, billingqueries::clientInvoices(safestrtoint(clientIdField->text())));
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    showColumns(*invoicesGrid, *m_invoices,
                {{QStringLiteral("bs_date"), QStringLiteral("Date")},
                 {QStringLiteral("inv_no"), QStringLiteral("Inv No.")},
                 {QStringLiteral("clientname"), QStringLiteral("FirmName")},
                 {QStringLiteral("naration"), QStringLiteral("naration")},
                 {QStringLiteral("amount"), QStringLiteral(" Amount")},
                 {QStringLiteral("discount"), QStringLiteral("discount")},
                 {QStringLiteral("paid"), QStringLiteral(" Paid")},
                 {QStringLiteral("due"), QStringLiteral(" Due")},
                 {QStringLiteral("r_date"), QStringLiteral("r_date")}});
    invoicesGrid->resizeColumnsToContents();
}

void TClientInvoice_frm::readDue() {
    try {
        // Read by contract row. Post asks for confirmation when this is above zero.
        due = invoiceclientdue(Dialect::of(m_session), safestrtoint(contractRowField->text()));
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    // Shown with 2 decimals whatever places() is. On error both due and the label keep their old
    // values.
    dueLabel->setText(QStringLiteral("Due: ") + due.toGroupedString(2));
}

void TClientInvoice_frm::ClientInfo() {
    const int sn = safestrtoint(contractRowField->text());
    {
        TClientInfo_frm screen(m_session, m_prompter, this);
        screen.SN1 = sn;
        screen.invoicePrinter = [this, &screen](const QString& invNo) {
            invoiceprint(invNo, QStringLiteral("Preview"), m_session, m_prompter, &screen);
        };
        execModal(screen);
    }
    // Without a contract row nothing is read again.
    if (sn <= 0)
        return;
    TClientSearch_frm search(m_session, m_prompter, this);
    search.client_status = QStringLiteral("Active");
    search.SN1 = sn;
    search.refreshqry1();
    search.refreshqry(QString());
    search.refreshqry3();
    // Unlike pickClient, the firm, the amount and the due are not read again here.
    takeClient(search);
    readSite();
    refreshGrid();
    narrationField->setFocus();
}

void TClientInvoice_frm::printInvoice() {
    const QSqlRecord r = currentRecord(*invoicesGrid, *m_invoices);
    // Empty when no row is current, so nothing prints.
    if (r.isEmpty())
        return;
    try {
        invoiceprint(r.value(QStringLiteral("inv_no")).toString(), QStringLiteral("Preview"),
                     m_session, m_prompter, this);
    } catch (const std::exception& e) {
        fail(e);
    }
}

void TClientInvoice_frm::paymentClicked() {
    if (paymentBox->isChecked()) {
        paymentGroup->show();
        // The received amount starts as the invoice amount's text.
        receivedField->setText(amountField->text());
        receivedField->setFocus();
    } else {
        // Reset to zero when unchecked. document() also leaves the payment out while the box is
        // unchecked.
        receivedField->setText(formatamount(Amount(), places()));
        paymentGroup->hide();
    }
}

void TClientInvoice_frm::chequeToggled() {
    const bool cheque = chequeButton->isChecked();
    // What was typed stays when Cash is chosen again.
    for (QLineEdit* e : {bankNameField, chequeNoField, static_cast<QLineEdit*>(chequeDateField)})
        e->setReadOnly(!cheque);
}

// ---------------------------------------------------------------------------------------
// Post

InvoicePosting TClientInvoice_frm::document() const {
    // Starts from the session's values; the screen's fields are set on top.
    InvoiceDocument d = InvoiceDocument::forSession(m_session);
    d.mode = mode;
    d.invNo = inv_no;
    d.dateText = billDateField->text();
    d.firm = firmList->key();
    d.clientId = safestrtoint(clientIdField->text());
    d.sn = safestrtoint(contractRowField->text());
    d.staff = staffList->key();
    d.salesType = typeList->extra().toString();
    d.narration = narrationField->text();
    d.period = periodField->text();
    d.remarks = remarksField->text();
    d.amount = amountField->amount();
    d.mobile = mobileField->text();
    // Marks the mobile for saving only while the field is editable.
    d.saveMobile = !mobileField->isReadOnly();
    // In Edit mode an invoice is changed, never paid: a payment needs its receipt row.
    if (mode == EditMode::Insert && paymentBox->isChecked()) {
        InvoicePayment p;
        p.received = receivedField->amount();
        p.tds = tdsField->amount();
        p.cash = cashButton->isChecked();
        p.bankName = bankNameField->text();
        p.chequeNo = chequeNoField->text();
        p.chequeDateText = chequeDateField->text();
        p.depositDateText = depositDateField->text();
        p.depositAccount = depositAccountList->key();
        d.payment = p;
    }
    return InvoicePosting(d, Dialect::of(m_session));
}

void TClientInvoice_frm::Post() {
    const Dialect dialect = Dialect::of(m_session);
    InvoicePosting posting = document();
    const InvoiceDocument& d = posting.document();
    StaffContact contact;
    std::optional<Amount> annualFee;
    try {
        // Validated before any question is asked. The first refusal is shown and nothing is
        // posted.
        if (showFirstRefusal(this, m_prompter, posting.validate()))
            return;
        contact = emplistbyid(dialect, d.staff);
        // No annual fee means no contract row matched.
        annualFee = clientannualfee(d.sn);
    } catch (const std::exception& e) {
        fail(e);
        return;
    }
    if (!annualFee) {
        m_prompter.information(QStringLiteral("Client Not Found"));
        return;
    }
    // Each question defaults to No, and any answer but Yes ends the post.
    if (due > Amount() &&
        m_prompter.question(QStringLiteral("Due Amount Found \rDo You Want to Continue.."),
                            QStringLiteral("Due Amount Found"), Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    // With a payment a short number is refused above; without one the user may go on.
    if (d.mobile.size() != 10 &&
        m_prompter.question(
            QStringLiteral("Mobile No. Not Found, Please confirm\rDo You Want to Continue.."),
            QString(), Prompter::Buttons::YesNo, Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    if (m_prompter.question(QStringLiteral("All Information Correct"),
                            QStringLiteral("Client Invoice"), Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    // Asked before the transaction, so that no key stays locked while the user decides.
    if (typeList->currentText() == kAnnual && d.amount != *annualFee) {
        // The document is copied with the fee choice, and the posting is rebuilt from it. For
        // example, a fee of 12000 with 15000 typed asks the question; equal amounts do not.
        InvoiceDocument withFee = d;
        withFee.updateAnnualFee =
            m_prompter.question(QStringLiteral("Are You Sure"),
                                QStringLiteral("Update Annual Fee on Client Profile"),
                                Prompter::Buttons::YesNo,
                                Prompter::Answer::No) == Prompter::Answer::Yes;
        posting = InvoicePosting(withFee, dialect);
    }

    try {
        const InvoicePosted posted = posting.post();
        inv_no = posted.invoiceNo;
    } catch (const std::exception& e) {
        // reportFailedPost decides whether the invoice was saved anyway, using savedAfterFailure.
        // Only Saved goes on, and then with the posting's own number.
        const Outcome outcome = reportFailedPost(
            this, m_prompter, e, QStringLiteral("Invoice post failed."),
            [&posting] { return posting.savedAfterFailure(mainDb()); }, mainDb());
        if (outcome != Outcome::Saved)
            return;
        inv_no = posting.number();
    }
    savedLabel->setText(QStringLiteral("Saved: invoice ") + inv_no);

    // Notices go out only with a payment. The staff email was read before posting.
    if (d.payment)
        notify(contact.email, d.payment->received);
    // A new invoice reopens the screen for the next one, with sn1 still preset. An edited invoice
    // closes the dialog.
    if (mode == EditMode::Insert)
        opening();
    else
        accept();
}

void TClientInvoice_frm::notify(const QString& staffEmail, const Amount& received) {
    // Nothing is sent when the received amount is zero or less.
    if (received <= Amount())
        return;
    const Dialect d = Dialect::of(m_session);
    const QString amountText = formatamount(received, places());
    const QString clientName = clientNameField->text();
    const QString staffName = staffList->currentText();
    try {
        // Mail goes to the staff email and head-office addresses. The SMS goes only to a
        // 10-character mobile.
        sendPaymentEmails(d, m_session, QStringList{staffEmail} + headofficeemails(1), staffName,
                          clientName, amountText);
        const QString mobile = mobileField->text();
        if (mobile.size() == 10)
            smssend(d, m_session.gIRDURL, QStringLiteral("koriva"),
                    AppSettings().value(QStringLiteral("sms/queue_token"), QString()), mobile,
                    QStringLiteral("Dear ") + clientName + QStringLiteral(", Rs.") + amountText +
                        QStringLiteral(" received by ") + staffName + QStringLiteral(" on ") +
                        adtobs(m_session.gDate) + QStringLiteral(".Thank you KORIVA."));
    } catch (const std::exception& e) {
        // Reported as Saved: the invoice is already stored when a notice fails.
        showError(m_prompter, e, Outcome::Saved,
                  QStringLiteral("The notices of invoice %1 could not be sent.").arg(inv_no));
    }
}

} // namespace orv
