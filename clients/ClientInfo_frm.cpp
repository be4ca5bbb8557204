/*
 * Runs the client information screen: a read-only view of one contract row of a client with its
 * site, group, invoices and visits, and the New, Edit and Add Firm paths that change them. m_mode
 * decides what the screen means: Browse only shows, Insert keeps the new client's sub-firm rows in
 * a work table for this user and login until Save, and AddFirm posts each sub-firm row at once. A
 * client is reached through the search, a preset SN1, or a double-click on a group or contract
 * row, and reloadAll then reads the rest. Save gathers every field into a ClientDocument, lets
 * ClientPosting validate and post it, and after a failure asks the posting whether the write
 * landed anyway. The work table is dropped and created when the screen is built and dropped again
 * when it is destroyed.
 */
#include "ClientInfo_frm.h"

#include "Ac_codeSeek_frm.h"
#include "Blink.h"
#include "BsDateEdit.h"
#include "Calendar.h"
#include "ClientFunction.h"
#include "ClientGroupSearch_frm.h"
#include "ClientPosting.h"
#include "ClientQueries.h"
#include "ClientReports.h"
#include "ClientSearch_frm.h"
#include "ConfigLookups.h"
#include "DataAccess.h"
#include "DataGrid.h"
#include "DateRangeFrm.h"
#include "Dialect.h"
#include "DistrictSeek_frm.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Fields.h"
#include "ListCache.h"
#include "LookupDialog.h"
#include "Modal.h"
#include "PostingReport.h"
#include "Prompter.h"
#include "ReportExport.h"
#include "Session.h"
#include "StyledQueryModel.h"
#include "Telephone_frm.h"
#include "TextRoutines.h"
#include "UptoDate_Frm.h"
#include "Workstation.h"
#include "pansearch_frm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSqlField>
#include <QSqlRecord>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace orv {

namespace {

// Both status lists take these two texts in this order, so Active has key 1 and Deactive key 2 in
// each.
const QString kActive = QStringLiteral("Active");
const QString kDeactive = QStringLiteral("Deactive");

// A list of fixed texts, keyed by position from 1.
KeyedList* fixedList(QWidget* parent, const char* name, const QString& caption,
                     const QStringList& texts) {
    // Keys start at 1: for A, B, C, D the key of A is 1 and of D is 4. The document reads these
    // lists by their text, not by their key.
    auto* list = new KeyedList(parent, name, caption);
    for (int i = 0; i < texts.size(); ++i)
        list->addEntry(texts[i], i + 1);
    return list;
}

// The buddy hands the caption's focus and shortcut on to the field it names.
QLabel* caption(QWidget* parent, const QString& text, QWidget* buddy = nullptr) {
    auto* l = new CaptionLabel(text, parent);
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
    // createtemptable leaves an existing table as it is, so the drop comes first; without it, rows
    // left by an earlier opening under the same user and login would show as pending again.
    droptable(d, clientWorkTable(m_session.gUserId, m_session.gLogNo));
    // A failure to create the table is swallowed here and the screen still opens.
    try {
        createtemptable(QStringLiteral("CLIENT"), m_session.gUserId, m_session.gLogNo);
    } catch (const DbError&) {
    }

    // The timer is built now but started only at the first showing.
    m_blink = blinktimer(dueLabel, this);
}

// A session's pending rows live no longer than its screen.
TClientInfo_frm::~TClientInfo_frm() {
    // The drop is tried only while the main connection is open; a closed connection leaves the
    // table in place.
    if (mainDb().isOpen())
        droptable(Dialect::of(m_session), clientWorkTable(m_session.gUserId, m_session.gLogNo));
}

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

