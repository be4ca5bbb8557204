/*
 * Builds an outline of overdue invoices in which each contract-row heading (kind 1) is followed by
 * its invoice rows, and sends reminders by SMS, e-mail or both. ReminderListModel indexes each
 * fill by sn: the heading row, the client name, the invoice numbers and the order of the headings.
 * It keeps ticks as a set of unticked invoice numbers, so every invoice starts ticked after a
 * fill. The dialog fills its staff and firm lists once, on first show, and then refreshes. refresh
 * checks the two day counts and refills the model. send turns the ticked choices into one
 * DueReminderPosting per client and channel, counts the outcomes, reports them and refreshes.
 */
#include "DueReminder_frm.h"

#include "BillingFunction.h"
#include "DataGrid.h"
#include "DueReminders.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Fields.h"
#include "LookupDialog.h"
#include "Modal.h"
#include "Notices.h"
#include "NumberEdit.h"
#include "PostingReport.h"
#include "Prompter.h"
#include "Session.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace orv {

namespace {

// The statement's first columns.
constexpr int kTickColumn = 0;
constexpr int kKindColumn = 1;
constexpr int kSnColumn = 2;
constexpr int kClientColumn = 3;
constexpr int kInvNoColumn = 4;
// The kind value that marks a contract-row heading; any other value is an invoice row.
constexpr int kHeading = 1;

// The upper bound readDays accepts for both day fields; 0 is the lower bound.
constexpr int kMaxDays = 9999;

} // namespace

// ---------------------------------------------------------------------------------------
// The list

ReminderListModel::ReminderListModel(QObject* parent) : StyledQueryModel(parent) {
    // Heading rows are drawn bold, decided from the kind column of each record.
    setRowStyler([](const QSqlRecord& r) {
        StyledQueryModel::RowStyle s;
        s.bold = r.value(kKindColumn).toInt() == kHeading;
        return s;
    });
    setAmountFields({QStringLiteral("due")});
    setCentredFields({QStringLiteral("days")});
}

// Reads the raw query value through QSqlQueryModel::data. This qualified call skips the data
// overrides of this class and of StyledQueryModel.
int ReminderListModel::kind(int row) const {
    return QSqlQueryModel::data(index(row, kKindColumn)).toInt();
}

int ReminderListModel::sn(int row) const {
    return QSqlQueryModel::data(index(row, kSnColumn)).toInt();
}

QString ReminderListModel::invNo(int row) const {
    return QSqlQueryModel::data(index(row, kInvNoColumn)).toString();
}

// Clears every index and every tick before refilling, so no tick carries over from the previous
// list.
void ReminderListModel::fill(const QString& text, const QVariantMap& binds) {
    m_invoicesOf.clear();
    m_headingOf.clear();
    m_clientOf.clear();
    m_order.clear();
    m_unticked.clear();
    fillModel(*this, text, binds);
    // A single pass over the rows. A heading adds its sn to m_order; an invoice adds itself to the
    // list of its sn. Invoices whose sn has no heading never reach choices, because choices walks
    // only m_order.
    for (int row = 0; row < rowCount(); ++row) {
        const int key = sn(row);
        if (kind(row) == kHeading) {
            m_headingOf.insert(key, row);
            m_clientOf.insert(key, QSqlQueryModel::data(index(row, kClientColumn)).toString());
            m_order << key;
        } else {
            m_invoicesOf[key] << invNo(row);
        }
    }
}

// Walks the headings in list order and keeps only invoices that are not unticked. For example, a
// heading with sn 7 and invoices A and B, with B unticked, gives {7, client, [A]}. If both are
// unticked, no choice is made for sn 7.
QList<ReminderListModel::Choice> ReminderListModel::choices() const {
    QList<Choice> out;
    for (const int key : m_order) {
        Choice c{key, m_clientOf.value(key), {}};
        for (const QString& inv : m_invoicesOf.value(key))
            if (!m_unticked.contains(inv))
                c.invoices << inv;
        if (!c.invoices.isEmpty())
            out << c;
    }
    return out;
}

