/*
 * Builds a dialog that lists clients as an outline grouped by staff member, in one of three kinds
 * (active, visit charge, deactivated) fixed at construction. The kind picks the caption, the
 * object name, the staff picker statement, the work table and outline statements, and the columns
 * shown. load fills the staff picker and keeps staffid in step with its entries. refresh rebuilds
 * the per-user work table for the chosen staff member, reads the outline into the styled model,
 * then hides every column but the kind's own and puts those in list order. Only the active kind
 * gets a Report menu, whose two items request a preview of one of two reports.
 */
#include "StaffwiseClientList_frm.h"

#include "Calendar.h"
#include "DataGrid.h"
#include "ErrorReport.h"
#include "Modal.h"
#include "Prompter.h"
#include "Session.h"
#include "StyledQueryModel.h"
#include "Workstation.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace orv {

using clientlists::StaffwiseKind;

namespace {

// One grid column to show: the outline field it reads, its header text and its width in pixels.
struct Column {
    const char* field;
    const char* title;
    int width;
};

// Window title for each kind, also used in the message when load fails; the final empty return is
// reached only for a value outside the three cases.
QString caption(StaffwiseKind kind) {
    switch (kind) {
    case StaffwiseKind::Active:
        return QStringLiteral("Staffwise Client List");
    case StaffwiseKind::VisitCharge:
        return QStringLiteral("Staffwise Visit Client List");
    case StaffwiseKind::Deactive:
        return QStringLiteral("Staffwise Deactive Client List");
    }
    return {};
}

// Columns shown for each kind, in display order. refresh hides every outline field not named here,
// so Active shows four columns and VisitCharge three, and a name the outline lacks is skipped.
QList<Column> columns(StaffwiseKind kind) {
    switch (kind) {
    case StaffwiseKind::Active:
        return {{"empname", "Emp Name", 174},
                {"firmname", "Firm Name", 316},
                {"address", "Address ", 266},
                {"compile_type", "Compile Type", 115}};
    case StaffwiseKind::VisitCharge:
        return {{"empname", "Emp Name", 191},
                {"firmname", "Firm Name", 331},
                {"address", "Address ", 346}};
    case StaffwiseKind::Deactive:
        return {{"empname", "Emp Name", 146},
                {"firmname", "Firm Name", 282},
                {"address", "Address ", 233},
                {"remarks", "Remarks ", 214}};
    }
    return {};
}

} // namespace

// The public constructor always means the active list; the other kinds come through the protected
// constructor, as the deactivated subclass does.
TStaffwiseClientList_frm::TStaffwiseClientList_frm(Session& session, Prompter& prompter,
                                                   const Workstation& workstation, QWidget* parent)
    : TStaffwiseClientList_frm(StaffwiseKind::Active, session, prompter, workstation, parent) {}

