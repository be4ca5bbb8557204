/*
 * Dialog for the companywise client outline. On its first show it fills the company picker with
 * active companies. Refresh builds the statement from the chosen company and client type, fills
 * the styled model from the read connection, and sets column titles, widths and the fee column's
 * alignment. Row styles follow the sn1 kind that the statement returns.
 */
#include "FirmwiseClientReport_frm.h"

#include "DataGrid.h"
#include "Db.h"
#include "ErrorReport.h"
#include "Fields.h"
#include "ListFunction.h"
#include "LookupDialog.h"
#include "Modal.h"
#include "Prompter.h"
#include "QueryFill.h"
#include "ReadServer.h"
#include "StyledQueryModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace orv {

TFirmwiseClientReport_frm::TFirmwiseClientReport_frm(Session& session, Prompter& prompter,
                                                     QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TFirmwiseClientReport_frm"));
    setWindowTitle(QStringLiteral("Companywise Client Report"));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(8);
    setFont(f);

    auto* bar = new QMenuBar(this);
    addExitItem(bar, this);

    btnrefresh = new QPushButton(QStringLiteral("&Refresh"), this);
    btnrefresh->setObjectName(QStringLiteral("btnrefresh"));
    btnrefresh->setAutoDefault(false);
    connect(btnrefresh, &QPushButton::clicked, this, [this] { RefreshClick(); });
    cboClientType = new QComboBox(this);
    cboClientType->setObjectName(QStringLiteral("cboClientType"));
    // Index 0 takes every type; any other entry's full text, such as "2 Visit", is compared with
    // clienttype.
    cboClientType->addItems({QStringLiteral("0 All"), QStringLiteral("1 Annual"),
                             QStringLiteral("2 Visit"), QStringLiteral("3 NoCharge")});
    cbofirm = new KeyedList(this, "cbofirm", QStringLiteral("Bill From"));
    cbofirm->setMinimumWidth(160);

    DBGrid1 = makeGrid(this, "DBGrid1", m_session);
    m_rows = new StyledQueryModel(this);
    m_rows->setAmountFields({QStringLiteral("annualfee")});
    // sn1 1 is a company heading and 4 its total, both bold and underlined; 3 is a further
    // account, in italics; main accounts (2) stay plain.
    m_rows->setRowStyler([](const QSqlRecord& row) {
        const int kind = row.value(QStringLiteral("sn1")).toInt();
        StyledQueryModel::RowStyle s;
        s.bold = s.underline = kind == 1 || kind == 4;
        s.italic = kind == 3;
        return s;
    });
    DBGrid1->setSourceModel(m_rows);
    // The outline is in the server's order: a title click would break it up.
    DBGrid1->horizontalHeader()->setSectionsClickable(false);

    auto* top = new QHBoxLayout;
    top->addWidget(btnrefresh);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("Client Type"), this));
    top->addWidget(cboClientType);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("* Bill From"), this));
    top->addWidget(cbofirm);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    resize(877, 637);
}

void TFirmwiseClientReport_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show fills the pickers, so showing the dialog again keeps the user's choices.
    if (m_opened)
        return;
    m_opened = true;
    cbofirm->clear();
    // Key 0 tells firmwiseclientreport to take every company.
    cbofirm->addEntry(QStringLiteral(" -- All -- "), 0);
    try {
        SqlQuery q;
        q.exec(QStringLiteral("select * from firms where active=1 order by firm"));
        while (q.next())
            cbofirm->addEntry(q.value(QStringLiteral("shortfirm")).toString(),
                              q.value(QStringLiteral("firm")).toInt());
    } catch (const std::exception& e) {
        // The picker then keeps the All entry and any companies read before the failure.
        showError(m_prompter, e, Outcome::NoWrite,
                  QStringLiteral("The companies could not be listed."));
    }
    cbofirm->setCurrentIndex(0);
    cboClientType->setCurrentIndex(0);
}

void TFirmwiseClientReport_frm::RefreshClick() {
    try {
        // key() gives the chosen firm number, 0 for All.
        const Statement s = firmwiseclientreport(cbofirm->key(), cboClientType->currentIndex() > 0
                                                                     ? cboClientType->currentText()
                                                                     : QString());
        fillquery(*m_rows, s, readDb());
        showColumns(*DBGrid1, *m_rows,
                    {{QStringLiteral("companyname"), QStringLiteral("Company Name")},
                     {QStringLiteral("firmname"), QStringLiteral("Client Name")},
                     {QStringLiteral("address"), QStringLiteral("Address ")},
                     {QStringLiteral("clienttype"), QStringLiteral("Client Type")},
                     {QStringLiteral("annualfee"), QStringLiteral("Annual Fee")}});
        // Column positions are looked up by name after each fill, since they follow the
        // statement's select list.
        const QSqlRecord r = m_rows->record();
        DBGrid1->setColumnWidth(r.indexOf(QStringLiteral("companyname")), 200);
        DBGrid1->setColumnWidth(r.indexOf(QStringLiteral("firmname")), 222);
        DBGrid1->setColumnWidth(r.indexOf(QStringLiteral("address")), 215);
        DBGrid1->setColumnWidth(r.indexOf(QStringLiteral("clienttype")), 80);
        m_rows->setHeaderData(r.indexOf(QStringLiteral("annualfee")), Qt::Horizontal,
                              QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)),
                              Qt::TextAlignmentRole);
    } catch (const std::exception& e) {
        // A failed refresh empties the grid rather than leave an older outline under the new
        // choices.
        m_rows->clear();
        showError(m_prompter, e);
    }
}

} // namespace orv
