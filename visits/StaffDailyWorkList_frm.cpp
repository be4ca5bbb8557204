/*
 * Keeps the daily work sheet. An employee is picked, a client is chosen through the client search,
 * and a line of work is saved for the session date. refreshSheets reloads two grids for that date,
 * everybody's lines and the chosen employee's, on every showing, on each pick of an employee and
 * after each save. Choosing a client also loads that client's invoices; double-clicking one hands
 * its number to invoicePrinter. The Report menu opens the work sheet report with the same up-to
 * date dialog.
 */
#include "StaffDailyWorkList_frm.h"

#include "BsDateEdit.h"
#include "Calendar.h"
#include "ClientSearch_frm.h"
#include "DataGrid.h"
#include "Db.h"
#include "Dialect.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Fields.h"
#include "LookupDialog.h"
#include "Modal.h"
#include "Prompter.h"
#include "Session.h"
#include "StaffWorkSheetReport_frm.h"
#include "StyledQueryModel.h"
#include "VisitFunction.h"
#include "WorkSheetFunction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTimer>
#include <QVBoxLayout>

namespace orv {

TStaffDailyWorkList_frm::TStaffDailyWorkList_frm(Session& session, Prompter& prompter,
                                                 TUptoDate_Frm& uptoDate, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_uptoDate(uptoDate) {
    setObjectName(QStringLiteral("StaffDailyWorkList_frm"));
    setWindowTitle(QStringLiteral("StaffDailyWorkList_frm"));
    // Without a close button in the title bar, the dialog is left through Exit, which Escape
    // triggers.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildScreen();
}

TStaffDailyWorkList_frm::~TStaffDailyWorkList_frm() = default;

void TStaffDailyWorkList_frm::buildScreen() {
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);
    QMenu* report = bar->addMenu(QStringLiteral("Report"));
    report->setObjectName(QStringLiteral("ReportMenu"));
    QAction* reportItem = report->addAction(QStringLiteral("Report"));
    reportItem->setObjectName(QStringLiteral("Report"));
    connect(reportItem, &QAction::triggered, this, [this] { Report(); });
    QAction* exit = bar->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("Exit"));
    exit->setShortcut(Qt::Key_Escape);
    connect(exit, &QAction::triggered, this, [this] { reject(); });

