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
#include "Errors.h"
#include "FiscalYears.h"
#include "LedgerPosting.h"
#include "LookupDialog.h"
#include "Modal.h"
#include "Notices.h"
#include "NumberEdit.h"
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
#include <QTimer>
#include <QVBoxLayout>

namespace orv {

namespace {

// The share of the received amount the client's tax office keeps back.
const QString kTdsFactor = QStringLiteral("0.013453");

QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength = 0, bool readOnly = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setReadOnly(readOnly);
    return e;
}

QLineEdit* amountEdit(QWidget* parent, const char* name, bool readOnly = false) {
    QLineEdit* e = lineEdit(parent, name, 0, readOnly);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (!readOnly)
        installkeyfilter(e, QStringLiteral("Double"), QStringLiteral("NO"));
    return e;
}

QComboBox* dropDown(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setMinimumContentsLength(12);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

void selectText(QComboBox* list, const QString& text) {
    list->setCurrentIndex(list->findText(text, Qt::MatchExactly));
}

} // namespace

TInvoiceReceipt_frm::TInvoiceReceipt_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TInvoiceReceipt_frm"));
    setWindowTitle(tr("Invoice Receipt"));
    buildScreen();
}

TInvoiceReceipt_frm::~TInvoiceReceipt_frm() = default;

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
    cbofirm = dropDown(clientBox, "cbofirm");
    txtr_no = lineEdit(clientBox, "txtr_no", 0, true);
    txtid = lineEdit(clientBox, "txtid");
    txtid->setMaximumWidth(80);
    txtsn = lineEdit(clientBox, "txtsn", 0, true);
    txtsn->setMaximumWidth(80);
    txtfirmname = lineEdit(clientBox, "txtfirmname", 0, true);
    txtaddress = lineEdit(clientBox, "txtaddress", 0, true);
    txtac_code = lineEdit(clientBox, "txtac_code", 0, true);
    txtac_code->setMaximumWidth(80);
    txtparticular = lineEdit(clientBox, "txtparticular", 0, true);
    txtpan = lineEdit(clientBox, "txtpan", 9, true);
    txtmobileno = lineEdit(clientBox, "txtmobileno", 10, true);
    int row = 0;
    g->addWidget(new QLabel(tr("Bill From"), clientBox), row, 0);
    g->addWidget(cbofirm, row, 1);
    g->addWidget(new QLabel(tr("R No"), clientBox), row, 2);
    g->addWidget(txtr_no, row, 3);
    ++row;
    g->addWidget(new QLabel(tr("Firmname"), clientBox), row, 0);
    {
        auto* h = new QHBoxLayout;
        h->addWidget(txtid);
        h->addWidget(txtsn);
        h->addWidget(txtfirmname, 1);
        g->addLayout(h, row, 1, 1, 3);
    }
    ++row;
    g->addWidget(new QLabel(tr("Address"), clientBox), row, 0);
    g->addWidget(txtaddress, row, 1, 1, 3);
    ++row;
    g->addWidget(new QLabel(tr("*Account Code"), clientBox), row, 0);
    {
        auto* h = new QHBoxLayout;
        h->addWidget(txtac_code);
        h->addWidget(txtparticular, 1);
        g->addLayout(h, row, 1, 1, 3);
    }
    ++row;
    g->addWidget(new QLabel(tr("PAN "), clientBox), row, 0);
    g->addWidget(txtpan, row, 1);
    g->addWidget(new QLabel(tr("Mobile No."), clientBox), row, 2);
    g->addWidget(txtmobileno, row, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // Invoice
    auto* invoiceBox = new QGroupBox(this);
    auto* gi = new QGridLayout(invoiceBox);
    txtinv_no = lineEdit(invoiceBox, "txtinv_no", 0, true);
    txtinv_amount = amountEdit(invoiceBox, "txtinv_amount", true);
    txtpaided = amountEdit(invoiceBox, "txtpaided", true);
    gi->addWidget(new QLabel(tr("Invoice No."), invoiceBox), 0, 0);
    gi->addWidget(txtinv_no, 0, 1);
    gi->addWidget(new QLabel(tr("Invoice Amount"), invoiceBox), 1, 0);
    gi->addWidget(txtinv_amount, 1, 1);
    gi->addWidget(new QLabel(tr("Paid"), invoiceBox), 2, 0);
    gi->addWidget(txtpaided, 2, 1);
    gi->setRowStretch(3, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(clientBox, 3);
    top->addWidget(invoiceBox, 1);
    outer->addLayout(top);

    // Amounts
    auto* amountBox = new QGroupBox(this);
    auto* ga = new QGridLayout(amountBox);
    ga->setVerticalSpacing(4);
    txtdoc_no = lineEdit(amountBox, "txtdoc_no", 11);
    txttotal = amountEdit(amountBox, "txttotal");
    chktds = new QCheckBox(tr("TDS Calculate"), amountBox);
    chktds->setObjectName(QStringLiteral("chktds"));
    txtdiscount = amountEdit(amountBox, "txtdiscount");
    txtremarks = lineEdit(amountBox, "txtremarks", 100);
    txtTDS = amountEdit(amountBox, "txtTDS");
    txtamount = amountEdit(amountBox, "txtamount", true);
    txtstaff = lineEdit(amountBox, "txtstaff", 0, true);
    txtstaff->setMaximumWidth(60);
    txtstaff_name = lineEdit(amountBox, "txtstaff_name", 0, true);
    cbostaff1 = dropDown(amountBox, "cbostaff1");
    chkCash = new QRadioButton(tr("Cash"), amountBox);
    chkCash->setObjectName(QStringLiteral("chkCash"));
    chkCheque = new QRadioButton(tr("Cheque"), amountBox);
    chkCheque->setObjectName(QStringLiteral("chkCheque"));
    txtbankname = lineEdit(amountBox, "txtbankname", 50, true);
    txtchequeno = lineEdit(amountBox, "txtchequeno", 50, true);
    txtcheque_date = new BsDateEdit(amountBox);
    txtcheque_date->setObjectName(QStringLiteral("txtcheque_date"));
    txtcheque_date->setReadOnly(true);
    txtdeposit_date = new BsDateEdit(amountBox);
    txtdeposit_date->setObjectName(QStringLiteral("txtdeposit_date"));
    cbobank = dropDown(amountBox, "cbobank");

    row = 0;
    ga->addWidget(new QLabel(tr("Manual R. No."), amountBox), row, 0);
    ga->addWidget(txtdoc_no, row, 1);
    ga->addWidget(new QLabel(tr("Invoice User"), amountBox), row, 2);
    {
        auto* h = new QHBoxLayout;
        h->addWidget(txtstaff);
        h->addWidget(txtstaff_name, 1);
        ga->addLayout(h, row, 3);
    }
    ++row;
    ga->addWidget(new QLabel(tr("Amount"), amountBox), row, 0);
    ga->addWidget(txttotal, row, 1);
    ga->addWidget(chktds, row, 2);
    ++row;
    ga->addWidget(new QLabel(tr("Discount"), amountBox), row, 0);
    ga->addWidget(txtdiscount, row, 1);
    ga->addWidget(new QLabel(tr("Remarks"), amountBox), row, 2);
    ga->addWidget(txtremarks, row, 3);
    ++row;
    ga->addWidget(new QLabel(tr("TDS"), amountBox), row, 0);
    ga->addWidget(txtTDS, row, 1);
    ga->addWidget(new QLabel(tr("Colltection By"), amountBox), row, 2);
    ga->addWidget(cbostaff1, row, 3);
    ++row;
    ga->addWidget(new QLabel(tr("Net Amount"), amountBox), row, 0);
    ga->addWidget(txtamount, row, 1);
    {
        auto* h = new QHBoxLayout;
        h->addWidget(chkCash);
        h->addWidget(chkCheque);
        h->addStretch(1);
        ga->addLayout(h, row, 2, 1, 2);
    }
    ++row;
    ga->addWidget(new QLabel(tr("Bank Name"), amountBox), row, 0);
    ga->addWidget(txtbankname, row, 1);
    ga->addWidget(new QLabel(tr("Cheque No"), amountBox), row, 2);
    ga->addWidget(txtchequeno, row, 3);
    ++row;
    ga->addWidget(new QLabel(tr("Cheque Date"), amountBox), row, 0);
    ga->addWidget(txtcheque_date, row, 1);
    ga->addWidget(new QLabel(tr("Deposit Date"), amountBox), row, 2);
    ga->addWidget(txtdeposit_date, row, 3);
    ++row;
    ga->addWidget(new QLabel(tr("Deposit To"), amountBox), row, 2);
    ga->addWidget(cbobank, row, 3);
    ga->setColumnStretch(1, 1);
    ga->setColumnStretch(3, 1);

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSession(&m_session);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    m_invoices = new StyledQueryModel(this);
    m_invoices->setAmountFields(
        {QStringLiteral("amount"), QStringLiteral("paid"), QStringLiteral("due")});
    DBGrid1->setSourceModel(m_invoices);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { chooseInvoice(); });

    auto* middle = new QHBoxLayout;
    middle->addWidget(amountBox, 3);
    middle->addWidget(DBGrid1, 2);
    outer->addLayout(middle, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnpost = new QPushButton(tr("&Post"), this);
    btnpost->setObjectName(QStringLiteral("btnpost"));
    btnclose = new QPushButton(tr("&Close"), this);
    btnclose->setObjectName(QStringLiteral("btnclose"));
    btnclose->setAutoDefault(false);
    buttons->addWidget(btnpost);
    buttons->addWidget(btnclose);
    outer->addLayout(buttons);
    connect(btnpost, &QPushButton::clicked, this, [this] { Post(); });
    connect(btnclose, &QPushButton::clicked, this, [this] { QDialog::reject(); });

    connect(chkCheque, &QRadioButton::toggled, this, [this] { chequeToggled(); });
    connect(chktds, &QCheckBox::toggled, this, [this] { computeNet(); });
    connect(cbofirm, &QComboBox::currentIndexChanged, this, [this] {
        if (m_opened)
            provisionalNumber();
    });

    for (QWidget* w : std::initializer_list<QWidget*>{cbofirm, txtid, txtdoc_no, txttotal,
                                                      txtdiscount, txtTDS, txtbankname, txtchequeno,
                                                      txtcheque_date, txtdeposit_date, cbobank})
        w->installEventFilter(this);
    chainEnter();
    resize(1100, 620);
}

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
    connect(actRefresh, &QAction::triggered, this, [this] { chooseInvoice(); });
    connect(item("Telephone", tr("Telephone"), Qt::Key_F4), &QAction::triggered, this, [this] {
        TTelephone_frm directory(m_session, m_prompter, this);
        execModal(directory);
    });
    function->addSeparator();
    connect(item("Exit", tr("E&xit"), Qt::Key_Escape), &QAction::triggered, this,
            [this] { reject(); });
}