Qt::ItemFlags ReminderListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = StyledQueryModel::flags(index);
    // Only column 0 gets a check box.
    if (index.isValid() && index.column() == kTickColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// The tick column shows only its check box, since display and edit return nothing. An invoice row
// is checked unless it is in m_unticked. A heading counts its unticked invoices: with 3 invoices,
// 0 off is Checked, 1 off is PartiallyChecked and 3 off is Unchecked. A heading with no invoices
// is Checked.
QVariant ReminderListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() != kTickColumn)
        return StyledQueryModel::data(index, role);
    if (role == Qt::CheckStateRole) {
        if (kind(index.row()) != kHeading)
            return m_unticked.contains(invNo(index.row())) ? Qt::Unchecked : Qt::Checked;
        const QStringList& invoices = m_invoicesOf[sn(index.row())];
        const auto off = std::count_if(invoices.begin(), invoices.end(),
                                       [this](const QString& i) { return m_unticked.contains(i); });
        return off == 0 ? Qt::Checked
                        : (off == invoices.size() ? Qt::Unchecked : Qt::PartiallyChecked);
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QVariant();
    return StyledQueryModel::data(index, role);
}

bool ReminderListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != kTickColumn || role != Qt::CheckStateRole)
        return StyledQueryModel::setData(index, value, role);
    // Any state other than Unchecked counts as on, so a partial state from the view ticks
    // everything.
    const bool on = value.toInt() != Qt::Unchecked;
    const int key = sn(index.row());
    // On a heading, the change applies to every invoice of its contract row; on an invoice row,
    // only to that invoice.
    const QStringList invoices =
        kind(index.row()) == kHeading ? m_invoicesOf.value(key) : QStringList{invNo(index.row())};
    for (const QString& inv : invoices) {
        if (on)
            m_unticked.remove(inv);
        else
            m_unticked.insert(inv);
    }
    // The contract row's heading and its invoices follow each other.
    const int first = m_headingOf.value(key, index.row());
    // For example, a heading at row 10 with 3 invoices repaints rows 10 to 13. Without a known
    // heading, the range starts at the clicked row.
    const int last = first + int(m_invoicesOf.value(key).size());
    emit dataChanged(this->index(first, kTickColumn), this->index(last, kTickColumn),
                     {Qt::CheckStateRole});
    return true;
}

// ---------------------------------------------------------------------------------------
// The screen

TDueReminder_frm::TDueReminder_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TDueReminder_frm"));
    setWindowTitle(QStringLiteral("Due Reminders"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    auto* outer = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);
    addExitItem(bar, this);

    txtdays = textField(this, "txtdays", 4);
    // The default filter is at least 30 days overdue and not reminded for 14 days.
    txtdays->setText(QStringLiteral("30"));
    txtnotreminded = textField(this, "txtnotreminded", 4);
    txtnotreminded->setText(QStringLiteral("14"));
    for (QLineEdit* e : {txtdays, txtnotreminded}) {
        installkeyfilter(e, QStringLiteral("Integer"), QStringLiteral("NO"));
        e->setMaximumWidth(60);
    }
    cbostaff = new KeyedList(this, "cbostaff", QStringLiteral("Employee"));
    cbofirm = new KeyedList(this, "cbofirm", QStringLiteral("Firm"));
    cbofirm->setMinimumContentsLength(14);
    chksms = new QCheckBox(QStringLiteral("SMS"), this);
    chksms->setObjectName(QStringLiteral("chksms"));
    chksms->setChecked(true);
    chkemail = new QCheckBox(QStringLiteral("E-mail"), this);
    chkemail->setObjectName(QStringLiteral("chkemail"));
    chkemail->setChecked(true);
    btnrefresh = new QPushButton(QStringLiteral("&Refresh"), this);
    btnrefresh->setObjectName(QStringLiteral("btnrefresh"));
    btnrefresh->setAutoDefault(false);
    btnsend = new QPushButton(QStringLiteral("&Send"), this);
    btnsend->setObjectName(QStringLiteral("btnsend"));
    btnsend->setAutoDefault(false);
    connect(btnrefresh, &QPushButton::clicked, this, [this] { refresh(); });
    connect(btnsend, &QPushButton::clicked, this, [this] { send(); });

    auto* top = new QHBoxLayout;
    const auto labelled = [&](const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(w);
        top->addWidget(l);
        top->addWidget(w);
        top->addSpacing(12);
    };
    labelled(QStringLiteral("Overdue At Least (days)"), txtdays);
    labelled(QStringLiteral("Not Reminded For (days)"), txtnotreminded);
    labelled(QStringLiteral("Employee"), cbostaff);
    labelled(QStringLiteral("Firm"), cbofirm);
    top->addWidget(btnrefresh);
    top->addStretch(1);
    outer->addLayout(top);

    DBGrid1 = makeGrid(this, "DBGrid1", m_session);
    // An outline: a title click would tear the contract rows from their invoices.
    DBGrid1->horizontalHeader()->setSectionsClickable(false);
    m_rows = new ReminderListModel(this);
    DBGrid1->setSourceModel(m_rows);
    outer->addWidget(DBGrid1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Send by"), this));
    bottom->addWidget(chksms);
    bottom->addWidget(chkemail);
    bottom->addStretch(1);
    bottom->addWidget(btnsend);
    outer->addLayout(bottom);
    resize(1100, 650);
}

TDueReminder_frm::~TDueReminder_frm() = default;

// opening sets m_opened itself, so later shows, such as after a hide, do not refill the lists or
// the grid.
void TDueReminder_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_opened)
        opening();
}