    // One place count serves the fee, rate, mileage and sub-firm fee fields alike.
    const int p = places();
    clientIdField = textField(left, "txtid");
    clientIdField->setMaximumWidth(90);
    rowSerialField = textField(left, "txtsn", 0, true);
    rowSerialField->setMaximumWidth(90);
    clientNameField = textField(left, "txtclientname", 200);
    supervisorField = textField(left, "txtsupervisor");
    addressField = textField(left, "txtaddress", 100);
    districtField = textField(left, "txtdistrict");
    telephoneField = textField(left, "txttel");
    mobileField = textField(left, "txtmobile", 10);
    emailField = textField(left, "txtemail");
    staffList = new KeyedList(left, "cbostaff", tr("Staff"));
    platformList = new KeyedList(left, "cboplatform", tr("Platform"));
    programTypeList = new KeyedList(left, "cboProgram_type", tr("Prog Type"));
    versionList = new KeyedList(left, "cboVersion", tr("Version"));
    compileList = new KeyedList(left, "cboCompile", tr("Compile"));
    billingFirmList = new KeyedList(left, "cbofirm", tr("Bill From"));
    // Hidden, yet still filled by loadFirms and set from each loaded row, and its key goes into
    // both the client document and each sub-firm row as the firm.
    billingFirmList->hide();
    annualFeeField = new AmountField(left, "txtannualfee", tr("Annual Fee"));
    annualFeeField->setPlaces(p);
    billPeriodList = new KeyedList(left, "cbobillperiod", tr("Billing Period"));
    // Each entry's key is its month count, so key() and selectKey move months directly:
    // clientbillperiod returning 12 selects Yearly, 3 selects Quarterly.
    for (const BillPeriodChoice& c : kBillPeriods)
        billPeriodList->addEntry(QLatin1String(c.name), c.months);
    programRateField = new AmountField(left, "txtrate", tr("Program Rate"));
    programRateField->setPlaces(p);
    sectorList = new KeyedList(left, "cbosector", tr("Sector"));
    categoryList = fixedList(
        left, "cbocategory", tr("Category"),
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    statusList = fixedList(left, "cboStatus", tr("Status"), {kActive, kDeactive});
    startDateField = new BsDateEdit(left);
    startDateField->setObjectName(QStringLiteral("txtdate"));
    groupIdField = textField(left, "txtgrpid");
    groupIdField->setMaximumWidth(70);
    groupNameField = textField(left, "txtgroupname", 0, true);
    clientTypeList = fixedList(
        left, "cboClientType", tr("Client Type"),
        {QStringLiteral("1 Annual"), QStringLiteral("2 Visit"), QStringLiteral("3 NoCharge")});
    remarksField = textField(left, "txtremarks", 50);
    mileageField = new AmountField(left, "txtmilage", tr("Milage"));
    mileageField->setPlaces(p);
    panField = textField(left, "txtregno");
    // The link opens the PAN check page filled from the name, address, telephone and PAN fields.
    verifyLink = new CaptionLabel(QStringLiteral("<a href=\"verify\">Verify</a>"), left);
    verifyLink->setObjectName(QStringLiteral("lblverify"));
    verifyLink->setCursor(Qt::PointingHandCursor);
    connect(verifyLink, &QLabel::linkActivated, this, [this] { Verify(); });
    ddaField = textField(left, "txtdda");
    dueLabel = new QLabel(QStringLiteral("Due: "), left);
    dueLabel->setObjectName(QStringLiteral("lbl_due"));
    {
        QFont f = dueLabel->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() + 1);
        dueLabel->setFont(f);
        // Colours by palette: a style sheet anywhere in the dialog would have every
        // widget of it polished through the style-sheet style when shown.
        QPalette blue = dueLabel->palette();
        blue.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xc0));
        dueLabel->setPalette(blue);
        // It blinks: the layout keeps its place while it is off.
        QSizePolicy keep = dueLabel->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        dueLabel->setSizePolicy(keep);
    }
    accountCodeField = textField(left, "txtac_code");
    accountCodeField->setMaximumWidth(90);
    accountNameField = textField(left, "txtparticular", 0, true);
    autoAccountBox = new QCheckBox(tr("Auto Create Account Code"), left);
    autoAccountBox->setObjectName(QStringLiteral("chkac_code"));
    connect(autoAccountBox, &QCheckBox::clicked, this, [this] { autoAccountClicked(); });
    areaList = new KeyedList(left, "cboarea", tr("Area"));
    dos2VisualBox = new QCheckBox(tr("Dos 2 Visual"), left);
    dos2VisualBox->setObjectName(QStringLiteral("chkdos2visual"));

    // Puts two widgets side by side; stretchB 0 keeps the second at its natural width, as for the
    // serial beside the id and the Verify link beside the PAN.
    const auto pair = [](QWidget* a, QWidget* b, int stretchB = 1) {
        auto* h = new QHBoxLayout;
        h->setSpacing(4);
        h->addWidget(a);
        h->addWidget(b, stretchB);
        return h;
    };
    // Four columns: captions in 0 and 2, fields in 1 and 3, the field columns taking the extra
    // width set at the end.
    int row = 0;
    g->addWidget(caption(left, tr("Client Id"), clientIdField), row, 0);
    {
        auto* h = pair(clientIdField, rowSerialField, 0);
        h->addStretch(1);
        g->addLayout(h, row, 1);
    }
    // The blinking due amount takes the two right-hand columns of the first row.
    g->addWidget(dueLabel, row, 2, 1, 2);
    ++row;
    g->addWidget(caption(left, tr("Client Name"), clientNameField), row, 0);
    g->addWidget(clientNameField, row, 1, 1, 3);
    ++row;
    g->addWidget(caption(left, tr("Supervisor"), supervisorField), row, 0);
    g->addWidget(supervisorField, row, 1);
    g->addWidget(caption(left, tr("Address"), addressField), row, 2);
    g->addWidget(addressField, row, 3);
    ++row;
    g->addWidget(caption(left, tr("District"), districtField), row, 0);
    g->addWidget(districtField, row, 1);
    g->addWidget(caption(left, tr("Milage"), mileageField), row, 2);
    g->addWidget(mileageField, row, 3);
    ++row;
    g->addWidget(caption(left, tr("Telephone"), telephoneField), row, 0);
    g->addWidget(telephoneField, row, 1);
    g->addWidget(caption(left, tr("Mobile"), mobileField), row, 2);
    g->addWidget(mobileField, row, 3);
    ++row;
    g->addWidget(caption(left, tr("Em@il"), emailField), row, 0);
    g->addWidget(emailField, row, 1);
    g->addWidget(caption(left, tr("* Area"), areaList), row, 2);
    g->addWidget(areaList, row, 3);
    ++row;
    g->addWidget(caption(left, tr("* Staff"), staffList), row, 0);
    g->addWidget(staffList, row, 1);
    g->addWidget(caption(left, tr("* Sector"), sectorList), row, 2);
    g->addWidget(sectorList, row, 3);
    ++row;
    g->addWidget(caption(left, tr("* Platform"), platformList), row, 0);
    g->addWidget(platformList, row, 1);
    g->addWidget(caption(left, tr("* Prog Type"), programTypeList), row, 2);
    g->addWidget(programTypeList, row, 3);
    ++row;
    g->addWidget(caption(left, tr("* Version"), versionList), row, 0);
    g->addWidget(versionList, row, 1);
    g->addWidget(caption(left, tr("* Compile"), compileList), row, 2);
    g->addWidget(compileList, row, 3);
    ++row;
    g->addWidget(caption(left, tr("* Annual Fee"), annualFeeField), row, 0);
    g->addWidget(annualFeeField, row, 1);
    g->addWidget(caption(left, tr("* Program Rate"), programRateField), row, 2);
    g->addWidget(programRateField, row, 3);
    ++row;
    g->addWidget(caption(left, tr("* Billing Period"), billPeriodList), row, 0);
    g->addWidget(billPeriodList, row, 1);
    ++row;
    g->addWidget(caption(left, tr("* Category"), categoryList), row, 0);
    g->addWidget(categoryList, row, 1);
    g->addWidget(caption(left, tr("* Status"), statusList), row, 2);
    g->addWidget(statusList, row, 3);
    ++row;
    g->addWidget(caption(left, tr("* Start Date"), startDateField), row, 0);
    g->addWidget(startDateField, row, 1);
    g->addWidget(caption(left, tr("* Client Type"), clientTypeList), row, 2);
    g->addWidget(clientTypeList, row, 3);
    ++row;
    g->addWidget(caption(left, tr("* Group"), groupIdField), row, 0);
    g->addLayout(pair(groupIdField, groupNameField), row, 1);
    g->addWidget(caption(left, tr("Remarks"), remarksField), row, 2);
    g->addWidget(remarksField, row, 3);
    ++row;
    g->addWidget(caption(left, tr("PAN"), panField), row, 0);
    g->addLayout(pair(panField, verifyLink, 0), row, 1);
    g->addWidget(caption(left, tr("DDA"), ddaField), row, 2);
    g->addWidget(ddaField, row, 3);
    ++row;
    g->addWidget(caption(left, tr("*Account"), accountCodeField), row, 0);
    g->addLayout(pair(accountCodeField, accountNameField), row, 1);
    {
        auto* h = pair(autoAccountBox, dos2VisualBox, 0);
        h->addStretch(1);
        g->addLayout(h, row, 2, 1, 2);
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // New contract rows, shown while they are being added.
    newRowPanel = new QWidget(left);
    newRowPanel->setObjectName(QStringLiteral("Panel7"));
    newRowPanel->setAutoFillBackground(true);
    {
        QPalette shade = newRowPanel->palette();
        shade.setColor(QPalette::Window, QColor(0xe8, 0xee, 0xf8));
        newRowPanel->setPalette(shade);
    }
    auto* p7 = new QGridLayout(newRowPanel);
    p7->setContentsMargins(6, 4, 6, 4);
    newRowNameField = textField(newRowPanel, "txtnewfirm", 50);
    // Sub-firm names are kept in capitals. setText would put the cursor at the end, so its place
    // is saved and restored, and setText raises no textEdited, so this does not run itself again.
    connect(newRowNameField, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = newRowNameField->cursorPosition();
        newRowNameField->setText(t.toUpper());
        newRowNameField->setCursorPosition(pos);
    });
    newRowFeeField = new AmountField(newRowPanel, "txtannualfee1", tr("Sub Firm Fee"));
    newRowFeeField->setPlaces(p);
    newRowFeeField->setMaximumWidth(110);
    newRowStatusList = fixedList(newRowPanel, "cbostatus1", tr("Status"), {kActive, kDeactive});
    // No status is chosen until New or Add Firm sets the first one.
    newRowStatusList->setCurrentIndex(-1);
    newRowDateField = new BsDateEdit(newRowPanel);
    newRowDateField->setObjectName(QStringLiteral("txtdate1"));
    newRowLabel = new QLabel(newRowPanel);
    newRowLabel->setObjectName(QStringLiteral("lblnewrow"));
    p7->addWidget(caption(newRowPanel, tr("Sub Firm"), newRowNameField), 0, 0);
    p7->addWidget(caption(newRowPanel, tr("Fee"), newRowFeeField), 0, 1);
    p7->addWidget(caption(newRowPanel, tr("Status"), newRowStatusList), 0, 2);
    p7->addWidget(caption(newRowPanel, tr("Start Date"), newRowDateField), 0, 3);
    p7->addWidget(newRowLabel, 0, 4);
    p7->addWidget(newRowNameField, 1, 0);
    p7->addWidget(newRowFeeField, 1, 1);
    p7->addWidget(newRowStatusList, 1, 2);
    p7->addWidget(newRowDateField, 1, 3);
    p7->setColumnStretch(0, 1);
    leftBox->addWidget(newRowPanel);

    auto* lower = new QHBoxLayout;
    contractRowsGrid = makeGrid(left, "DBGrid3", m_session);
    nameMatchesGrid = makeGrid(left, "DBGrid4", m_session);
    lower->addWidget(contractRowsGrid, 3);
    lower->addWidget(nameMatchesGrid, 2);
    leftBox->addLayout(lower, 1);
    body->addWidget(left, 11);

    // Right: invoices, group, visits.
    auto* right = new QWidget(this);
    right->setObjectName(QStringLiteral("Panel2"));
    auto* rightBox = new QVBoxLayout(right);
    rightBox->setContentsMargins(0, 0, 0, 0);
    auto* dueHead = new QHBoxLayout;
    // This local caption only heads the invoice grid; the blinking due amount is the member label
    // made above.
    auto* dueLabel = new CaptionLabel(tr("Due"), right);
    dueLabel->setObjectName(QStringLiteral("lbldue"));
    auto* shortcut = new CaptionLabel(tr("Create Invoice Short cut CTRL+I"), right);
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
    invoicesGrid = makeGrid(right, "DBGrid1", m_session);
    // The header's titles take clicks, which are caught below through titleClicked.
    invoicesGrid->horizontalHeader()->setCursor(Qt::PointingHandCursor);
    rightBox->addWidget(invoicesGrid, 3);
    auto* groupHead = new QHBoxLayout;
    auto* groupLabel = new CaptionLabel(tr("Client Group List"), right);
    groupLabel->setObjectName(QStringLiteral("lblgroup"));
    groupFeeField = textField(right, "txtgroup_amount", 0, true);
    groupFeeField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    groupFeeField->setMaximumWidth(140);
    groupHead->addWidget(groupLabel);
    groupHead->addStretch(1);
    groupHead->addWidget(groupFeeField);
    rightBox->addLayout(groupHead);
    groupGrid = makeGrid(right, "DBGrid2", m_session);
    rightBox->addWidget(groupGrid, 2);
    auto* visitLabel =
        new CaptionLabel(QStringLiteral("<a href=\"visit\">Visit Support</a>"), right);
    visitLabel->setObjectName(QStringLiteral("lblvisit"));
    connect(visitLabel, &QLabel::linkActivated, this, [this] { ClientVisit(); });
    rightBox->addWidget(visitLabel);
    visitsGrid = makeGrid(right, "DBGrid5", m_session);
    rightBox->addWidget(visitsGrid, 2);
    body->addWidget(right, 10);

    // Bottom bar.
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    saveButton = new QPushButton(tr("&Save"), this);
    saveButton->setObjectName(QStringLiteral("btnsave"));
    saveButton->setEnabled(false);
    closeButton = new QPushButton(tr("Close"), this);
    closeButton->setObjectName(QStringLiteral("btnclose"));
    closeButton->setAutoDefault(false);
    bar->addWidget(saveButton);
    bar->addWidget(closeButton);
    outer->addLayout(bar);
    connect(saveButton, &QPushButton::clicked, this, [this] { Save(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { reject(); });

    m_invoices = new StyledQueryModel(this);
    m_invoices->setAmountFields({QStringLiteral("amount"), QStringLiteral("paid"),
                                 QStringLiteral("discount"), QStringLiteral("due")});
    // Rows whose due is above zero get an orange background; the list after the styler names the
    // one column it reads.
    m_invoices->setRowStyler(
        [](const QSqlRecord& r) {
            StyledQueryModel::RowStyle s;
            if (Amount::fromSql(r.value(QStringLiteral("due"))) > Amount())
                s.background = QColor(255, 128, 0);
            return s;
        },
        {QStringLiteral("due")});
    invoicesGrid->setSourceModel(m_invoices);
    m_group = new StyledQueryModel(this);
    m_group->setAmountFields({QStringLiteral("annualfee")});
    groupGrid->setSourceModel(m_group);
    m_rows = new StyledQueryModel(this);
    m_rows->setAmountFields({QStringLiteral("annualfee")});
    contractRowsGrid->setSourceModel(m_rows);
    m_matches = new StyledQueryModel(this);
    nameMatchesGrid->setSourceModel(m_matches);
    m_visits = new StyledQueryModel(this);
    m_visits->setAmountFields({QStringLiteral("visitcharge")});
    visitsGrid->setSourceModel(m_visits);

    connect(invoicesGrid, &DataGrid::titleClicked, this, [this] {
        // After a title click the sort field and order held by the session are kept for the
        // invoices.
        m_invoiceSortField = m_session.orderfield;
        m_invoiceSortOrder = m_session.orderby;
    });
    connect(invoicesGrid, &QAbstractItemView::doubleClicked, this, [this] { printInvoice(); });
    // A group member's row is loaded by the sn column of the current record; an empty choice gives
    // 0, which loadContractRow ignores.
    connect(groupGrid, &QAbstractItemView::doubleClicked, this, [this] {
        loadContractRow(currentRecord(*groupGrid, *m_group).value(QStringLiteral("sn")).toInt());
    });
    connect(contractRowsGrid, &QAbstractItemView::doubleClicked, this, [this] {
        // The pending rows of a new client are not saved rows yet.
        if (m_mode != Mode::Insert)
            loadContractRow(
                currentRecord(*contractRowsGrid, *m_rows).value(QStringLiteral("sn")).toInt());
    });
    connect(nameMatchesGrid, &QAbstractItemView::doubleClicked, this, [this] { showMatch(); });

    // activated is raised only by the user's choice, so the selections loadSite makes from code do
    // not reload the dependent lists a second time.
    connect(platformList, &QComboBox::activated, this, [this] { platformChanged(); });
    connect(programTypeList, &QComboBox::activated, this, [this] { programTypeChanged(); });

    // Matching names are looked up on each typed change, while setText from a load does not
    // trigger it.
    connect(clientNameField, &QLineEdit::textEdited, this, [this] { nameMatches(); });
    reportRefusals(this, m_prompter);
    chainEnter();
    // Read-only lists stay readable.
    for (QComboBox* list : findChildren<QComboBox*>()) {
        QPalette readable = list->palette();
        readable.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x30, 0x30, 0x30));
        readable.setColor(QPalette::Disabled, QPalette::Text, QColor(0x30, 0x30, 0x30));
        list->setPalette(readable);
    }
    // Built as the screen opens, read-only and without the new-row panel: set on hidden
    // widgets, the first showing has nothing to lay out again.
    newRowPanel->hide();
    setRecordEditable(false);
    // The designed size, shrunk to fit smaller screens.
    QSize size(1360, 740);
    if (const QScreen* sc = screen())
        size = size.boundedTo(sc->availableGeometry().size());
    resize(size);
}

