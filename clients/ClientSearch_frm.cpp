/*
 * Sets up the client search on the lookup dialog: a status combo, an F5 reconnect action and
 * Escape to close. A paged model replaces the base's model, so rows are fetched a page at a time
 * and sorted by the server. Each search builds a filter from the public inputs and the combo, then
 * gives the model a function that writes the SQL for any page. A header click stores the column
 * and reads again. ClientPick::take copies the chosen row's columns, and presetClient runs the
 * same page query for one row without the window.
 */
#include "ClientSearch_frm.h"

#include "ClientQueries.h"
#include "DataGrid.h"
#include "Db.h"
#include "Dialect.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "PagedQueryModel.h"
#include "Prompter.h"
#include "Session.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace orv {

namespace {

// Opens a connection again on the settings it was opened with.
bool reconnect(const QString& name, Prompter& prompter, const QString& failure) {
    // The connection is looked up without being opened. An unknown name gives an invalid handle,
    // which counts as nothing to redo.
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isValid())
        return true;
    // Closing first makes open() connect afresh with the stored settings.
    db.close();
    if (!db.open()) {
        prompter.information(failure + QLatin1Char('\r') + db.lastError().text());
        return false;
    }
    try {
        // A connection that opens but fails session preparation also counts as failed.
        prepareSession(db);
    } catch (const DbError& e) {
        prompter.information(failure + QLatin1Char('\r') + e.message());
        return false;
    }
    return true;
}

} // namespace

TClientSearch_frm::TClientSearch_frm(Session& session, Prompter& prompter, QWidget* parent)
    : LookupDialog(prompter, tr("Client Search"), QStringLiteral("txtsearch"), parent),
      m_session(session) {
    setObjectName(QStringLiteral("TClientSearch_frm"));
    cbostatus = new QComboBox(this);
    cbostatus->setObjectName(QStringLiteral("cbostatus"));
    cbostatus->addItems(
        {QStringLiteral("Active"), QStringLiteral("Deactive"), QStringLiteral("All")});
    m_searchRow->addWidget(cbostatus);
    // activated fires only on a user's choice, so setCurrentText in showEvent does not start a
    // second read. A choice reads again with empty search text.
    connect(cbostatus, &QComboBox::activated, this, [this] { refreshqry(QString()); });

    QAction* connectAction =
        m_function->addAction(tr("Data Connect"), this, [this] { dataConnect(); });
    connectAction->setObjectName(QStringLiteral("DataConnect"));
    connectAction->setShortcut(Qt::Key_F5);
    QAction* exit = m_menuBar->addAction(tr("Exit"), this, [this] { reject(); });
    exit->setObjectName(QStringLiteral("Exit"));
    exit->setShortcut(Qt::Key_Escape);

    // The list grows a page at a time, sorted by the server.
    m_rows = new PagedQueryModel(this);
    // The grid takes the paged model before the base's model is deleted. m_model then names the
    // paged model, so base-class uses of it reach the new list.
    m_grid->setSourceModel(m_rows);
    delete m_model;
    m_model = m_rows;
    connect(m_rows, &PagedQueryModel::readFailed, this,
            [this](const QString& message) { m_prompter.information(message); });
    m_grid->sortModel()->setServerSorted(true);
    connect(m_grid->sortModel(), &GridSortModel::serverSortRequested, this,
            [this](int column, bool descending) {
                // The grid gives a column number, and clientSearchPage takes a name, so it is read
                // from the current record. Reading again with the box's text keeps the search.
                m_orderColumn = m_rows->record().fieldName(column);
                m_descending = descending;
                refreshqry(m_search->text());
            });
    m_model->setRowStyler([](const QSqlRecord& row) {
        StyledQueryModel::RowStyle s;
        if (row.value(QStringLiteral("status")).toString() == QLatin1String("Deactive"))
            s.background = QColor(0xC0, 0xC0, 0xC0);
        return s;
    });
    m_model->setAmountFields({QStringLiteral("annualfee")});
    resize(980, 520);
}

