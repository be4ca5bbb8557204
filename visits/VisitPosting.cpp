/*
 * Saves a visit document as one clientvisit row plus, when given, the client's mobile number, and
 * numbers new visits inside the same transaction. validate only collects refusals. post repeats
 * validate under the transaction, then either takes the key lock and the next number for an
 * insert, or reads and locks the row's old SOLVED value for an edit. It then fills a VisitRow and
 * hands it to clientvisitsave. The step hook reports each stage reached, and m_number outlives a
 * failure so savedAfterFailure can look for the row afterwards.
 */
#include "VisitPosting.h"

#include "Calendar.h"
#include "ConfigLookups.h"
#include "DataAccess.h"
#include "Session.h"
#include "TextRoutines.h"
#include "VisitFunction.h"

#include <QLocale>

namespace orv {

namespace {

// One sequence per fiscal year over every firm, compared by its serial (the text after
// the four-letter head): the head is the firm's own, whichever firm's number is highest.
QString visitNumber(const QString& prefix, const QString& firmType, const QSqlDatabase& db) {
    // Only inv_no values of four characters followed by digits count, and substr from position 5
    // takes the serial. A fiscal year with no such row gives 0 through coalesce, so its first
    // number ends in 0000001.
    const qint64 last =
        scalar(QStringLiteral("select coalesce(max(substr(inv_no, 5)::bigint), 0) from clientvisit "
                              "where fy=:fy and inv_no ~ '^.{4}[0-9]+$'"),
               {{QStringLiteral(":fy"), prefix}}, db)
            .toLongLong();
    // The serial is zero-padded to seven digits, e.g. last 41 gives "0000042"; a serial longer
    // than seven digits is written in full.
    return prefix + firmType + QStringLiteral("CV") +
           QStringLiteral("%1").arg(last + 1, 7, 10, QLatin1Char('0'));
}

} // namespace

// Copies only the session fields; every other member keeps its default, including mode Insert.
VisitDocument VisitDocument::forSession(const Session& session) {
    VisitDocument d;
    d.prefix = session.curprefix;
    d.firm = session.curfirm;
    d.firmType = session.curfirmtype;
    d.userId = session.gUserId;
    return d;
}

// Dialect and firm are not used. The number comes from the same fiscal-year query post runs, but
// without lockKeys.
QString nextVisitNumberOfFirm(const Dialect&, const QString& prefix, int, const QString& firmType,
                              const QSqlDatabase& db) {
    return visitNumber(prefix, firmType, db);
}

VisitPosting::VisitPosting(VisitDocument document, Dialect dialect)
    : m_doc(std::move(document)), m_dialect(dialect) {}

// Each refusal pairs a field name, empty for the record-level one, with a message. An empty list
// means post will not refuse.
Refusals VisitPosting::validate(const QSqlDatabase& db) const {
    Refusals r;
    const VisitDocument& d = m_doc;
    if (d.service.isEmpty())
        r.append({QStringLiteral("txtservice"), QStringLiteral("Empty Service")});
    if (d.hours.isZero())
        r.append({QStringLiteral("txthrs"), QStringLiteral("Fill Effective Hrs")});
    // post later converts this same text with bstoad.
    if (!bsdateexists(d.dateText, db))
        r.append(
            {QStringLiteral("txtbs_date"), QStringLiteral("Date: not a day of the calendar.")});
    // Only an edit needs its record to exist; when it is missing, the refusal names no field.
    if (d.mode == EditMode::Edit &&
        scalar(QStringLiteral("select count(*) from clientvisit where inv_no=:inv_no"),
               {{QStringLiteral(":inv_no"), d.recordNo}}, db)
                .toInt() == 0)
        r.append(
            {QString(), QStringLiteral("Record No.: %1 is not in the database.").arg(d.recordNo)});
    checkAmountRange(r, QStringLiteral("txthrs"), QStringLiteral("Total Effective Hrs."), d.hours);
    checkAmountRange(r, QStringLiteral("txtamc"), QStringLiteral("AMC"), d.amc);
    checkAmountRange(r, QStringLiteral("txtvisitcharge"), QStringLiteral("Visit Charge"),
                     d.visitCharge);
    checkText(r, QStringLiteral("txtservice"), QStringLiteral("Service Detail"), d.service);
    checkText(r, QStringLiteral("txtfurther_detail"), QStringLiteral("Further Details"),
              d.furtherDetail);
    checkText(r, QStringLiteral("txtmobileno"), QStringLiteral("Mobile No."), d.mobile);
    return r;
}

QString VisitPosting::post(const QSqlDatabase& db) {
    const VisitDocument& d = m_doc;
    // Cleared first, so a post that fails before numbering leaves number() empty and
    // savedAfterFailure answers false without a query.
    m_number.clear();
    m_wasSolved = false;
    Transaction t(db);
    // Checked again inside the transaction: a screen that skipped validate() writes nothing.
    if (const Refusals refusals = validate(db); !refusals.isEmpty())
        throw PostingRefused(refusals.first());

    VisitRow row;
    if (d.mode == EditMode::Insert) {
        // The maximum is read after lockKeys, so the new number is computed under the key lock.
        lockKeys(QStringLiteral("clientvisit"), db);
        row.inv_no = visitNumber(d.prefix, d.firmType, db);
        // The bill time is the server's clock in C-locale 24-hour form, e.g. "14:05:09", not the
        // workstation's.
        row.billtime = QLocale::c().toString(servertime(m_dialect, db), QStringLiteral("HH:mm:ss"));
    } else {
        row.inv_no = d.recordNo;
        // FOR UPDATE locks the edited row while its previous SOLVED value is read. m_wasSolved
        // then keeps tellsClient from repeating the notice for a visit that was already solved.
        m_wasSolved = scalar(QStringLiteral("select SOLVED from clientvisit where inv_no=:inv_no "
                                            "for update"),
                             {{QStringLiteral(":inv_no"), d.recordNo}}, db)
                          .toInt() == 1;
    }
    m_number = row.inv_no;
    step(PostStep::Numbered);

    // The typed BS date becomes the AD date stored in ddate.
    row.ddate = bstoad(d.dateText, db);
    row.fy = d.prefix;
    row.firm = d.firm;
    row.userid = d.userId;
    row.sn = d.rowSn;
    row.id = d.clientId;
    row.service = d.service;
    row.hrs = d.hours;
    row.amc = d.amc;
    row.visitcharge = d.visitCharge;
    row.staff = d.staff;
    row.staff1 = d.assistedBy;
    row.flags = d.flags;
    row.solved = d.solved;
    row.service_type = d.serviceCategory;
    row.service_method = d.supportMethod;
    row.further_detail = d.furtherDetail;
    clientvisitsave(d.mode == EditMode::Insert ? QStringLiteral("Insert") : QStringLiteral("Edit"),
                    row, db);
    step(PostStep::DocumentWritten);
    // Only text of exactly 10 characters updates the mobile; empty, shorter or longer text leaves
    // the site row as it was.
    if (d.mobile.size() == 10)
        updateclientmobile(d.clientId, d.mobile, db);
    step(PostStep::Committing);
    t.commit();
    return m_number;
}

std::optional<bool> VisitPosting::savedAfterFailure(const QSqlDatabase& like) const {
    // Without a number, nothing of this visit can have been written.
    if (m_number.isEmpty())
        return false;
    // The row counts only when number, contract row, service (null compared as empty), visit
    // charge and user all match what the document holds.
    return countAside(like, QStringLiteral("orvante_visit_lookup"),
                      QStringLiteral("select count(*) from clientvisit where inv_no=:inv_no "
                                     "and sn=:sn and coalesce(service,'')=:service and "
                                     "visitcharge=:charge and userid=:userid"),
                      {{QStringLiteral(":inv_no"), m_number},
                       {QStringLiteral(":sn"), m_doc.rowSn},
                       {QStringLiteral(":service"), m_doc.service},
                       {QStringLiteral(":charge"), m_doc.visitCharge.toSql()},
                       {QStringLiteral(":userid"), m_doc.userId}});
}

} // namespace orv
