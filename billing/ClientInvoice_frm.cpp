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
#include "Errors.h"
#include "FiscalYears.h"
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
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace orv {

namespace {

const QString kInsert = QStringLiteral("Insert");
const QString kAnnual = QStringLiteral("ANNUAL SERVICE");
constexpr int kSalesTypeRole = Qt::UserRole + 1;

QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength = 0, bool readOnly = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setReadOnly(readOnly);
    return e;
}

QLineEdit* amountEdit(QWidget* parent, const char* name) {
    QLineEdit* e = lineEdit(parent, name);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    installkeyfilter(e, QStringLiteral("Double"), QStringLiteral("NO"));
    return e;
}

QComboBox* dropDown(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setMinimumContentsLength(14);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

BsDateEdit* dateEdit(QWidget* parent, const char* name) {
    auto* e = new BsDateEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

void selectText(QComboBox* list, const QString& text) {
    list->setCurrentIndex(list->findText(text, Qt::MatchExactly));
}

} // namespace

TClientInvoice_frm::TClientInvoice_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TClientInvoice_frm"));
    setWindowTitle(tr("Client Inoice"));
    buildScreen();
    m_blink = blinktimer(lbl_due, this);
}

TClientInvoice_frm::~TClientInvoice_frm() = default;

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
    txtinv_no = lineEdit(upper, "txtinv_no", 0, true);
    txtinv_no->setFocusPolicy(Qt::ClickFocus);
    txtdate = dateEdit(upper, "txtdate");
    txtdate->setReadOnly(true);
    txtdate->setFocusPolicy(Qt::ClickFocus);
    txtid = lineEdit(upper, "txtid", 0, true);
    txtid->setMaximumWidth(80);
    txtsn = lineEdit(upper, "txtsn", 0, true);
    txtsn->setMaximumWidth(80);
    txtfirmname = lineEdit(upper, "txtfirmname", 0, true);
    txtaddress = lineEdit(upper, "txtaddress", 0, true);
    txtmobileno = lineEdit(upper, "txtmobileno", 10, true);
    cbofirm = dropDown(upper, "cbofirm");
    cbotype = dropDown(upper, "cbotype");
    txtnaration = lineEdit(upper, "txtnaration", 100);
    txtperiod = lineEdit(upper, "txtperiod");
    txtamount = amountEdit(upper, "txtamount");
    cbostaff = dropDown(upper, "cbostaff");
    txtremarks = lineEdit(upper, "txtremarks", 50);
    lbl_due = new QLabel(QStringLiteral("Due: "), upper);
    lbl_due->setObjectName(QStringLiteral("lbl_due"));
    {
        QFont f = lbl_due->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() + 2);
        lbl_due->setFont(f);
        lbl_due->setStyleSheet(QStringLiteral("color: #c00000;"));
        // It blinks: the layout keeps its place while it is off.
        QSizePolicy keep = lbl_due->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        lbl_due->setSizePolicy(keep);
    }
    chkreceived = new QCheckBox(tr("Payment"), upper);
    chkreceived->setObjectName(QStringLiteral("chkreceived"));

    int row = 0;
    g->addWidget(new QLabel(tr("Invoice No."), upper), row, 0);
    g->addWidget(txtinv_no, row, 1);
    g->addWidget(new QLabel(tr("Date"), upper), row, 2);
    g->addWidget(txtdate, row, 3);
    ++row;
    g->addWidget(new QLabel(tr("Type"), upper), row, 0);
    g->addWidget(cbotype, row, 1);
    g->addWidget(new QLabel(tr("Bill From"), upper), row, 2);
    g->addWidget(cbofirm, row, 3);
    ++row;
    g->addWidget(new QLabel(tr("Firmname"), upper), row, 0);
    {
        auto* h = new QHBoxLayout;
        h->addWidget(txtid);
        h->addWidget(txtsn);
        h->addWidget(txtfirmname, 1);
        g->addLayout(h, row, 1, 1, 3);
    }
    ++row;
    g->addWidget(new QLabel(tr("Address"), upper), row, 0);
    g->addWidget(txtaddress, row, 1, 1, 3);
    ++row;
    g->addWidget(new QLabel(tr("Mobile No."), upper), row, 0);
    g->addWidget(txtmobileno, row, 1);
    g->addWidget(lbl_due, row, 2, 1, 2);
    ++row;
    g->addWidget(new QLabel(tr("Naration"), upper), row, 0);
    g->addWidget(txtnaration, row, 1, 1, 3);
    ++row;
    g->addWidget(new QLabel(tr("Period"), upper), row, 0);
    g->addWidget(txtperiod, row, 1, 1, 3);
    ++row;
    g->addWidget(new QLabel(tr("Amount"), upper), row, 0);
    g->addWidget(txtamount, row, 1);
    g->addWidget(new QLabel(tr("Staff"), upper), row, 2);
    g->addWidget(cbostaff, row, 3);
    ++row;
    g->addWidget(new QLabel(tr("Remarks"), upper), row, 0);
    g->addWidget(txtremarks, row, 1, 1, 3);
    ++row;
    g->addWidget(chkreceived, row, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    GroupBox2 = new QGroupBox(this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* p = new QGridLayout(GroupBox2);
    p->setVerticalSpacing(4);
    txtr_amount = amountEdit(GroupBox2, "txtr_amount");
    chkCash = new QRadioButton(tr("Cash"), GroupBox2);
    chkCash->setObjectName(QStringLiteral("chkCash"));
    chkCash->setChecked(true);
    chkCheque = new QRadioButton(tr("Cheque"), GroupBox2);
    chkCheque->setObjectName(QStringLiteral("chkCheque"));
    txtbankname = lineEdit(GroupBox2, "txtbankname", 50, true);
    txtchequeno = lineEdit(GroupBox2, "txtchequeno", 50, true);
    txtcheque_date = dateEdit(GroupBox2, "txtcheque_date");
    txtcheque_date->setReadOnly(true);
    cbobank = dropDown(GroupBox2, "cbobank");
    txtdeposit_date = dateEdit(GroupBox2, "txtdeposit_date");
    txttds = amountEdit(GroupBox2, "txttds");
    txtdocno = lineEdit(GroupBox2, "txtdocno", 11, true);
    // One column of captions and fields, row for row beside the invoice's.
    const auto field = [&](int at, const QString& caption, QWidget* w) {
        if (!caption.isEmpty())
            p->addWidget(new QLabel(caption, GroupBox2), at, 0);
        p->addWidget(w, at, 1);
    };
    {
        auto* modeRow = new QWidget(GroupBox2);
        auto* h = new QHBoxLayout(modeRow);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(chkCash);
        h->addWidget(chkCheque);
        h->addStretch(1);
        field(0, tr("Amount"), txtr_amount);
        field(1, QString(), modeRow);
    }
    field(2, tr("Bank Name"), txtbankname);
    field(3, tr("Cheque No"), txtchequeno);
    field(4, tr("Cheque Date"), txtcheque_date);
    field(5, tr("Deposit To"), cbobank);
    field(6, tr("Deposit Date"), txtdeposit_date);
    field(7, tr("TDS"), txttds);
    field(8, QString(), txtdocno);
    p->setColumnStretch(1, 1);
    p->setRowStretch(9, 1);
    GroupBox2->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(upper, 2);
    top->addWidget(GroupBox2, 1);
    outer->addLayout(top);

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSession(&m_session);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    m_invoices = new StyledQueryModel(this);
    m_invoices->setAmountFields({QStringLiteral("amount"), QStringLiteral("discount"),
                                 QStringLiteral("paid"), QStringLiteral("due")});
    m_invoices->setRowStyler([](const QSqlRecord& r) {
        StyledQueryModel::RowStyle s;
        if (Amount::fromSql(r.value(QStringLiteral("due"))) > Amount())
            s.background = QColor(255, 128, 0);
        return s;
    });
    DBGrid1->setSourceModel(m_invoices);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { printInvoice(); });
    outer->addWidget(DBGrid1, 1);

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
    connect(btnclose, &QPushButton::clicked, this, [this] { reject(); });

    connect(chkreceived, &QCheckBox::clicked, this, [this] { paymentClicked(); });
    connect(chkCheque, &QRadioButton::toggled, this, [this] { chequeToggled(); });
    connect(cbotype, &QComboBox::activated, this, [this] {
        provisionalNumber(true);
        narrationRule();
    });
    connect(cbofirm, &QComboBox::activated, this, [this] { provisionalNumber(false); });

    for (QWidget* w : std::initializer_list<QWidget*>{
             txtid, txtnaration, txtperiod, txtamount, cbostaff, txtremarks, cbotype, cbofirm,
             txtr_amount, txtdeposit_date, cbobank, txttds})
        w->installEventFilter(this);
    chainEnter();
    resize(1000, 640);
}