void TInvoiceReceipt_frm::chainEnter() {
    const auto to = [](QWidget* w) { return [w] { w->setFocus(); }; };
    m_enter[cbofirm] = to(txtid);
    m_enter[txtdoc_no] = to(txtamount);
    m_enter[txttotal] = to(txtdiscount);
    m_enter[txtdiscount] = to(txtTDS);
    m_enter[txtTDS] = to(cbostaff1);
    m_enter[txtbankname] = to(txtchequeno);
    m_enter[txtchequeno] = to(txtcheque_date);
    m_enter[txtcheque_date] = to(txtdeposit_date);
    m_enter[txtdeposit_date] = to(cbobank);
    m_enter[cbobank] = to(btnpost);
}

bool TInvoiceReceipt_frm::eventFilter(QObject* watched, QEvent* event) {
    const bool amountField = watched == txttotal || watched == txtdiscount || watched == txtTDS;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            const auto it = m_enter.constFind(watched);
            if (it != m_enter.constEnd()) {
                (*it)();
                return true;
            }
        }
        break;
    }
    case QEvent::KeyRelease:
        if (watched == txttotal) {
            if (chktds->isChecked())
                txtTDS->setText(formatamount(
                    roundamount(txttotal->text(), places()).times(kTdsFactor, places()), places()));
            computeNet();
        }
        break;
    case QEvent::FocusIn: {
        // A window coming back (after a dialog) gives the focus back without the user.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (watched == txtid)
            txtidEnter();
        else if (amountField) {
            auto* e = static_cast<QLineEdit*>(watched);
            QTimer::singleShot(0, e, [e] { e->selectAll(); });
        }
        break;
    }
    case QEvent::FocusOut:
        if (amountField) {
            normalizenumberedit(static_cast<QLineEdit*>(watched), QStringLiteral("Double"),
                                places());
            computeNet();
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TInvoiceReceipt_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_opened)
        return;
    opening();
}

