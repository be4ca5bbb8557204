#include "ClientInfo_frm.h"

#include "Ac_codeSeek_frm.h"
#include "Blink.h"
#include "BsDateEdit.h"
#include "Calendar.h"
#include "ClientFunction.h"
#include "ClientGroupSearch_frm.h"
#include "ClientQueries.h"
#include "ClientSearch_frm.h"
#include "ConfigLookups.h"
#include "DataAccess.h"
#include "DataGrid.h"
#include "Dialect.h"
#include "DistrictSeek_frm.h"
#include "Errors.h"
#include "LookupDialog.h"
#include "Modal.h"
#include "NumberEdit.h"
#include "Prompter.h"
#include "Session.h"
#include "StyledQueryModel.h"
#include "TextRoutines.h"
#include "pansearch_frm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSqlField>
#include <QSqlRecord>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace orv {

namespace {

const QString kInsert = QStringLiteral("Insert");
const QString kEdit = QStringLiteral("Edit");
const QString kAddFirm = QStringLiteral("AddFirm");

QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QComboBox* dropDown(QWidget* parent, const char* name, const QStringList& items = {}) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setMinimumContentsLength(10);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

QLineEdit* amountEdit(QWidget* parent, const char* name) {
    QLineEdit* e = lineEdit(parent, name);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    installkeyfilter(e, QStringLiteral("Double"), QStringLiteral("NO"));
    return e;
}

QLabel* caption(QWidget* parent, const QString& text, QWidget* buddy = nullptr) {
    auto* l = new QLabel(text, parent);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

} // namespace

TClientInfo_frm::TClientInfo_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TClientInfo_frm"));
    setWindowTitle(
        QStringLiteral("Client Information    New=F6 ,  Add Sub Firm=F3,  Edit=F2, Refresh=F7"));
    // Fixed size, no title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildScreen();

    // The pending rows of this user start empty with every opening of the screen.
    const Dialect d = Dialect::of(m_session);
    droptable(d, clientWorkTable(m_session.gUserId));
    try {
        createtemptable(QStringLiteral("CLIENT"), m_session.gUserId);
    } catch (const DbError&) {
    }

    m_blink = blinktimer(lbl_due, this);
}

TClientInfo_frm::~TClientInfo_frm() = default;

int TClientInfo_frm::places() const {
    return amountPlaces(m_session);
}

