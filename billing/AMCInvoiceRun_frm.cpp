/*
 * Lists the contract rows due for billing in a chosen fiscal year, starting month and billing
 * firm, lets the user tick which to bill, and posts the ticked rows as invoices. preview fetches
 * rows through amcrunrows into a plain item model, and the first column of each row carries the
 * row's serial and amount. m_listed remembers the selection those rows came from. Any change to
 * the year, month or firm clears the listing and disables Post, so post bills only rows from the
 * previewed selection. post validates, asks for confirmation, posts, reports the invoice numbers
 * and previews again.
 */
#include "AMCInvoiceRun_frm.h"

#include "BillingFunction.h"
#include "BsDateEdit.h"
#include "Calendar.h"
#include "DataGrid.h"
#include "Dialect.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Fields.h"
#include "FiscalYearCombo.h"
#include "Modal.h"
#include "PostingReport.h"
#include "Prompter.h"
#include "Session.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace orv {

namespace {

// Column order of the grid. Count is the number of columns, used to size the model, so it must
// stay last.
enum Column { Tick, Name, Address, Started, Billing, Fee, Period, AmountColumn, BilledBy, Count };

// Roles on the Tick item: the row's serial, which tickedRows collects to say what to post, and its
// amount in integer units, which showTotal sums.
constexpr int kSnRole = Qt::UserRole + 1;
constexpr int kAmountRole = Qt::UserRole + 2;

// Builds a read-only cell. The tick cell is later given its own flags, which replace these.
QStandardItem* cell(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setTextAlignment(align);
    return item;
}

} // namespace

TAMCInvoiceRun_frm::TAMCInvoiceRun_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TAMCInvoiceRun_frm"));
    setWindowTitle(QStringLiteral("AMC Invoice Run"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    auto* outer = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);
    addExitItem(bar, this);

    cbofiscalyear = new QComboBox(this);
    cbofiscalyear->setObjectName(QStringLiteral("cbofiscalyear"));
    cbofiscalyear->setMinimumContentsLength(10);
    cbomonth = new KeyedList(this, "cbomonth", QStringLiteral("Period From"));
    cbomonth->setMinimumContentsLength(12);
    cbofirm = new KeyedList(this, "cbofirm", QStringLiteral("Bill From"));
    cbofirm->setMinimumContentsLength(14);
    txtdate = new BsDateEdit(this);
    txtdate->setObjectName(QStringLiteral("txtdate"));
    btnpreview = new QPushButton(QStringLiteral("&Preview"), this);
    btnpreview->setObjectName(QStringLiteral("btnpreview"));
    btnpreview->setAutoDefault(false);
    btnpost = new QPushButton(QStringLiteral("&Post"), this);
    btnpost->setObjectName(QStringLiteral("btnpost"));
    btnpost->setAutoDefault(false);
    // Post stays disabled until a preview lists at least one row.
    btnpost->setEnabled(false);
    connect(btnpreview, &QPushButton::clicked, this, [this] { preview(); });
    connect(btnpost, &QPushButton::clicked, this, [this] { post(); });
    // Changing any filter clears the listing, so the grid never shows rows for a selection other
    // than the one in m_listed.
    for (QComboBox* list :
         {cbofiscalyear, static_cast<QComboBox*>(cbomonth), static_cast<QComboBox*>(cbofirm)})
        connect(list, &QComboBox::currentIndexChanged, this, [this] { clearRows(); });

    auto* top = new QHBoxLayout;
    const auto labelled = [&](const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(w);
        top->addWidget(l);
        top->addWidget(w);
        top->addSpacing(12);
    };
    labelled(QStringLiteral("Fiscal Year"), cbofiscalyear);
    labelled(QStringLiteral("Period From"), cbomonth);
    labelled(QStringLiteral("* Bill From"), cbofirm);
    labelled(QStringLiteral("Invoice Date"), txtdate);
    top->addWidget(btnpreview);
    top->addWidget(btnpost);
    top->addStretch();
    outer->addLayout(top);

    DBGrid1 = makeGrid(this, "DBGrid1", m_session);
    DBGrid1->setWordWrap(false);
    DBGrid1->verticalHeader()->hide();
    m_rows = new QStandardItemModel(0, Count, this);
    m_rows->setHorizontalHeaderLabels(
        {QStringLiteral("Bill"), QStringLiteral("Client Name"), QStringLiteral("Address"),
         QStringLiteral("Start Dt"), QStringLiteral("Billing"), QStringLiteral(" Annual Fee"),
         QStringLiteral("Period"), QStringLiteral(" Amount"), QStringLiteral("Billed In")});
    // Only changes in the tick column update the total. The other cells are read-only, so this
    // reacts to the user checking or clearing a row.
    connect(m_rows, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (item->column() == Tick)
            showTotal();
    });
    DBGrid1->setSourceModel(m_rows);
    outer->addWidget(DBGrid1, 1);

    lbltotal = new QLabel(this);
    lbltotal->setObjectName(QStringLiteral("lbltotal"));
    outer->addWidget(lbltotal);
    resize(1000, 620);
}

