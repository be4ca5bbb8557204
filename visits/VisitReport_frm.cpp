/*
 * Shows the visits of one range in a grid, and lets a visit's two reviews be read and saved.
 * TVisitReport_frm keeps its filters in a top panel: the date range, read from the session after
 * the shared TDateRangeFrm runs; a staff list, loaded on first show; and a client, picked through
 * TClientSearch_frm. A new range or client leads to runQuery, which refills the model. A
 * double-click opens TVisitReview_frm for the row's inv_no. That dialog reads the existing reviews
 * and saves either one through visitreviewupdate, and both dialogs report database errors through
 * the Prompter.
 */
#include "VisitReport_frm.h"

#include "ClientSearch_frm.h"
#include "DataGrid.h"
#include "DateRangeFrm.h"
#include "Dialect.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Fields.h"
#include "LookupDialog.h"
#include "Modal.h"
#include "Prompter.h"
#include "Session.h"
#include "StyledQueryModel.h"
#include "VisitFunction.h"
#include "VisitReportKit.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orv {

namespace {

// The most characters save() accepts for a review; the warning text in save() spells out the same
// number, so the two must change together.
constexpr int kReviewLength = 200;

// The label is parented to the buddy's parent, so the buddy must already be placed in its widget;
// the buddy link lets the label hand focus to its field.
QLabel* caption(const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, buddy->parentWidget());
    l->setBuddy(buddy);
    return l;
}

} // namespace