void TClientInfo_frm::buildMenu(QWidget* barWidget) {
    // The widget passed in is the menu bar buildScreen makes; the cast relies on that.
    auto* bar = static_cast<QMenuBar*>(barWidget);
    QMenu* function = bar->addMenu(tr("Function"));
    function->setObjectName(QStringLiteral("Function"));
    // Each item gets an object name, a shortcut that may be empty and its handler; the action is
    // returned so that some can be enabled or hidden later.
    const auto item = [&](const char* name, const QString& text, const QKeySequence& key,
                          std::function<void()> run) {
        QAction* a = function->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, [run] { run(); });
        return a;
    };
    editAction = item("Edit", tr("Edit"), Qt::Key_F2, [this] { Edit(); });
    addFirmAction = item("AddFirm", tr("Add Firm"), Qt::Key_F3, [this] { AddFirm(); });
    item("Telephone", tr("Telephone"), Qt::Key_F4, [this] { Telephone(); });
    refreshAction = item("Refresh", tr("Refresh"), Qt::Key_F7, [this] { Refresh(); });
    newAction = item("New", tr("New"), Qt::Key_F6, [this] { New(); });
    item("DataConnect", tr("Data Connect"), Qt::Key_F5, [this] { DataConnect(); });
    item("EnvelopPrint", tr("Envelop Print"), {}, [this] { EnvelopPrint(); });
    item("report", tr("report"), {}, [this] { StaffReport(); });
    item("DocumentAdd", tr("Document Add"), QKeySequence(Qt::CTRL | Qt::Key_S),
         [this] { DocumentAdd(); });
    item("DocumentOpen", tr("Document Open"), QKeySequence(Qt::CTRL | Qt::Key_O),
         [this] { DocumentOpen(); });
    item("EstimateInvoice", tr("Estimate Invoice"), QKeySequence(Qt::CTRL | Qt::Key_I),
         [this] { EstimateInvoice(); });
    item("ClientVisit", tr("Client Visit"), {}, [this] { ClientVisit(); });
    // Adds the report whose name matches from the client report table; a name not in the table
    // adds no item.
    const auto reportItem = [&](const char* name) {
        for (const ClientReportItem& report : clientreportitems())
            if (qstrcmp(report.name, name) == 0)
                item(report.name, QLatin1String(report.caption), {},
                     [this, &report] { runReportItem(report); });
    };
    function->addSeparator();
    for (const char* name : {"MothlyAttendance", "EmployeeTimeSlab", "EmployeeDutyHr"})
        reportItem(name);
    function->addSeparator();
    for (const char* name : {"HeadOfficeVsOutOfValley", "EmployeeVsProgramType1",
                             "EmployeeVsProgramType2", "EmployeeVsCollection"})
        reportItem(name);
    item("StaffDueBalanceSummary", tr("Staff Due Balance Summary"), {},
         [this] { StaffDueBalanceSummary(); });
    reportItem("ClientListByDate");
    item("MonthlywiseNewClient", tr("Monthlywise New Client"), {},
         [this] { MonthlywiseNewClient(); });
    function->addSeparator();
    exportToOldAction = item("ExportToOld", tr("Export To Old"), {}, [this] { ExportToOld(); });
    // Exit sits on the bar itself, with Esc as its key, and goes through the confirming reject.
    QAction* exit = bar->addAction(tr("Exit"));
    exit->setObjectName(QStringLiteral("Exit"));
    exit->setShortcut(Qt::Key_Escape);
    connect(exit, &QAction::triggered, this, [this] { reject(); });
}

