/*
 * Lets the user choose a client group from a searchable list and hands back the choice through the
 * public grpid and groupname fields. Each search fills the grid with the group search statement
 * for the session's dialect and shows only the number and name columns. takeResult copies the
 * current row into those fields. F6 opens the group setup dialog modally over this one.
 */
#include "ClientGroupSearch_frm.h"

#include "ClientGroupSetup_frm.h"
#include "ClientQueries.h"
#include "DataGrid.h"
#include "Dialect.h"
#include "Modal.h"
#include "StyledQueryModel.h"

#include <QLineEdit>
#include <QMenu>

namespace orv {

TClientGroupSearch_frm::TClientGroupSearch_frm(Session& session, Prompter& prompter,
                                               QWidget* parent)
    : LookupDialog(prompter, tr("Client Group Search"), QStringLiteral("Edit1"), parent),
      m_session(session) {
    setObjectName(QStringLiteral("TClientGroupSearch_frm"));
    QAction* add = m_function->addAction(tr("Add New Group"), this, [this] { addNewGroup(); });
    add->setObjectName(QStringLiteral("AddNewGroup"));
    add->setShortcut(Qt::Key_F6);
    resize(460, 420);
}

void TClientGroupSearch_frm::showEvent(QShowEvent* event) {
    LookupDialog::showEvent(event);
    // Runs once with the text already in the box, so the list is full before the user types.
    search(m_search->text());
    m_search->setFocus();
}

void TClientGroupSearch_frm::search(const QString& text) {
    fill(clientqueries::clientGroupSearch(Dialect::of(m_session), text));
    showColumns(*m_grid, *m_model,
                {{QStringLiteral("grpid"), {}}, {QStringLiteral("groupname"), {}}});
    m_grid->resizeColumnsToContents();
}

void TClientGroupSearch_frm::takeResult() {
    const QSqlRecord r = current();
    // With no current row the record is empty, and the fields read 0 and an empty name instead of
    // an earlier pick.
    grpid = r.isEmpty() ? 0 : r.value(QStringLiteral("grpid")).toInt();
    groupname = r.isEmpty() ? QString() : r.value(QStringLiteral("groupname")).toString();
}

void TClientGroupSearch_frm::addNewGroup() {
    TClientGroupSetup_frm setup(m_session, m_prompter, this);
    execModal(setup);
}

} // namespace orv
