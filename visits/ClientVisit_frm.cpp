#include "ClientVisit_frm.h"

#include "Amount.h"
#include "Blink.h"
#include "BsDateEdit.h"
#include "Calendar.h"
#include "ClientSearch_frm.h"
#include "ConfigLookups.h"
#include "DataAccess.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "DateRangeFrm.h"
#include "Dialect.h"
#include "Errors.h"
#include "LookupDialog.h"
#include "Modal.h"
#include "Notices.h"
#include "NumberEdit.h"
#include "Prompter.h"
#include "Session.h"
#include "StyledQueryModel.h"
#include "TextRoutines.h"
#include "VisitFunction.h"
#include "Workstation.h"
#include "time_entry_frm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSqlRecord>
#include <QTimer>
#include <QVBoxLayout>

namespace orv {

namespace {

const QString kInsert = QStringLiteral("Insert");
const QString kEdit = QStringLiteral("Edit");
const QString kSelect = QStringLiteral(" -- Select -- ");
const QString kExtraActivities = QStringLiteral("Extra Activities");

// Captions of the service flags, in the table's column order.
const std::array<const char*, 19> kFlagCaptions{"Invoice Issue",
                                                "Payment Followup",
                                                "Payment Collection",
                                                "Original Invoice Issue",
                                                "Windows Install",
                                                "Virus Cleaning",
                                                "Parts Replacement",
                                                "Networking",
                                                "Meeting",
                                                "Proposal Submit",
                                                "Contract Sign",
                                                "Installation / Training",
                                                "Lack of Basic Training",
                                                "Index Problem",
                                                "Mapping/ODBC/USB Printer",
                                                "Closing",
                                                "Virus Problem",
                                                "Software Problem",
                                                "Other Support"};

QLineEdit* lineEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QLineEdit* numberEdit(QWidget* parent, const char* name) {
    QLineEdit* e = lineEdit(parent, name);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setMaximumWidth(100);
    installkeyfilter(e, QStringLiteral("Double"), QStringLiteral("NO"));
    return e;
}

QComboBox* dropDown(QWidget* parent, const char* name, const QStringList& items = {}) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setMinimumContentsLength(18);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

// A stored number as a plain decimal, without grouping.
QString plainNumber(const QVariant& v, int places) {
    return (Amount::parse(v.toString(), places).value_or(Amount())).toString(places);
}

int key(const QComboBox* list) {
    const QVariant v = list->currentData();
    return list->currentIndex() < 0 || !v.isValid() ? 0 : v.toInt();
}

} // namespace

TClientVisit_frm::TClientVisit_frm(Session& session, DataModule& dm, const Workstation& workstation,
                                   Prompter& prompter, TDateRangeFrm& dateRange, QWidget* parent)
    : QDialog(parent), m_session(session), m_dm(dm), m_workstation(workstation),
      m_prompter(prompter), m_dateRange(dateRange) {
    setObjectName(QStringLiteral("ClientVisit_frm"));
    setWindowTitle(QStringLiteral("Client Visit"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildScreen();
    m_blink = blinktimer(lbl_due, this);
}

TClientVisit_frm::~TClientVisit_frm() = default;

int TClientVisit_frm::places() const {
    return amountPlaces(m_session);
}

void TClientVisit_frm::buildScreen() {
    auto* outer = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    outer->setMenuBar(menu);
    buildMenu(menu);

    txtinv_no = lineEdit(this, "txtinv_no");
    txtinv_no->setReadOnly(true);
    txtinv_no->setMaximumWidth(140);
    txtid = lineEdit(this, "txtid");
    txtid->setMaximumWidth(80);
    txtsn = lineEdit(this, "txtsn");
    txtsn->setReadOnly(true);
    txtsn->setMaximumWidth(80);
    txtfirmname = lineEdit(this, "txtfirmname");
    txtfirmname->setReadOnly(true);
    txtaddress = lineEdit(this, "txtaddress");
    txtaddress->setReadOnly(true);
    txtmobileno = lineEdit(this, "txtmobileno");
    txtmobileno->setMaximumWidth(140);
    lbl_due = new QLabel(QStringLiteral("Due: "), this);
    lbl_due->setObjectName(QStringLiteral("lbl_due"));
    {
        QFont f = lbl_due->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.3);
        lbl_due->setFont(f);
        QPalette p = lbl_due->palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        lbl_due->setPalette(p);
        lbl_due->setMinimumWidth(
            lbl_due->fontMetrics().horizontalAdvance(QStringLiteral("Due: 99,99,999.00")));
    }
    txtservice = new QPlainTextEdit(this);
    txtservice->setObjectName(QStringLiteral("txtservice"));
    txtservice->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtservice->setTabChangesFocus(true);
    txtservice->setFixedHeight(txtservice->fontMetrics().lineSpacing() * 4 + 12);
    txthrs = numberEdit(this, "txthrs");
    txtamc = lineEdit(this, "txtamc");
    txtamc->setReadOnly(true);
    txtamc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtamc->setMaximumWidth(120);
    txtvisitcharge = numberEdit(this, "txtvisitcharge");
    cbostaff = dropDown(this, "cbostaff");
    cbostaff1 = dropDown(this, "cbostaff1");
    txtbs_date = new BsDateEdit(this);
    txtbs_date->setObjectName(QStringLiteral("txtbs_date"));
    cboservice_type = dropDown(this, "cboservice_type",
                               {QStringLiteral("Software Issue"), QStringLiteral("Hardware Issue"),
                                QStringLiteral("IRD"), QStringLiteral("Payment"),
                                QStringLiteral("Training/Installation"), QStringLiteral("Meeting"),
                                QStringLiteral("Followup")});
    cboservice_method = dropDown(this, "cboservice_method",
                                 {QStringLiteral("Site Visit"), QStringLiteral("Remote Support"),
                                  QStringLiteral("Telephone Support"), kExtraActivities});
    chksolved = new QRadioButton(QStringLiteral("Yes"), this);
    chksolved->setObjectName(QStringLiteral("chksolved"));
    RadioButton2 = new QRadioButton(QStringLiteral("No"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    connect(chksolved, &QRadioButton::toggled, this, [this] { solvedChanged(); });
    lblfurther_detail = new QLabel(QStringLiteral("Further Details"), this);
    txtfurther_detail = new QPlainTextEdit(this);
    txtfurther_detail->setObjectName(QStringLiteral("txtfurther_detail"));
    txtfurther_detail->setTabChangesFocus(true);
    txtfurther_detail->setFixedHeight(txtfurther_detail->fontMetrics().lineSpacing() * 2 + 12);
    lblfurther_detail->hide();
    txtfurther_detail->hide();

    // The record, left.
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(5);
    const auto label = [this](const QString& caption, QWidget* buddy) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(buddy);
        return l;
    };
    const auto pair = [](QWidget* a, QWidget* b) {
        auto* h = new QHBoxLayout;
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a);
        if (b)
            h->addWidget(b);
        h->addStretch();
        return h;
    };
    int row = 0;
    g->addWidget(label(QStringLiteral("Record No."), txtinv_no), row, 0);
    g->addLayout(pair(txtinv_no, nullptr), row, 1);
    g->addWidget(label(QStringLiteral("Date"), txtbs_date), row, 2);
    g->addWidget(txtbs_date, row++, 3, Qt::AlignLeft);
    g->addWidget(label(QStringLiteral("Client"), txtid), row, 0);
    g->addLayout(pair(txtid, txtsn), row, 1);
    g->addWidget(lbl_due, row++, 2, 1, 2);
    g->addWidget(label(QStringLiteral("Client Name"), txtfirmname), row, 0);
    g->addWidget(txtfirmname, row++, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Address"), txtaddress), row, 0);
    g->addWidget(txtaddress, row, 1);
    g->addWidget(label(QStringLiteral("Mobile No."), txtmobileno), row, 2);
    g->addWidget(txtmobileno, row++, 3);
    g->addWidget(label(QStringLiteral("Service Detail"), txtservice), row, 0, Qt::AlignTop);
    g->addWidget(txtservice, row++, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Total Effective Hrs."), txthrs), row, 0);
    g->addWidget(txthrs, row, 1);
    g->addWidget(label(QStringLiteral("AMC"), txtamc), row, 2);
    g->addWidget(txtamc, row++, 3);
    g->addWidget(label(QStringLiteral("Employee"), cbostaff), row, 0);
    g->addWidget(cbostaff, row, 1);
    g->addWidget(label(QStringLiteral("Visit Charge"), txtvisitcharge), row, 2);
    g->addWidget(txtvisitcharge, row++, 3);
    g->addWidget(label(QStringLiteral("Assisted By"), cbostaff1), row, 0);
    g->addWidget(cbostaff1, row++, 1);
    g->addWidget(label(QStringLiteral("Service Category"), cboservice_type), row, 0);
    g->addWidget(cboservice_type, row, 1);
    g->addWidget(label(QStringLiteral("Support Method"), cboservice_method), row, 2);
    g->addWidget(cboservice_method, row++, 3);
    g->addWidget(new QLabel(QStringLiteral("Issue Solved?"), this), row, 0);
    g->addLayout(pair(chksolved, RadioButton2), row++, 1);
    g->addWidget(lblfurther_detail, row, 0, Qt::AlignTop);
    g->addWidget(txtfurther_detail, row++, 1, 1, 3);
    g->setColumnStretch(1, 1);

    // The service flags: kept with every record, their boxes not shown.
    const std::array<std::pair<const char*, std::pair<int, int>>, 4> boxes{
        {{"Account", {0, 4}},
         {"Hardware", {4, 8}},
         {"Marketing / Sales", {8, 12}},
         {"Support", {12, 19}}}};
    const std::array<const char*, 4> boxNames{"grpAccount", "grpHardware", "grpMarketing",
                                              "grpSupport"};
    auto* flagRow = new QHBoxLayout;
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        auto* box = new QGroupBox(QLatin1String(boxes[b].first), this);
        box->setObjectName(QLatin1String(boxNames[b]));
        auto* v = new QVBoxLayout(box);
        for (int i = boxes[b].second.first; i < boxes[b].second.second; ++i) {
            auto* c = new QCheckBox(QLatin1String(kFlagCaptions[std::size_t(i)]), box);
            c->setObjectName(QStringLiteral("chk") +
                             QLatin1String(kVisitFlagColumns[std::size_t(i)]));
            v->addWidget(c);
            flags[std::size_t(i)] = c;
        }
        box->hide();
        flagRow->addWidget(box);
    }

    auto* left = new QVBoxLayout;
    left->addLayout(g);
    left->addLayout(flagRow);
    left->addStretch();

    // The client's invoices and visits, right.
    DBGrid1 = makeGrid(this, "DBGrid1", m_session);
    DBGrid5 = makeGrid(this, "DBGrid5", m_session);
    DBGrid2 = makeGrid(this, "DBGrid2", m_session);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Due"), this));
    right->addWidget(DBGrid1, 1);
    right->addWidget(DBGrid5, 1);

    auto* body = new QHBoxLayout;
    body->addLayout(left, 5);
    body->addLayout(right, 6);
    outer->addLayout(body, 3);
    outer->addWidget(DBGrid2, 2);

    btnsave = new QPushButton(QStringLiteral("&Save"), this);
    btnsave->setObjectName(QStringLiteral("btnsave"));
    btnsave->setAutoDefault(false);
    btnclose = new QPushButton(QStringLiteral("&Close"), this);
    btnclose->setObjectName(QStringLiteral("btnclose"));
    btnclose->setAutoDefault(false);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(btnsave);
    bar->addWidget(btnclose);
    outer->addLayout(bar);
    connect(btnsave, &QPushButton::clicked, this, [this] { Save(); });
    connect(btnclose, &QPushButton::clicked, this, [this] { reject(); });

    m_invoices = new StyledQueryModel(this);
    m_invoices->setAmountFields(
        {QStringLiteral("amount"), QStringLiteral("paid"), QStringLiteral("due")});
    DBGrid1->setSourceModel(m_invoices);
    m_clientVisits = new StyledQueryModel(this);
    m_clientVisits->setAmountFields({QStringLiteral("visitcharge")});
    DBGrid5->setSourceModel(m_clientVisits);
    m_employeeVisits = new StyledQueryModel(this);
    m_employeeVisits->setAmountFields({QStringLiteral("visitcharge")});
    DBGrid2->setSourceModel(m_employeeVisits);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { printInvoice(); });
    connect(cbostaff, &QComboBox::activated, this, [this] { refreshqry(); });

    const auto to = [](QWidget* w) { return [w] { w->setFocus(); }; };
    m_enter[txtinv_no] = to(txtid);
    m_enter[txtbs_date] = to(txtid);
    m_enter[txtservice] = to(txthrs);
    m_enter[txthrs] = to(cbostaff);
    m_enter[cbostaff] = to(txtvisitcharge);
    m_enter[txtvisitcharge] = [this] { btnsave->click(); };
    for (QWidget* w : std::initializer_list<QWidget*>{txtinv_no, txtid, txtbs_date, txtservice,
                                                      txthrs, cbostaff, txtvisitcharge})
        w->installEventFilter(this);
    resize(1220, 760);
}

void TClientVisit_frm::buildMenu(QWidget* barWidget) {
    auto* bar = static_cast<QMenuBar*>(barWidget);
    QMenu* function = bar->addMenu(QStringLiteral("Function"));
    function->setObjectName(QStringLiteral("Function"));
    const auto item = [&](const char* name, const QString& caption, const QKeySequence& key,
                          void (TClientVisit_frm::*run)()) {
        QAction* a = function->addAction(caption);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, run);
    };
    item("Edit", QStringLiteral("Edit"), Qt::Key_F2, &TClientVisit_frm::Edit);
    item("ClientVisitDetail", QStringLiteral("Client Visit Detail"), {},
         &TClientVisit_frm::ClientVisitDetail);
    item("ClientVisitSummary", QStringLiteral("Client Visit Summary"), {},
         &TClientVisit_frm::ClientVisitSummary);
    item("ClientVisitChart", QStringLiteral("Client Visit Chart"), {},
         &TClientVisit_frm::ClientVisitChart);
    item("DataConnect", QStringLiteral("Data Connect"), Qt::Key_F5, &TClientVisit_frm::DataConnect);
    item("AttendanceEntry", QStringLiteral("Attendance Entry"), Qt::Key_F3,
         &TClientVisit_frm::AttendanceEntry);
    QAction* exit = bar->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("Exit"));
    exit->setShortcut(Qt::Key_Escape);
    connect(exit, &QAction::triggered, this, [this] { reject(); });
}

