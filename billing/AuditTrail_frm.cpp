/*
 * Lists the audit log of the money documents for a range of days, optionally narrowed to a user, a
 * table and part of a document number. audittrail::list builds the statement as text from an
 * AuditTrailFilter. The dialog fills its fields with defaults on first show. Refresh checks the
 * fields, reads the rows into the grid and keeps the statement, which Export then sends on.
 */
#include "AuditTrail_frm.h"

#include "BookScreenKit.h"
#include "BsDateEdit.h"
#include "Calendar.h"
#include "DataGrid.h"
#include "Dialect.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Fields.h"
#include "LookupDialog.h"
#include "Modal.h"
#include "Prompter.h"
#include "Session.h"
#include "StyledQueryModel.h"
#include "TextRoutines.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

namespace audittrail {

// These follow the All entry in cbotable at index 0, so refresh takes the table's text only past
// index 0.
QStringList tables() {
    return {QStringLiteral("invoice"), QStringLiteral("cashreceipt"), QStringLiteral("ledger"),
            QStringLiteral("hardwarebill")};
}

QString list(const Dialect& d, const AuditTrailFilter& f) {
    // The left joins keep a log row whose day is missing from the calendar or whose user is gone,
    // with an empty BS day or name.
    QString s =
        QStringLiteral(
            " select a.sno, a.logged_at, c.bs_date, a.table_name, a.action, a.docno, a.userid, "
            "u.username, a.station, cast(a.changes as text) as changes "
            " from audit_log a "
            " left join calendar c on c.ad_date=cast(a.logged_at as date) "
            " left join userlist u on u.userid=a.userid "
            " where a.logged_at>=") +
        d.sqldate(f.fromDate) + QStringLiteral(" and a.logged_at<") +
        d.sqldate(f.toDate.addDays(1));
    if (f.userId > 0)
        s += QStringLiteral(" and a.userid=") + QString::number(f.userId);
    if (!f.table.isEmpty())
        s += QStringLiteral(" and a.table_name=") + quoted(f.table);
    // The number is trimmed and matched as a pattern through the dialect, so part of a document
    // number finds it.
    if (!f.docno.trimmed().isEmpty())
        s += QStringLiteral(" and a.docno ") + d.likeOperator() + QLatin1Char(' ') +
             likepattern(d, f.docno.trimmed());
    return s + QStringLiteral(" order by a.sno");
}

} // namespace audittrail

TAuditTrail_frm::TAuditTrail_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TAuditTrail_frm"));
    setWindowTitle(QStringLiteral("Audit Trail"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    auto* outer = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);
    QAction* exportItem = bar->addAction(QStringLiteral("&Export"));
    exportItem->setObjectName(QStringLiteral("Export"));
    connect(exportItem, &QAction::triggered, this, [this] { exportList(); });
    addExitItem(bar, this);

    txtinit = new BsDateEdit(this);
    txtinit->setObjectName(QStringLiteral("txtinit"));
    txtfinal = new BsDateEdit(this);
    txtfinal->setObjectName(QStringLiteral("txtfinal"));
    cbouser = new KeyedList(this, "cbouser", QStringLiteral("User"));
    cbouser->setMinimumContentsLength(14);
    cbotable = new QComboBox(this);
    cbotable->setObjectName(QStringLiteral("cbotable"));
    cbotable->addItem(QStringLiteral(" -- All -- "));
    cbotable->addItems(audittrail::tables());
    txtdocno = new QLineEdit(this);
    txtdocno->setObjectName(QStringLiteral("txtdocno"));
    txtdocno->setMaxLength(30);
    btnrefresh = new QPushButton(QStringLiteral("&Refresh"), this);
    btnrefresh->setObjectName(QStringLiteral("btnrefresh"));
    // The button is not auto-default, so it doesn't become the default button when it takes focus.
    btnrefresh->setAutoDefault(false);
    connect(btnrefresh, &QPushButton::clicked, this, [this] { refresh(); });

    auto* top = new QHBoxLayout;
    const auto labelled = [&](const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(w);
        top->addWidget(l);
        top->addWidget(w);
        top->addSpacing(8);
    };
    labelled(QStringLiteral("From"), txtinit);
    labelled(QStringLiteral("To"), txtfinal);
    labelled(QStringLiteral("User"), cbouser);
    labelled(QStringLiteral("Table"), cbotable);
    labelled(QStringLiteral("Document"), txtdocno);
    top->addWidget(btnrefresh);
    top->addStretch();
    outer->addLayout(top);

    DBGrid1 = makeGrid(this, "DBGrid1", m_session);
    DBGrid1->setWordWrap(false);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    m_rows = new StyledQueryModel(this);
    // Cancellations show in bold.
    m_rows->setRowStyler([](const QSqlRecord& r) {
        StyledQueryModel::RowStyle s;
        s.bold = r.value(QStringLiteral("action")).toString() == QLatin1String("CANCEL");
        return s;
    });
    DBGrid1->setSourceModel(m_rows);
    outer->addWidget(DBGrid1, 1);
    resize(1100, 620);
}