void TClientInfo_frm::buildScreen() {
    auto* outer = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    outer->setMenuBar(menu);
    buildMenu(menu);

    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    // Left: the record, the new rows and the lower grids.
    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("Panel1"));
    auto* leftBox = new QVBoxLayout(left);
    leftBox->setContentsMargins(0, 0, 0, 0);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    leftBox->addLayout(g);

    txtid = lineEdit(left, "txtid");
    txtid->setMaximumWidth(90);
    txtsn = lineEdit(left, "txtsn");
    txtsn->setReadOnly(true);
    txtsn->setMaximumWidth(90);
    txtclientname = lineEdit(left, "txtclientname", 200);
    txtsupervisor = lineEdit(left, "txtsupervisor");
    txtaddress = lineEdit(left, "txtaddress", 100);
    txtdistrict = lineEdit(left, "txtdistrict");
    txttel = lineEdit(left, "txttel");
    txtmobile = lineEdit(left, "txtmobile", 10);
    txtemail = lineEdit(left, "txtemail");
    cbostaff = dropDown(left, "cbostaff");
    cboplatform = dropDown(left, "cboplatform");
    cboProgram_type = dropDown(left, "cboProgram_type");
    cboVersion = dropDown(left, "cboVersion");
    cboCompile = dropDown(left, "cboCompile");
    cbofirm = dropDown(left, "cbofirm");
    cbofirm->hide();
    txtannualfee = amountEdit(left, "txtannualfee");
    txtrate = amountEdit(left, "txtrate");
    cbosector = dropDown(left, "cbosector");
    cbocategory = dropDown(
        left, "cbocategory",
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    cboStatus = dropDown(left, "cboStatus", {QStringLiteral("Active"), QStringLiteral("Deactive")});
    txtdate = new BsDateEdit(left);
    txtdate->setObjectName(QStringLiteral("txtdate"));
    txtgrpid = lineEdit(left, "txtgrpid");
    txtgrpid->setMaximumWidth(70);
    txtgroupname = lineEdit(left, "txtgroupname");
    txtgroupname->setReadOnly(true);
    cboClientType = dropDown(
        left, "cboClientType",
        {QStringLiteral("1 Annual"), QStringLiteral("2 Visit"), QStringLiteral("3 NoCharge")});
    txtremarks = lineEdit(left, "txtremarks", 50);
    txtmilage = amountEdit(left, "txtmilage");
    txtregno = lineEdit(left, "txtregno");
    lblverify = new QLabel(QStringLiteral("<a href=\"verify\">Verify</a>"), left);
    lblverify->setObjectName(QStringLiteral("lblverify"));
    lblverify->setCursor(Qt::PointingHandCursor);
    connect(lblverify, &QLabel::linkActivated, this, [this] { Verify(); });
    txtdda = lineEdit(left, "txtdda");
    lbl_due = new QLabel(QStringLiteral("Due: "), left);
    lbl_due->setObjectName(QStringLiteral("lbl_due"));
    {
        QFont f = lbl_due->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() + 1);
        lbl_due->setFont(f);
        lbl_due->setStyleSheet(QStringLiteral("color: #0000c0;"));
        // It blinks: the layout keeps its place while it is off.
        QSizePolicy keep = lbl_due->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        lbl_due->setSizePolicy(keep);
    }
    txtac_code = lineEdit(left, "txtac_code");
    txtac_code->setMaximumWidth(90);
    txtparticular = lineEdit(left, "txtparticular");
    txtparticular->setReadOnly(true);
    chkac_code = new QCheckBox(tr("Auto Create Account Code"), left);
    chkac_code->setObjectName(QStringLiteral("chkac_code"));
    connect(chkac_code, &QCheckBox::clicked, this, [this] { chkac_codeClick(); });
    cboarea = dropDown(left, "cboarea");
    chkdos2visual = new QCheckBox(tr("Dos 2 Visual"), left);
    chkdos2visual->setObjectName(QStringLiteral("chkdos2visual"));

    const auto pair = [](QWidget* a, QWidget* b, int stretchB = 1) {
        auto* h = new QHBoxLayout;
        h->setSpacing(4);
        h->addWidget(a);
        h->addWidget(b, stretchB);
        return h;
    };
    int row = 0;
    g->addWidget(caption(left, tr("Client Id"), txtid), row, 0);
    {
        auto* h = pair(txtid, txtsn, 0);
        h->addStretch(1);
        g->addLayout(h, row, 1);
    }
    g->addWidget(lbl_due, row, 2, 1, 2);
    ++row;
    g->addWidget(caption(left, tr("Client Name"), txtclientname), row, 0);
    g->addWidget(txtclientname, row, 1, 1, 3);
    ++row;
    g->addWidget(caption(left, tr("Supervisor"), txtsupervisor), row, 0);
    g->addWidget(txtsupervisor, row, 1);
    g->addWidget(caption(left, tr("Address"), txtaddress), row, 2);
    g->addWidget(txtaddress, row, 3);
    ++row;
    g->addWidget(caption(left, tr("District"), txtdistrict), row, 0);
    g->addWidget(txtdistrict, row, 1);
    g->addWidget(caption(left, tr("Milage"), txtmilage), row, 2);
    g->addWidget(txtmilage, row, 3);
    ++row;
    g->addWidget(caption(left, tr("Telephone"), txttel), row, 0);
    g->addWidget(txttel, row, 1);
    g->addWidget(caption(left, tr("Mobile"), txtmobile), row, 2);
    g->addWidget(txtmobile, row, 3);
    ++row;
    g->addWidget(caption(left, tr("Em@il"), txtemail), row, 0);
    g->addWidget(txtemail, row, 1);
    g->addWidget(caption(left, tr("* Area"), cboarea), row, 2);
    g->addWidget(cboarea, row, 3);
    ++row;
    g->addWidget(caption(left, tr("* Staff"), cbostaff), row, 0);
    g->addWidget(cbostaff, row, 1);
    g->addWidget(caption(left, tr("* Sector"), cbosector), row, 2);
    g->addWidget(cbosector, row, 3);
    ++row;
    g->addWidget(caption(left, tr("* Platform"), cboplatform), row, 0);
    g->addWidget(cboplatform, row, 1);
    g->addWidget(caption(left, tr("* Prog Type"), cboProgram_type), row, 2);
    g->addWidget(cboProgram_type, row, 3);
    ++row;
    g->addWidget(caption(left, tr("* Version"), cboVersion), row, 0);
    g->addWidget(cboVersion, row, 1);
    g->addWidget(caption(left, tr("* Compile"), cboCompile), row, 2);
    g->addWidget(cboCompile, row, 3);
    ++row;
    g->addWidget(caption(left, tr("* Annual Fee"), txtannualfee), row, 0);
    g->addWidget(txtannualfee, row, 1);
    g->addWidget(caption(left, tr("* Program Rate"), txtrate), row, 2);
    g->addWidget(txtrate, row, 3);
    ++row;
    g->addWidget(caption(left, tr("* Category"), cbocategory), row, 0);
    g->addWidget(cbocategory, row, 1);
    g->addWidget(caption(left, tr("* Status"), cboStatus), row, 2);
    g->addWidget(cboStatus, row, 3);
    ++row;
    g->addWidget(caption(left, tr("* Start Date"), txtdate), row, 0);
    g->addWidget(txtdate, row, 1);
    g->addWidget(caption(left, tr("* Client Type"), cboClientType), row, 2);
    g->addWidget(cboClientType, row, 3);
    ++row;
    g->addWidget(caption(left, tr("* Group"), txtgrpid), row, 0);
    g->addLayout(pair(txtgrpid, txtgroupname), row, 1);
    g->addWidget(caption(left, tr("Remarks"), txtremarks), row, 2);
    g->addWidget(txtremarks, row, 3);
    ++row;
    g->addWidget(caption(left, tr("PAN"), txtregno), row, 0);
    g->addLayout(pair(txtregno, lblverify, 0), row, 1);
    g->addWidget(caption(left, tr("DDA"), txtdda), row, 2);
    g->addWidget(txtdda, row, 3);
    ++row;
    g->addWidget(caption(left, tr("*Account"), txtac_code), row, 0);
    g->addLayout(pair(txtac_code, txtparticular), row, 1);
    {
        auto* h = pair(chkac_code, chkdos2visual, 0);
        h->addStretch(1);
        g->addLayout(h, row, 2, 1, 2);
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // New contract rows, shown while they are being added.
    Panel7 = new QWidget(left);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel7->setAutoFillBackground(true);
    Panel7->setStyleSheet(QStringLiteral("#Panel7 { background: #e8eef8; }"));
    auto* p7 = new QGridLayout(Panel7);
    p7->setContentsMargins(6, 4, 6, 4);
    txtnewfirm = lineEdit(Panel7, "txtnewfirm", 50);
    connect(txtnewfirm, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = txtnewfirm->cursorPosition();
        txtnewfirm->setText(t.toUpper());
        txtnewfirm->setCursorPosition(pos);
    });
    txtannualfee1 = amountEdit(Panel7, "txtannualfee1");
    txtannualfee1->setMaximumWidth(110);
    cbostatus1 =
        dropDown(Panel7, "cbostatus1", {QStringLiteral("Active"), QStringLiteral("Deactive")});
    cbostatus1->setCurrentIndex(-1);
    txtdate1 = new BsDateEdit(Panel7);
    txtdate1->setObjectName(QStringLiteral("txtdate1"));
    lblnewrow = new QLabel(Panel7);
    lblnewrow->setObjectName(QStringLiteral("lblnewrow"));
    p7->addWidget(caption(Panel7, tr("Sub Firm"), txtnewfirm), 0, 0);
    p7->addWidget(caption(Panel7, tr("Fee"), txtannualfee1), 0, 1);
    p7->addWidget(caption(Panel7, tr("Status"), cbostatus1), 0, 2);
    p7->addWidget(caption(Panel7, tr("Start Date"), txtdate1), 0, 3);
    p7->addWidget(lblnewrow, 0, 4);
    p7->addWidget(txtnewfirm, 1, 0);
    p7->addWidget(txtannualfee1, 1, 1);
    p7->addWidget(cbostatus1, 1, 2);
    p7->addWidget(txtdate1, 1, 3);
    p7->setColumnStretch(0, 1);
    leftBox->addWidget(Panel7);

    auto* lower = new QHBoxLayout;
    DBGrid3 = makeGrid(left, "DBGrid3", m_session);
    DBGrid4 = makeGrid(left, "DBGrid4", m_session);
    lower->addWidget(DBGrid3, 3);
    lower->addWidget(DBGrid4, 2);
    leftBox->addLayout(lower, 1);
    body->addWidget(left, 11);

    // Right: invoices, group, visits.
    auto* right = new QWidget(this);
    right->setObjectName(QStringLiteral("Panel2"));
    auto* rightBox = new QVBoxLayout(right);
    rightBox->setContentsMargins(0, 0, 0, 0);
    auto* dueHead = new QHBoxLayout;
    auto* dueLabel = new QLabel(tr("Due"), right);
    dueLabel->setObjectName(QStringLiteral("lbldue"));
    auto* shortcut = new QLabel(tr("Create Invoice Short cut CTRL+I"), right);
    shortcut->setObjectName(QStringLiteral("lblinvoice"));
    {
        QFont f = dueLabel->font();
        f.setBold(true);
        dueLabel->setFont(f);
    }
    dueHead->addWidget(dueLabel);
    dueHead->addStretch(1);
    dueHead->addWidget(shortcut);
    rightBox->addLayout(dueHead);
    DBGrid1 = makeGrid(right, "DBGrid1", m_session);
    DBGrid1->horizontalHeader()->setCursor(Qt::PointingHandCursor);
    rightBox->addWidget(DBGrid1, 3);
    auto* groupHead = new QHBoxLayout;
    auto* groupLabel = new QLabel(tr("Client Group List"), right);
    groupLabel->setObjectName(QStringLiteral("lblgroup"));
    txtgroup_amount = lineEdit(right, "txtgroup_amount");
    txtgroup_amount->setReadOnly(true);
    txtgroup_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtgroup_amount->setMaximumWidth(140);
    groupHead->addWidget(groupLabel);
    groupHead->addStretch(1);
    groupHead->addWidget(txtgroup_amount);
    rightBox->addLayout(groupHead);
    DBGrid2 = makeGrid(right, "DBGrid2", m_session);
    rightBox->addWidget(DBGrid2, 2);
    auto* visitLabel = new QLabel(tr("Visit Support"), right);
    visitLabel->setObjectName(QStringLiteral("lblvisit"));
    rightBox->addWidget(visitLabel);
    DBGrid5 = makeGrid(right, "DBGrid5", m_session);
    rightBox->addWidget(DBGrid5, 2);
    body->addWidget(right, 10);

    // Bottom bar.
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    btnsave = new QPushButton(tr("&Save"), this);
    btnsave->setObjectName(QStringLiteral("btnsave"));
    btnsave->setEnabled(false);
    btnclose = new QPushButton(tr("Close"), this);
    btnclose->setObjectName(QStringLiteral("btnclose"));
    btnclose->setAutoDefault(false);
    bar->addWidget(btnsave);
    bar->addWidget(btnclose);
    outer->addLayout(bar);
    connect(btnsave, &QPushButton::clicked, this, [this] { Save(); });
    connect(btnclose, &QPushButton::clicked, this, [this] { reject(); });

    m_invoices = new StyledQueryModel(this);
    m_invoices->setAmountFields({QStringLiteral("amount"), QStringLiteral("paid"),
                                 QStringLiteral("discount"), QStringLiteral("due")});
    m_invoices->setRowStyler([](const QSqlRecord& r) {
        StyledQueryModel::RowStyle s;
        if (Amount::fromSql(r.value(QStringLiteral("due"))) > Amount())
            s.background = QColor(255, 128, 0);
        return s;
    });
    DBGrid1->setSourceModel(m_invoices);
    m_group = new StyledQueryModel(this);
    m_group->setAmountFields({QStringLiteral("annualfee")});
    DBGrid2->setSourceModel(m_group);
    m_rows = new StyledQueryModel(this);
    m_rows->setAmountFields({QStringLiteral("annualfee")});
    DBGrid3->setSourceModel(m_rows);
    m_matches = new StyledQueryModel(this);
    DBGrid4->setSourceModel(m_matches);
    m_visits = new StyledQueryModel(this);
    m_visits->setAmountFields({QStringLiteral("visitcharge")});
    DBGrid5->setSourceModel(m_visits);

    connect(DBGrid1, &DataGrid::titleClicked, this, [this] {
        OrderField = m_session.orderfield;
        OrderBy = m_session.orderby;
    });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { printInvoice(); });
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, [this] {
        loadContractRow(currentRecord(*DBGrid2, *m_group).value(QStringLiteral("sn")).toInt());
    });
    connect(DBGrid3, &QAbstractItemView::doubleClicked, this, [this] {
        // The pending rows of a new client are not saved rows yet.
        if (mode != kInsert)
            loadContractRow(currentRecord(*DBGrid3, *m_rows).value(QStringLiteral("sn")).toInt());
    });
    connect(DBGrid4, &QAbstractItemView::doubleClicked, this, [this] { showMatch(); });

    connect(cboplatform, &QComboBox::activated, this, [this] { platformChanged(); });
    connect(cboProgram_type, &QComboBox::activated, this, [this] { programTypeChanged(); });

    for (QWidget* w : std::initializer_list<QWidget*>{
             txtid,      txtclientname, txtsupervisor, txtaddress,  txtdistrict,     txttel,
             txtmobile,  txtemail,      cbostaff,      cboplatform, cboProgram_type, cboVersion,
             cboCompile, txtannualfee,  txtrate,       cbosector,   cbocategory,     cboStatus,
             txtdate,    txtgrpid,      cboClientType, txtremarks,  txtmilage,       txtregno,
             txtdda,     txtac_code,    cboarea,       txtnewfirm,  txtannualfee1})
        w->installEventFilter(this);
    chainEnter();
    // Read-only lists stay readable.
    setStyleSheet(QStringLiteral("QComboBox:disabled { color: #303030; }"));
    // The designed size, shrunk to fit smaller screens.
    QSize size(1360, 740);
    if (const QScreen* sc = screen())
        size = size.boundedTo(sc->availableGeometry().size());
    resize(size);
}