TAMCInvoiceRun_frm::~TAMCInvoiceRun_frm() = default;

void TAMCInvoiceRun_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    fillLists();
}

void TAMCInvoiceRun_frm::fillLists() {
    FirstErrorOnly once;
    // The signals are blocked so that filling the lists does not run clearRows on each change; the
    // blockers release them when the function returns.
    const QSignalBlocker blockMonth(cbomonth);
    const QSignalBlocker blockFirm(cbofirm);
    const QSignalBlocker blockYear(cbofiscalyear);
    try {
        cbofirm->clear();
        cbofirm->fill(billingqueries::activeFirms(), QStringLiteral("firm"),
                      QStringLiteral("shortfirm"));
        cbofirm->selectKey(m_session.curfirm);
    } catch (const DbError& e) {
        showError(m_prompter, e);
    }
    try {
        // The months in the order of the fiscal year, from 04.
        QHash<int, QString> names;
        SqlQuery q;
        q.exec(QStringLiteral("select serial, monthname from nepalimonth"));
        while (q.next())
            names.insert(q.value(0).toInt(), q.value(1).toString());
        cbomonth->clear();
        // bsmonthatindex maps positions 0 to 11 to month numbers in fiscal order. Each entry's key
        // is that month number, and its text is the zero-padded number plus the name from
        // nepalimonth, or an empty name for a serial missing there.
        for (int i = 0; i < 12; ++i) {
            const int month = bsmonthatindex(i);
            cbomonth->addEntry(
                QStringLiteral("%1 %2").arg(month, 2, 10, QLatin1Char('0')).arg(names.value(month)),
                month);
        }
        // The month of the working day: the period a user bills most often.
        const QString today = adtobs(m_session.gDate);
        // The two characters after the four-digit year and its separator are read as the month
        // number; the same text becomes the default invoice date.
        cbomonth->selectKey(today.mid(5, 2).toInt());
        txtdate->setText(today);
    } catch (const DbError& e) {
        showError(m_prompter, e);
    }
    try {
        loadfiscalyears(cbofiscalyear, m_years, adtobs(m_session.fyend),
                        m_session.gCurrentFiscalYear, false);
    } catch (const DbError& e) {
        showError(m_prompter, e);
    }
}