bool TClientVisit_frm::eventFilter(QObject* watched, QEvent* event) {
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
        // A window coming back (after a dialog) gives focus back without the user moving it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (watched == txtid) {
            QTimer::singleShot(0, this, [this] { txtidEnter(); });
        } else if (watched == txthrs || watched == txtvisitcharge) {
            auto* e = static_cast<QLineEdit*>(watched);
            QTimer::singleShot(0, e, [e] { e->selectAll(); });
        }
        break;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (watched == txthrs || watched == txtvisitcharge) {
            normalizenumberedit(static_cast<QLineEdit*>(watched), QStringLiteral("Double"), 2);
        } else if (watched == txtbs_date && reason != Qt::ActiveWindowFocusReason &&
                   reason != Qt::PopupFocusReason && !bsdateexists(txtbs_date->text())) {
            QTimer::singleShot(0, txtbs_date, [this] { txtbs_date->setFocus(); });
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TClientVisit_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
    opening();
    activation();
}

void TClientVisit_frm::fail(const std::exception& e) {
    if (auto* d = dynamic_cast<const DbError*>(&e))
        m_prompter.information(d->message());
    else if (auto* n = dynamic_cast<const NoticeError*>(&e))
        m_prompter.information(n->message());
    else if (auto* c = dynamic_cast<const ConversionError*>(&e))
        m_prompter.information(c->message());
    else if (auto* f = dynamic_cast<const FileError*>(&e))
        m_prompter.information(f->message());
    else
        m_prompter.information(QString::fromLocal8Bit(e.what()));
}

