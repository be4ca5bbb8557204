/*
 * Bills the annual fees of contract rows by period. AmcPeriod maps a fiscal-year place to BS month
 * texts, day bounds and a share of the fee. amcrunrows turns the chosen period's bounds into AD
 * dates, lists the contract rows whose period starts there and marks those already billed.
 * AmcRunPosting validates a document, then in one transaction lists the ticked rows again under
 * locks and writes an invoice and an amcrun row for each row still billable. The bulk inserts take
 * their values as array literals built here, and the numbers of the last post are kept so that a
 * failed commit can be checked.
 */
#include "AmcRun.h"

#include "BillingFunction.h"
#include "Calendar.h"
#include "DataAccess.h"
#include "Session.h"
#include "TextRoutines.h"

#include <QSet>
#include <QTime>

namespace orv {

namespace {

const QString kAnnualService = QStringLiteral("ANNUAL SERVICE");

// The rows of a selection. The period's dates are worked out here, one end per period
// length that starts at the chosen month; a row's own end follows its length.
const QString kRows = QStringLiteral(R"(
with p as (
    select cast(:fy as varchar) as fy, cast(:idx as integer) as idx,
           cast(:pstart as date) as pstart, cast(:e12 as date) as e12,
           cast(:e6 as date) as e6, cast(:e3 as date) as e3, cast(:e1 as date) as e1,
           cast(:st as varchar) as st, cast(:firm as integer) as firm)
select a.sn, a.id, a.firm, a.firmname, a.annualfee, a.billperiod, a.ddate, b.staff, b.address,
       coalesce(
           (select r.inv_no from amcrun r
            where r.sn = a.sn and r.fy = p.fy and r.cancelled_at is null
              and mod(r.period + 8, 12) < p.idx + a.billperiod
              and mod(r.period + 8, 12) + r.months > p.idx
            order by r.period limit 1),
           (select i.inv_no from invoice i
            where i.sn = a.sn and i.salestype = p.st and i.cancelled_at is null
              and i.ddate >= p.pstart and i.ddate <= e.pend
              and not exists (select 1 from amcrun r where r.inv_no = i.inv_no)
            order by i.ddate, i.inv_no limit 1)) as billed,
       (select c.bs_date from calendar c where c.ad_date = a.ddate) as bs_date
from p
join client a on a.firm = p.firm
join clientinfo b on b.id = a.id
cross join lateral (
    select case a.billperiod when 12 then p.e12 when 6 then p.e6 when 3 then p.e3
                             else p.e1 end as pend) e
where a.status = 'Active' and b.clienttype = '1 Annual' and a.annualfee > 0
  and mod(p.idx, a.billperiod) = 0
  and a.ddate <= e.pend)");

// Element k of every array makes up invoice k, so all arrays are built in the same loop, in the
// same order; remarks are empty and paid is 0.
const QString kInsertInvoices = QStringLiteral(R"(
insert into invoice (inv_no, fy, firm, ddate, billtime, id, sn, naration, period, amount, staff,
                     remarks, paid, salestype)
select u.inv_no, :fy, u.firm, :ddate, :billtime, u.id, u.sn, :naration, u.period, u.amount,
       u.staff, '', 0, :salestype
from unnest(cast(:inv_no as varchar[]), cast(:firm as integer[]), cast(:id as integer[]),
            cast(:sn as integer[]), cast(:period as varchar[]), cast(:amount as numeric[]),
            cast(:staff as integer[])) as u(inv_no, firm, id, sn, period, amount, staff)
order by u.inv_no)");

// One amcrun row per invoice under the same fiscal year, first month and user; months holds each
// row's own length, so a later listing sees the whole span as billed.
const QString kInsertPeriods = QStringLiteral(R"(
insert into amcrun (sn, fy, period, months, inv_no, userid)
select u.sn, :fy, :period, u.months, u.inv_no, :userid
from unnest(cast(:sn as integer[]), cast(:months as integer[]), cast(:inv_no as varchar[]))
     as u(sn, months, inv_no))");

// A text array literal: every element quoted, its quotes and backslashes escaped.
QString textArray(const QStringList& values) {
    // Quoting every element keeps commas and braces inside it: A-1 and x,y give {"A-1","x,y"}; an
    // empty list gives {}.
    QStringList parts;
    for (QString v : values) {
        // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is
        // not doubled again.
        v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        v.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        parts << QLatin1Char('"') + v + QLatin1Char('"');
    }
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString intArray(const QList<int>& values) {
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace

// Month 04 lands on 0, month 12 on 8, month 01 on 9 and month 03 on 11.
int fiscalmonthindex(int bsMonth) {
    return (bsMonth + 8) % 12;
}

int bsmonthatindex(int index) {
    return (index + 3) % 12 + 1;
}

// The start must fall on a multiple of the length: month 10 (place 6) can start a 6-, 3- or
// 1-month period but not a 12-month one.
bool AmcPeriod::valid() const {
    return fyStartYear > 0 && startMonth >= 1 && startMonth <= 12 &&
           !billperiodname(months).isEmpty() && startIndex() % months == 0;
}

QString AmcPeriod::monthText(int index) const {
    // Places 9 to 11 (months 01 to 03) fall in the next BS year: with fyStartYear 2082, place 9
    // gives 2083/01.
    const int year = fyStartYear + (index >= 9 ? 1 : 0);
    return QStringLiteral("%1/%2")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(bsmonthatindex(index), 2, 10, QLatin1Char('0'));
}

QString AmcPeriod::text() const {
    const int first = startIndex();
    if (months == 1)
        return monthText(first);
    return monthText(first) + QStringLiteral(" - ") + monthText(first + months - 1);
}

QString AmcPeriod::firstDayBs() const {
    return monthText(startIndex()) + QStringLiteral("/01");
}

QString AmcPeriod::nextFirstDayBs() const {
    const int next = startIndex() + months;
    // A period that ends with month 03 is followed by 04/01 of the year after fyStartYear. For
    // example, start month 01 with 3 months reaches place 12 and gives 2083/04/01 for 2082.
    if (next >= 12)
        return QStringLiteral("%1/04/01").arg(fyStartYear + 1, 4, 10, QLatin1Char('0'));
    return monthText(next) + QStringLiteral("/01");
}

Amount AmcPeriod::share(const Amount& annualFee) const {
    // In paise, so that the rounding is that of the printed amount.
    const qint64 fee = annualFee.rounded(2).units() / 100;
    // This is fee × months / 12 rounded half up in integers. For a fee of 100000 paise in 1-month
    // periods, each period bills 8333 and the period ending with month 03 bills 100000 − 11 × 8333
    // = 8337. A 12-month period bills the whole fee.
    const qint64 part = (fee * months * 2 + 12) / 24;
    const qint64 periods = 12 / months;
    const qint64 mine = lastOfYear() ? fee - part * (periods - 1) : part;
    return Amount::fromUnits(mine * 100);
}

QList<AmcRunRow> amcrunrows(const AmcRunSelection& sel, const QList<int>& only,
                            const QSqlDatabase& db) {
    // A 1-month period at the chosen month gives the first day and the fiscal place that the query
    // filters on.
    AmcPeriod base{sel.fyStartYear, sel.startMonth, 1};
    const QDate start = bstoad(base.firstDayBs(), db);
    QDate ends[4];
    for (int k = 0; k < 4; ++k) {
        const AmcPeriod p{sel.fyStartYear, sel.startMonth, kBillPeriods[k].months};
        // Each end is the day before the next period's first day. A length that can't start here
        // gets the first day only so that the parameter has a date; the query's mod test leaves
        // out rows of such a length.
        ends[k] = p.valid() ? bstoad(p.nextFirstDayBs(), db).addDays(-1) : start;
    }
    // A row is billed by the first uncancelled amcrun row of the same contract row and year whose
    // months overlap this period. For example, a 12-month run from 04 (places 0-11) blocks a
    // 3-month period at 07 (places 3-5). Failing that, it is billed by an uncancelled
    // annual-service invoice dated within the period that no amcrun row claims.
    QString text = kRows;
    if (!only.isEmpty())
        text += QStringLiteral("\n  and a.sn = any(cast(:only as integer[]))");
    text += QStringLiteral("\norder by a.firmname, a.sn");
    SqlQuery q(db);
    q.prepare(text)
        .bind(QStringLiteral(":fy"), sel.fy)
        .bind(QStringLiteral(":idx"), base.startIndex())
        .bind(QStringLiteral(":pstart"), start)
        .bind(QStringLiteral(":e12"), ends[0])
        .bind(QStringLiteral(":e6"), ends[1])
        .bind(QStringLiteral(":e3"), ends[2])
        .bind(QStringLiteral(":e1"), ends[3])
        .bind(QStringLiteral(":st"), annualservicetype(db))
        .bind(QStringLiteral(":firm"), sel.firm);
    if (!only.isEmpty())
        q.bind(QStringLiteral(":only"), intArray(only));
    q.exec();
    QList<AmcRunRow> rows;
    while (q.next()) {
        AmcRunRow r;
        r.sn = q.value(0).toInt();
        r.clientId = q.value(1).toInt();
        r.firm = q.value(2).toInt();
        r.name = q.value(3).toString();
        r.annualFee = Amount::fromSql(q.value(4));
        r.months = q.value(5).toInt();
        r.started = q.value(6).toDate();
        r.staff = q.value(7).toInt();
        r.address = q.value(8).toString();
        r.billedBy = q.value(9).toString();
        r.startedBs = q.value(10).toString();
        r.period = {sel.fyStartYear, sel.startMonth, r.months};
        r.amount = r.period.share(r.annualFee);
        rows << r;
    }
    return rows;
}

QString annualservicetype(const QSqlDatabase& db) {
    return lookupValue(
               QStringLiteral("select salestype from service_type where service_type=:type"),
               {{QStringLiteral(":type"), kAnnualService}}, db)
        .toString();
}

AmcRunDocument AmcRunDocument::forSession(const Session& session) {
    AmcRunDocument d;
    d.prefix = session.curprefix;
    d.fyStart = session.fystart;
    d.fyEnd = session.fyend;
    d.userId = session.gUserId;
    return d;
}

AmcRunPosting::AmcRunPosting(AmcRunDocument document, Dialect dialect)
    : m_doc(std::move(document)), m_dialect(dialect) {}

// Every check runs, so one call reports all refusals; the fiscal-period check runs only on a date
// the calendar has.
Refusals AmcRunPosting::validate(const QSqlDatabase& db) const {
    Refusals r;
    const AmcRunDocument& d = m_doc;
    if (d.selection.fy.isEmpty() || d.selection.fyStartYear <= 0)
        r.append({QStringLiteral("cbofiscalyear"),
                  QStringLiteral("Fiscal Year: choose the year of the period.")});
    if (!AmcPeriod{d.selection.fyStartYear, d.selection.startMonth, 1}.valid())
        r.append({QStringLiteral("cbomonth"),
                  QStringLiteral("Period From: choose the month the period starts with.")});
    if (d.selection.firm <= 0)
        r.append({QStringLiteral("cbofirm"),
                  QStringLiteral("Bill From: choose the firm whose contracts are billed.")});
    if (!bsdateexists(d.dateText, db))
        r.append({QStringLiteral("txtdate"),
                  QStringLiteral("Invoice Date: not a day of the calendar.")});
    else
        checkFiscalPeriod(r, QStringLiteral("txtdate"), bstoad(d.dateText, db), d.fyStart, d.fyEnd);
    if (annualservicetype(db).isEmpty())
        r.append({QString(), QStringLiteral("The sale type ANNUAL SERVICE is missing; add it "
                                            "to the service types.")});
    if (d.rows.isEmpty())
        r.append({QStringLiteral("DBGrid1"),
                  QStringLiteral("Tick the contract rows to bill (Preview lists them).")});
    checkText(r, QString(), QStringLiteral("Naration"),
              QStringLiteral("ANNUAL SERVICE CHARGE FOR ") + d.yearLabel, 100);
    return r;
}

AmcRunPosted AmcRunPosting::post(const QSqlDatabase& db) {
    const AmcRunDocument& d = m_doc;
    // This is cleared first, so a refused post never leaves the previous post's numbers for
    // numbers() and savedAfterFailure.
    m_numbers.clear();
    Transaction t(db);
    // Validation reads inside the same transaction as the writes; a refusal throws before anything
    // is written.
    if (const Refusals refusals = validate(db); !refusals.isEmpty())
        throw PostingRefused(refusals.first());
    // The invoice key lock first, as every invoice post takes it before any row it
    // changes: a run and an invoice of the same client never wait on each other in turn.
    QString next =
        nextinvoiceno(m_dialect, d.prefix, QStringLiteral("A"), QStringLiteral("SL"), db);
    {
        // Locks are taken in serial order, so two runs ticking overlapping rows take them in the
        // same order.
        SqlQuery lock(db);
        lock.prepare(QStringLiteral("select sn from client where sn = any(cast(:sns as "
                                    "integer[])) order by sn for update"))
            .bind(QStringLiteral(":sns"), intArray(d.rows))
            .exec();
    }
    // Listing again under the locks picks up what was billed since Preview. Such rows, and ticked
    // rows no longer listed, are passed over.
    const QList<AmcRunRow> rows = amcrunrows(d.selection, d.rows, db);
    step(PostStep::Numbered);

    AmcRunPosted posted;
    QStringList numbers, periods, amounts;
    QList<int> firms, ids, sns, staff, months;
    for (const AmcRunRow& r : rows) {
        if (!r.billable())
            continue;
        // Under the key lock nobody else numbers: each next number is the last one plus one,
        // as the numbering routine would find it.
        if (!numbers.isEmpty())
            next = incrementcode(next);
        numbers << next;
        periods << r.period.text();
        amounts << r.amount.toString(2);
        firms << r.firm;
        ids << r.clientId;
        sns << r.sn;
        staff << r.staff;
        months << r.months;
    }
    // The numbers are set before any insert, so after a failed insert or commit numbers() still
    // names the numbers tried.
    m_numbers = numbers;
    // With nothing billable, no insert runs, the number read above goes unused, and the
    // transaction commits with no writes.
    if (!numbers.isEmpty()) {
        // The invoice rows as the invoice entry writes them, all in one statement.
        SqlQuery(db)
            .prepare(kInsertInvoices)
            .bind(QStringLiteral(":inv_no"), textArray(numbers))
            .bind(QStringLiteral(":fy"), d.prefix)
            .bind(QStringLiteral(":firm"), intArray(firms))
            .bind(QStringLiteral(":ddate"), bstoad(d.dateText, db))
            .bind(QStringLiteral(":billtime"), timetext(QTime::currentTime()))
            .bind(QStringLiteral(":id"), intArray(ids))
            .bind(QStringLiteral(":sn"), intArray(sns))
            .bind(QStringLiteral(":naration"),
                  QStringLiteral("ANNUAL SERVICE CHARGE FOR ") + d.yearLabel)
            .bind(QStringLiteral(":period"), textArray(periods))
            .bind(QStringLiteral(":amount"), textArray(amounts))
            .bind(QStringLiteral(":staff"), intArray(staff))
            .bind(QStringLiteral(":salestype"), annualservicetype(db))
            .exec();
        step(PostStep::DocumentWritten);
        SqlQuery(db)
            .prepare(kInsertPeriods)
            .bind(QStringLiteral(":sn"), intArray(sns))
            .bind(QStringLiteral(":fy"), d.selection.fy)
            .bind(QStringLiteral(":period"), d.selection.startMonth)
            .bind(QStringLiteral(":months"), intArray(months))
            .bind(QStringLiteral(":inv_no"), textArray(numbers))
            .bind(QStringLiteral(":userid"), d.userId)
            .exec();
    }
    posted.invoiceNos = numbers;
    const QSet<int> written(sns.begin(), sns.end());
    // This is the count of distinct ticked serials minus those invoiced. Ticking 5, 7 and 9 with 7
    // billed meanwhile posts two and skips 1; a serial ticked twice counts once.
    posted.skipped = int(QSet<int>(d.rows.begin(), d.rows.end()).size() - written.size());
    step(PostStep::Committing);
    t.commit();
    return posted;
}

// Both inserts share one transaction, so the period row of the first number shows whether the post
// was committed. With no numbers, nothing was written.
std::optional<bool> AmcRunPosting::savedAfterFailure(const QSqlDatabase& like) const {
    if (m_numbers.isEmpty())
        return false;
    return countAside(like, QStringLiteral("orvante_amcrun_lookup"),
                      QStringLiteral("select count(*) from amcrun where inv_no=:inv_no"),
                      {{QStringLiteral(":inv_no"), m_numbers.first()}});
}

} // namespace orv