// Enter moves along the record as the users type it; entering the id, group, district and
// account fields opens their search.
void TClientInfo_frm::chainEnter() {
    m_enter = new EnterChain(this);
    m_enter->link(clientNameField, [this] {
        // Only a screen that only shows goes to the id, whose entry opens the search.
        if (m_mode == Mode::Browse && clientIdField->isEnabled())
            clientIdField->setFocus(Qt::TabFocusReason);
        else
            supervisorField->setFocus(Qt::TabFocusReason);
    });
    const std::initializer_list<QWidget*> record{
        supervisorField,  addressField,   panField,       ddaField,       telephoneField,
        mobileField,      emailField,     staffList,      platformList,   programTypeList,
        versionList,      compileList,    statusList,     categoryList,   sectorList,
        programRateField, annualFeeField, billPeriodList, startDateField, clientTypeList,
        remarksField};
    // Links each field to the next in the list; the loop stops one short because the last field,
    // remarks, gets its own link below.
    for (auto it = record.begin(); it + 1 != record.end(); ++it)
        m_enter->link(*it, *(it + 1));
    // Enter on remarks goes to Save only when Save is on; otherwise focus stays.
    m_enter->link(remarksField, [this] {
        if (saveButton->isEnabled())
            saveButton->setFocus(Qt::TabFocusReason);
    });
    // Enter on mileage goes to district, whose own entry opens the district search; Enter on the
    // sub-firm fee adds the row.
    m_enter->link(mileageField, districtField)
        .link(areaList, startDateField)
        .link(newRowNameField, newRowFeeField)
        .link(newRowFeeField, [this] { addNewRow(); });
    m_enter->onEntered(clientIdField, [this] { pickClient(); })
        .onEntered(groupIdField, [this] { pickGroup(); })
        .onEntered(districtField, [this] { pickDistrict(); })
        .onEntered(accountCodeField, [this] { pickAccount(); });
}

void TClientInfo_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show event sets the screen up; later ones leave it as the user left it.
    if (m_opened)
        return;
    m_opened = true;
    if (QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
    // Eight lists read one after the other: a server that is away is said once.
    const FirstErrorOnly once;
    // Only a supervisor's session may start a new client or edit one; Add Firm is open to every
    // session.
    newAction->setEnabled(m_session.supervisor);
    editAction->setEnabled(m_session.supervisor);
    addFirmAction->setEnabled(true);
    // Only a supervisor's session may be barred from exporting to the older system.
    exportToOldAction->setVisible(!m_session.supervisor ||
                                  m_session.gClientExport == QLatin1String("YES"));
    newRowPanel->hide();
    groupFeeField->setVisible(m_session.supervisor);
    // The rate and fee show zero in the session's places until a client is loaded.
    programRateField->setText(formatamount(Amount(), places()));
    annualFeeField->setText(formatamount(Amount(), places()));
    // The lists read earlier in the session serve again unless someone changed them since.
    try {
        listCache().renew();
    } catch (const DbError& e) {
        fail(e);
    }
    loadLists();
    // A preset row fills the platform and its lists with the row's own at once.
    if (SN1 <= 0)
        loadPlatforms();
    loadFirms();
    setRecordEditable(false);
    m_blink->start();
    clientNameField->setFocus();
    // A preset row is loaded straight away, without the search window.
    if (SN1 > 0)
        pickClient();
}

// The default answer is No, so Enter on the question keeps the screen open; Close, Exit and Esc
// all come here.
void TClientInfo_frm::reject() {
    if (m_prompter.question(QStringLiteral("Are You Sure"), QStringLiteral("End Module"),
                            Prompter::Buttons::YesNo,
                            Prompter::Answer::No) == Prompter::Answer::Yes)
        QDialog::reject();
}

// ---------------------------------------------------------------------------------------
// Lists

void TClientInfo_frm::fillList(KeyedList* list, const QString& statement, const QString& keyColumn,
                               const QString& textColumn) {
    try {
        // As KeyedList::fill does, from the rows kept for the session.
        const ListRows& rows = listCache().rows(statement);
        const int key = rows.column(keyColumn);
        const int text = rows.column(textColumn);
        // Signals are blocked while the entries are replaced, so listeners of index changes see
        // only the final state.
        const QSignalBlocker block(list);
        QList<KeyedList::Entry> entries;
        entries.reserve(rows.values.size());
        for (const QVariantList& row : rows.values)
            entries.append({row.value(text).toString(), row.value(key).toInt(), {}});
        list->setEntries(entries);
        // The first entry is chosen when there is one; an empty list has none.
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    } catch (const DbError& e) {
        // On failure the list is emptied, so it never shows entries of another statement.
        list->clear();
        fail(e);
    }
}

void TClientInfo_frm::loadLists() {
    const Dialect d = Dialect::of(m_session);
    fillList(sectorList, clientqueries::sectorList(), QStringLiteral("sect_code"),
             QStringLiteral("sector"));
    fillList(staffList, clientqueries::staffList(), QStringLiteral("id"),
             QStringLiteral("empname"));
    fillList(areaList, clientqueries::areaList(d), QStringLiteral("area_id"),
             QStringLiteral("area_name"));
}

// Filling the platforms leaves the first one chosen, and platformChanged then fills the lists that
// hang on it.
void TClientInfo_frm::loadPlatforms() {
    fillList(platformList, clientqueries::platformList(), QStringLiteral("sn"),
             QStringLiteral("platform_type"));
    platformChanged();
}

void TClientInfo_frm::loadProgramTypes() {
    fillList(programTypeList, clientqueries::programTypeList(platformList->key()),
             QStringLiteral("sn"), QStringLiteral("program_type"));
}

void TClientInfo_frm::loadVersions() {
    fillList(versionList, clientqueries::versionList(programTypeList->key()), QStringLiteral("sn"),
             QStringLiteral("version_name"));
}

void TClientInfo_frm::loadCompiles() {
    fillList(compileList, clientqueries::compileList(platformList->key()), QStringLiteral("sn"),
             QStringLiteral("compile_type"));
}

void TClientInfo_frm::loadFirms() {
    fillList(billingFirmList, clientqueries::firmList(), QStringLiteral("firm"),
             QStringLiteral("shortfirm"));
}