void TClientInfo_frm::buildMenu(QWidget* barWidget) {
    auto* bar = static_cast<QMenuBar*>(barWidget);
    QMenu* function = bar->addMenu(tr("Function"));
    function->setObjectName(QStringLiteral("Function"));
    const auto item = [&](const char* name, const QString& text, const QKeySequence& key,
                          std::function<void()> run) {
        QAction* a = function->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, [run] { run(); });
        return a;
    };
    actEdit = item("Edit", tr("Edit"), Qt::Key_F2, [this] { Edit(); });
    actAddFirm = item("AddFirm", tr("Add Firm"), Qt::Key_F3, [this] { AddFirm(); });
    actRefresh = item("Refresh", tr("Refresh"), Qt::Key_F7, [this] { Refresh(); });
    actNew = item("New", tr("New"), Qt::Key_F6, [this] { New(); });
    function->addSeparator();
    item("DocumentAdd", tr("Document Add"), QKeySequence(Qt::CTRL | Qt::Key_S),
         [this] { DocumentAdd(); });
    item("DocumentOpen", tr("Document Open"), QKeySequence(Qt::CTRL | Qt::Key_O),
         [this] { DocumentOpen(); });
    QAction* exit = bar->addAction(tr("Exit"));
    exit->setObjectName(QStringLiteral("Exit"));
    exit->setShortcut(Qt::Key_Escape);
    connect(exit, &QAction::triggered, this, [this] { reject(); });
}

