/*
 * Runs the client visit dialog, where a visit is typed in, or an earlier one reopened, and saved.
 * Every show resets the form to a new record, refills the staff lists and loads the chosen
 * employee's visits into the bottom grid. Entering the client id opens the client search, whose
 * pick fills the client fields, that client's invoice and visit grids and the due label; F2 loads
 * the selected visit into the form instead. Save gathers the fields into a VisitDocument, which
 * VisitPosting validates and posts; the form then resets and the saved row is reselected.
 */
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
#include "ErrorReport.h"
#include "Errors.h"
#include "Fields.h"
#include "LookupDialog.h"
#include "Modal.h"
#include "Notices.h"
#include "PostingReport.h"
#include "Prompter.h"
#include "Session.h"
#include "StyledQueryModel.h"
#include "TextRoutines.h"
#include "VisitFunction.h"
#include "VisitPosting.h"
#include "Workstation.h"
#include "time_entry_frm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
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

// Keyed 0 when added to the assisted-by list, so a visit saved with it chosen carries 0 as its
// assistant.
const QString kSelect = QStringLiteral(" -- Select -- ");
// Fourth support method, so fixedList gives it key 4.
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

// A list of fixed texts, keyed by position from 1.
KeyedList* fixedList(QWidget* parent, const char* name, const QString& caption,
                     const QStringList& texts, int width) {
    auto* list = new KeyedList(parent, name, caption);
    for (int i = 0; i < texts.size(); ++i)
        list->addEntry(texts[i], i + 1);
    list->setMinimumContentsLength(width);
    return list;
}

KeyedList* staffList(QWidget* parent, const char* name, const QString& caption) {
    // Created empty; activation() fills it with staff names keyed by employee id.
    auto* list = new KeyedList(parent, name, caption);
    list->setMinimumContentsLength(18);
    return list;
}

AmountField* numberField(QWidget* parent, const char* name, const QString& caption) {
    auto* f = new AmountField(parent, name, caption);
    f->setMaximumWidth(100);
    return f;
}

// A stored number as a plain decimal, without grouping.
QString plainNumber(const QVariant& v, int places) {
    // Parses with the given decimal places and falls back to a default Amount when the value does
    // not parse. The result is printed without grouping.
    return (Amount::parse(v.toString(), places).value_or(Amount())).toString(places);
}

} // namespace

TClientVisit_frm::TClientVisit_frm(Session& session, DataModule& dm, const Workstation& workstation,
                                   Prompter& prompter, TDateRangeFrm& dateRange, QWidget* parent)
    : QDialog(parent), m_session(session), m_dm(dm), m_workstation(workstation),
      m_prompter(prompter), m_dateRange(dateRange) {
    setObjectName(QStringLiteral("ClientVisit_frm"));
    setWindowTitle(QStringLiteral("Client Visit"));
    // CustomizeWindowHint with only the title hint gives a title bar without the system close
    // button, so the dialog is left through Close or Exit.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildScreen();
    // Needs dueLabel, so it comes after buildScreen(). pickClient() starts this blink and
    // opening() stops it.
    m_blink = blinktimer(dueLabel, this);
}

TClientVisit_frm::~TClientVisit_frm() = default;