void TClientInvoice_frm::buildMenu(QWidget* barWidget) {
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
    connect(item("Telephone", tr("Telephone"), Qt::Key_F4), &QAction::triggered, this, [this] {
        TTelephone_frm directory(m_session, m_prompter, this);
        execModal(directory);
    });
    connect(item("Exit", tr("E&xit"), Qt::Key_Escape), &QAction::triggered, this,
            [this] { reject(); });
    actDataConnect = item("DataConnect", tr("Data Connect"), Qt::Key_F5);
    connect(actDataConnect, &QAction::triggered, this, [this] {
        if (dataConnect)
            dataConnect();
    });
}

void TClientInvoice_frm::chainEnter() {
    const auto to = [](QWidget* w) { return [w] { w->setFocus(); }; };
    m_enter[txtnaration] = to(txtperiod);
    m_enter[txtperiod] = to(txtamount);
    m_enter[txtamount] = to(cbostaff);
    m_enter[cbostaff] = to(txtremarks);
    m_enter[txtremarks] = to(btnpost);
    m_enter[cbotype] = to(txtid);
    m_enter[cbofirm] = to(txtaddress);
    m_enter[txtr_amount] = to(txtdeposit_date);
    m_enter[txtdeposit_date] = to(cbobank);
    m_enter[cbobank] = to(txtremarks);
}