// Enter moves along the record as the users type it.
void TClientInfo_frm::chainEnter() {
    const auto to = [](QWidget* w) { return [w] { w->setFocus(); }; };
    m_enter[txtclientname] = [this] {
        if (txtid->isEnabled())
            txtid->setFocus();
        else
            txtsupervisor->setFocus();
    };
    m_enter[txtsupervisor] = to(txtaddress);
    m_enter[txtaddress] = to(txtregno);
    m_enter[txtregno] = to(txtdda);
    m_enter[txtdda] = to(txttel);
    m_enter[txttel] = to(txtmobile);
    m_enter[txtmobile] = to(txtemail);
    m_enter[txtemail] = to(cbostaff);
    m_enter[cbostaff] = to(cboplatform);
    m_enter[cboplatform] = to(cboProgram_type);
    m_enter[cboProgram_type] = to(cboVersion);
    m_enter[cboVersion] = to(cboCompile);
    m_enter[cboCompile] = to(cboStatus);
    m_enter[cboStatus] = to(cbocategory);
    m_enter[cbocategory] = to(cbosector);
    m_enter[cbosector] = to(txtrate);
    m_enter[txtrate] = to(txtannualfee);
    m_enter[txtannualfee] = to(txtdate);
    m_enter[txtdate] = to(cboClientType);
    m_enter[cboClientType] = to(txtremarks);
    m_enter[txtremarks] = [this] {
        if (btnsave->isEnabled())
            btnsave->setFocus();
    };
    m_enter[txtmilage] = to(txtdistrict);
    m_enter[cboarea] = to(txtdate);
    m_enter[txtnewfirm] = to(txtannualfee1);
    m_enter[txtannualfee1] = [this] { newRowEnter(); };
}

bool TClientInfo_frm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const auto it = m_enter.constFind(watched);
            if (it != m_enter.constEnd()) {
                (*it)();
                return true;
            }
        }
        break;
    }
    case QEvent::KeyRelease:
        if (watched == txtclientname) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k != Qt::Key_Return && k != Qt::Key_Enter)
                nameMatches();
        }
        break;
    case QEvent::FocusIn: {
        // A window coming back (after a dialog) gives focus back without the user moving it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (watched == txtid)
            txtidEnter();
        else if (watched == txtgrpid)
            txtgrpidEnter();
        else if (watched == txtdistrict)
            txtdistrictEnter();
        else if (watched == txtac_code)
            txtac_codeEnter();
        else if (watched == txtannualfee || watched == txtrate || watched == txtannualfee1) {
            auto* e = static_cast<QLineEdit*>(watched);
            QTimer::singleShot(0, e, [e] { e->selectAll(); });
        }
        break;
    }
    case QEvent::FocusOut:
        if (watched == txtannualfee || watched == txtrate || watched == txtannualfee1)
            normalizenumberedit(static_cast<QLineEdit*>(watched), QStringLiteral("Double"),
                                places());
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TClientInfo_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    if (QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
    actNew->setEnabled(m_session.supervisor);
    actEdit->setEnabled(m_session.supervisor);
    actAddFirm->setEnabled(true);
    Panel7->hide();
    txtgroup_amount->setVisible(m_session.supervisor);
    txtrate->setText(formatamount(Amount(), places()));
    txtannualfee->setText(formatamount(Amount(), places()));
    loadLists();
    loadPlatforms();
    loadFirms();
    setRecordEditable(false);
    m_blink->start();
    txtclientname->setFocus();
    if (SN1 > 0)
        txtidEnter();
}

void TClientInfo_frm::reject() {
    if (m_prompter.question(QStringLiteral("Are You Sure"), QStringLiteral("End Module"),
                            Prompter::Buttons::YesNo,
                            Prompter::Answer::No) == Prompter::Answer::Yes)
        QDialog::reject();
}

// ---------------------------------------------------------------------------------------
// Lists

int TClientInfo_frm::key(const QComboBox* list) const {
    const QVariant v = list->currentData();
    return list->currentIndex() < 0 || !v.isValid() ? 0 : v.toInt();
}

void TClientInfo_frm::fillList(QComboBox* list, const QString& statement, const QString& keyColumn,
                               const QString& textColumn) {
    list->clear();
    try {
        SqlQuery q;
        q.exec(statement);
        while (q.next())
            list->addItem(q.value(textColumn).toString(), q.value(keyColumn));
    } catch (const DbError& e) {
        fail(e);
    }
}

void TClientInfo_frm::selectText(QComboBox* list, const QString& text) {
    list->setCurrentIndex(list->findText(text, Qt::MatchExactly));
}

void TClientInfo_frm::selectKey(QComboBox* list, int key) {
    list->setCurrentIndex(list->findData(key));
}

void TClientInfo_frm::loadLists() {
    const Dialect d = Dialect::of(m_session);
    fillList(cbosector, clientqueries::sectorList(), QStringLiteral("sect_code"),
             QStringLiteral("sector"));
    fillList(cbostaff, clientqueries::staffList(), QStringLiteral("id"), QStringLiteral("empname"));
    fillList(cboarea, clientqueries::areaList(d), QStringLiteral("area_id"),
             QStringLiteral("area_name"));
}

void TClientInfo_frm::loadPlatforms() {
    fillList(cboplatform, clientqueries::platformList(), QStringLiteral("sn"),
             QStringLiteral("platform_type"));
    platformChanged();
}

void TClientInfo_frm::loadProgramTypes() {
    fillList(cboProgram_type, clientqueries::programTypeList(key(cboplatform)),
             QStringLiteral("sn"), QStringLiteral("program_type"));
}

void TClientInfo_frm::loadVersions() {
    fillList(cboVersion, clientqueries::versionList(key(cboProgram_type)), QStringLiteral("sn"),
             QStringLiteral("version_name"));
}