// Only the first show starts the list; showing the dialog again keeps its rows and combo.
void TClientSearch_frm::showEvent(QShowEvent* event) {
    LookupDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    cbostatus->setCurrentText(QStringLiteral("Active"));
    refreshqry1();
    refreshqry(QString());
    m_search->setFocus();
}

void TClientSearch_frm::refreshqry(const QString& text) {
    const Dialect d = Dialect::of(m_session);
    // SN1 > 0 limits the list to one row. The combo's "All" is neither Active nor Deactive, so it
    // keeps any status.
    const clientqueries::ClientSearchFilter f{text, due, client_status, SN1,
                                              cbostatus->currentText()};
    try {
        m_rows->openGrowing(
            [d, f, order = m_orderColumn, descending = m_descending](int offset, int limit) {
                return clientqueries::clientSearchPage(d, f, offset, limit, order, descending);
            });
    } catch (const DbError& e) {
        showError(m_prompter, e);
    }
    // Used silently, the list is never seen: its columns need no laying out.
    if (!isVisible())
        return;
    showColumns(*m_grid, *m_model,
                {{QStringLiteral("sn"), {}},
                 {QStringLiteral("id"), {}},
                 {QStringLiteral("firmname"), {}},
                 {QStringLiteral("address"), QStringLiteral("Address")},
                 {QStringLiteral("regno"), QStringLiteral("REGNO")},
                 {QStringLiteral("status"), QStringLiteral("Status")},
                 {QStringLiteral("tel"), QStringLiteral("Tel")},
                 {QStringLiteral("inv_date"), QStringLiteral("Max Inv")},
                 {QStringLiteral("empname"), QStringLiteral("Staff")},
                 {QStringLiteral("version_name"), QStringLiteral("Version")}});
    m_grid->resizeColumnsToContents();
}

void ClientPick::take(const QSqlRecord& r) {
    // Every member is reassigned, so an empty record clears an earlier pick. A column the row
    // lacks gives an invalid QVariant, hence empty text or 0.
    const auto text = [&r](const char* column) {
        return r.isEmpty() ? QString() : r.value(QLatin1String(column)).toString();
    };
    const auto number = [&r](const char* column) {
        return r.isEmpty() ? 0 : r.value(QLatin1String(column)).toInt();
    };
    sn = number("sn");
    id = number("id");
    firmname = text("firmname");
    status = text("status");
    ddate = r.isEmpty() ? QDate() : r.value(QStringLiteral("ddate")).toDate();
    shortfirm = text("shortfirm");
    address = text("address");
    annualfee = r.isEmpty() ? Amount() : Amount::fromSql(r.value(QStringLiteral("annualfee")));
    remarks = text("remarks");
    regno = text("regno");
    dda = text("dda");
    mobile = text("mobile");
    version_name = text("version_name");
    ac_code = number("ac_code");
    particular = text("particular");
    area_id = number("area_id");
    area_name = text("area_name");
}

void TClientSearch_frm::refreshqry3() {
    take(current());
}

ClientPick presetClient(Session& session, Prompter& prompter, int sn) {
    // Only sn1 is set. The empty text, due and statuses filter nothing, so a row of any status is
    // found, read from offset 0 with limit 1.
    clientqueries::ClientSearchFilter f;
    f.sn1 = sn;
    ClientPick pick;
    try {
        SqlQuery q;
        q.exec(clientqueries::clientSearchPage(Dialect::of(session), f, 0, 1));
        // No row gives an empty record and so a default pick. After a query error the pick also
        // stays default.
        pick.take(q.next() ? q.raw().record() : QSqlRecord());
    } catch (const DbError& e) {
        showError(prompter, e);
    }
    return pick;
}

void TClientSearch_frm::dataConnect() {
    // "aKoriva" is redone only when "dKoriva" reopened or does not exist. Each failure shows its
    // own message with the driver's text.
    if (reconnect(QStringLiteral("dKoriva"), m_prompter, QStringLiteral("Connection Failed!!!")))
        reconnect(QStringLiteral("aKoriva"), m_prompter,
                  QStringLiteral("Ado Connection Failed!!!"));
}

} // namespace orv