bool TClientInvoice_frm::eventFilter(QObject* watched, QEvent* event) {
    const bool amountField = watched == txtamount || watched == txtr_amount || watched == txttds;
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
    case QEvent::FocusIn: {
        // A window coming back (after a dialog) gives the focus back without the user.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (watched == txtid)
            pickClient(0);
        else if (amountField) {
            auto* e = static_cast<QLineEdit*>(watched);
            QTimer::singleShot(0, e, [e] { e->selectAll(); });
        }
        break;
    }
    case QEvent::FocusOut:
        if (amountField)
            normalizenumberedit(static_cast<QLineEdit*>(watched), QStringLiteral("Double"),
                                places());
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TClientInvoice_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    actDataConnect->setEnabled(bool(dataConnect));
    m_blink->start();
    opening();
}

void TClientInvoice_frm::fail(const std::exception& e) {
    if (auto* d = dynamic_cast<const DbError*>(&e))
        m_prompter.information(d->message());
    else if (auto* n = dynamic_cast<const NoticeError*>(&e))
        m_prompter.information(n->message());
    else if (auto* c = dynamic_cast<const ConversionError*>(&e))
        m_prompter.information(c->message());
    else
        m_prompter.information(QString::fromLocal8Bit(e.what()));
}

int TClientInvoice_frm::key(const QComboBox* list) {
    const QVariant v = list->currentData();
    return list->currentIndex() < 0 || !v.isValid() ? 0 : v.toInt();
}