bool TClientVisit_frm::fillGrid(StyledQueryModel* model, const QString& statement) {
    try {
        fillModel(*model, statement);
        return true;
    } catch (const DbError& e) {
        fail(e);
        return false;
    }
}

QString TClientVisit_frm::nextNumber(const QString& where) const {
    return nextcode(Dialect::of(m_session), m_session.curprefix, m_session.curfirmtype,
                    QStringLiteral("CV"), QStringLiteral("clientvisit"), QStringLiteral("inv_no"),
                    where);
}

void TClientVisit_frm::opening() {
    cboservice_type->setCurrentText(QStringLiteral("Software Issue"));
    mode = kInsert;
    for (QLineEdit* e : {txtinv_no, txtsn, txtid, txtfirmname, txtaddress, txtmobileno})
        e->clear();
    txtservice->clear();
    txtfurther_detail->clear();
    txthrs->setText(QStringLiteral("1.00"));
    txtamc->setText(QStringLiteral("0.00"));
    txtvisitcharge->setText(QStringLiteral("0.00"));
    for (QCheckBox* c : flags)
        c->setChecked(false);
    cbostaff1->setCurrentIndex(cbostaff1->count() > 0 ? 0 : -1);
    chksolved->setChecked(true);
    txtfurther_detail->setReadOnly(true);
    m_blink->stop();
    lbl_due->setText(QStringLiteral("Due: "));
    lbl_due->show();
    m_invoices->clear();
    m_clientVisits->clear();
    DBGrid1->setEnabled(true);
    try {
        // The number this firm would take next; the saved one is taken again at the save.
        txtinv_no->setText(nextNumber(QStringLiteral("fy=") + quoted(m_session.curprefix) +
                                      QStringLiteral(" and firm=") +
                                      QString::number(m_session.curfirm)));
    } catch (const std::exception& e) {
        fail(e);
    }
    txtinv_no->setFocus();
}

