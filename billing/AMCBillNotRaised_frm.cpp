/*
 * Shows, for a chosen fiscal year, billing firm and client type, the rows the receivable query
 * returns, in a grid that cannot be edited. The constructor builds the filter bar and puts a
 * StyledQueryModel behind the grid. On the first show the firm and year lists are filled. Every
 * change of year copies that year's prefix, start and end into the shared Session, and refresh
 * reads the start and end back from there. Nothing is queried until refresh runs.
 */
#include "AMCBillNotRaised_frm.h"

#include "BillingFunction.h"
#include "Calendar.h"
#include "DataGrid.h"
#include "Dialect.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Fields.h"
#include "FiscalYearCombo.h"
#include "LookupDialog.h"
#include "Modal.h"
#include "Prompter.h"
#include "ReceivableQueries.h"
#include "Session.h"
#include "StyledQueryModel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace orv {

TAMCBillNotRaised_frm::TAMCBillNotRaised_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TAMCBillNotRaised_frm"));
    setWindowTitle(QStringLiteral("AMC Bill Not Raised"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    auto* outer = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);
    addExitItem(bar, this);

    cboclienttype = new QComboBox(this);
    cboclienttype->setObjectName(QStringLiteral("cboclienttype"));
    // The leading digit in each item is part of its text only. refresh sends the whole item text,
    // such as "2 Visit", and sends an empty string for index 0.
    cboclienttype->addItems({QStringLiteral("0 All"), QStringLiteral("1 Annual"),
                             QStringLiteral("2 Visit"), QStringLiteral("3 NoCharge")});
    cbofirm = new KeyedList(this, "cbofirm", QStringLiteral("Bill From"));
    cbofirm->setMinimumContentsLength(14);
    cbofiscalyear = new QComboBox(this);
    cbofiscalyear->setObjectName(QStringLiteral("cbofiscalyear"));
    cbofiscalyear->setMinimumContentsLength(10);
    connect(cbofiscalyear, &QComboBox::currentIndexChanged, this,
            &TAMCBillNotRaised_frm::chooseYear);
    btnrefresh = new QPushButton(QStringLiteral("&Refresh"), this);
    btnrefresh->setObjectName(QStringLiteral("btnrefresh"));
    btnrefresh->setAutoDefault(false);
    connect(btnrefresh, &QPushButton::clicked, this, [this] { refresh(); });

    auto* top = new QHBoxLayout;
    const auto labelled = [&](const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(w);
        top->addWidget(l);
        top->addWidget(w);
        top->addSpacing(12);
    };
    labelled(QStringLiteral("Client Type"), cboclienttype);
    labelled(QStringLiteral("* Bill From"), cbofirm);
    labelled(QStringLiteral("Fiscal Year"), cbofiscalyear);
    top->addWidget(btnrefresh);
    top->addStretch();
    outer->addLayout(top);

    DBGrid1 = makeGrid(this, "DBGrid1", m_session);
    DBGrid1->setWordWrap(false);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    m_rows = new StyledQueryModel(this);
    m_rows->setAmountFields({QStringLiteral("annualfee")});
    // Rows are styled by their sn1 value: 1 and 4 are shown bold and underlined, 3 is italic, and
    // any other value is plain.
    m_rows->setRowStyler([](const QSqlRecord& r) {
        StyledQueryModel::RowStyle s;
        const int kind = r.value(QStringLiteral("sn1")).toInt();
        s.bold = kind == 1 || kind == 4;
        s.underline = s.bold;
        s.italic = kind == 3;
        return s;
    });
    DBGrid1->setSourceModel(m_rows);
    outer->addWidget(DBGrid1, 1);
    resize(1000, 620);
}

TAMCBillNotRaised_frm::~TAMCBillNotRaised_frm() = default;

void TAMCBillNotRaised_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The lists are filled on the first show only, so hiding and showing the dialog again keeps
    // the user's firm and year.
    if (m_shown)
        return;
    m_shown = true;
    FirstErrorOnly once;
    cbofirm->clear();
    // The first entry, labelled All, has key 0, and it is selected below even when the firm query
    // fails.
    cbofirm->addEntry(QStringLiteral(" -- All -- "), 0);
    try {
        SqlQuery q;
        q.exec(billingqueries::activeFirms());
        while (q.next())
            cbofirm->addEntry(q.value(QStringLiteral("shortfirm")).toString(),
                              q.value(QStringLiteral("firm")).toInt());
    } catch (const DbError& e) {
        showError(m_prompter, e);
    }
    cbofirm->setCurrentIndex(0);
    try {
        loadfiscalyears(cbofiscalyear, m_years, adtobs(m_session.fyend),
                        m_session.gCurrentFiscalYear, false);
    } catch (const DbError& e) {
        showError(m_prompter, e);
    }
    // This is called directly as well as through the signal, so the session's selected year
    // matches the combo even when filling emitted no index change.
    chooseYear(cbofiscalyear->currentIndex());
}

void TAMCBillNotRaised_frm::chooseYear(int index) {
    // These Session fields are shared state: refresh reads selfystart and selfyend from here
    // rather than from the combo, so they must be set before it runs.
    m_session.selprefix = m_years.fiscalprefixat(index);
    m_session.selfystart = m_years.fiscalstartat(index);
    m_session.selfyend = m_years.fiscalendat(index);
}

bool TAMCBillNotRaised_frm::refresh() {
    // Refused both when no year is current and when the session's start date is invalid, for
    // example after loading the years failed.
    if (cbofiscalyear->currentIndex() < 0 || !m_session.selfystart.isValid()) {
        m_prompter.information(QStringLiteral("Fiscal Year: choose the year to look at."));
        cbofiscalyear->setFocus();
        return false;
    }
    // Index 0 ("0 All") passes an empty string; any other index passes the full item text, e.g. "1
    // Annual".
    const QString type =
        cboclienttype->currentIndex() > 0 ? cboclienttype->currentText() : QString();
    const QString statement = receivablequeries::amcBillNotRaised(
        Dialect::of(m_session), m_session.selfystart, m_session.selfyend, cbofirm->key(), type);
    try {
        fillModel(*m_rows, statement);
    } catch (const DbError& e) {
        showError(m_prompter, e);
        return false;
    }
    // The columns are set up after the model is filled, each given as a field name and the caption
    // it shows under.
    showColumns(*DBGrid1, *m_rows,
                {{QStringLiteral("companyname"), QStringLiteral("Company Name")},
                 {QStringLiteral("firmname"), QStringLiteral("Client Name")},
                 {QStringLiteral("address"), QStringLiteral("Address ")},
                 {QStringLiteral("clienttype"), QStringLiteral("Type")},
                 {QStringLiteral("annualfee"), QStringLiteral(" Annual Fee")}});
    DBGrid1->resizeColumnsToContents();
    return true;
}

} // namespace orv