void TClientInvoice_frm::fillList(QComboBox* list, const QString& statement,
                                  const QString& keyColumn, const QString& textColumn,
                                  const QString& extraColumn) {
    const QSignalBlocker quiet(list);
    list->clear();
    try {
        SqlQuery q;
        q.exec(statement);
        while (q.next()) {
            list->addItem(q.value(textColumn).toString(), q.value(keyColumn));
            if (!extraColumn.isEmpty())
                list->setItemData(list->count() - 1, q.value(extraColumn), kSalesTypeRole);
        }
    } catch (const DbError& e) {
        fail(e);
    }
    list->setCurrentIndex(-1);
}

void TClientInvoice_frm::fillLists() {
    fillList(cbostaff, billingqueries::staffList(), QStringLiteral("id"),
             QStringLiteral("empname"));
    fillList(cbotype, billingqueries::serviceTypes(), QStringLiteral("sn"),
             QStringLiteral("service_type"), QStringLiteral("salestype"));
    fillList(cbofirm, billingqueries::activeFirms(), QStringLiteral("firm"),
             QStringLiteral("shortfirm"));
    fillBanks();
}

void TClientInvoice_frm::fillBanks() {
    fillList(cbobank, billingqueries::bankAccounts(false), QStringLiteral("ac_code"),
             QStringLiteral("shortname"));
    cbobank->setCurrentIndex(cbobank->count() > 0 ? 0 : -1);
}

void TClientInvoice_frm::provisionalNumber(bool withFirmType) {
    const QString salesType = cbotype->currentData(kSalesTypeRole).toString();
    try {
        const QString head2 = withFirmType ? billingfirmtype(key(cbofirm)) : QStringLiteral("A");
        txtinv_no->setText(
            nextinvoiceno(Dialect::of(m_session), m_session.curprefix, head2, salesType));
    } catch (const std::exception& e) {
        fail(e);
    }
}

void TClientInvoice_frm::narrationRule() {
    if (cbotype->currentText() == kAnnual) {
        try {
            txtnaration->setText(QStringLiteral("ANNUAL SERVICE CHARGE FOR ") +
                                 fiscalyearofprefix(Dialect::of(m_session), m_session.curprefix));
        } catch (const DbError& e) {
            fail(e);
        }
    } else {
        txtnaration->clear();
    }
}

// Ready for a new invoice, or showing the one to change.
void TClientInvoice_frm::opening() {
    fillLists();
    const QString zero = formatamount(Amount(), places());
    txtr_amount->setText(zero);
    txttds->setText(zero);
    const QString today = adtobs(m_session.gDate);
    txtdeposit_date->setText(today);
    txtcheque_date->setText(today);
    // In Edit mode an invoice is changed, never paid: a payment needs its receipt row.
    chkreceived->setEnabled(mode == kInsert);
    if (mode == kInsert) {
        txtdate->setText(today);
        txtamount->setText(zero);
        for (QComboBox* c : {cbofirm, cbostaff, cbotype})
            c->setCurrentIndex(c->count() > 0 ? 0 : -1);
        provisionalNumber(false);
        if (sn1 <= 0) {
            for (QLineEdit* e :
                 {txtid, txtsn, txtfirmname, txtaddress, txtnaration, txtperiod, txtremarks})
                e->clear();
            txtmobileno->clear();
            txtmobileno->setReadOnly(true);
            m_invoices->clear();
            due = Amount();
            lbl_due->setText(QStringLiteral("Due: "));
        }
        narrationRule();
        // Type first: Enter there goes on to the client.
        cbotype->setFocus();
    } else {
        chkreceived->setChecked(false);
        paymentClicked();
        loadInvoice();
    }
    if (sn1 > 0)
        pickClient(sn1);
}