TStaffwiseClientList_frm::TStaffwiseClientList_frm(StaffwiseKind kind, Session& session,
                                                   Prompter& prompter,
                                                   const Workstation& workstation, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_session(session), m_prompter(prompter),
      m_workstation(workstation) {
    setObjectName(kind == StaffwiseKind::Active ? QStringLiteral("TStaffwiseClientList_frm")
                  : kind == StaffwiseKind::VisitCharge
                      ? QStringLiteral("TStaffwiseVisitClientList_frm")
                      : QStringLiteral("TStaffwiseDeactiveClientList_frm"));
    buildForm();
}

void TStaffwiseClientList_frm::buildForm() {
    setWindowTitle(caption(m_kind));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QFont f = font();
    f.setFamily(QStringLiteral("Arial"));
    f.setPointSize(8);
    setFont(f);

    Button1 = new QPushButton(QStringLiteral("&Refresh"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    QFont bold = Button1->font();
    bold.setBold(true);
    Button1->setFont(bold);
    cboStaff = new QComboBox(this);
    cboStaff->setObjectName(QStringLiteral("cboStaff"));
    cboStaff->setMinimumWidth(220);
    auto* top = new QHBoxLayout;
    top->addWidget(Button1);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Employee"), this));
    top->addWidget(cboStaff);
    top->addStretch(1);

    // Each row is styled by its "sn" value: 3 makes the row bold, 5 makes it italic, and any other
    // value leaves it plain.
    DBGrid1 = makeGrid(this, "DBGrid1", m_session);
    m_outline = new StyledQueryModel(this);
    m_outline->setRowStyler([](const QSqlRecord& row) {
        StyledQueryModel::RowStyle s;
        const int kind = row.value(QStringLiteral("sn")).toInt();
        s.bold = kind == 3;
        s.italic = kind == 5;
        return s;
    });
    DBGrid1->setSourceModel(m_outline);

    auto* bar = new QMenuBar(this);
    // Preview passes false (the employee report for the picked staff member) and Preview1 passes
    // true (the client list over the session's from and to dates).
    if (m_kind == StaffwiseKind::Active) {
        QMenu* report = bar->addMenu(QStringLiteral("Report"));
        report->setObjectName(QStringLiteral("Report"));
        QAction* preview = report->addAction(QStringLiteral("Preview"));
        preview->setObjectName(QStringLiteral("Preview"));
        report->addSeparator();
        QAction* preview1 = report->addAction(QStringLiteral("Preview1"));
        preview1->setObjectName(QStringLiteral("Preview1"));
        connect(preview, &QAction::triggered, this, [this] { this->preview(false); });
        connect(preview1, &QAction::triggered, this, [this] { this->preview(true); });
    }
    addExitItem(bar, this);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    resize(915, 622);

    // Errors thrown by refresh, including a failed work table rebuild, are shown here and do not
    // leave the slot.
    connect(Button1, &QPushButton::clicked, this, [this] {
        try {
            refresh();
        } catch (const std::exception& e) {
            showError(m_prompter, e);
        }
    });
}

bool TStaffwiseClientList_frm::load() {
    try {
        SqlQuery q;
        q.exec(clientlists::staffPicker(m_kind));
        cboStaff->clear();
        staffid.clear();
        // Entry 0 is the "all" entry with id 0, so index i of the picker and of staffid always
        // name the same staff member; refresh and preview map the current index through this list.
        cboStaff->addItem(QStringLiteral("-- All Staff -- "));
        staffid << 0;
        while (q.next()) {
            cboStaff->addItem(q.value(QStringLiteral("empname")).toString());
            staffid << q.value(QStringLiteral("id")).toInt();
        }
        cboStaff->setCurrentIndex(0);
    } catch (const std::exception& e) {
        showError(m_prompter, e, Outcome::NoWrite,
                  QStringLiteral("%1 could not open.").arg(caption(m_kind)));
        return false;
    }
    return true;
}

void TStaffwiseClientList_frm::refresh() {
    const int index = cboStaff->currentIndex();
    // Index 0, or one outside the list such as -1 on an empty picker, gives 0, the "all" value;
    // e.g. index 2 gives the id read for the second database row.
    const int staff = index > 0 && index < staffid.size() ? staffid[index] : 0;
    // Runs outside the try, so when the rebuild throws the model is untouched and the grid keeps
    // its previous rows while the exception goes to the caller.
    clientlists::rebuildWorkTable(
        m_session.gUserId, clientlists::staffwiseWorkTable(m_kind, m_session.gUserId, staff));
    try {
        fillquery(*m_outline, {clientlists::staffwiseOutline(m_kind, m_session.gUserId), {}});
    } catch (...) {
        m_outline->clear();
        throw;
    }
    const QList<Column> shown = columns(m_kind);
    const QSqlRecord fields = m_outline->record();
    // Hides every field first, so only the kind's listed columns are shown below, each with its
    // title and width.
    for (int c = 0; c < fields.count(); ++c)
        DBGrid1->setColumnHidden(c, true);
    for (const Column& col : shown) {
        const int c = fields.indexOf(QLatin1String(col.field));
        if (c < 0)
            continue;
        m_outline->setHeaderData(c, Qt::Horizontal, QLatin1String(col.title));
        DBGrid1->setColumnHidden(c, false);
        DBGrid1->setColumnWidth(c, col.width);
    }
    // The outline reads top to bottom: the shown columns in their order.
    for (int i = 0; i < shown.size(); ++i) {
        const int c = fields.indexOf(QLatin1String(shown[i].field));
        const int visual = DBGrid1->horizontalHeader()->visualIndex(c);
        DBGrid1->horizontalHeader()->moveSection(visual, i);
    }
}

// Fills a report request from the session's firm name and address and sends it for preview; any
// failure is shown and nothing is sent.
void TStaffwiseClientList_frm::preview(bool clientList) {
    try {
        const QString date = QLocale().toString(m_session.gDate, QLocale::ShortFormat);
        ReportRequest r;
        r.company = m_session.curfirmname;
        r.address = m_session.companyaddress;
        r.output = QStringLiteral("PREVIEW");
        r.poweredby = QStringLiteral("CRYSTAL");
        if (clientList) {
            r.report = QStringLiteral("CLIENTLIST");
            r.caption = QStringLiteral("STAFF");
            r.init = reportdate(m_session.fromdate);
            r.final = reportdate(m_session.todate);
            r.adate = date;
            r.bdate = date;
            r.firm = QString::number(m_session.curfirm);
        } else {
            // The employee report takes the picked staff id as its first value, mapped the same
            // way as in refresh, so "all" sends 0.
            const int index = cboStaff->currentIndex();
            r.report = QStringLiteral("EMPLOYEECLIENTLIST");
            r.init = QString::number(index > 0 && index < staffid.size() ? staffid[index] : 0);
            r.adate = QStringLiteral("Date: ") + date;
            r.bdate = adtobs(m_session.gDate);
        }
        requestreport(m_workstation, m_prompter, m_session, r);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

} // namespace orv