void TClientVisit_frm::activation() {
    cbostaff->clear();
    cbostaff1->clear();
    cbostaff1->addItem(kSelect, 0);
    try {
        SqlQuery q;
        q.exec(visitqueries::staffList());
        while (q.next()) {
            const QString name = q.value(QStringLiteral("empname")).toString();
            const QVariant id = q.value(QStringLiteral("id"));
            cbostaff->addItem(name, id);
            cbostaff1->addItem(name, id);
        }
        q.exec(visitqueries::employeeOfUser(m_session.gUserId));
        const QString own = q.next() ? q.value(QStringLiteral("empname")).toString() : QString();
        q.raw().finish();
        cbostaff->setCurrentIndex(own.isEmpty() ? -1 : cbostaff->findText(own));
    } catch (const DbError& e) {
        fail(e);
    }
    cbostaff1->setCurrentIndex(0);
    txtbs_date->setText(adtobs(m_session.gDate));
    cboservice_method->setCurrentText(QStringLiteral("Remote Support"));
}

void TClientVisit_frm::solvedChanged() {
    if (chksolved->isChecked())
        txtfurther_detail->clear();
    txtfurther_detail->setReadOnly(chksolved->isChecked());
}

// ---------------------------------------------------------------------------------------
// The client

void TClientVisit_frm::txtidEnter() {
    TClientSearch_frm search(m_session, m_prompter, this);
    execModal(search);
    txtid->setText(QString::number(search.id));
    txtfirmname->setText(search.firmname);
    txtsn->setText(QString::number(search.sn));
    txtaddress->setText(search.address);
    txtamc->setText(search.annualfee.toGroupedString(2));
    txtmobileno->setText(search.mobile);
    loadClient(search.id, search.sn);
    txtservice->setFocus();
    m_blink->start();
    activation();
}