    cbostaff = new KeyedList(this, "cbostaff", QStringLiteral("Employee"));
    cbostaff->setMinimumContentsLength(20);
    txtbs_date = new BsDateEdit(this);
    txtbs_date->setObjectName(QStringLiteral("txtbs_date"));
    txtid = textField(this, "txtid");
    txtid->setMaximumWidth(80);
    txtsn = textField(this, "txtsn");
    txtsn->setMaximumWidth(80);
    txtfirmname = textField(this, "txtfirmname");
    txtaddress = textField(this, "txtaddress");
    txtmobileno = textField(this, "txtmobileno", 0, true);
    txtmobileno->setMaximumWidth(140);
    txtservice = new QPlainTextEdit(this);
    txtservice->setObjectName(QStringLiteral("txtservice"));
    txtservice->setTabChangesFocus(true);
    // Five lines of text tall, plus a fixed margin for the frame.
    txtservice->setFixedHeight(txtservice->fontMetrics().lineSpacing() * 5 + 12);
    btnsave = new QPushButton(QStringLiteral("&Save"), this);
    btnsave->setObjectName(QStringLiteral("btnsave"));
    btnsave->setAutoDefault(false);
    connect(btnsave, &QPushButton::clicked, this, [this] { Save(); });

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(5);
    const auto label = [this](const QString& caption, QWidget* buddy) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(buddy);
        return l;
    };
    int row = 0;
    g->addWidget(label(QStringLiteral("Employee"), cbostaff), row, 0);
    g->addWidget(cbostaff, row++, 1, Qt::AlignLeft);
    g->addWidget(label(QStringLiteral("Date"), txtbs_date), row, 0);
    g->addWidget(txtbs_date, row++, 1, Qt::AlignLeft);
    auto* client = new QHBoxLayout;
    client->setContentsMargins(0, 0, 0, 0);
    client->addWidget(txtid);
    client->addWidget(txtsn);
    client->addStretch();
    g->addWidget(label(QStringLiteral("Client"), txtid), row, 0);
    g->addLayout(client, row++, 1);
    g->addWidget(label(QStringLiteral("Client Name"), txtfirmname), row, 0);
    g->addWidget(txtfirmname, row++, 1);
    g->addWidget(label(QStringLiteral("Address"), txtaddress), row, 0);
    g->addWidget(txtaddress, row++, 1);
    g->addWidget(label(QStringLiteral("Mobile No."), txtmobileno), row, 0);
    g->addWidget(txtmobileno, row++, 1, Qt::AlignLeft);
    g->addWidget(label(QStringLiteral("Service"), txtservice), row, 0, Qt::AlignTop);
    g->addWidget(txtservice, row++, 1);
    g->addWidget(btnsave, row++, 1, Qt::AlignRight);
    g->setColumnStretch(1, 1);

    auto* left = new QVBoxLayout;
    left->addLayout(g);
    left->addStretch();

    DBGrid3 = makeGrid(this, "DBGrid3", m_session);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Due"), this));
    right->addWidget(DBGrid3, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(left, 4);
    top->addLayout(right, 6);
    outer->addLayout(top, 3);

    DBGrid1 = makeGrid(this, "DBGrid1", m_session);
    DBGrid2 = makeGrid(this, "DBGrid2", m_session);
    auto* sheets = new QHBoxLayout;
    sheets->addWidget(DBGrid1, 1);
    sheets->addWidget(DBGrid2, 1);
    outer->addLayout(sheets, 2);

    m_ownSheet = new StyledQueryModel(this);
    DBGrid1->setSourceModel(m_ownSheet);
    m_allSheets = new StyledQueryModel(this);
    DBGrid2->setSourceModel(m_allSheets);
    m_invoices = new StyledQueryModel(this);
    // These three columns are formatted as amounts in the invoices grid.
    m_invoices->setAmountFields(
        {QStringLiteral("amount"), QStringLiteral("paid"), QStringLiteral("due")});
    DBGrid3->setSourceModel(m_invoices);
    connect(DBGrid3, &QAbstractItemView::doubleClicked, this, [this] { printInvoice(); });
    // activated fires only on a user's pick, so filling the list in fillStaff does not itself
    // reload the sheets.
    connect(cbostaff, &QComboBox::activated, this, [this] { refreshSheets(); });

    // Enter in the employee list or the client name goes to the client id, whose entering
    // opens the client search.
    m_enter = new EnterChain(this);
    m_enter->link(cbostaff, txtid).link(txtfirmname, txtid);
    // The search is posted with a zero timer, so the modal dialog opens after the Enter key has
    // been handled rather than inside its handling.
    m_enter->onEntered(txtid, [this] { QTimer::singleShot(0, this, [this] { txtidEnter(); }); });
    resize(1100, 700);
}

void TStaffDailyWorkList_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const FirstErrorOnly once;
    // Each showing refills the staff list, resets the date field to the session date and reloads
    // both sheets.
    fillStaff();
    try {
        txtbs_date->setText(adtobs(m_session.gDate));
    } catch (const DbError& e) {
        showError(m_prompter, e);
    }
    refreshSheets();
}

void TStaffDailyWorkList_frm::fillStaff() {
    try {
        cbostaff->fill(visitqueries::staffList(), QStringLiteral("id"), QStringLiteral("empname"));
    } catch (const DbError& e) {
        cbostaff->clear();
        showError(m_prompter, e);
    }
}

bool TStaffDailyWorkList_frm::fillGrid(StyledQueryModel* model, const QString& statement,
                                       const QVariantMap& binds) {
    try {
        fillModel(*model, statement, binds);
        return true;
    } catch (const DbError& e) {
        // The error is shown and false returned, so callers skip column setup and keep the grid's
        // previous layout.
        showError(m_prompter, e);
        return false;
    }
}

void TStaffDailyWorkList_frm::refreshSheets() {
    const Dialect d = Dialect::of(m_session);
    QVariantMap binds;
    // Staff key 0 gives everybody's sheet, the same key the report uses for All Staff. Both sheets
    // use the session date, not the date field.
    QString statement = worksheetqueries::select(d, QString(), 0, m_session.gDate, binds);
    if (fillGrid(m_allSheets, statement, binds)) {
        showColumns(*DBGrid2, *m_allSheets,
                    {{QStringLiteral("empname"), {}},
                     {QStringLiteral("firmname"), {}},
                     {QStringLiteral("remarks"), {}}});
        DBGrid2->resizeColumnsToContents();
    }
    // Without any employee the own sheet stays empty rather than showing everybody's.
    binds.clear();
    // select adds its binds to the map, which is why the map was emptied before building the
    // second statement.
    statement = worksheetqueries::select(d, QString(), cbostaff->key(), m_session.gDate, binds);
    if (cbostaff->currentIndex() < 0)
        m_ownSheet->clear();
    else if (fillGrid(m_ownSheet, statement, binds)) {
        showColumns(*DBGrid1, *m_ownSheet,
                    {{QStringLiteral("firmname"), {}}, {QStringLiteral("remarks"), {}}});
        DBGrid1->resizeColumnsToContents();
    }
}