void TClientInfo_frm::loadCompiles() {
    fillList(cboCompile, clientqueries::compileList(key(cboplatform)), QStringLiteral("sn"),
             QStringLiteral("compile_type"));
}

void TClientInfo_frm::loadFirms() {
    fillList(cbofirm, clientqueries::firmList(), QStringLiteral("firm"),
             QStringLiteral("shortfirm"));
}

void TClientInfo_frm::platformChanged() {
    loadProgramTypes();
    loadVersions();
    loadCompiles();
}

void TClientInfo_frm::programTypeChanged() {
    loadVersions();
}

void TClientInfo_frm::setRecordEditable(bool editable) {
    for (QLineEdit* e :
         {txtclientname, txtsupervisor, txtaddress, txtdistrict, txttel, txtmobile, txtemail,
          txtrate, txtannualfee, static_cast<QLineEdit*>(txtdate), txtremarks, txtregno, txtdda})
        e->setReadOnly(!editable);
    for (QWidget* w : std::initializer_list<QWidget*>{
             cbostaff, cboplatform, cboProgram_type, cboVersion, cboCompile, cbocategory, cbosector,
             cbofirm, cboStatus, cboClientType, chkdos2visual})
        w->setEnabled(editable);
}

QString TClientInfo_frm::todayBs() const {
    return adtobs(m_session.gDate);
}

void TClientInfo_frm::fail(const std::exception& e) {
    if (auto* d = dynamic_cast<const DbError*>(&e))
        m_prompter.information(d->message());
    else if (auto* f = dynamic_cast<const FileError*>(&e))
        m_prompter.information(f->message());
    else if (auto* c = dynamic_cast<const ConversionError*>(&e))
        m_prompter.information(c->message());
    else
        m_prompter.information(QString::fromLocal8Bit(e.what()));
}

