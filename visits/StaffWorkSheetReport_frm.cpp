/*
 * Lists work sheet lines for one staff member, or for all of them, up to a date. Each showing
 * maximizes the window and refills the staff list, with All Staff under key 0 at the top and
 * chosen. The Date button runs the shared up-to date dialog and then loads the grid for the chosen
 * key and the session's up-to date.
 */
#include "StaffWorkSheetReport_frm.h"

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
#include "StyledQueryModel.h"
#include "UptoDate_Frm.h"
#include "VisitFunction.h"
#include "WorkSheetFunction.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

TStaffWorkSheetReport_frm::TStaffWorkSheetReport_frm(Session& session, Prompter& prompter,
                                                     TUptoDate_Frm& uptoDate, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_uptoDate(uptoDate) {
    setObjectName(QStringLiteral("StaffWorkSheetReport_frm"));
    setWindowTitle(QStringLiteral("StaffWorkSheetReport_frm"));
    // With no close button, the dialog is left through Exit, which Escape triggers; the maximize
    // button is kept.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint);

    auto* outer = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);
    QAction* exit = bar->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("Exit"));
    exit->setShortcut(Qt::Key_Escape);
    connect(exit, &QAction::triggered, this, [this] { reject(); });

    cbostaff = new KeyedList(this, "cbostaff", QStringLiteral("Staff"));
    cbostaff->setMinimumContentsLength(24);
    btndate = new QPushButton(QStringLiteral("&Date"), this);
    btndate->setObjectName(QStringLiteral("btndate"));
    btndate->setAutoDefault(false);
    connect(btndate, &QPushButton::clicked, this, [this] { DateClick(); });

    auto* top = new QHBoxLayout;
    auto* staffLabel = new QLabel(QStringLiteral("Staff"), this);
    staffLabel->setBuddy(cbostaff);
    top->addWidget(staffLabel);
    top->addWidget(cbostaff);
    top->addWidget(btndate);
    top->addStretch();
    outer->addLayout(top);

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSession(&m_session);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One line a row: names sized to fit rather than wrapped or cut.
    DBGrid1->setWordWrap(false);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    m_lines = new StyledQueryModel(this);
    DBGrid1->setSourceModel(m_lines);
    outer->addWidget(DBGrid1, 1);
    resize(900, 600);
}

TStaffWorkSheetReport_frm::~TStaffWorkSheetReport_frm() = default;

void TStaffWorkSheetReport_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window is maximized at every showing, so the grid gets the full screen.
    setWindowState(windowState() | Qt::WindowMaximized);
    // Cleared first, so repeated showings do not pile up duplicate entries.
    cbostaff->clear();
    // Key 0 is passed to the work sheet query as the choice of every employee.
    cbostaff->addEntry(QStringLiteral("All Staff"), 0);
    try {
        SqlQuery q;
        q.exec(visitqueries::staffList());
        while (q.next())
            cbostaff->addEntry(q.value(QStringLiteral("empname")).toString(),
                               q.value(QStringLiteral("id")).toInt());
    } catch (const DbError& e) {
        // On failure the list keeps All Staff and any rows read before the error.
        showError(m_prompter, e);
    }
    // All Staff is chosen again at each showing, whatever was picked before.
    cbostaff->setCurrentIndex(0);
}

void TStaffWorkSheetReport_frm::DateClick() {
    // The dialog's result is not checked: once it closes, the grid is reloaded with whatever up-to
    // date the session then holds.
    execModal(m_uptoDate);
    const int staff = cbostaff->key();
    QVariantMap binds;
    const QString statement = worksheetqueries::select(Dialect::of(m_session), QString(), staff,
                                                       m_session.uptodate, binds);
    try {
        fillModel(*m_lines, statement, binds);
    } catch (const DbError& e) {
        showError(m_prompter, e);
        // On error the grid keeps its previous lines and columns.
        return;
    }
    showColumns(*DBGrid1, *m_lines,
                {{QStringLiteral("bs_date"), {}},
                 {QStringLiteral("empname"), {}},
                 {QStringLiteral("firmname"), {}},
                 {QStringLiteral("remarks"), {}}});
    DBGrid1->resizeColumnsToContents();
}

} // namespace orv
