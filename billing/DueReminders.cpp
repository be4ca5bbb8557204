/*
 * Builds the overdue list's SQL, checks recipients, fills message patterns and sends one reminder
 * per contract row and channel. DueReminderPosting::send runs validate, then write, which in one
 * transaction re-reads the contract row and its still-due invoices, renders the text and claims
 * the day's duereminder row. E-mail is handed over inside that transaction. An SMS is committed as
 * "pending" first, and only afterwards does deliverSms post it and record the gateway's answer, so
 * the day stays claimed even if the post or the update fails.
 */
#include "DueReminders.h"

#include "Calendar.h"
#include "ConfigLookups.h"
#include "ErrorReport.h"
#include "Notices.h"
#include "Session.h"
#include "TextRoutines.h"

#include <QRegularExpression>

namespace orv {

namespace {

// Built-in SMS pattern that reminderpattern falls back to when REMINDER_SMS is blank. SMS text is
// rendered with html false, so nothing in it is escaped.
const QString kSmsPattern =
    QStringLiteral("Dear {client}, Rs.{due} is due on invoice {invoices}. Kindly pay at your "
                   "earliest. Thank you, {company}.");
// Built-in e-mail pattern; it is HTML, so write renders it with html true, which escapes {client}
// and {company} and joins {amounts} with <br>.
const QString kEmailPattern = QStringLiteral(
    "Dear <b>{client}</b>,<br><br>As of {date} the following invoices are due:<br>{amounts}"
    "<br><b>Total due: Rs.{due}</b><br><br>Kindly pay at your earliest. Please ignore this mail "
    "if you have paid already.<br><br>{company}");

// Only the client and company names pass through here; invoice numbers and amounts are inserted
// unescaped even in HTML.
QString clientText(const QString& text, bool html) {
    return html ? text.toHtmlEscaped() : text;
}

} // namespace

// Anything other than Sms maps to "EMAIL". The code goes into duereminder.channel, part of the
// conflict key (sn, channel, remind_day) in write.
QString channelcode(ReminderChannel channel) {
    return channel == ReminderChannel::Sms ? QStringLiteral("SMS") : QStringLiteral("EMAIL");
}

namespace reminderqueries {

// Only a positive staff or firm adds a condition and a bind; 0 or less means no filter. The
// conditions land inside the due CTE, so they limit invoices before grouping and totals.
Statement dueReminderList(const DueReminderFilter& f) {
    Statement s;
    QString conditions;
    if (f.staff > 0) {
        conditions += QStringLiteral(" and a.staff=:staff");
        s.binds.insert(QStringLiteral(":staff"), f.staff);
    }
    if (f.firm > 0) {
        conditions += QStringLiteral(" and a.firm=:firm");
        s.binds.insert(QStringLiteral(":firm"), f.firm);
    }
    // reminded takes the latest non-failed reminder day per contract row over both channels.
    // listed drops rows reminded after :reminded_before. Heading rows (kind 1) and invoice rows
    // (kind 2) share sort_name and sn, so ordering by sort_name, sn, kind places each heading
    // directly above its invoices.
    s.text = QStringLiteral("with due as ("
                            " select a.inv_no, a.sn, a.ddate, a.staff, a.amount-a.paid as due,"
                            " cast(:today as date) - coalesce(a.payment_date, a.ddate) as days"
                            " from invoice a"
                            " where a.amount>a.paid and a.cancelled_at is null"
                            " and coalesce(a.payment_date, a.ddate)<=cast(:overdue_on as date)") +
             conditions +
             QStringLiteral(
                 "), reminded as ("
                 " select r.sn, max(r.remind_day) as last_day from duereminder r"
                 " where r.result<>'failed' and r.sn in (select d.sn from due d) group by r.sn"
                 "), listed as ("
                 " select d.*, m.last_day from due d left join reminded m on m.sn=d.sn"
                 " where m.last_day is null or m.last_day<=cast(:reminded_before as date))"
                 " select 0 as tick, 1 as kind, l.sn, c.firmname as clientname,"
                 " cast(null as varchar) as inv_no, cast(null as varchar) as bs_date,"
                 " max(l.days) as days, sum(l.due) as due, cast(null as varchar) as empname,"
                 " f.mobile, f.email, k.bs_date as last_reminded, s.shortfirm,"
                 " c.firmname as sort_name, cast(null as date) as ddate"
                 " from listed l join client c on c.sn=l.sn"
                 " left join clientinfo f on f.id=c.id"
                 " left join firms s on s.firm=c.firm"
                 " left join calendar k on k.ad_date=l.last_day"
                 " group by l.sn, c.firmname, f.mobile, f.email, k.bs_date, s.shortfirm"
                 " union all"
                 " select 0, 2, l.sn, null, l.inv_no, g.bs_date, l.days, l.due, e.empname,"
                 " null, null, null, null, c.firmname, l.ddate"
                 " from listed l join client c on c.sn=l.sn"
                 " left join calendar g on g.ad_date=l.ddate"
                 " left join emplist e on e.id=l.staff"
                 " order by sort_name, sn, kind, ddate, inv_no");
    // :today is bound separately because the days column counts from it, while the two cut-off
    // dates are derived from it.
    s.binds.insert(QStringLiteral(":today"), f.today);
    // With minDaysOverdue 30, an invoice whose payment date (or date) is exactly 30 days before
    // today is listed, and one 29 days before is not.
    s.binds.insert(QStringLiteral(":overdue_on"), f.today.addDays(-f.minDaysOverdue));
    // With notRemindedDays 14, a row last reminded exactly 14 days ago still shows, while one
    // reminded 13 days ago is hidden.
    s.binds.insert(QStringLiteral(":reminded_before"), f.today.addDays(-f.notRemindedDays));
    return s;
}

} // namespace reminderqueries

QString mobilerefusal(const QString& mobile) {
    // After trimming, the number must be exactly 10 digits with a leading 9. Spaces, dashes or a
    // leading + inside it all fail.
    static const QRegularExpression good(QStringLiteral("^9[0-9]{9}$"));
    const QString m = mobile.trimmed();
    if (m.isEmpty())
        return QStringLiteral("no mobile number");
    if (!good.match(m).hasMatch())
        return QStringLiteral("the mobile number %1 is not 10 digits beginning with 9").arg(m);
    return QString();
}

QString emailrefusal(const QString& email) {
    static const QRegularExpression good(QStringLiteral("^[^@\\s,;]+@[^@\\s,;]+\\.[^@\\s,;.]+$"));
    const QString e = email.trimmed();
    if (e.isEmpty())
        return QStringLiteral("no e-mail address");
    if (!good.match(e).hasMatch())
        return QStringLiteral("the e-mail address %1 is not valid").arg(e);
    return QString();
}

// Walks the invoices in the order given, gathering their numbers, one amount line each, the total
// and the largest days value.
QString remindertext(const QString& pattern, const ReminderFacts& facts, bool html) {
    QStringList numbers;
    QStringList amounts;
    Amount total;
    int days = 0;
    for (const ReminderInvoice& i : facts.invoices) {
        numbers << i.invNo;
        amounts << (html ? i.invNo + QStringLiteral(" of ") + i.bsDate + QStringLiteral(": Rs.") +
                               i.due.toGroupedString(2)
                         : i.invNo + QStringLiteral(" Rs.") + i.due.toGroupedString(2));
        total += i.due;
        // {days} is the worst case, not a sum: invoices 40 and 75 days overdue give 75.
        days = std::max(days, i.days);
    }
    // One pass, so that a value holding a placeholder's name is left as it is.
    const QHash<QString, QString> values{
        {QStringLiteral("client"), clientText(facts.client, html)},
        {QStringLiteral("company"), clientText(facts.company, html)},
        {QStringLiteral("invoices"), numbers.join(QStringLiteral(", "))},
        {QStringLiteral("amounts"),
         amounts.join(html ? QStringLiteral("<br>") : QStringLiteral(", "))},
        {QStringLiteral("due"), total.toGroupedString(2)},
        {QStringLiteral("days"), QString::number(days)},
        {QStringLiteral("date"), facts.bsToday}};
    // Only lowercase names in braces match. An unknown name such as {name} is skipped without
    // advancing at, so it stays in the output as written.
    static const QRegularExpression placeholder(QStringLiteral("\\{([a-z]+)\\}"));
    QString out;
    qsizetype at = 0;
    for (auto it = placeholder.globalMatch(pattern); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto value = values.constFind(m.captured(1));
        if (value == values.constEnd())
            continue;
        // Copies the pattern text between the previous placeholder and this one, then the value;
        // values are never rescanned.
        out += pattern.mid(at, m.capturedStart() - at) + *value;
        at = m.capturedEnd();
    }
    // Appends whatever follows the last replaced placeholder, or the whole pattern when none
    // matched.
    return out + pattern.mid(at);
}

// Blankness is judged after trimming, but a non-blank stored pattern is returned untrimmed.
QString reminderpattern(ReminderChannel channel, const QSqlDatabase& db) {
    const bool sms = channel == ReminderChannel::Sms;
    const QString stored =
        readconfig(sms ? QStringLiteral("REMINDER_SMS") : QStringLiteral("REMINDER_EMAIL"), db);
    if (!stored.trimmed().isEmpty())
        return stored;
    return sms ? kSmsPattern : kEmailPattern;
}

// Takes the working date, user, SMS token and URL from the session; sn, channel and invoices are
// left for the caller to set.
DueReminderDocument DueReminderDocument::forSession(const Session& session) {
    DueReminderDocument d;
    d.day = session.gDate;
    d.userId = session.gUserId;
    d.station = computername();
    d.irdUrl = session.gIRDURL;
    d.smsToken = session.GSMSPASSWORD;
    return d;
}

// Gathers every refusal instead of stopping at the first, but send throws only the first one. The
// first string names the widget the refusal concerns.
Refusals DueReminderPosting::validate() const {
    Refusals r;
    if (m_doc.sn <= 0 || m_doc.invoices.isEmpty())
        r.append({QStringLiteral("DBGrid1"), QStringLiteral("Due Reminders: tick the invoices to "
                                                            "remind the client of.")});
    if (!m_doc.day.isValid())
        r.append({QString(), QStringLiteral("Due Reminders: the working date is not set.")});
    if (m_doc.channel == ReminderChannel::Sms && !smsgatewayconfigured())
        r.append({QStringLiteral("chksms"),
                  QStringLiteral("SMS: no SMS gateway is set up on this workstation.")});
    return r;
}

// Every refusal throws before any insert. The transaction is committed only at the end, after the
// log, its invoice lines and any e-mail hand-over.
DueReminderPosting::Written DueReminderPosting::write(const QSqlDatabase& db) {
    const bool sms = m_doc.channel == ReminderChannel::Sms;
    Transaction t(db);
    const QVariantList row = lookupRow(
        QStringLiteral("select d.firmname, f.mobile, f.email, s.firmname as company from client d "
                       "left join clientinfo f on f.id=d.id left join firms s on s.firm=d.firm "
                       "where d.sn=:sn"),
        {{QStringLiteral(":sn"), m_doc.sn}}, db);
    if (row.isEmpty())
        throw PostingRefused({QStringLiteral("DBGrid1"),
                              QStringLiteral("Contract row %1 is no longer in the database: "
                                             "nothing sent.")
                                  .arg(m_doc.sn)});
    ReminderFacts facts;
    facts.client = row.at(0).toString();
    facts.company = row.at(3).toString();
    // Column 1 is the mobile and column 2 the e-mail. The value is trimmed before the check and
    // stored in that trimmed form.
    const QString recipient = (sms ? row.at(1) : row.at(2)).toString().trimmed();
    const QString why = sms ? mobilerefusal(recipient) : emailrefusal(recipient);
    if (!why.isEmpty())
        throw PostingRefused(
            {QStringLiteral("DBGrid1"),
             QStringLiteral("%1, %2: %3; nothing sent.")
                 .arg(facts.client, sms ? QStringLiteral("SMS") : QStringLiteral("e-mail"), why)});

    // Re-reads at sending time, so invoices paid or cancelled since the list was read drop out.
    // The days value is counted from the document's day.
    SqlQuery q(db);
    q
        .prepare(QStringLiteral(
            "select a.inv_no, c.bs_date, cast(:today as date) - coalesce(a.payment_date, "
            "a.ddate) as days, a.amount-a.paid as due from invoice a left join calendar c "
            "on c.ad_date=a.ddate where a.sn=:sn and a.inv_no=any(string_to_array(:invoices, "
            "',')) and a.amount>a.paid and a.cancelled_at is null order by a.ddate, a.inv_no"))
        .bind(QStringLiteral(":today"), m_doc.day)
        .bind(QStringLiteral(":sn"), m_doc.sn)
        .bind(QStringLiteral(":invoices"), m_doc.invoices.join(QLatin1Char(',')))
        .exec();
    while (q.next())
        facts.invoices.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(),
                               Amount::fromSql(q.value(3))});
    // All chosen invoices settled since listing means nothing is sent or written.
    if (facts.invoices.isEmpty())
        throw PostingRefused({QStringLiteral("DBGrid1"),
                              QStringLiteral("%1: nothing is due on the chosen invoices any "
                                             "more; nothing sent.")
                                  .arg(facts.client)});
    facts.bsToday = adtobs(m_doc.day, db);
    const QString text = remindertext(reminderpattern(m_doc.channel, db), facts, !sms);

    // The conflict target only covers rows whose result isn't 'failed'. A second non-failed
    // message for the same row, channel and day inserts nothing and returns no sno, while an
    // earlier failure does not block a retry.
    SqlQuery taken(db);
    taken
        .prepare(QStringLiteral(
            "insert into duereminder (sn, channel, remind_day, recipient, text, userid, station, "
            "result) values (:sn, :channel, :day, :recipient, :text, :userid, :station, :result) "
            "on conflict (sn, channel, remind_day) where result<>'failed' do nothing "
            "returning sno"))
        .bind(QStringLiteral(":sn"), m_doc.sn)
        .bind(QStringLiteral(":channel"), channelcode(m_doc.channel))
        .bind(QStringLiteral(":day"), m_doc.day)
        .bind(QStringLiteral(":recipient"), recipient)
        .bind(QStringLiteral(":text"), text)
        .bind(QStringLiteral(":userid"), m_doc.userId)
        .bind(QStringLiteral(":station"), m_doc.station)
        .bind(QStringLiteral(":result"), sms ? QStringLiteral("pending") : QStringLiteral("queued"))
        .exec();
    // A default Written has sno 0, which send reports as AlreadySent.
    Written w;
    if (!taken.next())
        return w;
    w.sno = taken.value(0).toInt();
    w.recipient = recipient;
    w.text = text;
    w.invoices = int(facts.invoices.size());
    SqlQuery line(db);
    line.prepare(QStringLiteral("insert into duereminder_invoice (reminder, inv_no, due) values "
                                "(:reminder, :inv_no, :due)"));
    // One line per invoice records its due amount as read inside this transaction.
    for (const ReminderInvoice& i : facts.invoices)
        line.bind(QStringLiteral(":reminder"), w.sno)
            .bind(QStringLiteral(":inv_no"), i.invNo)
            .bind(QStringLiteral(":due"), i.due.toSql())
            .exec();
    // Queued inside the transaction, so the log row and the mail hand-over commit or are lost
    // together.
    if (!sms)
        emailsend(m_dialect, m_doc.irdUrl, recipient, recipient, QStringLiteral("Koriva"),
                  facts.client, text, db);
    t.commit();
    return w;
}

