/*
 * Shows per-staff collection and target figures for one chosen year and month. The year and month
 * pickers are filled once, on the first show, from the fiscalyr and nepalimonth tables, and set to
 * the month of the session date; changing either picker empties the grid. Refresh and Export both
 * turn the two picker texts into a period through staffwiseperiod and stop after a prompt when
 * that gives none. Refresh loads the period's statement into the grid model, while Export hands
 * the same statement text and binds to exportdataset with a heading built from the session.
 */
#include "StaffwiseMonthlyReport_frm.h"

#include "Calendar.h"
#include "DataGrid.h"
#include "Db.h"
#include "ErrorReport.h"
#include "ListFunction.h"
#include "Prompter.h"
#include "QueryFill.h"
#include "ReadServer.h"
#include "ReportExport.h"
#include "Session.h"
#include "StyledQueryModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace orv {

namespace {

// Amount fields of the statement's rows: the model treats them as amounts, and refresh
// right-aligns their headers and widens their columns.
const char* const kAmounts[] = {"ly_invoice",
                                "ly_receipt",
                                "cur_invoice",
                                "ly_receipt_upto_month",
                                "ly_receipt_this_month",
                                "cur_receipt_upto_month",
                                "cur_receipt_month",
                                "ly_due",
                                "cur_uptodue",
                                "target",
                                "total_receipt",
                                "remaing_target"};

} // namespace

TStaffwiseMonthlyReport_frm::TStaffwiseMonthlyReport_frm(Session& session, Prompter& prompter,
                                                         QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TStaffwiseMonthlyReport_frm"));
    setWindowTitle(QStringLiteral("Staffwise Collection / Target"));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(8);
    setFont(f);

    auto* bar = new QMenuBar(this);
    QMenu* report = bar->addMenu(QStringLiteral("Report"));
    report->setObjectName(QStringLiteral("Report"));
    QAction* exportItem = report->addAction(QStringLiteral("Export"));
    exportItem->setObjectName(QStringLiteral("Export"));
    connect(exportItem, &QAction::triggered, this, [this] { ExportClick(); });
    QAction* exit = report->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("Exit"));
    exit->setShortcut(Qt::Key_Escape);
    connect(exit, &QAction::triggered, this, &QDialog::reject);

    btnrefresh = new QPushButton(QStringLiteral("&Refresh"), this);
    btnrefresh->setObjectName(QStringLiteral("btnrefresh"));
    btnrefresh->setAutoDefault(false);
    connect(btnrefresh, &QPushButton::clicked, this, [this] { RefreshClick(); });
    cboyear = new QComboBox(this);
    cboyear->setObjectName(QStringLiteral("cboyear"));
    cbomonth = new QComboBox(this);
    cbomonth->setObjectName(QStringLiteral("cbomonth"));
    cbomonth->setMinimumWidth(130);

    DBGrid1 = makeGrid(this, "DBGrid1", m_session);
    m_rows = new StyledQueryModel(this);
    QStringList amounts;
    for (const char* a : kAmounts)
        amounts << QLatin1String(a);
    m_rows->setAmountFields(amounts);
    DBGrid1->setSourceModel(m_rows);
    // Another month: the rows shown are no longer its rows.
    connect(cboyear, &QComboBox::currentIndexChanged, this, [this] { m_rows->clear(); });
    connect(cbomonth, &QComboBox::currentIndexChanged, this, [this] { m_rows->clear(); });

    auto* top = new QHBoxLayout;
    top->addWidget(btnrefresh);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("Year"), this));
    top->addWidget(cboyear);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("Month"), this));
    top->addWidget(cbomonth);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    resize(1265, 485);
}