TAuditTrail_frm::~TAuditTrail_frm() = default;

void TAuditTrail_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Defaults are filled only on the first show, so showing the dialog again keeps what was
    // typed.
    if (m_shown)
        return;
    m_shown = true;
    FirstErrorOnly once;
    try {
        // Each end of the range falls back to the working day when the session's day is unset.
        txtinit->setText(
            adtobs(m_session.fromdate.isValid() ? m_session.fromdate : m_session.gDate));
        txtfinal->setText(adtobs(m_session.todate.isValid() ? m_session.todate : m_session.gDate));
        cbouser->fill(QStringLiteral("select userid, username from userlist order by username"),
                      QStringLiteral("userid"), QStringLiteral("username"));
        // The All entry takes key 0, which the filter reads as every user.
        cbouser->prependEntry(QStringLiteral(" -- All -- "), 0);
    } catch (const DbError& e) {
        showError(m_prompter, e);
    }
}

bool TAuditTrail_frm::refresh() {
    AuditTrailFilter f;
    try {
        // From is checked before To; the first day the calendar lacks is named, gets the focus and
        // stops the read.
        for (auto [field, caption, day] : {std::tuple{txtinit, QStringLiteral("From"), &f.fromDate},
                                           std::tuple{txtfinal, QStringLiteral("To"), &f.toDate}}) {
            if (!bsdateexists(field->text())) {
                m_prompter.information(
                    caption + QStringLiteral(": \"%1\" is no date of the calendar; type it as "
                                             "YYYY/MM/DD.")
                                  .arg(field->text()));
                field->setFocus();
                return false;
            }
            *day = bstoad(field->text());
        }
    } catch (const DbError& e) {
        // bsdateexists and bstoad read the calendar, so a failed read ends here with its message.
        showError(m_prompter, e);
        return false;
    }
    // Both days exist by now; a range that runs backwards is refused before any read.
    if (f.toDate < f.fromDate) {
        m_prompter.information(QStringLiteral("To: the last day comes before the first."));
        txtfinal->setFocus();
        return false;
    }
    f.userId = cbouser->hasChoice() ? cbouser->key() : 0;
    f.table = cbotable->currentIndex() > 0 ? cbotable->currentText() : QString();
    f.docno = txtdocno->text();
    const QString statement = audittrail::list(Dialect::of(m_session), f);
    try {
        fillModel(*m_rows, statement);
    } catch (const DbError& e) {
        showError(m_prompter, e);
        return false;
    }
    // The statement is kept only after a read succeeds, so Export sends the statement of the last
    // successful read.
    m_statement = statement;
    // The grid shows these columns under these captions; changes is the log's changes column cast
    // to text.
    showColumns(*DBGrid1, *m_rows,
                {{QStringLiteral("logged_at"), QStringLiteral("Time")},
                 {QStringLiteral("bs_date"), QStringLiteral("Date")},
                 {QStringLiteral("table_name"), QStringLiteral("Table")},
                 {QStringLiteral("action"), QStringLiteral("Action")},
                 {QStringLiteral("docno"), QStringLiteral("Document")},
                 {QStringLiteral("username"), QStringLiteral("User")},
                 {QStringLiteral("station"), QStringLiteral("Workstation")},
                 {QStringLiteral("changes"), QStringLiteral("Changes (old -> new)")}});
    DBGrid1->resizeColumnsToContents();
    return true;
}

void TAuditTrail_frm::exportList() {
    // This exports the kept statement with the From and To texts as the fields hold them now.
    // Before the first successful Refresh, the statement is empty.
    bookkit::exportList(m_prompter, m_session, QStringLiteral("Audit Trail"), txtinit->text(),
                        txtfinal->text(), m_statement);
}

} // namespace orv