// Runs after write has committed, so the "pending" row already exists. A gateway answer stores its
// status number as the result; a NoticeError stores "failed", which frees the day for another try.
ReminderOutcome DueReminderPosting::deliverSms(const Written& w, const QSqlDatabase& db) {
    ReminderOutcome o;
    o.recipient = w.recipient;
    o.invoices = w.invoices;
    QString result;
    try {
        o.status = smsgatewaypost(QStringLiteral("KoriVa"), m_doc.smsToken, w.recipient, w.text,
                                  m_doc.smsTimeoutMs);
        o.kind = ReminderOutcome::Kind::Sent;
        result = QString::number(o.status);
    } catch (const NoticeError& e) {
        o.kind = ReminderOutcome::Kind::Failed;
        o.error = e.message();
        result = QStringLiteral("failed");
    }
    // The message went (or not) whatever the log says; a log left "pending" still holds the
    // day, so nothing is sent twice.
    try {
        SqlQuery(db)
            .prepare(QStringLiteral("update duereminder set result=:result, error=:error where "
                                    "sno=:sno"))
            .bind(QStringLiteral(":result"), result)
            .bind(QStringLiteral(":error"), o.error.isEmpty() ? QVariant() : QVariant(o.error))
            .bind(QStringLiteral(":sno"), w.sno)
            .exec();
    } catch (const DbError& e) {
        // The error is logged instead of thrown, so the outcome of a message that already went out
        // still reaches the caller. The row stays "pending" and keeps the day claimed.
        logError(e,
                 QStringLiteral("due reminder %1: the gateway's answer %2").arg(w.sno).arg(result));
    }
    return o;
}

ReminderOutcome DueReminderPosting::send(const QSqlDatabase& db) {
    if (const Refusals r = validate(); !r.isEmpty())
        throw PostingRefused(r.first());
    const Written w = write(db);
    // The day was already taken, and a default ReminderOutcome is AlreadySent with nothing
    // written.
    if (w.sno == 0)
        return {};
    if (m_doc.channel == ReminderChannel::Sms)
        return deliverSms(w, db);
    // E-mail was queued by write, so no delivery step follows here.
    ReminderOutcome o;
    o.kind = ReminderOutcome::Kind::Queued;
    o.recipient = w.recipient;
    o.invoices = w.invoices;
    return o;
}

} // namespace orv