void TStaffDailyWorkList_frm::txtidEnter() {
    // After the search closes, its id, serial, name, address and mobile are copied in, however it
    // was closed.
    TClientSearch_frm search(m_session, m_prompter, this);
    execModal(search);
    txtid->setText(QString::number(search.id));
    txtfirmname->setText(search.firmname);
    txtsn->setText(QString::number(search.sn));
    txtaddress->setText(search.address);
    txtmobileno->setText(search.mobile);
    // Invoices are loaded by the client id alone; the serial plays no part here.
    if (fillGrid(m_invoices, visitqueries::clientInvoices(search.id), {})) {
        showColumns(*DBGrid3, *m_invoices,
                    {{QStringLiteral("bs_date"), QStringLiteral("Date")},
                     {QStringLiteral("inv_no"), QStringLiteral("Inv No")},
                     {QStringLiteral("amount"), {}},
                     {QStringLiteral("paid"), {}},
                     {QStringLiteral("due"), {}},
                     {QStringLiteral("naration"), {}},
                     {QStringLiteral("period"), {}}});
        DBGrid3->resizeColumnsToContents();
    }
    txtservice->setFocus();
}

void TStaffDailyWorkList_frm::printInvoice() {
    const QSqlRecord r = currentRecord(*DBGrid3, *m_invoices);
    // Nothing happens when no row is current or the opener set no printer.
    if (r.isEmpty() || !invoicePrinter)
        return;
    try {
        invoicePrinter(r.value(QStringLiteral("inv_no")).toString());
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

void TStaffDailyWorkList_frm::clearEntry() {
    // Focus goes to the client name, whose Enter leads back to the client id and so to the search.
    for (QLineEdit* e : {txtsn, txtid, txtfirmname, txtaddress, txtmobileno})
        e->clear();
    txtservice->clear();
    txtfirmname->setFocus();
}

void TStaffDailyWorkList_frm::Save() {
    // A line says what was done, for a client or not; an empty one is no work.
    if (!typedkey(txtsn->text()) && txtservice->toPlainText().trimmed().isEmpty()) {
        m_prompter.information(
            QStringLiteral("Work Detail: choose a client or write what was done."));
        txtservice->setFocus();
        return;
    }
    // The default answer is No, so pressing Enter on the prompt does not save.
    if (m_prompter.question(QStringLiteral("All Information correct"),
                            QStringLiteral("Daily Work Sheet"), Prompter::Buttons::YesNo,
                            Prompter::Answer::No) == Prompter::Answer::Yes) {
        // The line is today's whatever the date field shows. The client's keys are taken as
        // numbers; a field without one leaves the line without a client.
        WorkSheetLine line;
        line.ddate = m_session.gDate;
        line.staff = cbostaff->key();
        line.sn = typedkey(txtsn->text());
        line.id = typedkey(txtid->text());
        line.remarks = txtservice->toPlainText();
        // The line keeps the session user who typed it, apart from the staff member it belongs to.
        line.userid = m_session.gUserId;
        try {
            Transaction t;
            staffworksheetinsert(Dialect::of(m_session), line);
            t.commit();
        } catch (const DbError& e) {
            // Returning here skips the refresh and the clearing, so the entry stays as typed for
            // another try.
            showError(m_prompter, e, Outcome::NothingSaved,
                      QStringLiteral("The work sheet line was not saved."));
            return;
        }
    }
    // Reached after a save and also after answering No, so a declined line is cleared as well.
    refreshSheets();
    clearEntry();
}

void TStaffDailyWorkList_frm::Report() {
    // The report gets the same up-to date dialog this form was given by its opener.
    TStaffWorkSheetReport_frm report(m_session, m_prompter, m_uptoDate, this);
    execModal(report);
}

} // namespace orv