void TClientVisit_frm::buildScreen() {
    auto* outer = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    outer->setMenuBar(menu);
    buildMenu(menu);

    recordNoField = textField(this, "txtinv_no", 0, true);
    recordNoField->setMaximumWidth(140);
    clientIdField = textField(this, "txtid");
    clientIdField->setMaximumWidth(80);
    rowSerialField = textField(this, "txtsn", 0, true);
    rowSerialField->setMaximumWidth(80);
    clientNameField = textField(this, "txtfirmname", 0, true);
    addressField = textField(this, "txtaddress", 0, true);
    mobileField = textField(this, "txtmobileno");
    mobileField->setMaximumWidth(140);
    dueLabel = new QLabel(QStringLiteral("Due: "), this);
    dueLabel->setObjectName(QStringLiteral("lbl_due"));
    {
        QFont f = dueLabel->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.3);
        dueLabel->setFont(f);
        QPalette p = dueLabel->palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        dueLabel->setPalette(p);
        // A minimum width sized for a large sample amount keeps the label from resizing its row as
        // the due changes.
        dueLabel->setMinimumWidth(
            dueLabel->fontMetrics().horizontalAdvance(QStringLiteral("Due: 99,99,999.00")));
    }
    serviceField = new QPlainTextEdit(this);
    serviceField->setObjectName(QStringLiteral("txtservice"));
    serviceField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    serviceField->setTabChangesFocus(true);
    // Four text lines plus 12 pixels for the frame and margins.
    serviceField->setFixedHeight(serviceField->fontMetrics().lineSpacing() * 4 + 12);
    hoursField = numberField(this, "txthrs", QStringLiteral("Total Effective Hrs."));
    amcField = new AmountField(this, "txtamc", QStringLiteral("AMC"), true);
    amcField->setMaximumWidth(120);
    visitChargeField = numberField(this, "txtvisitcharge", QStringLiteral("Visit Charge"));
    employeeList = staffList(this, "cbostaff", QStringLiteral("Employee"));
    assistedByList = staffList(this, "cbostaff1", QStringLiteral("Assisted By"));
    dateField = new BsDateEdit(this);
    dateField->setObjectName(QStringLiteral("txtbs_date"));
    // The category is saved by its text (see document()), so these captions are the stored values.
    // The support method below is saved by its key.
    serviceCategoryList = fixedList(
        this, "cboservice_type", QStringLiteral("Service Category"),
        {QStringLiteral("Software Issue"), QStringLiteral("Hardware Issue"), QStringLiteral("IRD"),
         QStringLiteral("Payment"), QStringLiteral("Training/Installation"),
         QStringLiteral("Meeting"), QStringLiteral("Followup")},
        18);
    // Keyed as the method is stored: 1 to 4.
    supportMethodList = fixedList(this, "cboservice_method", QStringLiteral("Support Method"),
                                  {QStringLiteral("Site Visit"), QStringLiteral("Remote Support"),
                                   QStringLiteral("Telephone Support"), kExtraActivities},
                                  18);
    solvedYes = new QRadioButton(QStringLiteral("Yes"), this);
    solvedYes->setObjectName(QStringLiteral("chksolved"));
    solvedNo = new QRadioButton(QStringLiteral("No"), this);
    solvedNo->setObjectName(QStringLiteral("RadioButton2"));
    // Only Yes is connected. Both radio buttons share this parent and are auto-exclusive, so
    // checking No unchecks Yes and still fires toggled.
    connect(solvedYes, &QRadioButton::toggled, this, [this] { solvedChanged(); });
    furtherDetailLabel = new QLabel(QStringLiteral("Further Details"), this);
    furtherDetailField = new QPlainTextEdit(this);
    furtherDetailField->setObjectName(QStringLiteral("txtfurther_detail"));
    furtherDetailField->setTabChangesFocus(true);
    furtherDetailField->setFixedHeight(furtherDetailField->fontMetrics().lineSpacing() * 2 + 12);
    // The field stays hidden, but its text is still read into the document at save.
    furtherDetailLabel->hide();
    furtherDetailField->hide();

    // The record, left.
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(5);
    // Each label is made the buddy of its field, so focus moves from the label to the field.
    const auto label = [this](const QString& caption, QWidget* buddy) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(buddy);
        return l;
    };
    // The second widget is optional. The trailing stretch keeps the pair at its natural width,
    // aligned left.
    const auto pair = [](QWidget* a, QWidget* b) {
        auto* h = new QHBoxLayout;
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a);
        if (b)
            h->addWidget(b);
        h->addStretch();
        return h;
    };
    // The last addWidget of each grid line increments row, so the next call starts a new line.
    int row = 0;
    g->addWidget(label(QStringLiteral("Record No."), recordNoField), row, 0);
    g->addLayout(pair(recordNoField, nullptr), row, 1);
    g->addWidget(label(QStringLiteral("Date"), dateField), row, 2);
    g->addWidget(dateField, row++, 3, Qt::AlignLeft);
    g->addWidget(label(QStringLiteral("Client"), clientIdField), row, 0);
    g->addLayout(pair(clientIdField, rowSerialField), row, 1);
    g->addWidget(dueLabel, row++, 2, 1, 2);
    g->addWidget(label(QStringLiteral("Client Name"), clientNameField), row, 0);
    g->addWidget(clientNameField, row++, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Address"), addressField), row, 0);
    g->addWidget(addressField, row, 1);
    g->addWidget(label(QStringLiteral("Mobile No."), mobileField), row, 2);
    g->addWidget(mobileField, row++, 3);
    g->addWidget(label(QStringLiteral("Service Detail"), serviceField), row, 0, Qt::AlignTop);
    g->addWidget(serviceField, row++, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Total Effective Hrs."), hoursField), row, 0);
    g->addWidget(hoursField, row, 1);
    g->addWidget(label(QStringLiteral("AMC"), amcField), row, 2);
    g->addWidget(amcField, row++, 3);
    g->addWidget(label(QStringLiteral("Employee"), employeeList), row, 0);
    g->addWidget(employeeList, row, 1);
    g->addWidget(label(QStringLiteral("Visit Charge"), visitChargeField), row, 2);
    g->addWidget(visitChargeField, row++, 3);
    g->addWidget(label(QStringLiteral("Assisted By"), assistedByList), row, 0);
    g->addWidget(assistedByList, row++, 1);
    g->addWidget(label(QStringLiteral("Service Category"), serviceCategoryList), row, 0);
    g->addWidget(serviceCategoryList, row, 1);
    g->addWidget(label(QStringLiteral("Support Method"), supportMethodList), row, 2);
    g->addWidget(supportMethodList, row++, 3);
    g->addWidget(new QLabel(QStringLiteral("Issue Solved?"), this), row, 0);
    g->addLayout(pair(solvedYes, solvedNo), row++, 1);
    g->addWidget(furtherDetailLabel, row, 0, Qt::AlignTop);
    g->addWidget(furtherDetailField, row++, 1, 1, 3);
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
            // serviceFlagBoxes[i] holds the box for caption i and column kVisitFlagColumns[i].
            // Edit() and document() read and write flags by this index, so the three lists must
            // keep one order.
            auto* c = new QCheckBox(QLatin1String(kFlagCaptions[std::size_t(i)]), box);
            c->setObjectName(QStringLiteral("chk") +
                             QLatin1String(kVisitFlagColumns[std::size_t(i)]));
            v->addWidget(c);
            serviceFlagBoxes[std::size_t(i)] = c;
        }
        // The hidden boxes still take part: opening() clears them, Edit() sets them from the
        // record, and document() saves them.
        box->hide();
        flagRow->addWidget(box);
    }

    auto* left = new QVBoxLayout;
    left->addLayout(g);
    left->addLayout(flagRow);
    left->addStretch();

    // The client's invoices and visits, right.
    invoicesGrid = makeGrid(this, "DBGrid1", m_session);
    clientVisitsGrid = makeGrid(this, "DBGrid5", m_session);
    employeeVisitsGrid = makeGrid(this, "DBGrid2", m_session);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Due"), this));
    right->addWidget(invoicesGrid, 1);
    right->addWidget(clientVisitsGrid, 1);

    auto* body = new QHBoxLayout;
    // Left and right share the width 5 to 6, and the body and the employee grid below share the
    // height 3 to 2.
    body->addLayout(left, 5);
    body->addLayout(right, 6);
    outer->addLayout(body, 3);
    outer->addWidget(employeeVisitsGrid, 2);

    saveButton = new QPushButton(QStringLiteral("&Save"), this);
    saveButton->setObjectName(QStringLiteral("btnsave"));
    // With auto-default off, Enter in a field is not taken by a button, and the enter chain
    // decides what Enter does.
    saveButton->setAutoDefault(false);
    closeButton = new QPushButton(QStringLiteral("&Close"), this);
    closeButton->setObjectName(QStringLiteral("btnclose"));
    closeButton->setAutoDefault(false);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(saveButton);
    bar->addWidget(closeButton);
    outer->addLayout(bar);
    connect(saveButton, &QPushButton::clicked, this, [this] { Save(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { reject(); });

    m_invoices = new StyledQueryModel(this);
    // The model formats these columns as amounts.
    m_invoices->setAmountFields(
        {QStringLiteral("amount"), QStringLiteral("paid"), QStringLiteral("due")});
    invoicesGrid->setSourceModel(m_invoices);
    m_clientVisits = new StyledQueryModel(this);
    m_clientVisits->setAmountFields({QStringLiteral("visitcharge")});
    clientVisitsGrid->setSourceModel(m_clientVisits);
    m_employeeVisits = new StyledQueryModel(this);
    m_employeeVisits->setAmountFields({QStringLiteral("visitcharge")});
    employeeVisitsGrid->setSourceModel(m_employeeVisits);
    // Double-clicking an invoice row prints it through printInvoice().
    connect(invoicesGrid, &QAbstractItemView::doubleClicked, this, [this] { printInvoice(); });
    // activated fires only on a user's choice, so refilling or selecting in code in activation()
    // does not reload the grid. showEvent() and AttendanceEntry() call loadEmployeeVisits()
    // themselves.
    connect(employeeList, &QComboBox::activated, this, [this] { loadEmployeeVisits(); });

    chainEnter();
    reportRefusals(this, m_prompter);
    // A day the calendar lacks keeps the focus.
    connect(dateField, &BsDateEdit::left, this, [this] {
        // The focus is set again through a zero-delay timer, so it happens after the focus move
        // that emitted left has finished.
        if (!bsdateexists(dateField->text()))
            QTimer::singleShot(0, dateField, [this] { dateField->setFocus(); });
    });
    // This is only the starting size; showEvent() then centres the dialog.
    resize(1220, 760);
}

void TClientVisit_frm::buildMenu(QWidget* barWidget) {
    // The caller must pass a QMenuBar; buildScreen() passes the bar it creates.
    auto* bar = static_cast<QMenuBar*>(barWidget);
    QMenu* function = bar->addMenu(QStringLiteral("Function"));
    function->setObjectName(QStringLiteral("Function"));
    // An empty key sequence leaves the action without a shortcut.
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
    // Escape rejects the dialog, just like Close.
    exit->setShortcut(Qt::Key_Escape);
    connect(exit, &QAction::triggered, this, [this] { reject(); });
}

// Enter walks the fields the way they are typed; from the visit charge it saves. Entering
// the client id opens the client search.
void TClientVisit_frm::chainEnter() {
    // Each link sends Enter from the first field to the second, or runs the given action. The last
    // link makes Enter on the visit charge press Save, which validates before anything is written.
    m_enter = new EnterChain(this);
    m_enter->link(recordNoField, clientIdField)
        .link(dateField,
              [this] {
                  // A day the calendar lacks keeps the focus and is said; the client search
                  // waits for a good one.
                  if (!bsdateexists(dateField->text())) {
                      m_prompter.information(QStringLiteral("Date: not a day of the calendar."));
                      dateField->setFocus();
                      return;
                  }
                  clientIdField->setFocus(Qt::TabFocusReason);
              })
        .link(serviceField, hoursField)
        .link(hoursField, employeeList)
        .link(employeeList, visitChargeField)
        .link(visitChargeField, [this] { saveButton->click(); });
    // The search opens from a zero-delay timer, so the modal dialog starts after the Enter key
    // event has been handled.
    m_enter->onEntered(clientIdField,
                       [this] { QTimer::singleShot(0, this, [this] { pickClient(); }); });
}

void TClientVisit_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres the dialog on its screen after the base class has shown it.
    if (QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
    const FirstErrorOnly once;
    // Every show starts a new record. opening() resets the fields and activation() refills the
    // staff lists and selects the user's own employee; only then can the employee grid be loaded
    // for that employee.
    opening();
    activation();
    // F2 and F3 work on the list at once: the session's own employee's visits.
    loadEmployeeVisits();
}

void TClientVisit_frm::fail(const std::exception& e, const QString& whatFailed) {
    // Errors here are reported as NoWrite. tellClient() uses Outcome::Saved instead, because by
    // then the visit is stored.
    showError(m_prompter, e, Outcome::NoWrite, whatFailed);
}

bool TClientVisit_frm::fillGrid(StyledQueryModel* model, const QString& statement) {
    // Only DbError is caught and reported; any other exception from fillModel passes to the
    // caller.
    try {
        fillModel(*model, statement);
        return true;
    } catch (const DbError& e) {
        fail(e);
        return false;
    }
}

void TClientVisit_frm::opening() {
    // Returns the form to a new record: insert mode, empty client fields, 1.00 hours, zero AMC and
    // charge, all flags off, solved set to Yes, empty grids and a plain due label.
    serviceCategoryList->selectText(QStringLiteral("Software Issue"));
    m_mode = EditMode::Insert;
    for (QLineEdit* e :
         {recordNoField, rowSerialField, clientIdField, clientNameField, addressField, mobileField})
        e->clear();
    serviceField->clear();
    furtherDetailField->clear();
    hoursField->setText(QStringLiteral("1.00"));
    amcField->setText(QStringLiteral("0.00"));
    visitChargeField->setText(QStringLiteral("0.00"));
    for (QCheckBox* c : serviceFlagBoxes)
        c->setChecked(false);
    // An index is chosen only when the list has entries; an empty list gets -1, which means no
    // selection.
    assistedByList->setCurrentIndex(assistedByList->count() > 0 ? 0 : -1);
    solvedYes->setChecked(true);
    furtherDetailField->setReadOnly(true);
    m_blink->stop();
    dueLabel->setText(QStringLiteral("Due: "));
    dueLabel->show();
    m_invoices->clear();
    m_clientVisits->clear();
    invoicesGrid->setEnabled(true);
    // The date and the number are in separate try blocks, so a failure in one still lets the other
    // be filled.
    try {
        // A new record starts on the working date; a date typed stays through the searches.
        dateField->setText(adtobs(m_session.gDate));
    } catch (const DbError& e) {
        fail(e);
    }
    try {
        // The number this firm would take next; the saved one is taken again at the save.
        recordNoField->setText(nextVisitNumberOfFirm(Dialect::of(m_session), m_session.curprefix,
                                                     m_session.curfirm, m_session.curfirmtype));
    } catch (const std::exception& e) {
        fail(e);
    }
    recordNoField->setFocus();
}

void TClientVisit_frm::activation() {
    // Clears and refills both staff lists, so any selection in them is lost. A caller that needs
    // the current employee, such as AttendanceEntry(), notes its key first and selects it again.
    employeeList->clear();
    assistedByList->clear();
    // The placeholder comes first, so index 0 always means no assistant. The same staff then
    // follow, with their ids as keys.
    assistedByList->addEntry(kSelect, 0);
    try {
        SqlQuery q;
        q.exec(visitqueries::staffList());
        while (q.next()) {
            const QString name = q.value(QStringLiteral("empname")).toString();
            const int id = q.value(QStringLiteral("id")).toInt();
            employeeList->addEntry(name, id);
            assistedByList->addEntry(name, id);
        }
        q.exec(visitqueries::employeeOfUser(m_session.gUserId));
        // The name is empty when the user has no employee row.
        const QString own = q.next() ? q.value(QStringLiteral("empname")).toString() : QString();
        // Tells the driver that no more rows will be read from this result.
        q.raw().finish();
        employeeList->selectText(own);
    } catch (const DbError& e) {
        fail(e);
    }
    // Every activation resets the assistant to the placeholder and the method to Remote Support,
    // including after a client pick and after a printout.
    assistedByList->setCurrentIndex(0);
    supportMethodList->selectText(QStringLiteral("Remote Support"));
}

void TClientVisit_frm::solvedChanged() {
    // Yes empties the further detail and locks it; No unlocks it for typing.
    if (solvedYes->isChecked())
        furtherDetailField->clear();
    furtherDetailField->setReadOnly(solvedYes->isChecked());
}

// ---------------------------------------------------------------------------------------
// The client

void TClientVisit_frm::pickClient() {
    TClientSearch_frm search(m_session, m_prompter, this);
    // A cancelled search, or a pick whose sn is 0 or below, leaves the client fields as they were
    // and moves on to the service detail.
    if (execModal(search) != QDialog::Accepted || search.sn <= 0) {
        serviceField->setFocus();
        return;
    }
    clientIdField->setText(QString::number(search.id));
    clientNameField->setText(search.firmname);
    rowSerialField->setText(QString::number(search.sn));
    addressField->setText(search.address);
    // The client's annual fee goes into the AMC field, grouped and with 2 places.
    amcField->setText(search.annualfee.toGroupedString(2));
    mobileField->setText(search.mobile);
    loadClient(search.id, search.sn);
    serviceField->setFocus();
    // The due label starts blinking once a client is loaded.
    m_blink->start();
    // activation() runs last, so it resets the employee to the user's own, the assistant to the
    // placeholder and the method to Remote Support.
    activation();
}

void TClientVisit_frm::loadClient(int clientId, int rowSn) {
    // The grids are filled by client id but the due is read by the row serial rowSn. A grid that
    // fails to load is reported, and the rest still runs.
    fillGrid(m_invoices, visitqueries::clientInvoices(clientId));
    showColumns(*invoicesGrid, *m_invoices,
                {{QStringLiteral("bs_date"), QStringLiteral("Date")},
                 {QStringLiteral("inv_no"), QStringLiteral("Inv No")},
                 {QStringLiteral("amount"), {}},
                 {QStringLiteral("paid"), {}},
                 {QStringLiteral("due"), {}},
                 {QStringLiteral("naration"), {}},
                 {QStringLiteral("period"), {}}});
    invoicesGrid->resizeColumnsToContents();
    fillGrid(m_clientVisits, visitqueries::clientVisits(clientId));
    showColumns(*clientVisitsGrid, *m_clientVisits,
                {{QStringLiteral("telsupport"), QStringLiteral("Tel")},
                 {QStringLiteral("bs_date"), QStringLiteral("Date")},
                 {QStringLiteral("service"), QStringLiteral("Service ")},
                 {QStringLiteral("hrs"), QStringLiteral("Hrs.")},
                 {QStringLiteral("visitcharge"), QStringLiteral("V Charge")},
                 {QStringLiteral("empname"), QStringLiteral("Staff ")}});
    clientVisitsGrid->resizeColumnsToContents();
    try {
        SqlQuery q;
        q.exec(visitqueries::clientDue(Dialect::of(m_session), rowSn));
        // When no due row comes back, the label shows a default Amount.
        const Amount due = q.next() ? Amount::fromSql(q.value(QStringLiteral("due"))) : Amount();
        q.raw().finish();
        dueLabel->setText(QStringLiteral("Due: ") + due.toGroupedString(2));
    } catch (const DbError& e) {
        fail(e);
    }
}

void TClientVisit_frm::printInvoice() {
    const QSqlRecord r = currentRecord(*invoicesGrid, *m_invoices);
    // Does nothing without a current invoice row or without an invoicePrinter set; otherwise it
    // prints by the row's inv_no.
    if (r.isEmpty() || !invoicePrinter)
        return;
    try {
        invoicePrinter(recordText(r, "inv_no"));
    } catch (const std::exception& e) {
        fail(e);
    }
    // Runs even after a failed print, and resets the staff lists.
    activation();
}

// ---------------------------------------------------------------------------------------
// The employee's visits

void TClientVisit_frm::loadEmployeeVisits() {
    // Loads the visits for the employee list's key. After activation() that is the logged-in
    // user's employee, unless someone else has been picked.
    fillGrid(m_employeeVisits, visitqueries::employeeVisits(employeeList->key()));
    showColumns(*employeeVisitsGrid, *m_employeeVisits,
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
    employeeVisitsGrid->resizeColumnsToContents();
}

void TClientVisit_frm::putCursorOn(const QString& number) {
    QAbstractItemModel* model = employeeVisitsGrid->model();
    // Selects the first row whose inv_no equals number and scrolls to it. When nothing matches,
    // the selection stays as it was.
    const int column = m_employeeVisits->record().indexOf(QStringLiteral("inv_no"));
    if (!model || column < 0)
        return;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, column);
        if (model->data(index, Qt::EditRole).toString() == number) {
            // logicalIndexAt(0) is the column drawn leftmost, or -1 when there is none, which is
            // clamped to 0. The current index goes there so the whole row is selected from its
            // visible start.
            const int shown =
                std::max(employeeVisitsGrid->horizontalHeader()->logicalIndexAt(0), 0);
            employeeVisitsGrid->selectionModel()->setCurrentIndex(
                model->index(row, shown),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            employeeVisitsGrid->scrollTo(index);
            return;
        }
    }
}

void TClientVisit_frm::Edit() {
    // Reopens the current visit of the employee grid for editing; nothing happens when there is no
    // current row.
    const QSqlRecord r = currentRecord(*employeeVisitsGrid, *m_employeeVisits);
    if (r.isEmpty())
        return;
    // The invoice grid is disabled while editing, so double-click printing stays off until
    // opening() or Save() enables it again.
    invoicesGrid->setEnabled(false);
    m_mode = EditMode::Edit;
    dateField->setText(adtobs(r.value(QStringLiteral("ddate")).toDate()));
    rowSerialField->setText(QString::number(r.value(QStringLiteral("sn")).toInt()));
    clientIdField->setText(QString::number(r.value(QStringLiteral("id")).toInt()));
    serviceField->setPlainText(recordText(r, "service"));
    clientNameField->setText(recordText(r, "firmname"));
    // The visit's own client, not the one picked before: its mobile number is the one
    // written back and texted.
    try {
        SqlQuery q;
        q.prepare(visitqueries::contractRowContact())
            .bind(QStringLiteral(":sn"), r.value(QStringLiteral("sn")).toInt())
            .exec();
        const bool found = q.next();
        addressField->setText(found ? q.value(QStringLiteral("address")).toString() : QString());
        mobileField->setText(found ? q.value(QStringLiteral("mobile")).toString() : QString());
        q.raw().finish();
    } catch (const DbError& e) {
        fail(e);
    }
    // Refills the invoice and visit grids and the due for the visit's own client and row.
    loadClient(r.value(QStringLiteral("id")).toInt(), r.value(QStringLiteral("sn")).toInt());
    // Stored numbers are shown as plain decimals with 2 places.
    hoursField->setText(plainNumber(r.value(QStringLiteral("hrs")), 2));
    amcField->setText(plainNumber(r.value(QStringLiteral("amc")), 2));
    visitChargeField->setText(plainNumber(r.value(QStringLiteral("visitcharge")), 2));
    for (std::size_t i = 0; i < serviceFlagBoxes.size(); ++i)
        serviceFlagBoxes[i]->setChecked(r.value(QLatin1String(kVisitFlagColumns[i])).toInt() == 1);
    if (r.value(QStringLiteral("solved")).toInt() == 1)
        solvedYes->setChecked(true);
    else
        solvedNo->setChecked(true);
    // m_recordNo carries the visit's number into document(), so a save in edit mode refers to this
    // visit.
    m_recordNo = recordText(r, "inv_no");
    recordNoField->setText(m_recordNo);
}

// ---------------------------------------------------------------------------------------
// Save

VisitDocument TClientVisit_frm::document() const {
    // Starts from the session's defaults, then copies every field of the form.
    VisitDocument d = VisitDocument::forSession(m_session);
    d.mode = m_mode;
    d.recordNo = m_recordNo;
    d.dateText = dateField->text();
    d.clientId = safestrtoint(clientIdField->text());
    d.rowSn = safestrtoint(rowSerialField->text());
    d.service = serviceField->toPlainText();
    d.hours = hoursField->amount();
    d.amc = amcField->amount();
    d.visitCharge = visitChargeField->amount();
    d.staff = employeeList->key();
    d.assistedBy = assistedByList->key();
    for (std::size_t i = 0; i < serviceFlagBoxes.size(); ++i)
        d.flags[i] = serviceFlagBoxes[i]->isChecked();
    d.solved = solvedYes->isChecked();
    d.serviceCategory = serviceCategoryList->currentText();
    d.supportMethod = supportMethodList->key();
    d.furtherDetail = furtherDetailField->toPlainText();
    d.mobile = mobileField->text();
    return d;
}

void TClientVisit_frm::Save() {
    // The posting works on a snapshot of the form taken here, so later changes to the fields are
    // not seen.
    VisitPosting posting(document(), Dialect::of(m_session));
    try {
        // showFirstRefusal returns true when validation refused the document; then nothing is
        // asked and nothing is written.
        if (showFirstRefusal(this, m_prompter, posting.validate()))
            return;
    } catch (const std::exception& e) {
        fail(e);
        return;
    }
    // The confirmation defaults to No, so only an explicit Yes goes on.
    if (m_prompter.question(QStringLiteral("All Information"), QStringLiteral("Client Visit"),
                            Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    try {
        m_recordNo = posting.post();
    } catch (const std::exception& e) {
        // When the post throws, reportFailedPost can check the main database through
        // savedAfterFailure() to see whether the visit was stored anyway. Only an Outcome::Saved
        // continues, with the number taken from the posting.
        if (reportFailedPost(
                this, m_prompter, e, QStringLiteral("The visit's save did not finish."),
                [&posting] { return posting.savedAfterFailure(mainDb()); },
                mainDb()) != Outcome::Saved)
            return;
        m_recordNo = posting.number();
    }
    // The posting decides whether the client is texted, and the message uses the document that was
    // posted.
    if (posting.tellsClient())
        tellClient(posting.document());

    // The number is kept aside before the reset, so the cursor can land on the saved row in the
    // reloaded grid.
    const QString saved = m_recordNo;
    invoicesGrid->setEnabled(true);
    opening();
    loadEmployeeVisits();
    putCursorOn(saved);
}

void TClientVisit_frm::tellClient(const VisitDocument& visit) {
    // Sends to the visit's mobile number through sendclientsms. The message names the client from
    // the form, the visit's service and the selected employee, and the record number goes along as
    // its reference.
    try {
        sendclientsms(Dialect::of(m_session), m_session.gIRDURL, QStringLiteral("KoriVa"),
                      m_session.GSMSPASSWORD, visit.mobile,
                      QStringLiteral("Dear ") + clientNameField->text() +
                          QStringLiteral(", your last problem [") + visit.service +
                          QStringLiteral("] has been solved by ") + employeeList->currentText() +
                          QStringLiteral(".Thank you KORIVA."),
                      m_prompter, this, QStringLiteral("visit ") + m_recordNo);
    } catch (const std::exception& e) {
        // The visit is saved: the screen still moves on, or a second Save would add it again.
        showError(m_prompter, e, Outcome::Saved);
    }
}

// ---------------------------------------------------------------------------------------
// Attendance, connections and reports

void TClientVisit_frm::AttendanceEntry() {
    // Only a supervisor session may enter attendance.
    if (!m_session.supervisor) {
        m_prompter.information(QStringLiteral("Only For Supervisor"));
        return;
    }
    const QSqlRecord r = currentRecord(*employeeVisitsGrid, *m_employeeVisits);
    // Only a current row marked online (online = 1) can take attendance.
    if (r.isEmpty() || r.value(QStringLiteral("online")).toInt() != 1) {
        m_prompter.information(QStringLiteral("Only For Online Visit"));
        return;
    }
    const QString number = recordText(r, "inv_no");
    Ttime_entry_frm entry(m_prompter, this);
    // The entry form gets the visit's number through inv_no before it is shown.
    entry.inv_no = number;
    execModal(entry);
    // Back on the list of the employee whose visit it was, whoever is logged in.
    const int staff = employeeList->key();
    activation();
    employeeList->selectKey(staff);
    loadEmployeeVisits();
    putCursorOn(number);
}

void TClientVisit_frm::DataConnect() {
    // Reopens the main database with the session's alias.
    m_dm.opendatabase(DataModule::Main, m_session.alias);
}

void TClientVisit_frm::visitReport(const QString& report, const QString& output) {
    // Shows the date range dialog first. The report then covers the session's from and to dates
    // and is always asked for as a preview, with output passed on as poweredby.
    execModal(m_dateRange);
    // activation() resets the staff lists here as well.
    activation();
    try {
        ReportRequest r;
        r.company = m_session.curfirmname;
        r.address = m_session.companyaddress;
        r.report = report;
        r.caption = QStringLiteral("From: ") + adtobs(m_session.fromdate) + QStringLiteral(" To ") +
                    adtobs(m_session.todate);
        r.init = reportdate(m_session.fromdate);
        r.final = reportdate(m_session.todate);
        r.poweredby = output;
        r.output = QStringLiteral("Preview");
        requestreport(m_workstation, m_prompter, m_session, r);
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

// The chart is requested with "CRYSTAL" as poweredby; the detail and the summary use "MICROSOFT".
void TClientVisit_frm::ClientVisitChart() {
    visitReport(QStringLiteral("CLIENTVISITCHART"), QStringLiteral("CRYSTAL"));
}

} // namespace orv
