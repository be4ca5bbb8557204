/*
 * Chooses a district from a list that shows every district when the dialog opens and is re-queried
 * with the dialect's search statement on each key released in the search field. Esc in the search
 * field sends focus to the grid. However the dialog closes, the current row's dis_id and detail
 * land in dis_id and District; when the grid has no row they are 0 and empty.
 */
#include "DistrictSeek_frm.h"

#include "ClientQueries.h"
#include "DataGrid.h"
#include "Dialect.h"
#include "StyledQueryModel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>

namespace orv {

TDistrictSeek_frm::TDistrictSeek_frm(Session& session, Prompter& prompter, QWidget* parent)
    : LookupDialog(prompter, tr("District Seek"), QStringLiteral("Edit1"), parent),
      m_session(session) {
    setObjectName(QStringLiteral("TDistrictSeek_frm"));
    m_menuBar->hide();
    // The fill comes before showGrid because showColumns reads the field names from the filled
    // model to pick, title and hide columns.
    fill(clientqueries::districtAll());
    showGrid();
    resize(420, 420);
}

void TDistrictSeek_frm::showGrid() {
    showColumns(*m_grid, *m_model,
                {{QStringLiteral("dis_id"), QStringLiteral("Id")},
                 {QStringLiteral("detail"), QStringLiteral("District")}});
    m_grid->resizeColumnsToContents();
}

void TDistrictSeek_frm::search(const QString& text) {
    fill(clientqueries::districtSearch(Dialect::of(m_session), text));
    showGrid();
}

void TDistrictSeek_frm::takeResult() {
    const QSqlRecord r = current();
    // This runs from done(), so accept and reject alike overwrite both fields.
    dis_id = r.isEmpty() ? 0 : r.value(QStringLiteral("dis_id")).toInt();
    District = r.isEmpty() ? QString() : r.value(QStringLiteral("detail")).toString();
}

bool TDistrictSeek_frm::searchKeyPressed(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return true;
    case Qt::Key_Escape:
        m_grid->setFocus();
        return true;
    default:
        return false;
    }
}

void TDistrictSeek_frm::gridDoubleClicked() {
    // Setting the text does not search again, because searches start only on a key release; accept
    // then reads the same current row through takeResult.
    m_search->setText(current().value(QStringLiteral("detail")).toString());
    accept();
}

} // namespace orv