void TClientVisit_frm::loadClient(int clientId, int rowSn) {
    fillGrid(m_invoices, visitqueries::clientInvoices(clientId));
    showColumns(*DBGrid1, *m_invoices,
                {{QStringLiteral("bs_date"), QStringLiteral("Date")},
                 {QStringLiteral("inv_no"), QStringLiteral("Inv No")},
                 {QStringLiteral("amount"), {}},
                 {QStringLiteral("paid"), {}},
                 {QStringLiteral("due"), {}},
                 {QStringLiteral("naration"), {}},
                 {QStringLiteral("period"), {}}});
    DBGrid1->resizeColumnsToContents();
    fillGrid(m_clientVisits, visitqueries::clientVisits(clientId));
    showColumns(*DBGrid5, *m_clientVisits,
                {{QStringLiteral("telsupport"), QStringLiteral("Tel")},
                 {QStringLiteral("bs_date"), QStringLiteral("Date")},
                 {QStringLiteral("service"), QStringLiteral("Service ")},
                 {QStringLiteral("hrs"), QStringLiteral("Hrs.")},
                 {QStringLiteral("visitcharge"), QStringLiteral("V Charge")},
                 {QStringLiteral("empname"), QStringLiteral("Staff ")}});
    DBGrid5->resizeColumnsToContents();
    try {
        SqlQuery q;
        q.exec(visitqueries::clientDue(Dialect::of(m_session), rowSn));
        const Amount due = q.next() ? Amount::fromSql(q.value(QStringLiteral("due"))) : Amount();
        q.raw().finish();
        lbl_due->setText(QStringLiteral("Due: ") + due.toGroupedString(2));
    } catch (const DbError& e) {
        fail(e);
    }
}

