/*
 * Lists contracts with their due, their last invoice, receipt and visit days, and what was
 * invoiced, discounted and paid in five fiscal years. The lists are filtered by staff, search
 * text, sector, status and three check boxes. On first show the dialog maximises, fills the staff
 * and sector lists and builds the year titles. statement turns the choices into the query text.
 * refresh fills the model and lays out the columns with those titles, and export runs the same
 * statement. The year columns are named INV0 to PAID4, where slot 4 is the current year.
 */
#include "ClientBalanceFY_frm.h"

#include "BillingFunction.h"
#include "Calendar.h"
#include "ClientQueries.h"
#include "DataGrid.h"
#include "Db.h"
#include "Dialect.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Fields.h"
#include "FiscalYears.h"
#include "LookupDialog.h"
#include "ReceivableQueries.h"
#include "ReportExport.h"
#include "Session.h"
#include "StyledQueryModel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace orv {

namespace {

// Slot 4 is the current year, 0 four years back.
const QStringList kKinds{QStringLiteral("INV"), QStringLiteral("DISC"), QStringLiteral("PAID")};

// For example, ("PAID", 3) gives "PAID3".
QString yearField(const QString& kind, int slot) {
    return kind + QString::number(slot);
}

} // namespace

TClientBalanceFY_frm::TClientBalanceFY_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TClientBalanceFY_frm"));
    setWindowTitle(QStringLiteral("ClientBalanceFY_frm"));
    // A title bar with maximise and close buttons and no minimise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    auto* outer = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);
    QMenu* function = bar->addMenu(QStringLiteral("Function"));
    function->setObjectName(QStringLiteral("Function"));
    QAction* exportItem = function->addAction(QStringLiteral("Export"));
    exportItem->setObjectName(QStringLiteral("Export"));
    connect(exportItem, &QAction::triggered, this, &TClientBalanceFY_frm::exportList);
    QAction* exit = function->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("Exit"));
    exit->setShortcut(Qt::Key_Escape);
    // Added to the dialog as well, so Escape works while the menu is closed.
    addAction(exit);
    connect(exit, &QAction::triggered, this, &QDialog::reject);

    btnrefresh = new QPushButton(QStringLiteral("&Refresh"), this);
    btnrefresh->setObjectName(QStringLiteral("btnrefresh"));
    btnrefresh->setAutoDefault(false);
    connect(btnrefresh, &QPushButton::clicked, this, [this] { refresh(); });
    cbostaff = new KeyedList(this, "cbostaff", QStringLiteral("Employee"));
    cbostaff->setMinimumContentsLength(18);
    // Staff and search refresh at once. Sector, status and the check boxes take effect only on
    // Refresh.
    connect(cbostaff, &QComboBox::activated, this, [this] { refresh(); });
    txtsearch = textField(this, "txtsearch", 50);
    txtsearch->setPlaceholderText(QStringLiteral("Search"));
    // Every released key reads again: typing narrows the list as it goes.
    connect(txtsearch, &QLineEdit::textEdited, this, [this] { refresh(); });
    cbosector = new KeyedList(this, "cbosector", QStringLiteral("Sector"));
    cbosector->setMinimumContentsLength(12);
    cbostatus = new QComboBox(this);
    cbostatus->setObjectName(QStringLiteral("cbostatus"));
    cbostatus->addItems(
        {QStringLiteral("--All--"), QStringLiteral("Active"), QStringLiteral("Deactive")});
    chkNoInvoice = new QCheckBox(QStringLiteral("No Invoice"), this);
    chkNoInvoice->setObjectName(QStringLiteral("chkNoInvoice"));
    chkInvoice = new QCheckBox(QStringLiteral("Invoice"), this);
    chkInvoice->setObjectName(QStringLiteral("chkInvoice"));
    chkPaid = new QCheckBox(QStringLiteral("Paid"), this);
    chkPaid->setObjectName(QStringLiteral("chkPaid"));

    auto* top = new QHBoxLayout;
    const auto labelled = [&](const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(w);
        top->addWidget(l);
        top->addWidget(w);
        top->addSpacing(10);
    };
    top->addWidget(btnrefresh);
    top->addSpacing(10);
    labelled(QStringLiteral("Employee"), cbostaff);
    labelled(QStringLiteral("Search"), txtsearch);
    labelled(QStringLiteral("Sector"), cbosector);
    labelled(QStringLiteral("Status"), cbostatus);
    top->addWidget(chkNoInvoice);
    top->addWidget(chkInvoice);
    top->addWidget(chkPaid);
    top->addStretch();
    outer->addLayout(top);

    DBGrid1 = makeGrid(this, "DBGrid1", m_session);
    DBGrid1->setWordWrap(false);
    DBGrid1->verticalHeader()->hide();
    // Sizing to contents measures 60 rows, not the whole list.
    DBGrid1->horizontalHeader()->setResizeContentsPrecision(60);
    m_rows = new StyledQueryModel(this);
    QStringList amounts{QStringLiteral("annualfee"), QStringLiteral("due")};
    QStringList shaded;
    // Adds annualfee, due and the 15 year fields as amounts. The INV, DISC and PAID fields of
    // slots 1 and 3 are shaded, six fields in all.
    for (int slot = 0; slot <= 4; ++slot)
        for (const QString& kind : kKinds) {
            amounts << yearField(kind, slot);
            if (slot == 1 || slot == 3)
                shaded << yearField(kind, slot);
        }
    m_rows->setAmountFields(amounts);
    // The years one and three back on the menu's colour, so the eye keeps to a year.
    m_rows->setShadedFields(shaded, bar->palette().color(QPalette::Button));
    DBGrid1->setSourceModel(m_rows);
    outer->addWidget(DBGrid1, 1);
    resize(1200, 700);
}

