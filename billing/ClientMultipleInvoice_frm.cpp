/*
 * Lists the contract rows returned by the clientMultipleInvoice receivable query and opens a
 * client screen on a double-click. The constructor only builds the grid and an empty model, so
 * nothing shows until refresh runs. refresh fills the model from the statement built for the
 * session's dialect and then picks the shown columns. openClient reads the sn of the current row
 * and runs TClientInfo_frm modally, handing it a callback that previews an invoice parented to
 * that screen.
 */
#include "ClientMultipleInvoice_frm.h"

#include "ClientInfo_frm.h"
#include "DataGrid.h"
#include "Dialect.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "LookupDialog.h"
#include "Modal.h"
#include "ReceivableQueries.h"
#include "Session.h"
#include "StyledQueryModel.h"
#include "invoice_qrp.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace orv {

TClientMultipleInvoice_frm::TClientMultipleInvoice_frm(Session& session, Prompter& prompter,
                                                       QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TClientMultipleInvoice_frm"));
    setWindowTitle(QStringLiteral("ClientMultipleInvoice_frm"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    auto* outer = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);
    addExitItem(bar, this);

    btnrefresh = new QPushButton(QStringLiteral("&Refresh"), this);
    btnrefresh->setObjectName(QStringLiteral("btnrefresh"));
    btnrefresh->setAutoDefault(false);
    connect(btnrefresh, &QPushButton::clicked, this, [this] { refresh(); });
    auto* top = new QHBoxLayout;
    top->addWidget(btnrefresh);
    top->addStretch();
    outer->addLayout(top);

    DBGrid1 = makeGrid(this, "DBGrid1", m_session);
    DBGrid1->setWordWrap(false);
    DBGrid1->verticalHeader()->hide();
    m_rows = new StyledQueryModel(this);
    // The amount column is given the model's amount formatting.
    m_rows->setAmountFields({QStringLiteral("amount")});
    DBGrid1->setSourceModel(m_rows);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { openClient(); });
    outer->addWidget(DBGrid1, 1);
    resize(760, 560);
}

TClientMultipleInvoice_frm::~TClientMultipleInvoice_frm() = default;

bool TClientMultipleInvoice_frm::refresh() {
    try {
        // Only DbError is caught: it is shown, false is returned, and the columns are left as they
        // were. Any other exception goes on to the caller.
        fillModel(*m_rows, receivablequeries::clientMultipleInvoice(Dialect::of(m_session)));
    } catch (const DbError& e) {
        showError(m_prompter, e);
        return false;
    }
    // This runs only after a successful fill, because the column names come from the record of the
    // query just run.
    showColumns(*DBGrid1, *m_rows,
                {{QStringLiteral("sn"), {}},
                 {QStringLiteral("id"), {}},
                 {QStringLiteral("firmname"), {}},
                 {QStringLiteral("cnt"), {}},
                 {QStringLiteral("amount"), {}}});
    DBGrid1->resizeColumnsToContents();
    return true;
}

void TClientMultipleInvoice_frm::openClient() {
    const QSqlRecord row = currentRecord(*DBGrid1, *m_rows);
    // With no current row the record is empty and sn is 0. Any sn of 0 or below returns without
    // opening anything.
    const int sn = row.isEmpty() ? 0 : row.value(QStringLiteral("sn")).toInt();
    if (sn <= 0)
        return;
    TClientInfo_frm screen(m_session, m_prompter, this);
    screen.SN1 = sn;
    // The callback holds a reference to the local screen, so it must not be called once openClient
    // has returned.
    screen.invoicePrinter = [this, &screen](const QString& invNo) {
        invoiceprint(invNo, QStringLiteral("Preview"), m_session, m_prompter, &screen);
    };
    execModal(screen);
}

} // namespace orv