AmcRunSelection TAMCInvoiceRun_frm::selection() const {
    AmcRunSelection s;
    const int year = cbofiscalyear->currentIndex();
    s.fy = m_years.fiscalprefixat(year);
    const QDate start = m_years.fiscalstartat(year);
    // An empty fy marks that no usable year is chosen, and preview and post refuse on it. It is
    // cleared when the prefix is empty, when the start date is invalid or the zero date, or when
    // the conversion throws.
    if (!s.fy.isEmpty() && start.isValid() && start != kZeroDate) {
        try {
            // The fiscal year's starting calendar year is the first four characters of the start
            // date's converted text.
            s.fyStartYear = adtobs(start).left(4).toInt();
        } catch (const DbError&) {
            s.fy.clear();
        }
    } else {
        s.fy.clear();
    }
    s.startMonth = cbomonth->key();
    s.firm = cbofirm->key();
    return s;
}

void TAMCInvoiceRun_frm::clearRows() {
    m_rows->removeRows(0, m_rows->rowCount());
    // A default selection has an empty fy, which showTotal and post read as nothing listed.
    m_listed = {};
    btnpost->setEnabled(false);
    lbltotal->clear();
}

bool TAMCInvoiceRun_frm::preview() {
    const AmcRunSelection s = selection();
    if (s.fy.isEmpty()) {
        showRefusal(this, m_prompter,
                    {QStringLiteral("cbofiscalyear"),
                     QStringLiteral("Fiscal Year: choose the year of the period.")});
        return false;
    }
    // The checks run in this order and stop at the first refusal, which names the widget to focus.
    if (s.startMonth < 1) {
        showRefusal(this, m_prompter,
                    {QStringLiteral("cbomonth"),
                     QStringLiteral("Period From: choose the month the period starts with.")});
        return false;
    }
    if (s.firm <= 0) {
        showRefusal(this, m_prompter,
                    {QStringLiteral("cbofirm"),
                     QStringLiteral("Bill From: choose the firm whose contracts are billed.")});
        return false;
    }
    QList<AmcRunRow> rows;
    try {
        // Rows are fetched before the grid is cleared, so a failed query leaves the previous
        // listing and m_listed in place.
        rows = amcrunrows(s);
    } catch (const DbError& e) {
        showError(m_prompter, e);
        return false;
    }
    clearRows();
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (const AmcRunRow& r : rows) {
        auto* tick = cell(QString());
        tick->setData(r.sn, kSnRole);
        tick->setData(QVariant::fromValue(r.amount.units()), kAmountRole);
        // Rows that are not billable start unticked and get no flags, so the user cannot tick
        // them. tickedRows and showTotal also skip any row that lacks ItemIsUserCheckable.
        tick->setCheckState(r.billable() ? Qt::Checked : Qt::Unchecked);
        // A billed period cannot be ticked.
        tick->setFlags(r.billable() ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable
                                    : Qt::ItemFlags());
        QList<QStandardItem*> line{tick,
                                   cell(r.name),
                                   cell(r.address),
                                   cell(r.startedBs),
                                   cell(billperiodname(r.months)),
                                   cell(r.annualFee.toGroupedString(2), right),
                                   cell(r.period.text()),
                                   cell(r.amount.toGroupedString(2), right),
                                   cell(r.billedBy)};
        // The items are filled before they join the model, so setting the check state here emits
        // no itemChanged; showTotal runs once after the loop instead.
        m_rows->appendRow(line);
    }
    // Recorded only after a successful fetch. post bills against this selection, not against the
    // combos.
    m_listed = s;
    btnpost->setEnabled(!rows.isEmpty());
    DBGrid1->resizeColumnsToContents();
    showTotal();
    return true;
}

QList<int> TAMCInvoiceRun_frm::tickedRows() const {
    QList<int> sns;
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        const QStandardItem* tick = m_rows->item(row, Tick);
        // A row counts only when it is checked and still checkable, so an unbillable row is never
        // posted even if its state were Checked.
        if (tick->checkState() == Qt::Checked && (tick->flags() & Qt::ItemIsUserCheckable))
            sns << tick->data(kSnRole).toInt();
    }
    return sns;
}