// Program types must come before versions, since versions are read for programTypeList's key while
// compiles are read for the platform's.
void TClientInfo_frm::platformChanged() {
    loadProgramTypes();
    loadVersions();
    loadCompiles();
}

void TClientInfo_frm::programTypeChanged() {
    loadVersions();
}

// The id, group, account and mileage fields are not in these lists, so they stay as they are and
// their searches can open in any mode.
void TClientInfo_frm::setRecordEditable(bool editable) {
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{
             clientNameField, supervisorField, addressField, districtField, telephoneField,
             mobileField, emailField, programRateField, annualFeeField, startDateField,
             remarksField, panField, ddaField})
        e->setReadOnly(!editable);
    // Lists and check boxes are disabled rather than made read-only; the palette set in
    // buildScreen keeps disabled lists readable.
    for (QWidget* w :
         std::initializer_list<QWidget*>{staffList, platformList, programTypeList, versionList,
                                         compileList, categoryList, sectorList, billingFirmList,
                                         statusList, clientTypeList, billPeriodList, dos2VisualBox})
        w->setEnabled(editable);
}

QString TClientInfo_frm::todayBs() const {
    return adtobs(m_session.gDate);
}

// Each error shown through here is reported with Outcome::NoWrite; the writes that may have landed
// in part go through reportFailedPost instead.
void TClientInfo_frm::fail(const std::exception& e, const QString& whatFailed) {
    showError(m_prompter, e, Outcome::NoWrite, whatFailed);
}

// Returns false after showing a DbError, true when the model was filled.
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

void TClientInfo_frm::pickClient() {
    ClientPick pick;
    // With no preset row the search dialog chooses; with one, presetClient reads that row without
    // a window.
    if (SN1 <= 0) {
        TClientSearch_frm search(m_session, m_prompter, this);
        search.SN1 = SN1;
        // Esc, or Enter on an empty list, is no choice: the screen stays as it was.
        if (execModal(search) != QDialog::Accepted || search.sn <= 0)
            return;
        pick = search;
    } else {
        // A preset row needs the search's reading, not its window.
        pick = presetClient(m_session, m_prompter, SN1);
    }
    // Save, the auto account and editing are all turned off before the picked values arrive.
    saveButton->setEnabled(false);
    autoAccountBox->setChecked(false);
    setRecordEditable(false);
    fillFromSearch(pick);
    reloadAll(pick.id);
    supervisorField->setFocus();
    // The due is read for the picked row once the grids are loaded.
    readDue(pick.sn);
}

void TClientInfo_frm::fillFromSearch(const ClientPick& s) {
    clientIdField->setText(QString::number(s.id));
    // The id and serial are kept apart from their fields; document() reads these, not the text.
    m_clientId = s.id;
    m_rowSn = s.sn;
    rowSerialField->setText(QString::number(s.sn));
    clientNameField->setText(s.firmname);
    annualFeeField->setText(formatamount(s.annualfee, places()));
    statusList->selectText(s.status);
    try {
        // A failure here is shown and the rest of the record is still filled.
        billPeriodList->selectKey(clientbillperiod(s.sn));
    } catch (const DbError& e) {
        fail(e);
    }
    billingFirmList->selectText(s.shortfirm);
    areaList->selectText(s.area_name);
    startDateField->setText(adtobs(s.ddate));
    panField->setText(s.regno);
    remarksField->setText(s.remarks);
    ddaField->setText(s.dda);
    accountCodeField->setText(QString::number(s.ac_code));
    accountNameField->setText(s.particular);
}