void TClientVisit_frm::printInvoice() {
    const QSqlRecord r = currentRecord(*DBGrid1, *m_invoices);
    if (r.isEmpty() || !invoicePrinter)
        return;
    try {
        invoicePrinter(recordText(r, "inv_no"));
    } catch (const std::exception& e) {
        fail(e);
    }
    activation();
}

// ---------------------------------------------------------------------------------------
// The employee's visits

void TClientVisit_frm::refreshqry() {
    fillGrid(m_employeeVisits, visitqueries::employeeVisits(key(cbostaff)));
    showColumns(*DBGrid2, *m_employeeVisits,
                {{QStringLiteral("telsupport"), QStringLiteral("Tel")},
                 {QStringLiteral("bs_date"), QStringLiteral("Date")},
                 {QStringLiteral("billtime"), {}},
                 {QStringLiteral("firmname"), QStringLiteral("Client Name")},
                 {QStringLiteral("service"), QStringLiteral("Service ")},
                 {QStringLiteral("hrs"), QStringLiteral("Hrs.")},
                 {QStringLiteral("visitcharge"), QStringLiteral("V Charge")},
                 {QStringLiteral("staff"), QStringLiteral("Staff ")},
                 {QStringLiteral("attendance"), {}},
                 {QStringLiteral("in_time"), {}}});
    DBGrid2->resizeColumnsToContents();
}