void TClientInvoice_frm::loadInvoice() {
    try {
        SqlQuery q;
        q.prepare(billingqueries::invoiceForEdit()).bind(QStringLiteral(":inv_no"), inv_no).exec();
        if (!q.next())
            return;
        const auto text = [&q](const char* column) {
            return q.value(QLatin1String(column)).toString();
        };
        selectText(cbotype, text("service_type"));
        txtdate->setText(text("bs_date"));
        txtinv_no->setText(text("inv_no"));
        txtid->setText(text("id"));
        txtsn->setText(text("sn"));
        txtfirmname->setText(text("firmname"));
        txtaddress->setText(text("address"));
        txtnaration->setText(text("naration"));
        txtperiod->setText(text("period"));
        txtremarks->setText(text("remarks"));
        txtmobileno->setText(text("mobile"));
        selectText(cbofirm, text("shortfirm"));
        selectText(cbostaff, text("empname"));
        txtamount->setText(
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
    if (presetSn <= 0) {
        execModal(search);
    } else {
        search.cbostatus->setCurrentText(QStringLiteral("All"));
        search.refreshqry1();
        search.refreshqry(QString());
        search.refreshqry3();
    }
    takeClient(search);
    selectText(cbofirm, search.shortfirm);
    txtamount->setText(formatamount(search.annualfee, places()));
    readSite();
    refreshGrid();
    readDue();
    txtmobileno->setReadOnly(txtmobileno->text().size() == 10);
    txtnaration->setFocus();
}

void TClientInvoice_frm::takeClient(const TClientSearch_frm& search) {
    txtid->setText(search.id > 0 ? QString::number(search.id) : QString());
    txtfirmname->setText(search.firmname);
    txtsn->setText(search.sn > 0 ? QString::number(search.sn) : QString());
    txtmobileno->setText(search.mobile);
}

void TClientInvoice_frm::readSite() {
    const int id = safestrtoint(txtid->text());
    txtaddress->clear();
    if (id <= 0)
        return;
    try {
        SqlQuery q;
        q.exec(clientqueries::siteRow(id));
        if (q.next()) {
            txtaddress->setText(q.value(QStringLiteral("address")).toString());
            selectText(cbostaff, q.value(QStringLiteral("empname")).toString());
        }
    } catch (const DbError& e) {
        fail(e);
    }
}

void TClientInvoice_frm::refreshGrid() {
    try {
        fillModel(*m_invoices, billingqueries::clientInvoices(safestrtoint(txtid->text())));
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    showColumns(*DBGrid1, *m_invoices,
                {{QStringLiteral("bs_date"), QStringLiteral("Date")},
                 {QStringLiteral("inv_no"), QStringLiteral("Inv No.")},
                 {QStringLiteral("clientname"), QStringLiteral("FirmName")},
                 {QStringLiteral("naration"), QStringLiteral("naration")},
                 {QStringLiteral("amount"), QStringLiteral(" Amount")},
                 {QStringLiteral("discount"), QStringLiteral("discount")},
                 {QStringLiteral("paid"), QStringLiteral(" Paid")},
                 {QStringLiteral("due"), QStringLiteral(" Due")},
                 {QStringLiteral("r_date"), QStringLiteral("r_date")}});
    DBGrid1->resizeColumnsToContents();
}

void TClientInvoice_frm::readDue() {
    try {
        due = invoiceclientdue(Dialect::of(m_session), safestrtoint(txtsn->text()));
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    lbl_due->setText(QStringLiteral("Due: ") + due.toGroupedString(2));
}

void TClientInvoice_frm::ClientInfo() {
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
    refreshGrid();
    txtnaration->setFocus();
}

void TClientInvoice_frm::printInvoice() {
    const QSqlRecord r = currentRecord(*DBGrid1, *m_invoices);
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
    if (chkreceived->isChecked()) {
        GroupBox2->show();
        txtr_amount->setText(txtamount->text());
        txtr_amount->setFocus();
    } else {
        txtr_amount->setText(formatamount(Amount(), places()));
        GroupBox2->hide();
    }
}

void TClientInvoice_frm::chequeToggled() {
    const bool cheque = chkCheque->isChecked();
    // What was typed stays when Cash is chosen again.
    for (QLineEdit* e : {txtbankname, txtchequeno, static_cast<QLineEdit*>(txtcheque_date)})
        e->setReadOnly(!cheque);
}

// ---------------------------------------------------------------------------------------
// Post

void TClientInvoice_frm::Post() {
    const Dialect d = Dialect::of(m_session);
    const int p = places();
    if (cbostaff->currentText().isEmpty())
        return;
    const Amount amount = roundamount(txtamount->text(), p);
    if (amount.isZero())
        return;
    if (!checkfiscalperiod(m_session.gDate, m_session, m_prompter))
        return;
    const int staff = key(cbostaff);
    StaffContact contact;
    try {
        contact = emplistbyid(d, staff);
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    if (txtnaration->text().isEmpty() && txtperiod->text().isEmpty()) {
        m_prompter.information(QStringLiteral("Naration Empty"));
        return;
    }
    if (due > Amount() &&
        m_prompter.question(QStringLiteral("Due Amount Found \rDo You Want to Continue.."),
                            QStringLiteral("Due Amount Found"), Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    const QString mobile = txtmobileno->text();
    const bool payment = chkreceived->isChecked() && mode == kInsert;
    if (mobile.size() != 10) {
        if (m_prompter.question(
                QStringLiteral("Mobile No. Not Found, Please confirm\rDo You Want to Continue.."),
                QString(), Prompter::Buttons::YesNo, Prompter::Answer::No) != Prompter::Answer::Yes)
            return;
        if (payment) {
            m_prompter.information(QStringLiteral("Mobile No., Not found"));
            return;
        }
    }
    const QDate billDate = bstoad(txtdate->text());
    if (!checkfiscalperiod(billDate, m_session, m_prompter))
        return;
    const Amount received = payment ? roundamount(txtr_amount->text(), p) : Amount();
    const Amount tds = payment ? roundamount(txttds->text(), p) : Amount();
    if (payment) {
        if (received.isZero()) {
            m_prompter.information(QStringLiteral("Empty Received Amount"));
            return;
        }
        // The tax kept back by the client settles the invoice as the money does.
        if (received + tds > amount) {
            m_prompter.information(QStringLiteral("Plz Check Received Amount"));
            return;
        }
        if (!bsdateexists(txtdeposit_date->text())) {
            m_prompter.warning(QStringLiteral("Invalid Deposit Date"));
            return;
        }
    }
    if (m_prompter.question(QStringLiteral("All Information Correct"),
                            QStringLiteral("Client Invoice"), Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;

    const int sn = safestrtoint(txtsn->text());
    const int id = safestrtoint(txtid->text());
    std::optional<Amount> annualFee;
    try {
        annualFee = sn > 0 ? clientannualfee(sn) : std::nullopt;
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    if (!annualFee) {
        m_prompter.information(QStringLiteral("Client Not Found"));
        return;
    }
    // Asked before the transaction, so that no key stays locked while the user decides.
    const bool updateFee =
        cbotype->currentText() == kAnnual && amount != *annualFee &&
        m_prompter.question(
            QStringLiteral("Are You Sure"), QStringLiteral("Update Annual Fee on Client Profile"),
            Prompter::Buttons::YesNo, Prompter::Answer::No) == Prompter::Answer::Yes;

    const int firm = key(cbofirm);
    try {
        Transaction t;
        QString receiptNo;
        InvoiceRow row;
        if (mode == kInsert) {
            row.inv_no =
                nextinvoiceno(d, m_session.curprefix, QStringLiteral("A"), QStringLiteral("SL"));
            receiptNo = nextreceiptno(d, m_session.curprefix, firm, billingfirmtype(firm));
            row.paid = received + tds;
        } else {
            row.inv_no = inv_no;
            // What the invoice's receipts have settled stays settled.
            SqlQuery q;
            q.prepare(QStringLiteral("select paid from invoice where inv_no=:inv_no for update"))
                .bind(QStringLiteral(":inv_no"), inv_no)
                .exec();
            if (!q.next())
                throw DbError(QStringLiteral("Invoice not found: ") + inv_no);
            row.paid = Amount::fromSql(q.value(0));
        }
        row.fy = m_session.curprefix;
        row.firm = firm;
        row.ddate = billDate;
        row.billtime = timetext(QTime::currentTime());
        row.id = id;
        row.sn = sn;
        row.naration = txtnaration->text();
        row.period = txtperiod->text();
        row.amount = amount;
        row.staff = staff;
        row.remarks = txtremarks->text();
        row.salestype = cbotype->currentData(kSalesTypeRole).toString();
        invoicesave(mode, row);
        if (mode == kInsert && payment && !(received + tds).isZero()) {
            CashReceiptRow r;
            r.r_no = receiptNo;
            r.fy = m_session.curprefix;
            r.firm = firm;
            r.id = id;
            r.sn = sn;
            r.inv_no = row.inv_no;
            r.amount = received + tds;
            r.staff = staff;
            r.cash = chkCash->isChecked();
            r.bankname = txtbankname->text();
            r.chequeno = txtchequeno->text();
            r.cheque_date = bstoad(txtcheque_date->text());
            r.ac_code = key(cbobank);
            r.userid = m_session.gUserId;
            r.deposit_date = bstoad(txtdeposit_date->text());
            r.ddate = m_session.gDate;
            r.total = received;
            r.tds = tds;
            r.mobileno = mobile;
            r.docno = txtdocno->text();
            r.staff1 = staff;
            r.ledgerpost = true;
            cashreceiptsave(kInsert, r);
        }
        if (updateFee)
            clientannualfeesave(sn, amount);
        if (mobile.size() == 10 && !txtmobileno->isReadOnly())
            clientmobilesave(id, mobile);
        t.commit();
        inv_no = row.inv_no;
    } catch (const std::exception& e) {
        fail(e);
        return;
    }

    if (payment)
        notify(contact.email, received);
    if (mode == kInsert)
        opening();
    else
        accept();
}

bool TClientInvoice_frm::notify(const QString& staffEmail, const Amount& received) {
    if (received <= Amount())
        return true;
    const Dialect d = Dialect::of(m_session);
    const QString amountText = formatamount(received, places());
    const QString day = adtobs(m_session.gDate);
    const QString clientName = txtfirmname->text();
    const QString staffName = cbostaff->currentText();
    try {
        const QString body = QStringLiteral("Dear <b>") + staffName.toHtmlEscaped() +
                             QStringLiteral("</b>, Rs.") + amountText +
                             QStringLiteral(" deposited of <b>") + clientName.toHtmlEscaped() +
                             QStringLiteral("</b> on ") + day + QStringLiteral(".<br>") +
                             m_session.gUserName.toHtmlEscaped() + QStringLiteral("-KORIVA");
        const QStringList recipients = QStringList{staffEmail} + headofficeemails(1);
        for (const QString& to : recipients)
            if (!to.trimmed().isEmpty())
                emailsend(d, m_session.gIRDURL, to, to, QStringLiteral("Koriva"), clientName, body);
        const QString mobile = txtmobileno->text();
        if (mobile.size() == 10)
            smssend(d, m_session.gIRDURL, QStringLiteral("koriva"),
                    AppSettings().value(QStringLiteral("sms/queue_token"), QString()), mobile,
                    QStringLiteral("Dear ") + clientName + QStringLiteral(", Rs.") + amountText +
                        QStringLiteral(" received by ") + staffName + QStringLiteral(" on ") + day +
                        QStringLiteral(".Thank you KORIVA."));
    } catch (const std::exception& e) {
        fail(e);
        return false;
    }
    return true;
}

} // namespace orv