void TClientInfo_frm::readDue(int rowSn) {
    try {
        SqlQuery q;
        q.exec(clientqueries::clientDue(Dialect::of(m_session), rowSn));
        // With no row the due is zero.
        m_due = q.next() ? Amount::fromSql(q.value(QStringLiteral("due"))) : Amount();
        // finish tells the driver no more rows are wanted from this query, releasing its results.
        q.raw().finish();
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    showDue();
}

void TClientInfo_frm::showDue() {
    // The due always shows two decimals, whatever the session's places.
    dueLabel->setText(QStringLiteral("Due: ") + m_due.toGroupedString(2));
}

void TClientInfo_frm::loadContractRow(int rowSn) {
    // An empty grid or a row without sn gives 0, which loads nothing.
    if (rowSn <= 0)
        return;
    saveButton->setEnabled(false);
    setRecordEditable(false);
    try {
        SqlQuery q;
        q.exec(clientqueries::contractRow(rowSn));
        // No such row: the screen keeps its values but stays read-only with Save off.
        if (!q.next())
            return;
        // The record is copied before finish, since the query's results are released after it.
        const QSqlRecord r = q.raw().record();
        q.raw().finish();
        clientIdField->setText(recordText(r, "id"));
        m_clientId = r.value(QStringLiteral("id")).toInt();
        m_rowSn = r.value(QStringLiteral("sn")).toInt();
        rowSerialField->setText(QString::number(m_rowSn));
        clientNameField->setText(recordText(r, "firmname"));
        remarksField->setText(recordText(r, "remarks"));
        panField->setText(recordText(r, "regno"));
        annualFeeField->setText(
            formatamount(Amount::fromSql(r.value(QStringLiteral("annualfee"))), places()));
        statusList->selectText(recordText(r, "status"));
        billPeriodList->selectKey(r.value(QStringLiteral("billperiod")).toInt());
        billingFirmList->selectText(recordText(r, "shortfirm"));
        startDateField->setText(adtobs(r.value(QStringLiteral("ddate")).toDate()));
        // The row's own DDA and account, so that an edit does not carry over the last ones.
        ddaField->setText(recordText(r, "dda"));
        accountCodeField->setText(QString::number(r.value(QStringLiteral("ac_code")).toInt()));
        accountNameField->setText(recordText(r, "particular"));
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    // The client id is taken from the row just read, so the site and grids follow the row, not the
    // earlier client.
    reloadAll(clientIdField->text().toInt());
    readDue(m_rowSn);
    supervisorField->setFocus();
}

void TClientInfo_frm::reloadAll(int clientId) {
    // The order matters: loadSite sets the group field, and loadGroup reads it; contract rows,
    // invoices and visits read the id field set by the caller.
    loadContractRows();
    loadSite(clientId);
    loadGroup();
    loadInvoices();
    loadVisits();
}

void TClientInfo_frm::loadSite(int clientId) {
    QSqlRecord r;
    try {
        SqlQuery q;
        q.exec(clientqueries::siteRow(clientId));
        // With no site row the record stays empty, and every setter below still runs on it.
        if (q.next())
            r = q.raw().record();
        q.raw().finish();
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    // The flag counts as set only when stored as 1.
    dos2VisualBox->setChecked(r.value(QStringLiteral("dos2visual")).toInt() == 1);
    clientTypeList->selectText(recordText(r, "clienttype"));
    supervisorField->setText(recordText(r, "supervisor"));
    addressField->setText(recordText(r, "address"));
    districtField->setText(recordText(r, "district"));
    m_districtKey = r.value(QStringLiteral("dis_id")).toInt();
    mileageField->setText(
        formatamount(Amount::fromSql(r.value(QStringLiteral("milage"))), places()));
    telephoneField->setText(recordText(r, "telephone"));
    mobileField->setText(recordText(r, "mobile"));
    emailField->setText(recordText(r, "email"));
    categoryList->selectText(recordText(r, "category"));
    // Each dependent list is loaded after its parent's choice: loadProgramTypes and loadCompiles
    // read platformList's key, loadVersions reads programTypeList's.
    fillList(platformList, clientqueries::platformList(), QStringLiteral("sn"),
             QStringLiteral("platform_type"));
    platformList->selectText(recordText(r, "platform_type"));
    loadProgramTypes();
    programTypeList->selectText(recordText(r, "program_type"));
    loadCompiles();
    compileList->selectText(recordText(r, "compile_type"));
    loadVersions();
    versionList->selectText(recordText(r, "version_name"));
    staffList->selectText(recordText(r, "empname"));
    sectorList->selectText(recordText(r, "sectorname"));
    // The site's own area, also when the row was reached without the search.
    if (!r.isEmpty())
        areaList->selectKey(r.value(QStringLiteral("area_id")).toInt());
    programRateField->setText(
        formatamount(Amount::fromSql(r.value(QStringLiteral("prog_rate"))), places()));
    groupIdField->setText(QString::number(r.value(QStringLiteral("grpid")).toInt()));
    groupNameField->setText(recordText(r, "groupname"));
    // Only group 0 leaves the name open to typing; any chosen group fixes it.
    groupNameField->setReadOnly(groupIdField->text().toInt() != 0);
}

void TClientInfo_frm::loadContractRows() {
    const Dialect d = Dialect::of(m_session);
    // In Insert mode the grid shows the pending rows of this user and login, with today's date;
    // otherwise the saved rows of the client in the id field.
    const QString statement =
        m_mode == Mode::Insert
            ? clientqueries::pendingRows(d, m_session.gUserId, m_session.gLogNo, todayBs())
            : clientqueries::contractRows(clientIdField->text().toInt());
    fillGrid(m_rows, statement);
    showColumns(*contractRowsGrid, *m_rows,
                {{QStringLiteral("firmname"), QStringLiteral("Firm Name")},
                 {QStringLiteral("annualfee"), QStringLiteral("Fee")},
                 {QStringLiteral("bs_date"), QStringLiteral("Start Dt")},
                 {QStringLiteral("status"), QStringLiteral("Status")}});
    contractRowsGrid->resizeColumnsToContents();
}

void TClientInfo_frm::loadGroup() {
    const int grpid = groupIdField->text().toInt();
    // Groups 0 and 1 show no members: New puts a client in group 1, named N/A, which is no real
    // group.
    if (grpid < 2) {
        m_group->clear();
        groupFeeField->setText(formatamount(Amount(), 2));
        return;
    }
    fillGrid(m_group, clientqueries::groupRows(grpid));
    showColumns(*groupGrid, *m_group,
                {{QStringLiteral("firmname"), QStringLiteral("Firm Name")},
                 {QStringLiteral("annualfee"), QStringLiteral("Fee")},
                 {QStringLiteral("bs_date"), QStringLiteral("Date")},
                 {QStringLiteral("status"), QStringLiteral("Status ")}});
    // The fee of the group is for supervisors' eyes.
    groupGrid->setColumnHidden(m_group->record().indexOf(QStringLiteral("annualfee")),
                               !m_session.supervisor);
    groupGrid->resizeColumnsToContents();
    try {
        // The total is filled in every session; showEvent shows its field to supervisors only.
        groupFeeField->setText(
            Amount::fromSql(scalar(clientqueries::groupTotal(grpid))).toGroupedString(2));
    } catch (const DbError& e) {
        fail(e);
    }
}

void TClientInfo_frm::loadInvoices() {
    fillGrid(m_invoices,
             clientqueries::invoices(Dialect::of(m_session), clientIdField->text().toInt()));
    showColumns(*invoicesGrid, *m_invoices,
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
    invoicesGrid->resizeColumnsToContents();
}

void TClientInfo_frm::loadVisits() {
    fillGrid(m_visits, clientqueries::visits(clientIdField->text().toInt()));
    showColumns(*visitsGrid, *m_visits,
                {{QStringLiteral("bs_date"), QStringLiteral("Date")},
                 {QStringLiteral("firmname"), QStringLiteral("Client Name")},
                 {QStringLiteral("service"), QStringLiteral("Service ")},
                 {QStringLiteral("hrs"), QStringLiteral("Hrs.")},
                 {QStringLiteral("visitcharge"), QStringLiteral("V Charge")},
                 {QStringLiteral("empname"), QStringLiteral("Staff ")}});
    visitsGrid->resizeColumnsToContents();
}

void TClientInfo_frm::nameMatches() {
    // While the auto account box is checked, the account name follows the client name as it is
    // typed.
    if (autoAccountBox->isChecked())
        accountNameField->setText(clientNameField->text());
    // Every typed change runs the name search again.
    fillGrid(m_matches,
             clientqueries::nameMatches(Dialect::of(m_session), clientNameField->text()));
    showColumns(*nameMatchesGrid, *m_matches,
                {{QStringLiteral("firmname"), QStringLiteral("Firmname")}});
}

void TClientInfo_frm::showMatch() {
    const QSqlRecord r = currentRecord(*nameMatchesGrid, *m_matches);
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
    const QSqlRecord r = currentRecord(*invoicesGrid, *m_invoices);
    // Nothing happens with no row chosen or no printer callback set.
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

void TClientInfo_frm::pickGroup() {
    TClientGroupSearch_frm search(m_session, m_prompter, this);
    // A cancelled search leaves the group fields as they were.
    if (execModal(search) != QDialog::Accepted) {
        groupNameField->setFocus();
        return;
    }
    groupIdField->setText(QString::number(search.grpid));
    groupNameField->setText(search.groupname);
    // The same rule as in loadSite: a chosen group fixes the name.
    groupNameField->setReadOnly(search.grpid != 0);
    groupNameField->setFocus();
}

void TClientInfo_frm::pickDistrict() {
    TDistrictSeek_frm seek(m_session, m_prompter, this);
    // A cancelled search, or one with no district, keeps the earlier district text and key.
    if (execModal(seek) != QDialog::Accepted || seek.dis_id <= 0) {
        telephoneField->setFocus();
        return;
    }
    districtField->setText(seek.District);
    m_districtKey = seek.dis_id;
    telephoneField->setFocus();
}

void TClientInfo_frm::pickAccount() {
    TAc_codeSeek_frm seek(m_session, m_prompter, this);
    // An account is taken only when one is chosen: a dialog left with Esc leaves the field.
    if (execModal(seek) == QDialog::Accepted) {
        accountCodeField->setText(QString::number(seek.nAccode));
        accountNameField->setText(seek.cAcName);
        // A chosen account is the client's; no new one is made for it.
        if (seek.nAccode > 0)
            autoAccountBox->setChecked(false);
    }
    accountNameField->setFocus();
}

void TClientInfo_frm::autoAccountClicked() {
    // Only a new client may get a new account; in other modes the box does nothing.
    if (m_mode != Mode::Insert)
        return;
    if (autoAccountBox->isChecked()) {
        try {
            // A failed read is shown and the code field keeps its earlier text, while the name is
            // still copied.
            accountCodeField->setText(QString::number(nextnumber(
                Dialect::of(m_session), QStringLiteral("ac_code"), QStringLiteral("ac_code"))));
        } catch (const DbError& e) {
            fail(e);
        }
        accountNameField->setText(clientNameField->text());
    } else {
        // 0 in the code field means the client has no account chosen.
        accountCodeField->setText(QStringLiteral("0"));
        accountNameField->clear();
    }
}

// ---------------------------------------------------------------------------------------
// New, Edit, Add Firm, Refresh

void TClientInfo_frm::New() {
    // A session whose New stayed disabled in showEvent stops here.
    if (!newAction->isEnabled())
        return;
    // Group 1, N/A, means no group, so loadGroup shows no members.
    groupIdField->setText(QStringLiteral("1"));
    groupNameField->setText(QStringLiteral("N/A"));
    newRowPanel->show();
    m_mode = Mode::Insert;
    for (QLineEdit* e :
         {clientNameField, supervisorField, addressField, remarksField, panField, ddaField,
          districtField, telephoneField, mobileField, emailField, accountNameField})
        e->clear();
    mileageField->setText(QStringLiteral("0"));
    const QString today = todayBs();
    startDateField->setText(today);
    newRowDateField->setText(today);
    clientIdField->setText(QStringLiteral("0"));
    rowSerialField->clear();
    accountCodeField->setText(QStringLiteral("0"));
    m_districtKey = 0;
    m_due = Amount();
    showDue();
    // The lists are refreshed, and each is then set back to its first entry below.
    loadLists();
    // Rows typed for a client that was never saved are not the next client's.
    try {
        deleterows(clientWorkTable(m_session.gUserId, m_session.gLogNo));
    } catch (const DbError& e) {
        fail(e);
    }
    // m_mode is already Insert, so this shows the emptied pending rows.
    loadContractRows();
    m_group->clear();
    m_invoices->clear();
    m_visits->clear();
    groupFeeField->setText(formatamount(Amount(), 2));
    // While a new client is typed, Add Firm is off and the id field is disabled, so Enter on the
    // name goes to the supervisor instead of opening the search.
    addFirmAction->setEnabled(false);
    clientIdField->setEnabled(false);
    // setChecked raises no clicked, so the account code stays 0 here; document() still passes the
    // box's state as createAccount.
    autoAccountBox->setChecked(true);
    autoAccountBox->setEnabled(true);
    programRateField->setAmount(Amount());
    annualFeeField->setAmount(Amount());
    loadPlatforms();
    loadFirms();
    for (KeyedList* c :
         {staffList, sectorList, statusList, categoryList, billingFirmList, platformList,
          programTypeList, compileList, versionList, clientTypeList, billPeriodList})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    // New rows start Active.
    newRowStatusList->setCurrentIndex(0);
    newRowNameField->clear();
    newRowFeeField->setAmount(Amount());
    newRowLabel->clear();
    setRecordEditable(true);
    clientNameField->setFocus();
    saveButton->setEnabled(true);
}

void TClientInfo_frm::Edit() {
    if (!editAction->isEnabled())
        return;
    // 0 in the id field means no client is shown.
    const int shown = safestrtoint(clientIdField->text());
    if (shown == 0) {
        m_prompter.information(QStringLiteral("First Select Firm"));
        return;
    }
    m_mode = Mode::Edit;
    m_clientId = shown;
    // The new-row panel is hidden; sub-firms are added through Add Firm, not while editing.
    newRowPanel->hide();
    setRecordEditable(true);
    saveButton->setEnabled(true);
}

void TClientInfo_frm::AddFirm() {
    if (!addFirmAction->isEnabled())
        return;
    // Rows of no client would carry client id 0.
    if (safestrtoint(clientIdField->text()) == 0) {
        m_prompter.information(QStringLiteral("First Select Firm"));
        return;
    }
    newRowDateField->setText(todayBs());
    newRowPanel->show();
    newRowStatusList->setCurrentIndex(0);
    newRowFeeField->setAmount(Amount());
    newRowLabel->clear();
    // The record stays read-only; Save stays as it was, and only the new rows are written, one by
    // one.
    m_mode = Mode::AddFirm;
    newRowNameField->setFocus();
}

// Only ends editing: Save checks its button, so it stays unreachable until New or Edit turns the
// button back on.
void TClientInfo_frm::Refresh() {
    setRecordEditable(false);
    clientIdField->setEnabled(true);
    saveButton->setEnabled(false);
}

// A row for a new client waits in the work table until the client is saved; a row added to
// a saved client is written at once.
void TClientInfo_frm::addNewRow() {
    // Sub-firm rows are taken only while a new client is typed or a firm is being added.
    if (m_mode != Mode::Insert && m_mode != Mode::AddFirm)
        return;
    ContractRowDocument d;
    d.userId = m_session.gUserId;
    d.sessionNo = m_session.gLogNo;
    // In Insert mode the row waits in the work table; in AddFirm it is written to the client at
    // once.
    d.pending = m_mode == Mode::Insert;
    // For a new client this is 0, as New sets the id field to 0.
    d.clientId = safestrtoint(clientIdField->text());
    d.name = newRowNameField->text();
    d.fee = newRowFeeField->amount();
    d.firm = billingFirmList->key();
    d.accountCode = safestrtoint(accountCodeField->text());
    d.dateText = newRowDateField->text();
    d.status = newRowStatusList->currentText();
    ContractRowPosting posting(d, Dialect::of(m_session));
    try {
        // When validate refuses, its first refusal is shown and nothing is posted.
        if (showFirstRefusal(this, m_prompter, posting.validate()))
            return;
    } catch (const std::exception& e) {
        fail(e);
        return;
    }
    int rowSn = 0;
    try {
        rowSn = posting.post();
    } catch (const std::exception& e) {
        // After a failed post the posting is asked whether the row landed anyway; only
        // Outcome::Saved goes on, taking the serial the posting holds.
        if (reportFailedPost(
                this, m_prompter, e, tr("The sub firm was not added."),
                [&posting] { return posting.savedAfterFailure(mainDb()); },
                mainDb()) != Outcome::Saved)
            return;
        rowSn = posting.serial();
    }
    loadContractRows();
    newRowNameField->clear();
    newRowFeeField->setAmount(Amount());
    // For a pending row the label shows the id and the new serial, for example Client Id/Sn: 0 / 5
    // before the client is saved.
    if (d.pending)
        newRowLabel->setText(QStringLiteral("Client Id/Sn: ") + clientIdField->text() +
                             QStringLiteral(" / ") + QString::number(rowSn));
    newRowNameField->setFocus();
}

// ---------------------------------------------------------------------------------------
// Save

ClientDocument TClientInfo_frm::document() const {
    ClientDocument d = ClientDocument::forSession(m_session);
    // Save after Edit and Add Firm saves the record as an edit; the added rows are saved
    // already.
    d.mode = m_mode == Mode::Insert ? EditMode::Insert : EditMode::Edit;
    d.clientId = m_clientId;
    d.rowSn = m_rowSn;
    // The due read for the shown row goes with an edit only; a new client has none.
    d.due = m_mode == Mode::Edit ? m_due : Amount();
    // The box's state, not the code field, decides whether the posting makes an account.
    d.createAccount = autoAccountBox->isChecked();
    d.accountCode = safestrtoint(accountCodeField->text());
    d.name = clientNameField->text();
    d.pan = panField->text();
    d.dda = ddaField->text();
    d.remarks = remarksField->text();
    d.firm = billingFirmList->key();
    d.startDateText = startDateField->text();
    d.status = statusList->currentText();
    d.annualFee = annualFeeField->amount();
    d.billPeriod = billPeriodList->key();
    d.newRowsDateText = newRowDateField->text();
    d.newRowsStatus = newRowStatusList->currentText();
    d.documentFile = m_document;
    d.staff = staffList->key();
    d.sector = sectorList->key();
    d.sectorName = sectorList->currentText();
    d.district = m_districtKey;
    d.platform = platformList->key();
    d.programType = programTypeList->key();
    d.version = versionList->key();
    d.compile = compileList->key();
    d.area = areaList->key();
    d.category = categoryList->currentText();
    d.clientType = clientTypeList->currentText();
    d.groupId = safestrtoint(groupIdField->text());
    d.dos2visual = dos2VisualBox->isChecked();
    d.supervisor = supervisorField->text();
    d.address = addressField->text();
    d.telephone = telephoneField->text();
    d.mobile = mobileField->text();
    d.email = emailField->text();
    d.mileage = mileageField->amount();
    d.programRate = programRateField->amount();
    return d;
}

void TClientInfo_frm::Save() {
    // Browse, or a disabled Save, makes this a no-op even when reached by Enter.
    if (!saveButton->isEnabled() || m_mode == Mode::Browse)
        return;
    ClientPosting posting(document(), Dialect::of(m_session));
    try {
        if (showFirstRefusal(this, m_prompter, posting.validate()))
            return;
    } catch (const std::exception& e) {
        fail(e);
        return;
    }
    // A missing mobile only asks; its default answer is Yes, so Enter goes on.
    if (posting.mobileWanted() &&
        m_prompter.question(
            QStringLiteral("Mobile No. Not Found, Please confirm\rDo You Want to Continue.."), {},
            Prompter::Buttons::YesNo, Prompter::Answer::Yes) != Prompter::Answer::Yes)
        return;
    // This question defaults to No, so a stray Enter does not save.
    if (m_prompter.question(QStringLiteral("All Information Correct"),
                            QStringLiteral("Client Information"), Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;

    ClientPosted saved;
    try {
        saved = posting.post();
    } catch (const std::exception& e) {
        if (reportFailedPost(
                this, m_prompter, e, tr("The client's save did not finish."),
                [&posting] { return posting.savedAfterFailure(mainDb()); },
                mainDb()) != Outcome::Saved)
            return;
        // The keys the posting holds stand in for the return of post when the write is found to
        // have landed.
        saved = posting.keys();
    }
    // The chosen document is forgotten after the save, so the next save does not attach it again.
    m_document.clear();
    if (!saved.documentProblem.isEmpty())
        m_prompter.warning(tr("The client was saved. ") + saved.documentProblem);

    // The saved keys replace the screen's, so a new client's id and serial are shown from here on.
    m_clientId = saved.clientId;
    m_rowSn = saved.rowSn;
    setRecordEditable(false);
    addFirmAction->setEnabled(true);
    saveButton->setEnabled(false);
    newRowPanel->hide();
    clientIdField->setText(QString::number(m_clientId));
    rowSerialField->setText(QString::number(m_rowSn));
    accountCodeField->setText(QString::number(saved.accountCode));
    clientIdField->setEnabled(true);
    // Back to Browse, so the next Save needs New or Edit first.
    m_mode = Mode::Browse;
    loadContractRows();
    loadSite(m_clientId);
    loadGroup();
    loadInvoices();
    m_prompter.information(QStringLiteral("Client Id: ") + QString::number(m_clientId));
}

// ---------------------------------------------------------------------------------------
// Documents and the PAN check

void TClientInfo_frm::DocumentAdd() {
    // Only PDF files are offered; a cancelled choice gives an empty name and keeps any earlier
    // one.
    const QString file = m_prompter.openFileName(tr("Document Add"), QString(),
                                                 QStringLiteral("Adobe Acrobat (*.PDF *.pdf)"));
    if (!file.isEmpty())
        m_document = file;
}

void TClientInfo_frm::DocumentOpen() {
    QString path;
    try {
        // The path is built from the serial in the field, for example serial 42 gives 42.PDF in
        // the client folder; a serial field that is not a number gives 0.
        path = clientdocumentpath(rowSerialField->text().trimmed().toInt());
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    // A missing file opens nothing and says nothing.
    if (QFile::exists(path))
        m_prompter.openWithSystem(QUrl::fromLocalFile(path));
}

void TClientInfo_frm::Verify() {
    Tpansearch_frm page(m_prompter, this);
    // The page gets the name, address, telephone and PAN on one line, split by bars, and the PAN
    // on its own.
    page.txtfirmname->setText(clientNameField->text() + QStringLiteral("     |      ") +
                              addressField->text() + QStringLiteral("   |  ") +
                              telephoneField->text() + QStringLiteral(" | PAN:") +
                              panField->text());
    page.txtregno->setText(panField->text());
    execModal(page);
}

void TClientInfo_frm::Telephone() {
    TTelephone_frm directory(m_session, m_prompter, this);
    execModal(directory);
}

void TClientInfo_frm::DataConnect() {
    // Each link is an optional callback; an unset one makes its item do nothing.
    if (links.dataConnect)
        links.dataConnect();
}

void TClientInfo_frm::EnvelopPrint() {
    // A blank or spaces-only name prints nothing.
    if (clientNameField->text().trimmed().isEmpty()) {
        m_prompter.warning(tr("Client Name: no client is shown to print an envelope for."));
        return;
    }
    TEnvelopSlip_Qrp(clientNameField->text(), addressField->text()).send(m_prompter);
}

void TClientInfo_frm::StaffReport() {
    TClientStaffList_Qrp list(m_session.curfirmname);
    try {
        list.open();
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    list.report().preview(m_prompter, this);
}

void TClientInfo_frm::EstimateInvoice() {
    if (links.invoiceEntry)
        links.invoiceEntry();
}

void TClientInfo_frm::ClientVisit() {
    if (links.visitEntry)
        links.visitEntry();
}

void TClientInfo_frm::ExportToOld() {
    bool number = false;
    // Text that is not a number, or 0, counts as no account: "abc" and "0" both give the message.
    const int account = accountCodeField->text().trimmed().toInt(&number);
    if (!number || account == 0) {
        m_prompter.information(QStringLiteral("AcCode Empty"));
        return;
    }
    // The row's serial is exported; text that is not a number gives 0.
    const int sn = rowSerialField->text().trimmed().toInt();
    try {
        clientimport(Dialect::of(m_session), sn);
    } catch (const DbError& e) {
        fail(e, tr("Export To Old"));
    }
}

namespace {

// Starts the report program with the request; a program that cannot start is said.
void startReport(const Session& session, const Workstation* workstation, Prompter& prompter,
                 ReportRequest r) {
    // Every report from this screen opens in preview with the company's name and address.
    r.company = session.curfirmname;
    r.address = session.companyaddress;
    r.output = QStringLiteral("Preview");
    r.poweredby = QStringLiteral("CRYSTAL");
    // With no workstation linked, a default-built one is used.
    const Workstation fallback;
    requestreport(workstation ? *workstation : fallback, prompter, session, r);
}

} // namespace

void TClientInfo_frm::runReportItem(const ClientReportItem& item) {
    try {
        ReportRequest r;
        r.report = QLatin1String(item.report);
        r.invno = QLatin1String(item.invno);
        // The dates come from the session after the dialog closes, whether or not it was accepted.
        if (item.period) {
            if (links.dateRange)
                execModal(*links.dateRange);
            r.fromdate = periodline(m_session.fromdate, m_session.todate);
            r.init = reportdate(m_session.fromdate);
            r.final = reportdate(m_session.todate);
        } else {
            if (links.uptoDate)
                execModal(*links.uptoDate);
            // Reports with no period take the first seven characters of the up-to date in BS.
            r.init = adtobs(m_session.uptodate).left(7);
        }
        startReport(m_session, links.workstation, m_prompter, r);
    } catch (const std::exception& e) {
        fail(e);
    }
}

void TClientInfo_frm::StaffDueBalanceSummary() {
    try {
        if (links.dateRange)
            execModal(*links.dateRange);
        // Yes gives the staff summary report; the default No gives the client detail.
        const bool staff =
            m_prompter.question(QStringLiteral("YES=STAFF SUMMARY, NO=CLIENT DETAIL"),
                                QStringLiteral("Staffwise Client Balance Report"),
                                Prompter::Buttons::YesNo,
                                Prompter::Answer::No) == Prompter::Answer::Yes;
        ReportRequest r;
        r.report =
            staff ? QStringLiteral("CLIENTBALANCEREPORT1") : QStringLiteral("CLIENTBALANCEREPORT");
        r.invno = QStringLiteral("0");
        r.fromdate = periodline(m_session.fromdate, m_session.todate);
        r.init = reportdate(m_session.fromdate);
        r.final = reportdate(m_session.todate);
        startReport(m_session, links.workstation, m_prompter, r);
    } catch (const std::exception& e) {
        fail(e);
    }
}

void TClientInfo_frm::MonthlywiseNewClient() {
    if (links.dateRange)
        execModal(*links.dateRange);
    try {
        QVariantMap binds;
        // The statement fills binds, which go on to exportdataset with it.
        const QString statement = clientqueries::monthlyClients(
            Dialect::of(m_session), m_session.fromdate, m_session.todate, binds);
        exportdataset(m_prompter, m_session.curfirmname, m_session.companyaddress,
                      QStringLiteral("Monthly New Client"), dateline(m_session.gDate), QString(),
                      mainDb(), statement, {}, {}, {}, binds);
    } catch (const std::exception& e) {
        fail(e);
    }
}

} // namespace orv