void TDueReminder_frm::opening() {
    m_opened = true;
    const FirstErrorOnly once;
    try {
        cbostaff->fill(billingqueries::staffList(), QStringLiteral("id"),
                       QStringLiteral("empname"));
        // An entry keyed 0 is put ahead of the fetched staff; the firm list gets the same below.
        cbostaff->prependEntry(QStringLiteral("All Staff"), 0);
        cbofirm->fill(billingqueries::activeFirms(), QStringLiteral("firm"),
                      QStringLiteral("shortfirm"));
        cbofirm->prependEntry(QStringLiteral("All Firm"), 0);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
    refresh();
}

// Parses the trimmed text as a whole number and accepts 0 to kMaxDays inclusive. For example, " 45
// " gives 45, while "", "-1" and "10000" are refused by naming the field. *days is written even
// when the text is refused.
bool TDueReminder_frm::readDays(QLineEdit* field, const QString& caption, int* days) {
    bool ok = false;
    *days = field->text().trimmed().toInt(&ok);
    if (ok && *days >= 0 && *days <= kMaxDays)
        return true;
    showRefusal(
        this, m_prompter,
        {field->objectName(), QStringLiteral("%1: type a whole number of days from 0 to %2.")
                                  .arg(caption)
                                  .arg(kMaxDays)});
    return false;
}

bool TDueReminder_frm::refresh() {
    DueReminderFilter f;
    // The || stops at the first bad field, so only one refusal is shown and no query runs.
    if (!readDays(txtdays, QStringLiteral("Overdue At Least"), &f.minDaysOverdue) ||
        !readDays(txtnotreminded, QStringLiteral("Not Reminded For"), &f.notRemindedDays))
        return false;
    // The overdue days are measured against the session's date, gDate.
    f.today = m_session.gDate;
    f.staff = cbostaff->key();
    f.firm = cbofirm->key();
    const Statement s = reminderqueries::dueReminderList(f);
    try {
        // If the fill throws, the model's indexes have already been cleared, and the columns are
        // not set again.
        m_rows->fill(s.text, s.binds);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
        return false;
    }
    showColumns();
    return true;
}

void TDueReminder_frm::showColumns() {
    orv::showColumns(*DBGrid1, *m_rows,
                     {{QStringLiteral("tick"), QStringLiteral(" ")},
                      {QStringLiteral("clientname"), QStringLiteral("Client")},
                      {QStringLiteral("shortfirm"), QStringLiteral("Firm")},
                      {QStringLiteral("inv_no"), QStringLiteral("Inv No.")},
                      {QStringLiteral("bs_date"), QStringLiteral("Date")},
                      {QStringLiteral("days"), QStringLiteral("Days Overdue")},
                      {QStringLiteral("due"), QStringLiteral(" Due")},
                      {QStringLiteral("empname"), QStringLiteral("Employee")},
                      {QStringLiteral("mobile"), QStringLiteral("Mobile")},
                      {QStringLiteral("email"), QStringLiteral("E-mail")},
                      {QStringLiteral("last_reminded"), QStringLiteral("Last Reminded")}});
    DBGrid1->resizeColumnsToContents();
}

// The checks run in this order: a channel is chosen, something is ticked, the SMS gateway is set
// up when SMS is ticked, and the user confirms, with No as the default answer.
void TDueReminder_frm::send() {
    QList<ReminderChannel> channels;
    if (chksms->isChecked())
        channels << ReminderChannel::Sms;
    if (chkemail->isChecked())
        channels << ReminderChannel::Email;
    if (channels.isEmpty()) {
        showRefusal(
            this, m_prompter,
            {QStringLiteral("chksms"), QStringLiteral("Send by: tick SMS, E-mail or both.")});
        return;
    }
    const QList<ReminderListModel::Choice> choices = m_rows->choices();
    if (choices.isEmpty()) {
        showRefusal(this, m_prompter,
                    {QStringLiteral("DBGrid1"),
                     QStringLiteral("Send: tick the invoices to remind the clients of.")});
        return;
    }
    if (chksms->isChecked() && !smsgatewayconfigured()) {
        showRefusal(this, m_prompter,
                    {QStringLiteral("chksms"),
                     QStringLiteral("SMS: no SMS gateway is set up on this workstation; untick "
                                    "SMS to send e-mails only.")});
        return;
    }
    QStringList by;
    for (const ReminderChannel c : channels)
        by << (c == ReminderChannel::Sms ? QStringLiteral("SMS") : QStringLiteral("e-mail"));
    // The count is of contract rows, not of invoices.
    if (m_prompter.question(QStringLiteral("Send reminders to %1 client(s) by %2?")
                                .arg(choices.size())
                                .arg(by.join(QStringLiteral(" and "))),
                            QStringLiteral("Due Reminders"), Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;

    int queued = 0;
    int sent = 0;
    int skipped = 0;
    QStringList answered; // by the gateway with an error status
    QStringList failed;
    QStringList already;
    QStringList refused;
    QString gatewayDown;
    const Dialect dialect = Dialect::of(m_session);
    // The loops make one posting for each pair of client and channel. For example, 3 choices by
    // SMS and e-mail make 6 postings, with SMS tried before e-mail for each client.
    for (const ReminderListModel::Choice& c : choices) {
        for (const ReminderChannel channel : channels) {
            const bool sms = channel == ReminderChannel::Sms;
            // A gateway that did not answer one message is not asked for the next ones.
            if (sms && !gatewayDown.isEmpty()) {
                ++skipped;
                continue;
            }
            DueReminderDocument d = DueReminderDocument::forSession(m_session);
            d.sn = c.sn;
            d.channel = channel;
            d.invoices = c.invoices;
            DueReminderPosting posting(d, dialect);
            try {
                const ReminderOutcome o = posting.send();
                switch (o.kind) {
                case ReminderOutcome::Kind::Queued:
                    ++queued;
                    break;
                case ReminderOutcome::Kind::Sent:
                    // Only a 2xx status counts as sent. Any other status is listed with the
                    // client, for example "Name (HTTP 500)".
                    if (o.status >= 200 && o.status < 300)
                        ++sent;
                    else
                        answered << QStringLiteral("%1 (HTTP %2)").arg(c.client).arg(o.status);
                    break;
                case ReminderOutcome::Kind::Failed:
                    failed << c.client;
                    // The later SMS skip only checks that gatewayDown is not empty.
                    gatewayDown = o.error;
                    break;
                case ReminderOutcome::Kind::AlreadySent:
                    already << QStringLiteral("%1 (%2)").arg(
                        c.client, sms ? QStringLiteral("SMS") : QStringLiteral("e-mail"));
                    break;
                }
            } catch (const PostingRefused& e) {
                refused << e.refusal().message;
            } catch (const std::exception& e) {
                showError(m_prompter, e, Outcome::NothingSaved,
                          QStringLiteral("The reminder of %1 was not sent; the reminders "
                                         "before it were.")
                              .arg(c.client));
                refresh();
                return;
            }
        }
    }

    // A count line appears for each ticked channel, even when its count is zero. The other lines
    // appear only when they have content.
    QStringList lines;
    if (chkemail->isChecked())
        lines << QStringLiteral("E-mails queued: %1").arg(queued);
    if (chksms->isChecked())
        lines << QStringLiteral("SMS sent: %1").arg(sent);
    if (!answered.isEmpty())
        lines << QStringLiteral("SMS the gateway refused: ") + answered.join(QStringLiteral(", "));
    if (!failed.isEmpty())
        lines << QStringLiteral("SMS failed: ") + failed.join(QStringLiteral(", ")) +
                     QStringLiteral(" - ") + gatewayDown;
    if (skipped > 0)
        lines << QStringLiteral("SMS not tried after the gateway failed: %1").arg(skipped);
    if (!already.isEmpty())
        lines << QStringLiteral("Already reminded today, not sent again: ") +
                     already.join(QStringLiteral(", "));
    for (const QString& r : refused)
        lines << r;
    m_prompter.information(lines.join(QLatin1Char('\n')), QStringLiteral("Due Reminders"));
    // The refresh reloads the list, which also ticks every invoice again.
    refresh();
}

} // namespace orv