bool TClientInfo_frm::fillGrid(StyledQueryModel* model, const QString& statement) {
    try {
        fillModel(*model, statement);
        return true;
    } catch (const DbError& e) {
        fail(e);
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// Picking and loading a client

void TClientInfo_frm::txtidEnter() {
    btnsave->setEnabled(false);
    chkac_code->setChecked(false);
    setRecordEditable(false);
    TClientSearch_frm search(m_session, m_prompter, this);
    search.SN1 = SN1;
    if (SN1 <= 0) {
        execModal(search);
    } else {
        search.cbostatus->setCurrentText(QStringLiteral("All"));
        search.refreshqry1();
        search.refreshqry(QString());
        search.refreshqry3();
    }
    fillFromSearch(search);
    reloadAll(search.id);
    txtsupervisor->setFocus();
    readDue(search.sn);
}

void TClientInfo_frm::fillFromSearch(const TClientSearch_frm& s) {
    txtid->setText(QString::number(s.id));
    sn = s.sn;
    txtsn->setText(QString::number(s.sn));
    txtclientname->setText(s.firmname);
    txtannualfee->setText(formatamount(s.annualfee, places()));
    selectText(cboStatus, s.status);
    selectText(cbofirm, s.shortfirm);
    selectText(cboarea, s.area_name);
    txtdate->setText(adtobs(s.ddate));
    txtregno->setText(s.regno);
    txtremarks->setText(s.remarks);
    txtdda->setText(s.dda);
    txtac_code->setText(QString::number(s.ac_code));
    txtparticular->setText(s.particular);
}

void TClientInfo_frm::readDue(int rowSn) {
    try {
        SqlQuery q;
        q.exec(clientqueries::clientDue(Dialect::of(m_session), rowSn));
        due = q.next() ? Amount::fromSql(q.value(QStringLiteral("due"))) : Amount();
        q.raw().finish();
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    lbl_due->setText(QStringLiteral("Due: ") + due.toGroupedString(2));
}

void TClientInfo_frm::loadContractRow(int rowSn) {
    if (rowSn <= 0)
        return;
    btnsave->setEnabled(false);
    setRecordEditable(false);
    try {
        SqlQuery q;
        q.exec(clientqueries::contractRow(rowSn));
        if (!q.next())
            return;
        const QSqlRecord r = q.raw().record();
        q.raw().finish();
        txtid->setText(recordText(r, "id"));
        sn = r.value(QStringLiteral("sn")).toInt();
        txtsn->setText(QString::number(sn));
        txtclientname->setText(recordText(r, "firmname"));
        txtremarks->setText(recordText(r, "remarks"));
        txtregno->setText(recordText(r, "regno"));
        txtannualfee->setText(
            formatamount(Amount::fromSql(r.value(QStringLiteral("annualfee"))), places()));
        selectText(cboStatus, recordText(r, "status"));
        selectText(cbofirm, recordText(r, "shortfirm"));
        txtdate->setText(adtobs(r.value(QStringLiteral("ddate")).toDate()));
        // The row's own DDA and account, so that an edit does not carry over the last ones.
        txtdda->setText(recordText(r, "dda"));
        txtac_code->setText(QString::number(r.value(QStringLiteral("ac_code")).toInt()));
        txtparticular->setText(recordText(r, "particular"));
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    reloadAll(txtid->text().toInt());
    txtsupervisor->setFocus();
}

void TClientInfo_frm::reloadAll(int clientId) {
    refreshqry();
    clientinfoquery(clientId);
    refreshqry1();
    refreshqry2();
    refreshqry3();
}

void TClientInfo_frm::clientinfoquery(int clientId) {
    QSqlRecord r;
    try {
        SqlQuery q;
        q.exec(clientqueries::siteRow(clientId));
        if (q.next())
            r = q.raw().record();
        q.raw().finish();
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    chkdos2visual->setChecked(r.value(QStringLiteral("dos2visual")).toInt() == 1);
    selectText(cboClientType, recordText(r, "clienttype"));
    txtsupervisor->setText(recordText(r, "supervisor"));
    txtaddress->setText(recordText(r, "address"));
    txtdistrict->setText(recordText(r, "district"));
    m_disId = r.value(QStringLiteral("dis_id")).toInt();
    txtmilage->setText(formatamount(Amount::fromSql(r.value(QStringLiteral("milage"))), places()));
    txttel->setText(recordText(r, "telephone"));
    txtmobile->setText(recordText(r, "mobile"));
    txtemail->setText(recordText(r, "email"));
    selectText(cbocategory, recordText(r, "category"));
    fillList(cboplatform, clientqueries::platformList(), QStringLiteral("sn"),
             QStringLiteral("platform_type"));
    selectText(cboplatform, recordText(r, "platform_type"));
    loadProgramTypes();
    selectText(cboProgram_type, recordText(r, "program_type"));
    loadCompiles();
    selectText(cboCompile, recordText(r, "compile_type"));
    loadVersions();
    selectText(cboVersion, recordText(r, "version_name"));
    selectText(cbostaff, recordText(r, "empname"));
    selectText(cbosector, recordText(r, "sectorname"));
    // The site's own area, also when the row was reached without the search.
    if (!r.isEmpty())
        selectKey(cboarea, r.value(QStringLiteral("area_id")).toInt());
    txtrate->setText(formatamount(Amount::fromSql(r.value(QStringLiteral("prog_rate"))), places()));
    txtgrpid->setText(QString::number(r.value(QStringLiteral("grpid")).toInt()));
    txtgroupname->setText(recordText(r, "groupname"));
    txtgroupname->setReadOnly(txtgrpid->text().toInt() != 0);
}

void TClientInfo_frm::refreshqry() {
    const Dialect d = Dialect::of(m_session);
    const QString statement = mode == kInsert
                                  ? clientqueries::pendingRows(d, m_session.gUserId, todayBs())
                                  : clientqueries::contractRows(txtid->text().toInt());
    fillGrid(m_rows, statement);
    showColumns(*DBGrid3, *m_rows,
                {{QStringLiteral("firmname"), QStringLiteral("Firm Name")},
                 {QStringLiteral("annualfee"), QStringLiteral("Fee")},
                 {QStringLiteral("bs_date"), QStringLiteral("Start Dt")},
                 {QStringLiteral("status"), QStringLiteral("Status")}});
    DBGrid3->resizeColumnsToContents();
}

void TClientInfo_frm::refreshqry1() {
    const int grpid = txtgrpid->text().toInt();
    if (grpid < 2) {
        m_group->clear();
        txtgroup_amount->setText(formatamount(Amount(), 2));
        return;
    }
    fillGrid(m_group, clientqueries::groupRows(grpid));
    showColumns(*DBGrid2, *m_group,
                {{QStringLiteral("firmname"), QStringLiteral("Firm Name")},
                 {QStringLiteral("annualfee"), QStringLiteral("Fee")},
                 {QStringLiteral("bs_date"), QStringLiteral("Date")},
                 {QStringLiteral("status"), QStringLiteral("Status ")}});
    // The fee of the group is for supervisors' eyes.
    DBGrid2->setColumnHidden(m_group->record().indexOf(QStringLiteral("annualfee")),
                             !m_session.supervisor);
    DBGrid2->resizeColumnsToContents();
    try {
        txtgroup_amount->setText(
            Amount::fromSql(scalar(clientqueries::groupTotal(grpid))).toGroupedString(2));
    } catch (const DbError& e) {
        fail(e);
    }
}

void TClientInfo_frm::refreshqry2() {
    fillGrid(m_invoices, clientqueries::invoices(Dialect::of(m_session), txtid->text().toInt()));
    showColumns(*DBGrid1, *m_invoices,
                {{QStringLiteral("bs_date"), QStringLiteral("Date")},
                 {QStringLiteral("inv_no"), QStringLiteral("Inv No")},
                 {QStringLiteral("amount"), {}},
                 {QStringLiteral("paid"), {}},
                 {QStringLiteral("discount"), {}},
                 {QStringLiteral("due"), {}},
                 {QStringLiteral("r_date"), {}},
                 {QStringLiteral("clientname"), {}},
                 {QStringLiteral("naration"), {}},
                 {QStringLiteral("period"), {}}});
    DBGrid1->resizeColumnsToContents();
}

void TClientInfo_frm::refreshqry3() {
    fillGrid(m_visits, clientqueries::visits(txtid->text().toInt()));
    showColumns(*DBGrid5, *m_visits,
                {{QStringLiteral("bs_date"), QStringLiteral("Date")},
                 {QStringLiteral("firmname"), QStringLiteral("Client Name")},
                 {QStringLiteral("service"), QStringLiteral("Service ")},
                 {QStringLiteral("hrs"), QStringLiteral("Hrs.")},
                 {QStringLiteral("visitcharge"), QStringLiteral("V Charge")},
                 {QStringLiteral("empname"), QStringLiteral("Staff ")}});
    DBGrid5->resizeColumnsToContents();
}

void TClientInfo_frm::nameMatches() {
    if (chkac_code->isChecked())
        txtparticular->setText(txtclientname->text());
    fillGrid(m_matches, clientqueries::nameMatches(Dialect::of(m_session), txtclientname->text()));
    showColumns(*DBGrid4, *m_matches, {{QStringLiteral("firmname"), QStringLiteral("Firmname")}});
}

void TClientInfo_frm::showMatch() {
    const QSqlRecord r = currentRecord(*DBGrid4, *m_matches);
    if (r.isEmpty())
        return;
    m_prompter.information(QStringLiteral("Client Name: ") + recordText(r, "firmname") +
                           QStringLiteral("\rAddress    : ") + recordText(r, "address") +
                           QStringLiteral("\rPAN        : ") + recordText(r, "regno") +
                           QStringLiteral("\rTelphone   : ") + recordText(r, "telephone") +
                           QStringLiteral("\rMobile     : ") + recordText(r, "mobile") +
                           QStringLiteral("\rStatus     : ") + recordText(r, "status"));
}

void TClientInfo_frm::printInvoice() {
    const QSqlRecord r = currentRecord(*DBGrid1, *m_invoices);
    if (r.isEmpty() || !invoicePrinter)
        return;
    try {
        invoicePrinter(recordText(r, "inv_no"));
    } catch (const std::exception& e) {
        fail(e);
    }
}

// ---------------------------------------------------------------------------------------
// Group, district and account

void TClientInfo_frm::txtgrpidEnter() {
    TClientGroupSearch_frm search(m_session, m_prompter, this);
    execModal(search);
    txtgrpid->setText(QString::number(search.grpid));
    txtgroupname->setText(search.groupname);
    txtgroupname->setReadOnly(search.grpid != 0);
    txtgroupname->setFocus();
}

void TClientInfo_frm::txtdistrictEnter() {
    TDistrictSeek_frm seek(m_session, m_prompter, this);
    execModal(seek);
    txtdistrict->setText(seek.District);
    m_disId = seek.dis_id;
    txttel->setFocus();
}

void TClientInfo_frm::txtac_codeEnter() {
    TAc_codeSeek_frm seek(m_session, m_prompter, this);
    // An account is taken only when one is chosen: a dialog left with Esc leaves the field.
    if (execModal(seek) == QDialog::Accepted) {
        txtac_code->setText(QString::number(seek.nAccode));
        txtparticular->setText(seek.cAcName);
        // A chosen account is the client's; no new one is made for it.
        if (seek.nAccode > 0)
            chkac_code->setChecked(false);
    }
    txtparticular->setFocus();
}

void TClientInfo_frm::chkac_codeClick() {
    if (mode != kInsert)
        return;
    if (chkac_code->isChecked()) {
        try {
            txtac_code->setText(QString::number(nextnumber(
                Dialect::of(m_session), QStringLiteral("ac_code"), QStringLiteral("ac_code"))));
        } catch (const DbError& e) {
            fail(e);
        }
        txtparticular->setText(txtclientname->text());
    } else {
        txtac_code->setText(QStringLiteral("0"));
        txtparticular->clear();
    }
}

// ---------------------------------------------------------------------------------------
// New, Edit, Add Firm, Refresh

void TClientInfo_frm::New() {
    if (!actNew->isEnabled())
        return;
    txtgrpid->setText(QStringLiteral("1"));
    txtgroupname->setText(QStringLiteral("N/A"));
    Panel7->show();
    mode = kInsert;
    for (QLineEdit* e : {txtclientname, txtsupervisor, txtaddress, txtremarks, txtregno, txtdda,
                         txtdistrict, txttel, txtmobile, txtemail, txtparticular})
        e->clear();
    txtmilage->setText(QStringLiteral("0"));
    const QString today = todayBs();
    txtdate->setText(today);
    txtdate1->setText(today);
    txtid->setText(QStringLiteral("0"));
    txtsn->clear();
    txtac_code->setText(QStringLiteral("0"));
    m_disId = 0;
    due = Amount();
    lbl_due->setText(QStringLiteral("Due: ") + due.toGroupedString(2));
    loadLists();
    // Rows typed for a client that was never saved are not the next client's.
    try {
        deleterows(clientWorkTable(m_session.gUserId));
    } catch (const DbError& e) {
        fail(e);
    }
    refreshqry();
    m_group->clear();
    m_invoices->clear();
    m_visits->clear();
    txtgroup_amount->setText(formatamount(Amount(), 2));
    actAddFirm->setEnabled(false);
    txtid->setEnabled(false);
    chkac_code->setChecked(true);
    chkac_code->setEnabled(true);
    txtrate->setText(formatamount(Amount(), places()));
    txtannualfee->setText(formatamount(Amount(), places()));
    loadPlatforms();
    loadFirms();
    for (QComboBox* c : {cbostaff, cbosector, cboStatus, cbocategory, cbofirm, cboplatform,
                         cboProgram_type, cboCompile, cboVersion, cboClientType})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    cbostatus1->setCurrentIndex(0);
    txtnewfirm->clear();
    txtannualfee1->setText(formatamount(Amount(), places()));
    lblnewrow->clear();
    setRecordEditable(true);
    txtclientname->setFocus();
    btnsave->setEnabled(true);
}

void TClientInfo_frm::Edit() {
    if (!actEdit->isEnabled())
        return;
    const int shown = safestrtoint(txtid->text());
    if (shown == 0) {
        m_prompter.information(QStringLiteral("First Select Firm"));
        return;
    }
    mode = kEdit;
    id = shown;
    Panel7->hide();
    setRecordEditable(true);
    btnsave->setEnabled(true);
}

void TClientInfo_frm::AddFirm() {
    if (!actAddFirm->isEnabled())
        return;
    // Rows of no client would carry client id 0.
    if (safestrtoint(txtid->text()) == 0) {
        m_prompter.information(QStringLiteral("First Select Firm"));
        return;
    }
    txtdate1->setText(todayBs());
    Panel7->show();
    cbostatus1->setCurrentIndex(0);
    txtannualfee1->setText(formatamount(Amount(), places()));
    lblnewrow->clear();
    mode = kAddFirm;
    txtnewfirm->setFocus();
}

void TClientInfo_frm::Refresh() {
    setRecordEditable(false);
    txtid->setEnabled(true);
    btnsave->setEnabled(false);
}

void TClientInfo_frm::newRowEnter() {
    const Dialect d = Dialect::of(m_session);
    const Amount fee = roundamount(txtannualfee1->text(), places());
    if (mode == kInsert) {
        int newSn = 0;
        try {
            Transaction t;
            const QString table = clientWorkTable(m_session.gUserId);
            newSn = nextnumber(d, table, QStringLiteral("sn"));
            tclientsave(m_session.gUserId, safestrtoint(txtid->text()), newSn, 0, fee, kInsert,
                        txtnewfirm->text());
            t.commit();
        } catch (const DbError& e) {
            fail(e);
            return;
        }
        refreshqry();
        txtnewfirm->clear();
        txtannualfee1->setText(formatamount(Amount(), places()));
        lblnewrow->setText(QStringLiteral("Client Id/Sn: ") + txtid->text() +
                           QStringLiteral(" / ") + QString::number(newSn));
        txtnewfirm->setFocus();
    } else if (mode == kAddFirm) {
        try {
            Transaction t;
            ClientRow row;
            row.id = safestrtoint(txtid->text());
            row.sn = nextnumber(d, QStringLiteral("client"), QStringLiteral("sn"));
            row.ac_code = safestrtoint(txtac_code->text());
            row.firm = key(cbofirm);
            row.ddate = bstoad(txtdate1->text());
            row.status = cbostatus1->currentText();
            row.annualfee = fee;
            row.firmname = txtnewfirm->text();
            clientsave(row, kInsert);
            t.commit();
        } catch (const DbError& e) {
            fail(e);
            return;
        }
        refreshqry();
        txtnewfirm->clear();
        txtannualfee1->setText(formatamount(Amount(), places()));
        txtnewfirm->setFocus();
    }
}

// ---------------------------------------------------------------------------------------
// Save

void TClientInfo_frm::Save() {
    if (!btnsave->isEnabled())
        return;
    if (cboStatus->currentText() == QLatin1String("Deactive") && due > Amount()) {
        m_prompter.information(QStringLiteral("Please Due Clear"));
        return;
    }
    if (cbosector->currentText() == QLatin1String("HO") && txtmobile->text().size() != 10 &&
        m_prompter.question(
            QStringLiteral("Mobile No. Not Found, Please confirm\rDo You Want to Continue.."), {},
            Prompter::Buttons::YesNo, Prompter::Answer::Yes) != Prompter::Answer::Yes)
        return;
    const std::pair<const QComboBox*, const char*> checks[] = {
        {cbostaff, "Check Staff "},          {cboplatform, "Check Platform "},
        {cboProgram_type, "Check Program "}, {cboVersion, "Check Version "},
        {cboCompile, "Check Compile "},      {cbocategory, "Check Category "},
        {cbosector, "Check Sector "},        {cbofirm, "Check Firm "},
        {cboClientType, "Check Client Type"}};
    for (const auto& [list, message] : checks)
        if (list->currentText().isEmpty()) {
            m_prompter.information(QLatin1String(message));
            return;
        }
    if (m_prompter.question(QStringLiteral("All Information Correct"),
                            QStringLiteral("Client Information"), Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;

    // Save after Edit and Add Firm saves the record as an edit; the added rows are saved
    // already.
    const QString saveMode = mode == kAddFirm ? kEdit : mode;
    if (saveMode != kInsert && saveMode != kEdit)
        return;
    const Dialect d = Dialect::of(m_session);
    const int p = places();
    try {
        Transaction t;
        int acCode = safestrtoint(txtac_code->text());
        if (saveMode == kInsert) {
            id = nextnumber(d, QStringLiteral("client"), QStringLiteral("id"));
            sn = nextnumber(d, QStringLiteral("client"), QStringLiteral("sn"));
            // An account is made only when asked for; a chosen one is used as it is.
            if (chkac_code->isChecked()) {
                acCode = nextnumber(d, QStringLiteral("ac_code"), QStringLiteral("ac_code"));
                txtac_code->setText(QString::number(acCode));
                accodesave(d, kInsert,
                           clientAccount(acCode, txtclientname->text(), txtregno->text(),
                                         txtaddress->text(), txtsupervisor->text(), txttel->text(),
                                         txtmobile->text(), txtemail->text(), txtdda->text()));
            }
        }
        ClientRow row;
        row.id = id;
        row.sn = sn;
        row.grpid = 0;
        row.ac_code = acCode;
        row.dda = txtdda->text();
        row.remarks = txtremarks->text();
        row.regno = txtregno->text();
        row.firm = key(cbofirm);
        row.ddate = bstoad(txtdate->text());
        row.status = cboStatus->currentText();
        row.annualfee = roundamount(txtannualfee->text(), p);
        row.firmname = txtclientname->text();
        clientsave(row, saveMode);

        const QString pending = clientWorkTable(m_session.gUserId);
        if (saveMode == kInsert) {
            SqlQuery q;
            q.exec(QStringLiteral("select sn, firmname, annualfee from ") + pending +
                   QStringLiteral(" order by sn"));
            QList<ClientRow> extra;
            int next = sn;
            while (q.next()) {
                ClientRow r = row;
                r.sn = ++next;
                r.firmname = q.value(QStringLiteral("firmname")).toString();
                r.annualfee = Amount::fromSql(q.value(QStringLiteral("annualfee")));
                r.status = cbostatus1->currentText();
                extra << r;
            }
            const QDate pendingDate = bstoad(txtdate1->text());
            for (ClientRow& r : extra) {
                r.ddate = pendingDate;
                clientsave(r, kInsert);
            }
        }

        SiteRow site;
        site.id = id;
        site.staff = key(cbostaff);
        site.sector = key(cbosector);
        site.dis_id = m_disId;
        site.firm = key(cbofirm);
        site.compile_type_id = key(cboCompile);
        site.program_type_id = key(cboProgram_type);
        site.program_version_id = key(cboVersion);
        site.platform_id = key(cboplatform);
        site.supervisor = txtsupervisor->text();
        site.address = txtaddress->text();
        site.telephone = txttel->text();
        site.mobile = txtmobile->text();
        site.email = txtemail->text();
        site.category = cbocategory->currentText();
        site.grpid = safestrtoint(txtgrpid->text());
        site.dos2visual = chkdos2visual->isChecked();
        site.clienttype = cboClientType->currentText();
        site.milage = roundamount(txtmilage->text(), p);
        site.prog_rate = roundamount(txtrate->text(), p);
        site.area_id = key(cboarea);
        clientinfosave(site, saveMode);

        deleterows(pending);

        if (!m_document.isEmpty()) {
            // The document is filed under the saved contract row.
            const QString folder =
                QDir(readconfig(QStringLiteral("IMAGEPATH"))).filePath(QStringLiteral("Client"));
            const QString target =
                QDir(folder).filePath(QString::number(sn) + QStringLiteral(".PDF"));
            if (!QDir().mkpath(folder))
                throw FileError(QStringLiteral("Cannot create the folder %1").arg(folder));
            if (QFile::exists(target) && !QFile::remove(target))
                throw FileError(QStringLiteral("Cannot replace %1").arg(target));
            if (!QFile::copy(m_document, target))
                throw FileError(QStringLiteral("Cannot copy %1 to %2").arg(m_document, target));
        }
        t.commit();
    } catch (const std::exception& e) {
        fail(e);
        return;
    }
    m_document.clear();

    setRecordEditable(false);
    actAddFirm->setEnabled(true);
    btnsave->setEnabled(false);
    Panel7->hide();
    txtid->setText(QString::number(id));
    txtsn->setText(QString::number(sn));
    txtid->setEnabled(true);
    mode.clear();
    refreshqry();
    clientinfoquery(id);
    refreshqry1();
    refreshqry2();
    m_prompter.information(QStringLiteral("Client Id: ") + QString::number(id));
}

// ---------------------------------------------------------------------------------------
// Documents and the PAN check

void TClientInfo_frm::DocumentAdd() {
    const QString file = m_prompter.openFileName(tr("Document Add"), QString(),
                                                 QStringLiteral("Adobe Acrobat (*.PDF *.pdf)"));
    if (!file.isEmpty())
        m_document = file;
}

void TClientInfo_frm::DocumentOpen() {
    QString path;
    try {
        path =
            QDir(QDir(readconfig(QStringLiteral("IMAGEPATH"))).filePath(QStringLiteral("Client")))
                .filePath(txtsn->text() + QStringLiteral(".PDF"));
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    if (QFile::exists(path))
        m_prompter.openWithSystem(QUrl::fromLocalFile(path));
}

void TClientInfo_frm::Verify() {
    Tpansearch_frm page(m_prompter, this);
    page.txtfirmname->setText(txtclientname->text() + QStringLiteral("     |      ") +
                              txtaddress->text() + QStringLiteral("   |  ") + txttel->text() +
                              QStringLiteral(" | PAN:") + txtregno->text());
    page.txtregno->setText(txtregno->text());
    execModal(page);
}

} // namespace orv