void TClientVisit_frm::putCursorOn(const QString& number) {
    QAbstractItemModel* model = DBGrid2->model();
    const int column = m_employeeVisits->record().indexOf(QStringLiteral("inv_no"));
    if (!model || column < 0)
        return;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, column);
        if (model->data(index, Qt::EditRole).toString() == number) {
            const int shown = std::max(DBGrid2->horizontalHeader()->logicalIndexAt(0), 0);
            DBGrid2->selectionModel()->setCurrentIndex(model->index(row, shown),
                                                       QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
            DBGrid2->scrollTo(index);
            return;
        }
    }
}

void TClientVisit_frm::Edit() {
    const QSqlRecord r = currentRecord(*DBGrid2, *m_employeeVisits);
    if (r.isEmpty())
        return;
    DBGrid1->setEnabled(false);
    mode = kEdit;
    txtbs_date->setText(adtobs(r.value(QStringLiteral("ddate")).toDate()));
    txtsn->setText(QString::number(r.value(QStringLiteral("sn")).toInt()));
    txtid->setText(QString::number(r.value(QStringLiteral("id")).toInt()));
    txtservice->setPlainText(recordText(r, "service"));
    txtfirmname->setText(recordText(r, "firmname"));
    txthrs->setText(plainNumber(r.value(QStringLiteral("hrs")), 2));
    txtamc->setText(plainNumber(r.value(QStringLiteral("amc")), 2));
    txtvisitcharge->setText(plainNumber(r.value(QStringLiteral("visitcharge")), 2));
    for (std::size_t i = 0; i < flags.size(); ++i)
        flags[i]->setChecked(r.value(QLatin1String(kVisitFlagColumns[i])).toInt() == 1);
    if (r.value(QStringLiteral("solved")).toInt() == 1)
        chksolved->setChecked(true);
    else
        RadioButton2->setChecked(true);
    inv_no = recordText(r, "inv_no");
    txtinv_no->setText(inv_no);
}

// ---------------------------------------------------------------------------------------
// Save

