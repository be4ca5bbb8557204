/*
 * Runs a hardware bill on screen: the user picks a client and a bill date, then types item lines
 * one at a time. Enter in Cost checks each line and stores it in a per-user, per-workstation work
 * table through HardwareWorkTable. After every add or delete, the grid and the totals row are read
 * back from that table. The work table is created and the entry id drawn only on the first show.
 * Post hands the screen's header and the stored lines to HardwareBillPosting, then clears the
 * screen for the next bill.
 */
#include "HardwareBillEntry_frm.h"

#include "BsDateEdit.h"
#include "Calendar.h"
#include "ClientSearch_frm.h"
#include "DataAccess.h"
#include "DataGrid.h"
#include "Dialect.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Fields.h"
#include "HardwareBillPosting.h"
#include "LookupDialog.h"
#include "Modal.h"
#include "NumberEdit.h"
#include "PostingReport.h"
#include "Prompter.h"
#include "Session.h"
#include "StyledQueryModel.h"
#include "TextRoutines.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

namespace orv {

namespace {

const QString kZero = QStringLiteral("0.00");

// Date boxes get object names as text boxes do; refusals from HardwareBillPosting name the box
// they are about by these names, for example txtbs_date1.
BsDateEdit* dateEdit(QWidget* parent, const char* name) {
    auto* e = new BsDateEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// A worked-out figure: shown, right-aligned, never typed.
QLineEdit* figureField(QWidget* parent, const char* name) {
    QLineEdit* e = textField(parent, name, 0, true);
    e->setAlignment(Qt::AlignRight);
    // ClickFocus keeps Tab from stopping on a worked-out figure, but it can still be clicked into.
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

} // namespace

// The work table is bound to the session's user id and this computer's name, so the same user on
// two workstations keeps two separate sets of lines.
THardwareBillEntry_frm::THardwareBillEntry_frm(Session& session, Prompter& prompter,
                                               QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter),
      m_lines(std::make_unique<HardwareWorkTable>(Dialect::of(session), session.gUserId,
                                                  computername())) {
    setObjectName(QStringLiteral("THardwareBillEntry_frm"));
    setWindowTitle(QStringLiteral("Hardware Bill Entry"));
    buildScreen();
    chainEnter();
    reportRefusals(this, m_prompter);
}

THardwareBillEntry_frm::~THardwareBillEntry_frm() = default;

void THardwareBillEntry_frm::buildScreen() {
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);
    addExitItem(bar, this);

    auto* head = new QGroupBox(this);
    auto* h = new QGridLayout(head);
    txtClientname = textField(head, "txtClientname");
    // txtid and txtsn are read-only and only pickClient fills them; post sends them through toInt,
    // so an empty box becomes 0, which the posting check refuses as no client.
    txtid = textField(head, "txtid", 0, true);
    txtid->setMaximumWidth(80);
    txtsn = textField(head, "txtsn", 0, true);
    txtsn->setMaximumWidth(80);
    txtsn->setFocusPolicy(Qt::ClickFocus);
    // The entry date only shows the session's working date; posting takes the working date from
    // the session, not from this box.
    txtbs_date = dateEdit(head, "txtbs_date");
    txtbs_date->setReadOnly(true);
    txtbs_date->setFocusPolicy(Qt::ClickFocus);
    txtEntryId = textField(head, "txtEntryId", 0, true);
    txtEntryId->setFocusPolicy(Qt::ClickFocus);
    txtEntryId->setMaximumWidth(100);
    // The bill date is the one date the user types; post passes its text to the calendar check,
    // which refuses a day the calendar lacks.
    txtbs_date1 = dateEdit(head, "txtbs_date1");
    // Captions name their boxes, so that a refusal names the field it is about.
    const auto labelFor = [](const QString& text, QWidget* box, QWidget* parent) {
        auto* l = new QLabel(text, parent);
        l->setBuddy(box);
        return l;
    };
    h->addWidget(labelFor(QStringLiteral("Client Name"), txtClientname, head), 0, 0);
    {
        auto* row = new QHBoxLayout;
        row->addWidget(txtid);
        row->addWidget(txtsn);
        row->addWidget(txtClientname, 1);
        h->addLayout(row, 0, 1, 1, 5);
    }
    h->addWidget(new QLabel(QStringLiteral("Entry Date"), head), 1, 0);
    h->addWidget(txtbs_date, 1, 1);
    h->addWidget(new QLabel(QStringLiteral("Entry Id"), head), 1, 2);
    h->addWidget(txtEntryId, 1, 3);
    h->addWidget(labelFor(QStringLiteral("Bill Date"), txtbs_date1, head), 1, 4);
    h->addWidget(txtbs_date1, 1, 5);
    h->setColumnStretch(6, 1);
    outer->addWidget(head);

    auto* itemBox = new QGroupBox(this);
    auto* g = new QGridLayout(itemBox);
    g->setHorizontalSpacing(4);
    txtparticular = textField(itemBox, "txtparticular", 50);
    cbotype = new QComboBox(itemBox);
    cbotype->setObjectName(QStringLiteral("cbotype"));
    // S and P are the only types the item check accepts; marginFor gives 50 for S and 70 for any
    // other type.
    cbotype->addItems({QStringLiteral("S"), QStringLiteral("P")});
    txtqty = textField(itemBox, "txtqty", 6);
    txtqty->setAlignment(Qt::AlignRight);
    installkeyfilter(txtqty, QStringLiteral("Integer"), QStringLiteral("NO"));
    txtrate = new AmountField(itemBox, "txtrate", QStringLiteral("Rate"));
    txtamount = figureField(itemBox, "txtamount");
    txtinhouse = new AmountField(itemBox, "txtinhouse", QStringLiteral("Inhouse"));
    txtcost = new AmountField(itemBox, "txtcost", QStringLiteral("Cost"));
    txtmargin = new AmountField(itemBox, "txtmargin", QStringLiteral("Margin"));
    // The cap of 100 on Margin is the same limit the item check applies to margin.
    txtmargin->setLimit(Amount::fromWhole(100));
    txttotal = figureField(itemBox, "txttotal");
    txtincome = figureField(itemBox, "txtincome");
    txtexpenses = figureField(itemBox, "txtexpenses");
    // Captions go in row 0 and boxes in row 1, one column per pair in this order. Each caption is
    // a buddy of its box, so a refusal naming, say, txtcost can point at the Cost caption.
    const QList<std::pair<QString, QWidget*>> line{{QStringLiteral("Particular"), txtparticular},
                                                   {QStringLiteral("Type"), cbotype},
                                                   {QStringLiteral("Qty"), txtqty},
                                                   {QStringLiteral("Rate"), txtrate},
                                                   {QStringLiteral("Amount"), txtamount},
                                                   {QStringLiteral("Inhouse"), txtinhouse},
                                                   {QStringLiteral("Cost"), txtcost},
                                                   {QStringLiteral("Margin"), txtmargin},
                                                   {QStringLiteral("Total"), txttotal},
                                                   {QStringLiteral("Income"), txtincome},
                                                   {QStringLiteral("Expenses"), txtexpenses}};
    for (int c = 0; c < line.size(); ++c) {
        g->addWidget(labelFor(line.at(c).first, line.at(c).second, itemBox), 0, c);
        g->addWidget(line.at(c).second, 1, c);
    }
    // Particular gets four shares of spare width. Type in column 1 gets none, and every column
    // from Qty on gets one share.
    g->setColumnStretch(0, 4);
    for (int c = 2; c < line.size(); ++c)
        g->setColumnStretch(c, 1);
    outer->addWidget(itemBox);

    DBGrid1 = makeGrid(this, "DBGrid1", m_session);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Holds the rows of linesStatement; the named fields are shown as money.
    m_rows = new StyledQueryModel(this);
    m_rows->setAmountFields({QStringLiteral("rate"), QStringLiteral("amount"),
                             QStringLiteral("inhouse"), QStringLiteral("cost"),
                             QStringLiteral("margin"), QStringLiteral("total"),
                             QStringLiteral("income"), QStringLiteral("expenses")});
    DBGrid1->setSourceModel(m_rows);
    // Double-clicking a line asks before deleting it; nothing else on the screen deletes lines.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { removeItem(); });
    outer->addWidget(DBGrid1, 2);

    auto* totals = new QGridLayout;
    totals->setHorizontalSpacing(4);
    totals->setVerticalSpacing(0);
    auto* totalCaption = new QLabel(QStringLiteral("Total"), this);
    totalCaption->setStyleSheet(QStringLiteral("font-weight: bold;"));
    totals->addWidget(totalCaption, 1, 0);
    int column = 1;
    // Captions go in row 0 and figures in row 1, starting at column 1 beside the bold Total
    // caption. With six figures in columns 1 to 6, Post lands in column 7.
    for (auto [field, name, caption] :
         {std::tuple{&txtamount1, "txtamount1", "Amount"},
          std::tuple{&txtinhouse1, "txtinhouse1", "Inhouse"},
          std::tuple{&txtcost1, "txtcost1", "Cost"}, std::tuple{&txttotal1, "txttotal1", "Total"},
          std::tuple{&txtincome1, "txtincome1", "Income"},
          std::tuple{&txtexpenses1, "txtexpenses1", "Expenses"}}) {
        *field = figureField(this, name);
        totals->addWidget(new QLabel(QLatin1String(caption), this), 0, column);
        totals->addWidget(*field, 1, column++);
    }
    btnpost = new QPushButton(QStringLiteral("&Post"), this);
    btnpost->setObjectName(QStringLiteral("btnpost"));
    btnpost->setAutoDefault(false);
    connect(btnpost, &QPushButton::clicked, this, [this] { post(); });
    totals->addWidget(btnpost, 1, column);
    outer->addLayout(totals);

    // Earlier bills would go here; it shows its columns only.
    DBGrid2 = makeGrid(this, "DBGrid2", m_session);
    DBGrid2->verticalHeader()->hide();
    DBGrid2->horizontalHeader()->setStretchLastSection(true);
    // A model with no rows and no columns, given header labels only, so the grid shows headings
    // and nothing else.
    auto* empty = new QStandardItemModel(0, 0, this);
    empty->setHorizontalHeaderLabels(
        {QStringLiteral("Date"), QStringLiteral("Inv No."), QStringLiteral("Client"),
         QStringLiteral("Particular"), QStringLiteral("Type"), QStringLiteral("Qty"),
         QStringLiteral("Rate"), QStringLiteral("Amount"), QStringLiteral("Inhouse"),
         QStringLiteral("Cost"), QStringLiteral("Margin"), QStringLiteral("Income"),
         QStringLiteral("Expenses")});
    DBGrid2->setSourceModel(empty);
    outer->addWidget(DBGrid2, 1);

    // Each keystroke in Rate, Inhouse, Cost, Margin or Qty redoes the line's figures, so they
    // always match what item() would store.
    for (QLineEdit* e :
         {static_cast<QLineEdit*>(txtrate), static_cast<QLineEdit*>(txtinhouse),
          static_cast<QLineEdit*>(txtcost), static_cast<QLineEdit*>(txtmargin), txtqty})
        connect(e, &QLineEdit::textChanged, this, [this] { recalculate(); });
    // Qty is tidied only when editing ends, not on each keystroke, so half-typed text is left
    // alone.
    connect(txtqty, &QLineEdit::editingFinished, this, [this] { tidyQty(); });
    // Changing the type overwrites the margin with that type's default (S 50, P 70), so a
    // hand-typed margin must be entered after the type.
    connect(cbotype, &QComboBox::currentTextChanged, this,
            [this](const QString& type) { txtmargin->setAmount(HardwareItem::marginFor(type)); });
    // A day the calendar lacks keeps the focus.
    connect(txtbs_date1, &BsDateEdit::left, this, [this] {
        // Refocusing is deferred to the next event-loop turn, so it runs after the focus move that
        // raised left has finished and is not undone by it.
        if (!bsdateexists(txtbs_date1->text()))
            QTimer::singleShot(0, txtbs_date1, [this] { txtbs_date1->setFocus(); });
    });
    resize(1100, 680);
}

// Enter walks the bill as it is typed; Enter in Cost adds the item, and an empty
// Particular goes to Post.
void THardwareBillEntry_frm::chainEnter() {
    // Enter in Client Name and in Bill Date both lead to txtid. Enter in Cost adds the item, and
    // an added item returns focus to Particular.
    m_enter = new EnterChain(this);
    m_enter->link(txtClientname, txtid)
        .link(txtbs_date1, txtid)
        .link(txtparticular,
              [this] {
                  if (txtparticular->text().trimmed().isEmpty())
                      btnpost->setFocus();
                  else
                      cbotype->setFocus();
              })
        .link(cbotype, txtqty)
        .link(txtqty, txtrate)
        .link(txtrate, txtinhouse)
        .link(txtinhouse, txtcost)
        .link(txtcost, [this] { addItem(); });
    // Arriving at txtid opens the client search. The search is deferred so the modal dialog opens
    // only after the current key handling has returned.
    m_enter->onEntered(txtid, [this] { QTimer::singleShot(0, this, [this] { pickClient(); }); });
    m_enter->onEntered(txtparticular, [this] { clearLine(); });
}

// Qt sends a show event each time the dialog is shown; m_shown makes the setup below run only once
// per dialog.
void THardwareBillEntry_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The entry id is given once per opening; lines of an unposted bill wait in the table.
    const FirstErrorOnly once;
    try {
        // Order matters: the work table must exist before lines are read. If any step throws, the
        // rest of the block is skipped, but opening still runs.
        m_lines->create();
        txtEntryId->setText(QString::number(nextnumber(
            Dialect::of(m_session), QStringLiteral("hardwarebill"), QStringLiteral("entryid"))));
        txtbs_date1->setText(adtobs(m_session.gDate));
    } catch (const DbError& e) {
        showError(m_prompter, e);
    }
    opening();
}

// Starts a new bill on screen: the client and the line are cleared, while the entry id and bill
// date stay. refreshLines shows any lines still waiting in the work table.
void THardwareBillEntry_frm::opening() {
    txtid->clear();
    txtsn->clear();
    txtClientname->clear();
    try {
        // adtobs turns the working date into calendar text and may throw DbError, which is shown;
        // the clearing and refresh still go on.
        txtbs_date->setText(adtobs(m_session.gDate));
    } catch (const DbError& e) {
        showError(m_prompter, e);
    }
    clearLine();
    refreshLines();
    txtbs_date1->setFocus();
}

// Index 0 is S, so a fresh line starts with qty 0, zero amounts and margin 50. recalculate then
// shows 0.00 in every figure.
void THardwareBillEntry_frm::clearLine() {
    txtparticular->clear();
    cbotype->setCurrentIndex(0);
    txtqty->setText(QStringLiteral("0"));
    for (AmountField* f : {txtrate, txtinhouse, txtcost})
        f->setAmount(Amount());
    // The margin follows the type from the start.
    txtmargin->setAmount(HardwareItem::marginFor(cbotype->currentText()));
    recalculate();
}

HardwareItem THardwareBillEntry_frm::item() const {
    HardwareItem i;
    i.particular = txtparticular->text();
    i.type = cbotype->currentText();
    // Text that is no whole number is no quantity: refused by name, not taken as 0.
    bool whole = false;
    const QString qty = txtqty->text().trimmed();
    // Examples: "" gives 0, and " 12 " gives 12. "12a" fails toInt and becomes -1 below, so the
    // item check refuses Qty by name instead of storing 0.
    i.qty = qty.isEmpty() ? 0 : qty.toInt(&whole);
    if (!qty.isEmpty() && !whole)
        i.qty = -1;
    i.rate = txtrate->amount();
    i.inhouse = txtinhouse->amount();
    i.cost = txtcost->amount();
    i.margin = txtmargin->amount();
    return i;
}

// Example: qty 2 at rate 100.00 gives amount 200.00; with inhouse 20.00 and cost 50.00, total is
// 130.00. Income plus expenses always adds back to the amount.
void THardwareBillEntry_frm::recalculate() {
    const HardwareItem i = item();
    txtamount->setText(formatamount(i.amount()));
    txttotal->setText(formatamount(i.total()));
    txtincome->setText(formatamount(i.income()));
    txtexpenses->setText(formatamount(i.expenses()));
}

void THardwareBillEntry_frm::tidyQty() {
    bool whole = false;
    txtqty->text().trimmed().toInt(&whole);
    // Text such as "12a" is left as typed, so item() can turn it into -1 for the check to refuse.
    if (whole || txtqty->text().trimmed().isEmpty())
        normalizenumberedit(txtqty, QStringLiteral("Integer"));
}

// Tidies and recalculates first, so the stored line matches the screen. On a refusal or a database
// error the line stays on screen for correction; on success the grid and totals are reread.
bool THardwareBillEntry_frm::addItem() {
    tidyQty();
    recalculate();
    try {
        // add checks the item and throws PostingRefused carrying the first refusal before anything
        // is written.
        m_lines->add(item());
    } catch (const PostingRefused& e) {
        showRefusal(this, m_prompter, e.refusal());
        return false;
    } catch (const DbError& e) {
        showError(m_prompter, e, Outcome::NothingSaved, QStringLiteral("The item was not added."));
        return false;
    }
    refreshLines();
    txtparticular->setFocus();
    return true;
}

void THardwareBillEntry_frm::removeItem() {
    // An empty record means no grid row is current, so nothing is asked or deleted.
    const QSqlRecord row = currentRecord(*DBGrid1, *m_rows);
    if (row.isEmpty())
        return;
    if (m_prompter.question(QStringLiteral("Are You Sure"), QStringLiteral("Delete Record"),
                            Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    try {
        // The line is found by its sn within this station; the grid row supplies the sn.
        m_lines->remove(row.value(QStringLiteral("sn")).toInt());
    } catch (const DbError& e) {
        showError(m_prompter, e, Outcome::NothingSaved,
                  QStringLiteral("The item was not removed."));
        return;
    }
    refreshLines();
}

// Rereads the lines and their sums from the work table. On a database error it returns before the
// grid's columns are set up.
void THardwareBillEntry_frm::refreshLines() {
    try {
        fillModel(*m_rows, m_lines->linesStatement(), m_lines->binds());
        const HardwareWorkTable::Totals t = m_lines->totals();
        txtamount1->setText(t.amount.toGroupedString(2));
        txtinhouse1->setText(t.inhouse.toGroupedString(2));
        txtcost1->setText(t.cost.toGroupedString(2));
        txttotal1->setText(t.total.toGroupedString(2));
        txtincome1->setText(t.income.toGroupedString(2));
        txtexpenses1->setText(t.expenses.toGroupedString(2));
    } catch (const DbError& e) {
        showError(m_prompter, e);
        return;
    }
    showColumns(*DBGrid1, *m_rows,
                {{QStringLiteral("particular"), QStringLiteral("Particular")},
                 {QStringLiteral("type"), QStringLiteral("Type")},
                 {QStringLiteral("qty"), QStringLiteral("Qty")},
                 {QStringLiteral("rate"), QStringLiteral("Rate")},
                 {QStringLiteral("amount"), QStringLiteral("Amount")},
                 {QStringLiteral("inhouse"), QStringLiteral("Inhouse")},
                 {QStringLiteral("cost"), QStringLiteral("Cost")},
                 {QStringLiteral("margin"), QStringLiteral("Margin")},
                 {QStringLiteral("total"), QStringLiteral("Total")},
                 {QStringLiteral("income"), QStringLiteral("Income")},
                 {QStringLiteral("expenses"), QStringLiteral("Expenses")}});
    // Widths follow the new contents, since each refresh can bring longer text.
    DBGrid1->resizeColumnsToContents();
}

// Only a search that returns an id above 0 replaces the client; a cancelled search keeps the
// client already shown. Either way, focus moves on to Particular.
void THardwareBillEntry_frm::pickClient() {
    TClientSearch_frm search(m_session, m_prompter, this);
    execModal(search);
    if (search.id > 0) {
        txtid->setText(QString::number(search.id));
        txtClientname->setText(search.firmname);
        txtsn->setText(QString::number(search.sn));
    }
    txtparticular->setFocus();
}

bool THardwareBillEntry_frm::post() {
    // The document takes the firm, fiscal year, working date and user from the session, and the
    // client and bill date from the screen.
    HardwareBillDocument d = HardwareBillDocument::forSession(m_session, m_lines->station());
    d.entryId = txtEntryId->text().toInt();
    d.clientId = txtid->text().toInt();
    d.sn = txtsn->text().toInt();
    d.clientName = txtClientname->text();
    d.billDateText = txtbs_date1->text();
    HardwareBillPosting posting(d, Dialect::of(m_session));
    try {
        // showFirstRefusal returns true when it showed a refusal; the question is not asked then.
        if (showFirstRefusal(this, m_prompter, posting.validate()))
            return false;
    } catch (const DbError& e) {
        showError(m_prompter, e);
        return false;
    }
    // No is the default answer, so a stray Enter does not post.
    if (m_prompter.question(QStringLiteral("Are You Sure"),
                            QStringLiteral("All Information Correct"), Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return false;
    try {
        posting.post();
    } catch (const std::exception& e) {
        // After any failure, the callback checks on the main database whether the bill was written
        // anyway; how this is reported is left to reportFailedPost.
        reportFailedPost(
            this, m_prompter, e, QStringLiteral("The hardware bill was not posted."),
            [&posting] { return posting.savedAfterFailure(mainDb()); }, mainDb());
        // Rereads the lines so the grid shows whether the work table still holds them after the
        // failure.
        refreshLines();
        return false;
    }
    // A posted bill has emptied the work table, so opening shows an empty grid and zero totals.
    opening();
    return true;
}

} // namespace orv