void TAMCInvoiceRun_frm::showTotal() {
    if (m_listed.fy.isEmpty()) {
        lbltotal->clear();
        return;
    }
    int ticked = 0;
    Amount total;
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        const QStandardItem* tick = m_rows->item(row, Tick);
        if (tick->checkState() == Qt::Checked && (tick->flags() & Qt::ItemIsUserCheckable)) {
            ++ticked;
            // The total is summed from integer units rather than from the formatted text. E.g.
            // ticked rows of 1,500.00 and 2,250.50 with a third row unticked give "2 of 3 rows
            // ticked, Rs. 3,750.50".
            total += Amount::fromUnits(tick->data(kAmountRole).toLongLong());
        }
    }
    lbltotal->setText(QStringLiteral("%1 of %2 rows ticked, Rs. %3")
                          .arg(ticked)
                          .arg(m_rows->rowCount())
                          .arg(total.toGroupedString(2)));
}

bool TAMCInvoiceRun_frm::post() {
    if (m_listed.fy.isEmpty()) {
        showRefusal(this, m_prompter,
                    {QStringLiteral("btnpreview"),
                     QStringLiteral("Preview the period first: Post bills the rows it lists.")});
        return false;
    }
    // The document takes the listed selection, the date text as typed and only the serials of
    // ticked rows. An empty tick list is still passed on to validate.
    AmcRunDocument d = AmcRunDocument::forSession(m_session);
    d.selection = m_listed;
    d.dateText = txtdate->text();
    d.rows = tickedRows();
    const Dialect dialect = Dialect::of(m_session);
    try {
        // The invoice date as every invoice's: within the current fiscal year.
        if (bsdateexists(d.dateText) &&
            !checkfiscalperiod(bstoad(d.dateText), m_session, m_prompter)) {
            txtdate->setFocus();
            return false;
        }
        d.yearLabel = fiscalyearofprefix(dialect, d.selection.fy);
    } catch (const DbError& e) {
        showError(m_prompter, e);
        return false;
    }
    AmcRunPosting posting(d, dialect);
    try {
        // Any refusal from validate stops the post before the user is asked to confirm.
        if (showFirstRefusal(this, m_prompter, posting.validate()))
            return false;
    } catch (const DbError& e) {
        showError(m_prompter, e);
        return false;
    }
    // The confirmation defaults to No, so only an explicit Yes posts.
    if (m_prompter.question(QStringLiteral("All Information Correct"),
                            QStringLiteral("AMC Invoice Run"), Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return false;
    AmcRunPosted posted;
    try {
        posted = posting.post();
    } catch (const std::exception& e) {
        reportFailedPost(
            this, m_prompter, e, QStringLiteral("The AMC invoice run failed."),
            [&posting] { return posting.savedAfterFailure(mainDb()); }, mainDb());
        preview();
        return false;
    }
    QString said;
    // The message names the first and last entries of posted.invoiceNos. For example, three
    // invoices give "3 invoices written:" followed by the first number, "to" and the third number.
    const qsizetype n = posted.invoiceNos.size();
    if (n == 0)
        said = QStringLiteral("No invoice was written.");
    else if (n == 1)
        said = QStringLiteral("1 invoice written: %1.").arg(posted.invoiceNos.first());
    else
        said = QStringLiteral("%1 invoices written: %2 to %3.")
                   .arg(n)
                   .arg(posted.invoiceNos.first(), posted.invoiceNos.last());
    // skipped counts the ticked rows that the posting left out; a sentence about them is added
    // after the invoice line.
    if (posted.skipped > 0)
        said += QStringLiteral(" %1 ticked rows were left out: they were billed meanwhile or "
                               "are no longer due for the period.")
                    .arg(posted.skipped);
    m_prompter.information(said, QStringLiteral("AMC Invoice Run"));
    // The rows are listed again from the database, so the periods just billed appear without a
    // tick box, as billed rows do.
    preview();
    // Returns true only when at least one invoice was written.
    return n > 0;
}

} // namespace orv