// Runs on every show, but m_opened limits the filling to the first one; the blockers keep the
// picker changes made here from firing the clearing handlers.
void TStaffwiseMonthlyReport_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    const FirstErrorOnly once;
    const QSignalBlocker quietYear(cboyear);
    const QSignalBlocker quietMonth(cbomonth);
    try {
        cboyear->clear();
        SqlQuery years;
        years.exec(QStringLiteral("select a.*, b.AD_DATE from fiscalyr a left join CALENDAR b "
                                  "on a.startdate=b.BS_DATE order by a.startdate "));
        while (years.next())
            cboyear->addItem(years.value(QStringLiteral("startdate")).toString().left(4));
        cbomonth->clear();
        SqlQuery months;
        months.exec(QStringLiteral("select * from nepalimonth order by serial "));
        while (months.next())
            cbomonth->addItem(months.value(QStringLiteral("serial")).toString() + QLatin1Char(' ') +
                              months.value(QStringLiteral("monthname")).toString());
        const QString today = adtobs(m_session.gDate);
        // findText gives -1 when the session year is not listed, leaving no year chosen, so period
        // then refuses until the user picks one.
        cboyear->setCurrentIndex(cboyear->findText(today.left(4)));
        // Builds the text the same way as the month entries, serial then a space then the name,
        // taking the two characters after the year and its separator as the serial.
        cbomonth->setCurrentIndex(cbomonth->findText(today.mid(5, 2) + QLatin1Char(' ') +
                                                     nepalimonthname(m_session.gDate)));
    } catch (const std::exception& e) {
        showError(m_prompter, e, Outcome::NoWrite,
                  QStringLiteral("The years and months could not be listed."));
    }
}

// Yields the period for the current picker texts, or nothing after telling the user which texts
// failed; both callers stop on nothing.
std::optional<QString> TStaffwiseMonthlyReport_frm::period() {
    const std::optional<QString> p =
        staffwiseperiod(cboyear->currentText(), cbomonth->currentText());
    if (!p)
        m_prompter.information(
            QStringLiteral("Year and Month: choose a year and a month (\"%1\" / \"%2\" make no "
                           "YYYY/MM period).")
                .arg(cboyear->currentText(), cbomonth->currentText()));
    return p;
}

void TStaffwiseMonthlyReport_frm::RefreshClick() {
    // Cleared before the period is checked, so a refused period or a failed read leaves an empty
    // grid rather than another month's rows.
    m_rows->clear();
    const std::optional<QString> p = period();
    if (!p)
        return;
    try {
        const Statement s = staffwisemonthlycollectiontarget(*p);
        fillquery(*m_rows, s, readDb());
        const QSqlRecord r = m_rows->record();
        for (const char* a : kAmounts)
            m_rows->setHeaderData(
                r.indexOf(QLatin1String(a)), Qt::Horizontal,
                QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)),
                Qt::TextAlignmentRole);
        DBGrid1->resizeColumnsToContents();
        // Widths are measured on the stored values; the grouped ones are wider.
        for (const char* a : kAmounts) {
            const int c = r.indexOf(QLatin1String(a));
            // A column measured at 60 pixels becomes 95, one at 120 stays at 120.
            DBGrid1->setColumnWidth(c, std::max(DBGrid1->columnWidth(c), 95));
        }
    } catch (const std::exception& e) {
        m_rows->clear();
        showError(m_prompter, e);
    }
}

// Builds the statement before converting the session date; if that conversion throws, the error is
// shown and nothing is exported. The grid is not read or changed, so the export reflects the
// pickers, not what the grid last showed.
void TStaffwiseMonthlyReport_frm::ExportClick() {
    const std::optional<QString> p = period();
    if (!p)
        return;
    const Statement s = staffwisemonthlycollectiontarget(*p);
    QString date;
    try {
        date = adtobs(m_session.gDate);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
        return;
    }
    exportdataset(m_prompter, m_session.curfirmname, m_session.companyaddress,
                  QStringLiteral("Staffwise Monthly Collection / Target"),
                  QStringLiteral("Date: ") +
                      QLocale().toString(m_session.gDate, QLocale::ShortFormat) +
                      QStringLiteral(" (") + date + QLatin1Char(')'),
                  QStringLiteral("Month: ") + cboyear->currentText() + QStringLiteral(" / ") +
                      cbomonth->currentText(),
                  readDb(), s.text, {}, {}, {}, s.binds);
}

} // namespace orv