void TClientVisit_frm::Save() {
    if (txtservice->toPlainText().isEmpty()) {
        m_prompter.information(QStringLiteral("Empty Service"));
        return;
    }
    const Amount hrs = roundamount(txthrs->text());
    if (hrs.isZero()) {
        m_prompter.information(QStringLiteral("Fill Effective Hrs"));
        return;
    }
    // A day the calendar lacks would store the visit without a date, out of every list.
    if (!bsdateexists(txtbs_date->text())) {
        txtbs_date->setFocus();
        return;
    }
    if (m_prompter.question(QStringLiteral("All Information"), QStringLiteral("Client Visit"),
                            Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;

    const Dialect d = Dialect::of(m_session);
    const QString mobile = txtmobileno->text();
    try {
        Transaction t;
        VisitRow row;
        row.ddate = bstoad(txtbs_date->text());
        if (mode == kInsert)
            inv_no = nextNumber(QStringLiteral("fy=") + quoted(m_session.curprefix));
        row.fy = m_session.curprefix;
        row.firm = m_session.curfirm;
        row.userid = m_session.gUserId;
        row.inv_no = inv_no;
        row.sn = txtsn->text().toInt();
        row.id = txtid->text().toInt();
        row.service = txtservice->toPlainText();
        row.hrs = hrs;
        row.amc = roundamount(QString(txtamc->text()).remove(QLatin1Char(',')));
        row.visitcharge = roundamount(txtvisitcharge->text());
        row.staff = key(cbostaff);
        row.staff1 = key(cbostaff1);
        for (std::size_t i = 0; i < flags.size(); ++i)
            row.flags[i] = flags[i]->isChecked();
        row.solved = chksolved->isChecked();
        if (mode == kInsert)
            row.billtime = QLocale::c().toString(servertime(d), QStringLiteral("HH:mm:ss"));
        row.service_type = cboservice_type->currentText();
        row.service_method = cboservice_method->currentIndex() + 1;
        row.further_detail = txtfurther_detail->toPlainText();
        clientvisitsave(mode, row);
        if (mobile.length() == 10)
            updateclientmobile(row.id, mobile);
        t.commit();
    } catch (const std::exception& e) {
        fail(e);
        return;
    }

    if (chksolved->isChecked() && cboservice_method->currentText() != kExtraActivities) {
        try {
            smsgatewaysend(m_session.gIRDURL, QStringLiteral("KoriVa"), m_session.GSMSPASSWORD,
                           mobile,
                           QStringLiteral("Dear ") + txtfirmname->text() +
                               QStringLiteral(", your last problem [") + txtservice->toPlainText() +
                               QStringLiteral("] has been solved by ") + cbostaff->currentText() +
                               QStringLiteral(".Thank you KORIVA."));
        } catch (const std::exception& e) {
            // The visit is saved: the screen still moves on, or a second Save would add it again.
            fail(e);
        }
    }

    const QString saved = inv_no;
    DBGrid1->setEnabled(true);
    mode = kInsert;
    opening();
    refreshqry();
    putCursorOn(saved);
}

// ---------------------------------------------------------------------------------------
// Attendance, connections and reports

void TClientVisit_frm::AttendanceEntry() {
    if (!m_session.supervisor) {
        m_prompter.information(QStringLiteral("Only For Supervisor"));
        return;
    }
    const QSqlRecord r = currentRecord(*DBGrid2, *m_employeeVisits);
    if (r.isEmpty() || r.value(QStringLiteral("online")).toInt() != 1) {
        m_prompter.information(QStringLiteral("Only For Online Visit"));
        return;
    }
    const QString number = recordText(r, "inv_no");
    Ttime_entry_frm entry(m_prompter, this);
    entry.inv_no = number;
    execModal(entry);
    // Back on the list of the employee whose visit it was, whoever is logged in.
    const int staff = key(cbostaff);
    activation();
    cbostaff->setCurrentIndex(cbostaff->findData(staff));
    refreshqry();
    putCursorOn(number);
}

void TClientVisit_frm::DataConnect() {
    if (m_dm.opendatabase(DataModule::Main, m_session.alias))
        m_dm.openadoconnection(DataModule::Ado, m_session.alias, m_session.gDatabase, QString());
}

void TClientVisit_frm::visitReport(const QString& report, const QString& output) {
    execModal(m_dateRange);
    activation();
    try {
        ReportRequest r;
        r.company = m_session.curfirmname;
        r.address = m_session.companyaddress;
        r.report = report;
        r.caption = QStringLiteral("From: ") + adtobs(m_session.fromdate) + QStringLiteral(" To ") +
                    adtobs(m_session.todate);
        r.init = QLocale().toString(m_session.fromdate, QLocale::ShortFormat);
        r.final = QLocale().toString(m_session.todate, QLocale::ShortFormat);
        r.poweredby = output;
        r.output = QStringLiteral("Preview");
        ReportSessionInfo info;
        info.alias = m_session.alias;
        info.crystalServer = m_session.gCrystalServer;
        info.serverName = m_session.gServerName;
        info.databaseName = m_session.gDatabaseName;
        info.pan = firmregno(m_session.curfirm);
        info.datetype = m_session.datetype;
        info.userId = m_session.gUserId;
        info.userName = m_session.gUserName;
        info.imagePath = m_session.gImagePath;
        QString error;
        if (!m_workstation.runreporttool(r, info, &error))
            m_prompter.information(error);
    } catch (const std::exception& e) {
        fail(e);
    }
}

void TClientVisit_frm::ClientVisitDetail() {
    visitReport(QStringLiteral("CLIENTVISITDETAIL"), QStringLiteral("MICROSOFT"));
}

void TClientVisit_frm::ClientVisitSummary() {
    visitReport(QStringLiteral("CLIENTVISITSUMMARY"), QStringLiteral("MICROSOFT"));
}

void TClientVisit_frm::ClientVisitChart() {
    visitReport(QStringLiteral("CLIENTVISITCHART"), QStringLiteral("CRYSTAL"));
}

} // namespace orv