void TInvoiceReceipt_frm::reject() {
    if (m_prompter.question(QStringLiteral("Are You Sure"), QStringLiteral("End Module"),
                            Prompter::Buttons::YesNo,
                            Prompter::Answer::No) == Prompter::Answer::Yes)
        QDialog::reject();
}

void TInvoiceReceipt_frm::fail(const std::exception& e) {
    if (auto* d = dynamic_cast<const DbError*>(&e))
        m_prompter.information(d->message());
    else if (auto* n = dynamic_cast<const NoticeError*>(&e))
        m_prompter.information(n->message());
    else if (auto* c = dynamic_cast<const ConversionError*>(&e))
        m_prompter.information(c->message());
    else
        m_prompter.information(QString::fromLocal8Bit(e.what()));
}

int TInvoiceReceipt_frm::key(const QComboBox* list) {
    const QVariant v = list->currentData();
    return list->currentIndex() < 0 || !v.isValid() ? 0 : v.toInt();
}

void TInvoiceReceipt_frm::fillList(QComboBox* list, const QString& statement,
                                   const QString& keyColumn, const QString& textColumn) {
    const QSignalBlocker quiet(list);
    list->clear();
    try {
        SqlQuery q;
        q.exec(statement);
        while (q.next())
            list->addItem(q.value(textColumn).toString(), q.value(keyColumn));
    } catch (const DbError& e) {
        fail(e);
    }
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

void TInvoiceReceipt_frm::fillLists() {
    fillList(cbostaff1, billingqueries::staffList(), QStringLiteral("id"),
             QStringLiteral("empname"));
    fillList(cbofirm, billingqueries::activeFirms(), QStringLiteral("firm"),
             QStringLiteral("shortfirm"));
    fillList(cbobank, billingqueries::bankAccounts(true), QStringLiteral("ac_code"),
             QStringLiteral("shortname"));
}

void TInvoiceReceipt_frm::provisionalNumber() {
    const int firm = key(cbofirm);
    if (firm == 0) {
        txtr_no->clear();
        return;
    }
    try {
        txtr_no->setText(nextreceiptno(Dialect::of(m_session), m_session.curprefix, firm,
                                       billingfirmtype(firm)));
    } catch (const std::exception& e) {
        fail(e);
    }
}

// Ready for the next receipt.
void TInvoiceReceipt_frm::opening() {
    m_opened = false;
    txtpan->clear();
    chktds->setChecked(false);
    fillLists();
    provisionalNumber();
    for (QLineEdit* e :
         {txtid, txtsn, txtfirmname, txtinv_no, txtremarks, txtbankname, txtchequeno, txtdoc_no,
          txtparticular, txtaddress, txtmobileno, txtstaff, txtstaff_name})
        e->clear();
    const QString zero = formatamount(Amount(), places());
    for (QLineEdit* e : {txtinv_amount, txttotal, txtdiscount, txtTDS, txtpaided, txtamount})
        e->setText(zero);
    chkCash->setChecked(true);
    txtac_code->setText(QStringLiteral("0"));
    const QString today = adtobs(m_session.gDate);
    txtdeposit_date->setText(today);
    txtcheque_date->setText(today);
    txtpan->setReadOnly(true);
    txtmobileno->setReadOnly(true);
    m_invoices->clear();
    setChosen(QString());
    m_chosenNaration.clear();
    m_opened = true;
    cbofirm->setFocus();
}

void TInvoiceReceipt_frm::chequeToggled() {
    const bool cheque = chkCheque->isChecked();
    // What was typed stays when Cash is chosen again.
    for (QLineEdit* e : {txtbankname, txtchequeno, static_cast<QLineEdit*>(txtcheque_date)})
        e->setReadOnly(!cheque);
}

void TInvoiceReceipt_frm::computeNet() {
    const int p = places();
    const Amount net = roundamount(txttotal->text(), p) + roundamount(txtdiscount->text(), p) +
                       roundamount(txtTDS->text(), p);
    txtamount->setText(formatamount(net, p));
}

// ---------------------------------------------------------------------------------------
// Client and invoice

void TInvoiceReceipt_frm::txtidEnter() {
    TClientSearch_frm search(m_session, m_prompter, this);
    search.due = QStringLiteral("YES");
    execModal(search);
    takeClient(search);
    fillGrid();
    txtpan->setText(search.regno);
    txtac_code->setText(QString::number(search.ac_code));
    txtparticular->setText(search.particular);
    readSite();
    provisionalNumber();
    txtmobileno->setReadOnly(txtmobileno->text().size() == 10);
    txtpan->setReadOnly(txtpan->text().size() == 9);
    txtinv_no->setFocus();
}

void TInvoiceReceipt_frm::takeClient(const TClientSearch_frm& search) {
    // No client chosen leaves the client fields empty, which the post refuses.
    txtid->setText(search.id > 0 ? QString::number(search.id) : QString());
    txtfirmname->setText(search.firmname);
    txtsn->setText(search.sn > 0 ? QString::number(search.sn) : QString());
    txtmobileno->setText(search.mobile);
}

void TInvoiceReceipt_frm::readSite() {
    const int id = safestrtoint(txtid->text());
    txtaddress->clear();
    if (id <= 0)
        return;
    try {
        SqlQuery q;
        q.exec(clientqueries::siteRow(id));
        if (q.next()) {
            txtaddress->setText(q.value(QStringLiteral("address")).toString());
            selectText(cbostaff1, txtstaff_name->text());
            selectText(cbofirm, q.value(QStringLiteral("shortfirm")).toString());
        }
    } catch (const DbError& e) {
        fail(e);
    }
}

void TInvoiceReceipt_frm::fillGrid() {
    const int sn = safestrtoint(txtsn->text());
    setChosen(QString());
    try {
        fillModel(*m_invoices, billingqueries::unpaidInvoices(sn));
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    showColumns(*DBGrid1, *m_invoices,
                {{QStringLiteral("bs_date"), QStringLiteral("Date")},
                 {QStringLiteral("inv_no"), QStringLiteral("Invoice No.")},
                 {QStringLiteral("amount"), QStringLiteral(" Amount")},
                 {QStringLiteral("paid"), QStringLiteral(" Paid")},
                 {QStringLiteral("due"), QStringLiteral("Due")},
                 {QStringLiteral("staff"), QStringLiteral("Staff ")},
                 {QStringLiteral("naration"), QStringLiteral("naration")}});
    DBGrid1->resizeColumnsToContents();
}

void TInvoiceReceipt_frm::setChosen(const QString& invNo) {
    m_chosen = invNo;
    m_invoices->setRowStyler([invNo](const QSqlRecord& r) {
        StyledQueryModel::RowStyle s;
        if (!invNo.isEmpty() && r.value(QStringLiteral("inv_no")).toString() == invNo)
            s.background = QColor(Qt::yellow);
        return s;
    });
    DBGrid1->viewport()->update();
}

void TInvoiceReceipt_frm::chooseInvoice() {
    if (m_invoices->rowCount() == 0)
        return;
    const QSqlRecord r = currentRecord(*DBGrid1, *m_invoices);
    const int p = places();
    txtinv_no->setText(recordText(r, "inv_no"));
    txtinv_amount->setText(formatamount(Amount::fromSql(r.value(QStringLiteral("due"))), p));
    txtpaided->setText(formatamount(Amount::fromSql(r.value(QStringLiteral("paid"))), p));
    txtstaff->setText(recordText(r, "staff"));
    txtstaff_name->setText(recordText(r, "empname"));
    selectText(cbostaff1, recordText(r, "empname"));
    selectText(cbofirm, recordText(r, "shortfirm"));
    // The ledger lines describe this invoice, wherever the grid's cursor goes afterwards.
    m_chosenNaration = recordText(r, "naration");
    setChosen(recordText(r, "inv_no"));
}

void TInvoiceReceipt_frm::ClientInfo() {
    const int sn = safestrtoint(txtsn->text());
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

void TInvoiceReceipt_frm::Post() {
    const Dialect d = Dialect::of(m_session);
    const int p = places();
    QDate serverDay;
    try {
        serverDay = servertoday(d);
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    if (!checkfiscalperiod(serverDay, m_session, m_prompter))
        return;
    if (txtdoc_no->text().isEmpty()) {
        m_prompter.information(QStringLiteral("Mannual Receipt No Empty."));
        txtdoc_no->setFocus();
        return;
    }
    computeNet();
    const Amount total = roundamount(txttotal->text(), p);
    const Amount discount = roundamount(txtdiscount->text(), p);
    const Amount tds = roundamount(txtTDS->text(), p);
    const Amount net = total + discount + tds;
    if (discount > Amount() && txtremarks->text().isEmpty()) {
        m_prompter.information(QStringLiteral("Remarks Empty"));
        txtremarks->setFocus();
        return;
    }
    const QString mobile = txtmobileno->text();
    if (mobile.size() != 10) {
        m_prompter.information(QStringLiteral("Mobile No., Not found"));
        return;
    }
    if (txtid->text().isEmpty()) {
        m_prompter.information(QStringLiteral("Client Not Found"));
        return;
    }
    const QString invNo = txtinv_no->text();
    if (invNo.isEmpty()) {
        m_prompter.information(QStringLiteral("Empty Invoice No."));
        return;
    }
    if (net.isZero()) {
        m_prompter.information(QStringLiteral("Empty Amount"));
        return;
    }
    // More than the invoice lacks would leave it paid beyond its amount.
    try {
        const std::optional<Amount> due = invoicedue(invNo);
        if (!due || net > *due) {
            m_prompter.information(QStringLiteral("Plz Check Received Amount"));
            return;
        }
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    if (!bsdateexists(txtdeposit_date->text())) {
        m_prompter.warning(QStringLiteral("Invalid Deposit Date"));
        return;
    }
    const bool cash = chkCash->isChecked();
    if (!cash && txtchequeno->text().isEmpty()) {
        m_prompter.information(QStringLiteral("Empty Chq No."));
        txtchequeno->setFocus();
        return;
    }
    const int invoiceUser = safestrtoint(txtstaff->text());
    const int collectorId = key(cbostaff1);
    StaffContact invoiceUserContact;
    StaffContact collectorContact;
    try {
        invoiceUserContact = emplistbyid(d, invoiceUser);
        collectorContact = emplistbyid(d, collectorId);
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    if (m_prompter.question(QStringLiteral("All Information Correct"),
                            QStringLiteral("Client Cash/Cheque Receipt"), Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;

    const int firm = key(cbofirm);
    const int id = safestrtoint(txtid->text());
    const int sn = safestrtoint(txtsn->text());
    const QString clientName = txtfirmname->text();
    const QString chequeNo = txtchequeno->text();
    try {
        Transaction t;
        r_no = nextreceiptno(d, m_session.curprefix, firm, billingfirmtype(firm));
        CashReceiptRow row;
        row.r_no = r_no;
        row.fy = m_session.curprefix;
        row.firm = firm;
        row.id = id;
        row.sn = sn;
        row.inv_no = invNo;
        row.amount = net;
        row.staff = invoiceUser;
        row.cash = cash;
        row.bankname = txtbankname->text();
        row.chequeno = chequeNo;
        row.cheque_date = bstoad(txtcheque_date->text());
        row.ac_code = key(cbobank);
        row.userid = m_session.gUserId;
        row.deposit_date = bstoad(txtdeposit_date->text());
        row.ddate = m_session.gDate;
        row.total = total;
        row.discount = discount;
        row.tds = tds;
        row.remarks = txtremarks->text();
        row.mobileno = mobile;
        row.docno = txtdoc_no->text();
        row.staff1 = collectorId;
        row.ledgerpost = cash;
        cashreceiptsave(mode, row);
        if (!raiseinvoicepaid(invNo, net)) {
            // Another receipt of this invoice was saved meanwhile.
            m_prompter.information(QStringLiteral("Plz Check Received Amount"));
            return;
        }
        if (!txtmobileno->isReadOnly())
            clientmobilesave(id, mobile);
        if (txtpan->text().size() == 9 && !txtpan->isReadOnly())
            clientregnosave(sn, txtpan->text());
        if (cash) {
            const int clientAccount = safestrtoint(txtac_code->text());
            const QString suffix = QLatin1Char(' ') + chequeNo;
            const auto post = [&](int lineSn, int account, const QString& narration,
                                  const Amount& debit, const Amount& credit) {
                LedgerLine line;
                line.sn = lineSn;
                line.firm = 1;
                line.acCode = account;
                line.vrNo = r_no;
                line.invNo = row.docno;
                line.narration = narration;
                line.vrType = QStringLiteral("RE");
                line.date = serverDay;
                line.date1 = serverDay;
                line.debit = debit;
                line.credit = credit;
                ledgerinsert(line);
            };
            if (total > Amount()) {
                post(1, row.ac_code, clientName + suffix, total, Amount());
                post(2, clientAccount, m_chosenNaration + suffix, Amount(), total);
            }
            if (tds > Amount()) {
                post(1, m_session.gTdsCode, clientName + suffix, tds, Amount());
                post(2, clientAccount, QStringLiteral("TDS: ") + m_chosenNaration + suffix,
                     Amount(), tds);
            }
        }
        t.commit();
    } catch (const std::exception& e) {
        fail(e);
        return;
    }

    notify(clientName, cbostaff1->currentText(), txtstaff_name->text(), collectorContact.email,
           invoiceUserContact.email, mobile, total);
    // The receipt is saved whatever became of the notices; a screen left filled would only
    // invite posting it twice.
    opening();
}

bool TInvoiceReceipt_frm::notify(const QString& clientName, const QString& collector,
                                 const QString& invoiceUser, const QString& collectorEmail,
                                 const QString& invoiceUserEmail, const QString& mobile,
                                 const Amount& total) {
    if (total <= Amount())
        return true;
    const Dialect d = Dialect::of(m_session);
    const QString amountText = formatamount(total, places());
    const QString day = adtobs(m_session.gDate);
    try {
        const QString body = QStringLiteral("Dear <b>") + collector.toHtmlEscaped() +
                             QStringLiteral("</b>, Rs.") + amountText +
                             QStringLiteral(" deposited of <b>") + clientName.toHtmlEscaped() +
                             QStringLiteral("</b> on ") + day + QStringLiteral(".<br>") +
                             m_session.gUserName.toHtmlEscaped() + QStringLiteral("-KORIVA");
        QStringList recipients{collectorEmail};
        if (collector != invoiceUser)
            recipients << invoiceUserEmail;
        recipients << headofficeemails(3);
        for (const QString& to : recipients)
            if (!to.trimmed().isEmpty())
                emailsend(d, m_session.gIRDURL, to, to, QStringLiteral("Koriva"), clientName, body);
        if (mobile.size() == 10)
            smsgatewaysend(m_session.gIRDURL, QStringLiteral("KoriVa"), m_session.GSMSPASSWORD,
                           mobile,
                           QStringLiteral("Dear ") + clientName + QStringLiteral(", Rs.") +
                               amountText + QStringLiteral(" received by ") + collector +
                               QStringLiteral(" on ") + day + QStringLiteral(".Thank you KORIVA."));
    } catch (const std::exception& e) {
        fail(e);
        return false;
    }
    return true;
}

} // namespace orv