TVisitReport_frm::TVisitReport_frm(Session& session, Prompter& prompter, TDateRangeFrm& dateRange,
                                   QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_dateRange(dateRange) {
    setObjectName(QStringLiteral("VisitReport_frm"));
    setWindowTitle(QStringLiteral("Visit Report"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);

    // Every filter sits in this one panel, so presetClient can lock them all with a single
    // setEnabled.
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    auto* top = new QHBoxLayout(m_panel);
    top->setContentsMargins(0, 0, 0, 0);
    btndaterange = new QPushButton(QStringLiteral("&Date Range"), m_panel);
    btndaterange->setObjectName(QStringLiteral("btndaterange"));
    btndaterange->setAutoDefault(false);
    txtfrom = reportkit::rangeField(m_panel, "txtfrom");
    txtto = reportkit::rangeField(m_panel, "txtto");
    cbostaff = new KeyedList(m_panel, "cbostaff", QStringLiteral("Employee"));
    cbostaff->setMinimumContentsLength(18);
    txtid = textField(m_panel, "txtid", 10);
    txtid->setMaximumWidth(70);
    // Key presses reach eventFilter before the field, which is how Enter turns into the client
    // search.
    txtid->installEventFilter(this);
    txtsn = textField(m_panel, "txtsn", 10, true);
    txtsn->setMaximumWidth(70);
    txtfirmname = textField(m_panel, "txtfirmname", 0, true);
    txtfirmname->setMinimumWidth(260);
    top->addWidget(btndaterange);
    top->addWidget(caption(QStringLiteral("From"), txtfrom));
    top->addWidget(txtfrom);
    top->addWidget(caption(QStringLiteral("To"), txtto));
    top->addWidget(txtto);
    top->addWidget(caption(QStringLiteral("Employee"), cbostaff));
    top->addWidget(cbostaff);
    top->addWidget(caption(QStringLiteral("Client"), txtid));
    top->addWidget(txtid);
    top->addWidget(txtsn);
    top->addWidget(txtfirmname, 1);
    outer->addWidget(m_panel);
    // Client id and row both start at 0; runQuery reads the client id back from this text.
    txtid->setText(QStringLiteral("0"));
    txtsn->setText(QStringLiteral("0"));

    m_visits = new StyledQueryModel(this);
    m_visits->setAmountFields({QStringLiteral("visitcharge")});
    // A row whose sn1 is 1 is drawn bold; every other row keeps the default style.
    m_visits->setRowStyler([](const QSqlRecord& r) {
        StyledQueryModel::RowStyle s;
        s.bold = r.value(QStringLiteral("sn1")).toInt() == 1;
        return s;
    });
    DBGrid1 = reportkit::reportGrid(this, m_session, m_visits);
    outer->addWidget(DBGrid1, 1);

    QMenu* function = bar->addMenu(QStringLiteral("Function"));
    function->setObjectName(QStringLiteral("Function"));
    reportkit::addItem(function, "Exit", QStringLiteral("Exit"), Qt::Key_Escape,
                       [this] { reject(); });
    reportkit::addSearch(function, DBGrid1);

    connect(btndaterange, &QPushButton::clicked, this, [this] { DateRangeClick(); });
    // A double-click anywhere calls openReview, which itself skips rows that have no invoice
    // number.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { openReview(); });
    resize(1100, 650);
}

void TVisitReport_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The staff list is filled only on the first show; later shows keep the loaded list and its
    // current choice.
    if (m_staffLoaded)
        return;
    m_staffLoaded = true;
    // fillKeyed resets the choice to "All", so the key held before the load is read here and
    // selected again afterwards.
    const int chosen = cbostaff->key();
    reportkit::fillKeyed(
        cbostaff, QStringLiteral("-- All Staff -- "),
        QStringLiteral("select * from emplist where department=1 order by empname"),
        QStringLiteral("id"), QStringLiteral("empname"), m_prompter);
    cbostaff->selectKey(chosen);
}

bool TVisitReport_frm::eventFilter(QObject* watched, QEvent* event) {
    // Enter or a click into the client id field asks for the client.
    if (watched == txtid && txtid->isEnabled() && event->type() == QEvent::KeyPress) {
        // Only Return and Enter are caught, and only while txtid is enabled; when presetClient
        // locks the panel, the field counts as disabled and every key passes on.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The search opens from a zero-delay timer, after this key event has finished, and
            // returning true keeps Enter from reaching the field or a default button.
            QTimer::singleShot(0, this, [this] { pickClient(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Writes the three client fields as given; locked disables the whole panel, the date range button
// and staff list included. No query is run here.
void TVisitReport_frm::presetClient(int clientId, int rowSn, const QString& firmname, bool locked) {
    txtid->setText(QString::number(clientId));
    txtsn->setText(QString::number(rowSn));
    txtfirmname->setText(firmname);
    m_panel->setEnabled(!locked);
}

void TVisitReport_frm::pickClient() {
    // The search dialog lives on the stack; its id, sn and firmname are read after it closes.
    TClientSearch_frm search(m_session, m_prompter, this);
    // Closing the search without a choice keeps the client shown.
    if (execModal(search) != QDialog::Accepted || search.sn == 0)
        return;
    // An accepted search with sn 0 is treated like a cancel. A real choice fills the panel
    // unlocked and goes straight to the range dialog, whose close reruns the query.
    presetClient(search.id, search.sn, search.firmname, false);
    DateRangeClick();
}

void TVisitReport_frm::DateRangeClick() {
    // The query runs after the range dialog closes, whatever the dialog returned.
    execModal(m_dateRange);
    runQuery();
}

void TVisitReport_frm::runQuery() {
    // The range fields are written before the query, so they show the range even when the query
    // fails.
    txtfrom->setText(reportkit::rangeText(m_session, m_session.fromdate));
    txtto->setText(reportkit::rangeText(m_session, m_session.todate));
    // Text that is not a number becomes 0: " 12 " gives 12, "abc" gives 0.
    const int clientId = txtid->text().trimmed().toInt();
    if (!reportkit::run(*m_visits,
                        visitreportqueries::visitReport(m_session.fromdate, m_session.todate,
                                                        cbostaff->key(), clientId),
                        m_prompter))
        return;
    // Reached only after a successful run, so a failed query leaves the column layout untouched.
    showColumns(*DBGrid1, *m_visits,
                {{QStringLiteral("bsdate"), QStringLiteral("Date")},
                 {QStringLiteral("empname"), QStringLiteral("Staff")},
                 {QStringLiteral("billtime"), {}},
                 {QStringLiteral("tel"), QStringLiteral("Tel")},
                 {QStringLiteral("firmname"), QStringLiteral("Client Name")},
                 {QStringLiteral("address"), {}},
                 {QStringLiteral("service"), QStringLiteral("Service ")},
                 {QStringLiteral("hrs"), QStringLiteral("Hrs.")},
                 {QStringLiteral("empname1"), QStringLiteral("Asst. Staff")},
                 {QStringLiteral("visitcharge"), QStringLiteral("V. Charge")},
                 {QStringLiteral("in_time"), {}}});
    DBGrid1->resizeColumnsToContents();
}

void TVisitReport_frm::openReview() {
    const QModelIndex index = DBGrid1->currentIndex();
    if (!index.isValid())
        return;
    const QSqlRecord r = currentRecord(*DBGrid1, *m_visits);
    const QString invNo = r.value(QStringLiteral("inv_no")).toString();
    // Rows without an inv_no open no review dialog.
    if (invNo.isEmpty())
        return;
    // The review dialog lives on the stack and is shown modally; the report is not queried again
    // when it closes, so a saved review leaves the grid unchanged.
    TVisitReview_frm review(m_session, m_prompter, this);
    review.setVisit(invNo, r.value(QStringLiteral("firmname")).toString(),
                    r.value(QStringLiteral("service")).toString(),
                    r.value(QStringLiteral("empname")).toString());
    execModal(review);
}

TVisitReview_frm::TVisitReview_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("VisitReview_frm"));
    setWindowTitle(QStringLiteral("VisitReview_frm"));
    auto* outer = new QVBoxLayout(this);
    txtfirmname = textField(this, "txtfirmname", 0, true);
    txtservice = new QPlainTextEdit(this);
    txtservice->setObjectName(QStringLiteral("txtservice"));
    txtservice->setReadOnly(true);
    txtservice->setFixedHeight(txtservice->fontMetrics().lineSpacing() * 4 + 12);
    lblstaff = new QLabel(this);
    lblstaff->setObjectName(QStringLiteral("lblstaff"));
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Client"), this), 0, 0);
    form->addWidget(txtfirmname, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Service"), this), 1, 0, Qt::AlignTop);
    form->addWidget(txtservice, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Staff"), this), 2, 0);
    form->addWidget(lblstaff, 2, 1);
    outer->addLayout(form);

    // Builds one titled review box and writes its memo, check box and button into the member
    // pointers passed by reference, so both calls below must run before the connects that use
    // those pointers.
    const auto group = [this, outer](const QString& title, const char* memo, const char* box,
                                     const char* button, QPlainTextEdit*& text,
                                     QCheckBox*& reviewed, QPushButton*& save) {
        auto* g = new QGroupBox(title, this);
        auto* l = new QVBoxLayout(g);
        text = new QPlainTextEdit(g);
        text->setObjectName(QLatin1String(memo));
        // The group's title is the memo's label: messages about it name it so.
        text->setAccessibleName(title);
        text->setTabChangesFocus(true);
        text->setFixedHeight(text->fontMetrics().lineSpacing() * 4 + 12);
        reviewed = new QCheckBox(QStringLiteral("Reviewed"), g);
        reviewed->setObjectName(QLatin1String(box));
        // The check box is for display only: setVisit checks it when a review is read, save checks
        // it after a write, and it is only ever set to checked.
        reviewed->setEnabled(false);
        save = new QPushButton(QStringLiteral("Save"), g);
        save->setObjectName(QLatin1String(button));
        save->setAutoDefault(false);
        auto* row = new QHBoxLayout;
        row->addWidget(reviewed);
        row->addStretch();
        row->addWidget(save);
        l->addWidget(text);
        l->addLayout(row);
        outer->addWidget(g);
    };
    group(QStringLiteral("Team Leader Review"), "txtteamleader", "chkteamleader", "btnteamleader",
          txtteamleader, chkteamleader, btnteamleader);
    group(QStringLiteral("Client Review"), "txtclient", "chkclient", "btnclient", txtclient,
          chkclient, btnclient);
    connect(btnteamleader, &QPushButton::clicked, this, [this] { SaveTeamLeaderClick(); });
    connect(btnclient, &QPushButton::clicked, this, [this] { SaveClientClick(); });
    resize(560, 480);
}

void TVisitReview_frm::setVisit(const QString& invNo, const QString& firmname,
                                const QString& service, const QString& staff) {
    // The number is stored first, so save can still write even when reading the reviews fails.
    m_invNo = invNo;
    txtfirmname->setText(firmname);
    txtservice->setPlainText(service);
    lblstaff->setText(staff);
    try {
        const Statement s = visitreportqueries::reviews(invNo);
        SqlQuery q;
        q.prepare(s.text);
        for (auto it = s.binds.begin(); it != s.binds.end(); ++it)
            q.bind(it.key(), it.value());
        q.exec();
        while (q.next()) {
            // Kind "C" fills the client box, and any other kind fills the team leader's. With two
            // rows of one kind, the later row's text stays. The boxes are only ever written here,
            // so text already shown remains when no row comes back.
            const bool client = q.value(QStringLiteral("kind")).toString() == QLatin1String("C");
            (client ? txtclient : txtteamleader)
                ->setPlainText(q.value(QStringLiteral("review")).toString());
            (client ? chkclient : chkteamleader)->setChecked(true);
        }
    } catch (const DbError& e) {
        showError(m_prompter, e);
    }
}

void TVisitReview_frm::SaveTeamLeaderClick() {
    save(false);
}

void TVisitReview_frm::SaveClientClick() {
    save(true);
}

// The checks run in order: length, then a chosen visit, then the write. A failed check writes
// nothing and leaves the check box as it was.
void TVisitReview_frm::save(bool client) {
    QPlainTextEdit* memo = client ? txtclient : txtteamleader;
    const QString text = memo->toPlainText();
    const QString field =
        client ? QStringLiteral("Client Review") : QStringLiteral("Team Leader Review");
    // 201 characters fails and 200 passes; the memo gets focus so the text can be shortened.
    if (text.size() > kReviewLength) {
        m_prompter.warning(field + QStringLiteral(": at most 200 characters."));
        memo->setFocus();
        return;
    }
    if (m_invNo.isEmpty()) {
        m_prompter.warning(QStringLiteral("No visit is chosen: nothing was saved."));
        return;
    }
    try {
        // The dialect comes from the session, and the session's user id and the visit number go
        // along with the text; the kind picks which of the two reviews is written.
        visitreviewupdate(Dialect::of(m_session), text, m_session.gUserId, m_invNo,
                          client ? ReviewKind::Client : ReviewKind::TeamLeader);
        (client ? chkclient : chkteamleader)->setChecked(true);
    } catch (const DbError& e) {
        // The error is reported as nothing saved and names the review by its box's title.
        showError(m_prompter, e, Outcome::NothingSaved, field);
    }
}

} // namespace orv