TClientBalanceFY_frm::~TClientBalanceFY_frm() = default;

void TClientBalanceFY_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    setWindowState(windowState() | Qt::WindowMaximized);
    fillLists();
}

void TClientBalanceFY_frm::fillLists() {
    FirstErrorOnly once;
    // The staff list's signals are blocked until this method returns.
    const QSignalBlocker blockStaff(cbostaff);
    cbostaff->clear();
    // Key 0 stands for every staff member. The sector's "All" entry uses key 0 in the same way.
    cbostaff->addEntry(QStringLiteral("All Staff"), 0);
    cbosector->clear();
    cbosector->addEntry(QStringLiteral("-- All Sector --"), 0);
    try {
        SqlQuery q;
        q.exec(billingqueries::staffList());
        while (q.next())
            cbostaff->addEntry(q.value(QStringLiteral("empname")).toString(),
                               q.value(QStringLiteral("id")).toInt());
        q.exec(QStringLiteral("select * from sector "));
        while (q.next())
            cbosector->addEntry(q.value(QStringLiteral("sector")).toString(),
                                q.value(QStringLiteral("sect_code")).toInt());
    } catch (const DbError& e) {
        showError(m_prompter, e);
    }
    cbostaff->setCurrentIndex(0);
    // The first sector read becomes the default when there is one; otherwise "All Sector" is
    // chosen.
    cbosector->setCurrentIndex(cbosector->count() > 1 ? 1 : 0);
    cbostatus->setCurrentIndex(0);

    QString label;
    // On error the label stays empty and the titles fall back to the field names.
    try {
        label = fiscalyearofprefix(Dialect::of(m_session), m_session.curprefix);
    } catch (const DbError& e) {
        showError(m_prompter, e);
    }
    // Fifteen titles, current year first. When back is 0 the title uses years.at(0) and slot 4.
    // With no year titles the fallback names run INV4, DISC4, PAID4, INV3 and so on.
    const QStringList years = fiscalyeartitles(label);
    m_titles.clear();
    for (int back = 0; back <= 4; ++back)
        for (const QString& kind : kKinds)
            m_titles << (years.isEmpty() ? yearField(kind, 4 - back)
                                         : years.at(back) + QLatin1Char(' ') + kind);
}

// The status is passed as its shown text, and the lists pass key 0 for their "All" entries.
QString TClientBalanceFY_frm::statement() const {
    receivablequeries::BalanceFilter f;
    f.staff = cbostaff->key();
    f.search = txtsearch->text();
    f.sector = cbosector->key();
    f.status = cbostatus->currentText();
    f.noInvoice = chkNoInvoice->isChecked();
    f.invoice = chkInvoice->isChecked();
    f.paid = chkPaid->isChecked();
    return receivablequeries::clientBalanceFy(Dialect::of(m_session), f);
}

bool TClientBalanceFY_frm::refresh() {
    try {
        // On a database error the columns are left as they were and false is returned.
        fillModel(*m_rows, statement());
    } catch (const DbError& e) {
        showError(m_prompter, e);
        return false;
    }
    showGridColumns();
    return true;
}

void TClientBalanceFY_frm::showGridColumns() {
    QList<GridColumn> columns;
    // These columns are titled with their own field names.
    for (const char* field : {"sno", "EMPNAME", "groupname", "version_name", "firmname",
                              "supervisor", "address", "regno", "mobile", "telephone", "annualfee",
                              "status", "Due", "max_inv_date", "r_date", "max_visit_date"})
        columns.append({QLatin1String(field), QLatin1String(field)});
    // Slots run from 4 down to 0, which matches the order of m_titles. value() gives an empty
    // title if the titles are shorter.
    int title = 0;
    for (int slot = 4; slot >= 0; --slot)
        for (const QString& kind : kKinds)
            columns.append({yearField(kind, slot), m_titles.value(title++)});
    showColumns(*DBGrid1, *m_rows, columns);
    DBGrid1->resizeColumnsToContents();
}

void TClientBalanceFY_frm::exportList() {
    try {
        // The subtitle is the working date in the locale's short format with its BS form in
        // brackets. The export runs the statement again and does not read the grid's model.
        exportdataset(m_prompter, m_session.curfirmname, m_session.companyaddress,
                      QStringLiteral("Client Balance FYwise"),
                      QStringLiteral("Date: ") +
                          QLocale().toString(m_session.gDate, QLocale::ShortFormat) +
                          QStringLiteral(" (") + adtobs(m_session.gDate) + QStringLiteral(")"),
                      QString(), mainDb(), statement());
    } catch (const Error& e) {
        showError(m_prompter, e);
    }
}

} // namespace orv
