#pragma once

#include "Amount.h"
#include "Db.h"
#include "Dialect.h"
#include "Posting.h"
#include "QueryFill.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// Reminders of unpaid invoices: the list of what is overdue, the message texts and the
// sending of one message per contract row and channel, at most once a working day.
namespace orv {

struct Session;

enum class ReminderChannel { Sms, Email };
// "SMS" or "EMAIL", as the log keeps it.
QString channelcode(ReminderChannel channel);

// What the reminder list shows: unpaid invoices at least minDaysOverdue days past their
// expected payment date (their date when none is set), of contract rows not reminded in
// the last notRemindedDays days. Days are counted from the working day.
struct DueReminderFilter {
    QDate today;
    int minDaysOverdue = 30;
    int notRemindedDays = 14;
    int staff = 0; // the invoice's staff member; 0 all
    int firm = 0;  // the invoice's firm; 0 all
};

namespace reminderqueries {

// Per contract row a heading (kind 1: name, mobile, e-mail, total due, most days overdue,
// last reminded) followed by its invoices (kind 2), by client name.
Statement dueReminderList(const DueReminderFilter& f);

} // namespace reminderqueries

// Why a mobile number or e-mail address cannot be used; empty when it can. A mobile is 10
// digits beginning with 9.
QString mobilerefusal(const QString& mobile);
QString emailrefusal(const QString& email);

struct ReminderInvoice {
    QString invNo;
    QString bsDate;
    int days = 0;
    Amount due;
};

// What a message says: the placeholders {client}, {invoices}, {amounts}, {due}, {days},
// {company} and {date} of the pattern filled in; escaped for HTML when html.
struct ReminderFacts {
    QString client;
    QString company;
    QString bsToday;
    QList<ReminderInvoice> invoices;
};
QString remindertext(const QString& pattern, const ReminderFacts& facts, bool html);

// The patterns of the configuration (REMINDER_SMS, REMINDER_EMAIL), or the built-in ones when
// an item is blank.
QString reminderpattern(ReminderChannel channel, const QSqlDatabase& db = mainDb());

// One message: a contract row's chosen invoices over one channel.
struct DueReminderDocument {
    int sn = 0;
    ReminderChannel channel = ReminderChannel::Sms;
    QStringList invoices;
    QDate day; // the working day
    int userId = 0;
    QString station;
    QString irdUrl;   // gIRDURL, for sp_EmailSend
    QString smsToken; // GSMSPASSWORD
    int smsTimeoutMs = 10000;

    static DueReminderDocument forSession(const Session& session);
};

struct ReminderOutcome {
    enum class Kind {
        Queued,      // the e-mail is in the queue
        Sent,        // the gateway answered, status holds its HTTP status
        Failed,      // the SMS is logged, the gateway never answered (error says why)
        AlreadySent, // this contract row and channel had its message today: nothing written
    };
    Kind kind = Kind::AlreadySent;
    int status = 0;
    QString recipient;
    QString error;
    int invoices = 0;
};

class DueReminderPosting {
public:
    DueReminderPosting(DueReminderDocument document, Dialect dialect)
        : m_doc(std::move(document)), m_dialect(dialect) {}

    const DueReminderDocument& document() const { return m_doc; }

    // A contract row, a channel and at least one invoice.
    Refusals validate() const;
    // In one transaction: the contract row's recipient is checked, the chosen invoices still
    // due are read, the day's message is taken (or found taken: AlreadySent, nothing
    // written) with its invoices; an e-mail is handed to sp_EmailSend in the same
    // transaction ("queued"). An SMS is written "pending" and committed, then posted to the
    // gateway and its result written. Throws PostingRefused (no usable recipient, nothing due
    // any more: nothing written) or DbError.
    ReminderOutcome send(const QSqlDatabase& db = mainDb());

private:
    struct Written {
        int sno = 0;
        QString recipient;
        QString text;
        int invoices = 0;
    };
    // Empty sno when the day was taken.
    Written write(const QSqlDatabase& db);
    ReminderOutcome deliverSms(const Written& w, const QSqlDatabase& db);

    DueReminderDocument m_doc;
    Dialect m_dialect;
};

} // namespace orv
