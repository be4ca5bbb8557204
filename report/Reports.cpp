/*
 * Builds each banded report the report program can draw. A builder reads the request's values,
 * parsed once into Params, and returns a Built holding the statement, its bind values, the table
 * layout and sometimes a finish step. buildReport finds the builder by the request's report name
 * in catalog(), runs it, executes the statement, and lets finish adjust the layout once the rows
 * are read. It then passes heading, layout and rows to tableReport. Dates reach the statements as
 * the :d1/:d2 binds; firm and staff filters are spliced in as integers from requestNumber, and the
 * monthly collection's month texts come from the calendar table.
 */
#include "Reports.h"

#include "Calendar.h"
#include "Errors.h"
#include "TableLayout.h"

#include <QPainter>
#include <QRegularExpression>
#include <functional>
#include <map>

namespace orv {

namespace {

using Kind = ReportColumn::Kind;

// What a report's statement is built from: the request's values, parsed once.
struct Params {
    // Held by reference; Params lives only for the duration of one buildReport call.
    const RequestFile& request;
    const QSqlDatabase& db;
    // Invalid when INIT or FINAL does not look like a day. needFrom and needTo throw only when a
    // builder actually asks for the date.
    QDate from, to;
    int firm = 0;  // 0: all firms
    int invno = 0; // the staff member, or a flag, by report
    bool adDates = false;

    // A day column as the body shows it: BS text unless the request asks for AD.
    QString day(const QString& expr) const {
        return adDates
                   ? QStringLiteral("to_char(%1, 'YYYY-MM-DD')").arg(expr)
                   : QStringLiteral("(select bs_date from calendar where ad_date=%1)").arg(expr);
    }
    // " and <alias>.firm=N" when the request names a firm.
    QString firmIs(const QString& alias) const {
        // Firm 3 with alias "v" gives " and v.firm=3"; firm 0 gives nothing, so the statement
        // covers every firm.
        return firm > 0 ? QStringLiteral(" and %1.firm=%2").arg(alias).arg(firm) : QString();
    }
    QDate needFrom() const { return need(from, QStringLiteral("INIT")); }
    QDate needTo() const { return need(to, QStringLiteral("FINAL")); }

private:
    // The error names the request key, INIT or FINAL, that lacks a date.
    static QDate need(const QDate& d, const QString& key) {
        if (!d.isValid())
            throw ConversionError(
                QStringLiteral("The report request gives no date in %1.").arg(key));
        return d;
    }
};

// finish is empty for most reports. Bind keys carry their leading colon, as the statements spell
// them.
struct Built {
    TableLayout layout;
    QString sql;
    QVariantMap binds;
    std::function<void(TableLayout&, const QList<ReportRecord>&)> finish;
};

// The range of the request as the statements' first part: p.d1 and p.d2.
QString range() {
    // Every statement that starts with this cross joins p to read d1 and d2. Text appended after
    // it begins with ", " to add further CTEs.
    return QStringLiteral("with p as (select cast(:d1 as date) d1, cast(:d2 as date) d2) ");
}
QVariantMap rangeBinds(const Params& x) {
    // Both dates are required, so any report that uses these binds fails without an INIT and a
    // FINAL date.
    return {{QStringLiteral(":d1"), x.needFrom()}, {QStringLiteral(":d2"), x.needTo()}};
}

// Maps service_method 1 to 4 to their names; any other value shows as an empty method.
const QString kMethod =
    QStringLiteral("case v.service_method when 1 then 'Site Visit' when 2 then 'Remote Support' "
                   "when 3 then 'Telephone Support' when 4 then 'Extra Activities' else '' end");
// Yields columns site, remote, tel, extra and visits, which methodColumns and visitChart read by
// those names. visits counts every row, including those with a method outside 1 to 4.
const QString kByMethod = QStringLiteral(
    "count(*) filter (where v.service_method=1) site, count(*) filter (where "
    "v.service_method=2) remote, count(*) filter (where v.service_method=3) tel, count(*) "
    "filter (where v.service_method=4) extra, count(*) visits");
QList<ReportColumn> methodColumns() {
    return {{QStringLiteral("Site Visit"), QStringLiteral("site"), 14, Kind::Count, true},
            {QStringLiteral("Remote"), QStringLiteral("remote"), 14, Kind::Count, true},
            {QStringLiteral("Telephone"), QStringLiteral("tel"), 14, Kind::Count, true},
            {QStringLiteral("Extra"), QStringLiteral("extra"), 14, Kind::Count, true},
            {QStringLiteral("Visits"), QStringLiteral("visits"), 14, Kind::Count, true}};
}
// Rows with no matching employee are grouped and shown under "(no staff)".
const QString kStaffName = QStringLiteral("coalesce(e.empname, '(no staff)')");

// A BS month "YYYY/MM" from a request key holding that or a day (yyyy-mm-dd).
QString bsMonth(const Params& x, const QString& key) {
    // "2080/04" is returned as it stands. A day such as "2023-07-20" is converted with adtobs, and
    // the first seven characters of its BS "yyyy/mm/dd" text are kept.
    const QString text = x.request.value(key).trimmed();
    static const QRegularExpression month(QStringLiteral("^\\d{4}/\\d{2}$"));
    if (month.match(text).hasMatch())
        return text;
    static const QRegularExpression dayShape(QStringLiteral("^\\d{4}-"));
    // Only text that begins with four digits and a dash is read as a day; anything else stays
    // invalid and leads to the error below.
    const QDate day = dayShape.match(text).hasMatch() ? requestDate(x.request, key) : QDate();
    const QString bs = day.isValid() ? adtobs(day, x.db) : QString();
    if (bs.isEmpty())
        throw ConversionError(
            QStringLiteral("%1 of the report request is not a BS month (yyyy/mm) or a date: \"%2\"")
                .arg(key, text));
    return bs.left(7);
}

// Uses only INIT as the single day d. Each CTE sums one source per staff member. An employee
// appears when active, or when they have any activity that day even if inactive.
Built staffDaily(const Params& x) {
    Built b;
    b.layout.title = QStringLiteral("Staff Daily Census");
    b.layout.landscape = true;
    // Logins count userlog rows with indate >= d and < d+1, so timestamps at any hour of the day
    // count. Attendance shows the first time in when there was a punch, "Leave" when the only rows
    // are leave, and "Absent" otherwise.
    b.sql = QStringLiteral(
                "with p as (select cast(:d1 as date) d), "
                "v as (select v.staff, %1 from clientvisit v, p where v.ddate=p.d%2 group by "
                "v.staff), "
                "w as (select staff, count(*) n from staff_worksheet, p where ddate=p.d group by "
                "staff), "
                "l as (select userid, count(*) n from userlog, p where indate>=p.d and "
                "indate<p.d+1 group by userid), "
                "a as (select emp_id, min(logtime) filter (where leave=0) first_in, "
                "count(*) filter (where leave=0) punches, max(leave) on_leave from "
                "tbl_attendancelog, p where logdate=p.d group by emp_id), "
                "i as (select staff, count(*) n, sum(amount) amt from invoice_live i, p where "
                "ddate=p.d%3 group by staff), "
                "r as (select staff, count(*) n, sum(total) amt from cashreceipt_live r, p where "
                "ddate=p.d%4 group by staff) "
                "select e.empname, coalesce(l.n, 0) logins, case when a.punches>0 then "
                "a.first_in when a.on_leave=1 then 'Leave' else 'Absent' end attendance, "
                "coalesce(v.site, 0) site, coalesce(v.remote, 0) remote, coalesce(v.tel, 0) tel, "
                "coalesce(v.extra, 0) extra, coalesce(v.visits, 0) visits, coalesce(w.n, 0) sheet, "
                "coalesce(i.n, 0) invoices, coalesce(i.amt, 0) invoiced, coalesce(r.n, 0) "
                "receipts, coalesce(r.amt, 0) received "
                "from emplist e left join v on v.staff=e.id left join w on w.staff=e.id "
                "left join l on l.userid=e.userid left join a on a.emp_id=e.id "
                "left join i on i.staff=e.id left join r on r.staff=e.id "
                "where e.status=1 or v.visits>0 or w.n>0 or l.n>0 or a.emp_id is not null or "
                "i.n>0 or r.n>0 order by e.empname")
                .arg(kByMethod, x.firmIs(QStringLiteral("v")), x.firmIs(QStringLiteral("i")),
                     x.firmIs(QStringLiteral("r")));
    // Only :d1 is bound, so FINAL is not needed for this report.
    b.binds = {{QStringLiteral(":d1"), x.needFrom()}};
    b.layout.columns = {{QStringLiteral("Staff"), QStringLiteral("empname"), 40},
                        {QStringLiteral("Logins"), QStringLiteral("logins"), 11, Kind::Count, true},
                        {QStringLiteral("In / Attendance"), QStringLiteral("attendance"), 18}};
    b.layout.columns += methodColumns();
    b.layout.columns +=
        {{QStringLiteral("Work Sheet"), QStringLiteral("sheet"), 12, Kind::Count, true},
         {QStringLiteral("Invoices"), QStringLiteral("invoices"), 12, Kind::Count, true},
         {QStringLiteral("Invoiced"), QStringLiteral("invoiced"), 22, Kind::Amount, true},
         {QStringLiteral("Receipts"), QStringLiteral("receipts"), 12, Kind::Count, true},
         {QStringLiteral("Received"), QStringLiteral("received"), 22, Kind::Amount, true}};
    return b;
}

// Visits and work-sheet lines of the range, one row each, with the staff member's name.
QString dailySheetRows(const Params& x) {
    // Visits and work-sheet lines are stacked with union all. Work-sheet lines get an empty method
    // and null hours, so any sum of hours counts visits only. Their firm is taken from the client
    // row, aliased c.
    return range() +
           QStringLiteral(", x as (select v.staff, v.ddate, 'Visit' kind, c.firmname client, %1 "
                          "method, v.service_method, v.service detail, v.hrs from clientvisit v "
                          "left join client c on c.sn=v.sn, p where v.ddate between p.d1 and "
                          "p.d2%2 "
                          "union all select w.staff, w.ddate, 'Work Sheet', c.firmname, '', null, "
                          "w.remarks, null from staff_worksheet w left join client c on "
                          "c.sn=w.sn, p where w.ddate between p.d1 and p.d2%3) ")
               .arg(kMethod, x.firmIs(QStringLiteral("v")),
                    x.firm > 0 ? x.firmIs(QStringLiteral("c")) : QString());
}

Built staffDailySheet(const Params& x) {
    Built b;
    b.binds = rangeBinds(x);
    // CAPTION picks the form. YES gives the per-staff summary; NO gives the detail with a page per
    // staff member; any other text, empty included, gives the detail without page breaks.
    const QString mode = x.request.value(QStringLiteral("CAPTION")).trimmed().toUpper();
    if (mode == QLatin1String("YES")) {
        b.layout.title = QStringLiteral("Staff Daily Sheet (Summary)");
        // Grouped by staff name. The sheet column counts work-sheet lines and visits counts visit
        // lines, separately.
        b.sql = dailySheetRows(x) +
                QStringLiteral(
                    "select %1 staff, count(*) filter (where x.service_method=1) site, "
                    "count(*) filter (where x.service_method=2) remote, count(*) filter "
                    "(where x.service_method=3) tel, count(*) filter (where "
                    "x.service_method=4) extra, count(*) filter (where x.kind='Visit') visits, "
                    "count(*) filter (where x.kind='Work Sheet') sheet, coalesce(sum(x.hrs), 0) "
                    "hrs from x left join emplist e on e.id=x.staff group by %1 order by 1")
                    .arg(kStaffName);
        b.layout.columns = {{QStringLiteral("Staff"), QStringLiteral("staff"), 45}};
        b.layout.columns += methodColumns();
        b.layout.columns +=
            {{QStringLiteral("Work Sheet"), QStringLiteral("sheet"), 14, Kind::Count, true},
             {QStringLiteral("Hours"), QStringLiteral("hrs"), 14, Kind::Hours, true}};
        return b;
    }
    b.layout.title = QStringLiteral("Staff Daily Sheet");
    b.layout.landscape = true;
    // Within a day, "kind desc" puts Work Sheet lines before Visit lines.
    b.sql =
        dailySheetRows(x) +
        QStringLiteral("select %1 staff, %2 as day, x.kind, x.client, x.method, x.detail, x.hrs "
                       "from x left join emplist e on e.id=x.staff order by 1, x.ddate, "
                       "x.kind desc, x.client")
            .arg(kStaffName, x.day(QStringLiteral("x.ddate")));
    b.layout.columns = {{QStringLiteral("Date"), QStringLiteral("day"), 20},
                        {QStringLiteral("Kind"), QStringLiteral("kind"), 18},
                        {QStringLiteral("Client"), QStringLiteral("client"), 60},
                        {QStringLiteral("Method"), QStringLiteral("method"), 28},
                        {QStringLiteral("Detail"), QStringLiteral("detail"), 110},
                        {QStringLiteral("Hours"), QStringLiteral("hrs"), 14, Kind::Hours, true}};
    b.layout.groupField = QStringLiteral("staff");
    b.layout.groupCaption = QStringLiteral("Staff");
    // NO: a page per staff member; CANCEL: one after another.
    b.layout.pagePerGroup = mode == QLatin1String("NO");
    return b;
}

// Per contract: invoiced and received in the range, due at its end, last documents.
QString balances(const Params& x) {
    // For each contract sn: invoiced and received are the amounts inside the range, and due is all
    // invoice amounts up to d2 minus all settled receipt amounts up to d2. For example, 1000
    // invoiced before d1, 500 inside the range and 800 settled by d2 give invoiced 500 and due
    // 700. Only clients with some invoice or receipt up to d2 enter k.
    return range() +
           QStringLiteral(
               ", inv as (select sn, coalesce(sum(amount) filter (where ddate>=p.d1), 0) "
               "invoiced, sum(amount) upto, max(ddate) last_inv from invoice_live i, p where "
               "ddate<=p.d2%1 group by sn), "
               "rec as (select sn, coalesce(sum(total) filter (where ddate>=p.d1), 0) received, "
               "sum(amount) settled, max(ddate) last_rec from cashreceipt_live r, p where "
               "ddate<=p.d2%2 group by sn), "
               "k as (select c.sn, c.firmname, ci.staff, coalesce(inv.invoiced, 0) invoiced, "
               "coalesce(rec.received, 0) received, coalesce(inv.upto, 0)-coalesce(rec.settled, "
               "0) due, inv.last_inv, rec.last_rec from client c left join clientinfo ci on "
               "ci.id=c.id left join inv on inv.sn=c.sn left join rec on rec.sn=c.sn where "
               "inv.sn is not null or rec.sn is not null) ")
               .arg(x.firmIs(QStringLiteral("i")), x.firmIs(QStringLiteral("r")));
}

Built clientBalanceByStaff(const Params& x) {
    Built b;
    b.layout.title = QStringLiteral("Staffwise Client Balance Summary");
    b.binds = rangeBinds(x);
    // The clients column counts only contracts whose due is above zero. The sums run over every
    // contract of that staff member.
    b.sql = balances(x) +
            QStringLiteral("select %1 staff, count(*) filter (where k.due>0) clients, "
                           "sum(k.invoiced) invoiced, sum(k.received) received, sum(k.due) due "
                           "from k left join emplist e on e.id=k.staff group by %1 order by 1")
                .arg(kStaffName);
    b.layout.columns = {
        {QStringLiteral("Staff"), QStringLiteral("staff"), 50},
        {QStringLiteral("Clients with Due"), QStringLiteral("clients"), 18, Kind::Count, true},
        {QStringLiteral("Invoiced"), QStringLiteral("invoiced"), 25, Kind::Amount, true},
        {QStringLiteral("Received"), QStringLiteral("received"), 25, Kind::Amount, true},
        {QStringLiteral("Due at End"), QStringLiteral("due"), 25, Kind::Amount, true}};
    return b;
}

Built clientBalance(const Params& x) {
    Built b;
    b.layout.title = QStringLiteral("Staffwise Client Balance");
    b.layout.landscape = true;
    b.binds = rangeBinds(x);
    // A client whose invoiced, received and due are all zero is left out of the list.
    b.sql = balances(x) +
            QStringLiteral("select %1 staff, k.firmname client, k.invoiced, k.received, k.due, "
                           "%2 last_inv, %3 last_rec from k left join emplist e on e.id=k.staff "
                           "where k.due<>0 or k.invoiced<>0 or k.received<>0 order by 1, "
                           "k.firmname, k.sn")
                .arg(kStaffName, x.day(QStringLiteral("k.last_inv")),
                     x.day(QStringLiteral("k.last_rec")));
    b.layout.columns = {
        {QStringLiteral("Client"), QStringLiteral("client"), 80},
        {QStringLiteral("Invoiced"), QStringLiteral("invoiced"), 25, Kind::Amount, true},
        {QStringLiteral("Received"), QStringLiteral("received"), 25, Kind::Amount, true},
        {QStringLiteral("Due at End"), QStringLiteral("due"), 25, Kind::Amount, true},
        {QStringLiteral("Last Invoice"), QStringLiteral("last_inv"), 20},
        {QStringLiteral("Last Receipt"), QStringLiteral("last_rec"), 20}};
    b.layout.groupField = QStringLiteral("staff");
    b.layout.groupCaption = QStringLiteral("Staff");
    return b;
}

Built monthAttendance(const Params& x) {
    Built b;
    // INIT names the month. The bind "yyyy/mm/%" matches every calendar day of that BS month
    // through LIKE, and m takes the first and last AD day and the day count.
    const QString month = bsMonth(x, QStringLiteral("INIT"));
    b.layout.title = QStringLiteral("Monthly Attendance");
    b.binds = {{QStringLiteral(":m"), month + QStringLiteral("/%")}};
    // A day counts as present when it has any non-leave row, and as leave only when it has no
    // presence. The inner join to d lists only employees with log rows in the month.
    b.sql = QStringLiteral(
        "with m as (select min(ad_date) d1, max(ad_date) d2, count(*) days from calendar where "
        "bs_date like :m), "
        "d as (select emp_id, logdate, max(case when leave=0 then 1 else 0 end) present, "
        "max(leave) on_leave from tbl_attendancelog, m where logdate between m.d1 and m.d2 "
        "group by emp_id, logdate) "
        "select e.empname, count(*) filter (where d.present=1) present, count(*) filter (where "
        "d.present=0 and d.on_leave=1) on_leave, max(m.days) days from d join emplist e on "
        "e.id=d.emp_id, m group by e.id, e.empname order by e.empname");
    b.layout.columns = {
        {QStringLiteral("Employee"), QStringLiteral("empname"), 60},
        {QStringLiteral("Days Present"), QStringLiteral("present"), 20, Kind::Count, true},
        {QStringLiteral("Days on Leave"), QStringLiteral("on_leave"), 20, Kind::Count, true},
        {QStringLiteral("Days in Month"), QStringLiteral("days"), 20, Kind::Count}};
    return b;
}

Built timeSlab(const Params& x) {
    Built b;
    b.layout.title = QStringLiteral("Employee Time Slab");
    b.binds = rangeBinds(x);
    // Each bucket includes its upper bound. For example 1 hour falls in s1, 2 in s2 and 2.5 in s3.
    // A visit with null hours counts in visits but in no bucket.
    b.sql = range() + QStringLiteral("select %1 staff, count(*) filter (where v.hrs<=1) s1, "
                                     "count(*) filter (where v.hrs>1 and v.hrs<=2) s2, count(*) "
                                     "filter (where v.hrs>2 and v.hrs<=4) s3, count(*) filter "
                                     "(where v.hrs>4 and v.hrs<=8) s4, count(*) filter (where "
                                     "v.hrs>8) s5, count(*) visits, coalesce(sum(v.hrs), 0) hrs "
                                     "from clientvisit v left join emplist e on e.id=v.staff, p "
                                     "where v.ddate between p.d1 and p.d2%2 group by %1 order by 1")
                          .arg(kStaffName, x.firmIs(QStringLiteral("v")));
    b.layout.columns = {{QStringLiteral("Employee"), QStringLiteral("staff"), 45},
                        {QStringLiteral("Up to 1 h"), QStringLiteral("s1"), 14, Kind::Count, true},
                        {QStringLiteral("1 - 2 h"), QStringLiteral("s2"), 14, Kind::Count, true},
                        {QStringLiteral("2 - 4 h"), QStringLiteral("s3"), 14, Kind::Count, true},
                        {QStringLiteral("4 - 8 h"), QStringLiteral("s4"), 14, Kind::Count, true},
                        {QStringLiteral("Over 8 h"), QStringLiteral("s5"), 14, Kind::Count, true},
                        {QStringLiteral("Visits"), QStringLiteral("visits"), 14, Kind::Count, true},
                        {QStringLiteral("Hours"), QStringLiteral("hrs"), 16, Kind::Hours, true}};
    return b;
}

Built dutyHours(const Params& x) {
    Built b;
    b.layout.title = QStringLiteral("Employee Duty Hours");
    b.binds = rangeBinds(x);
    // Hours need more than one non-leave punch. From 09:15 to 17:45 gives 8.5. The cast to time
    // keeps the difference within the day. A day with only leave rows shows "Leave" as its first
    // in.
    b.sql = range() +
            QStringLiteral(
                ", d as (select emp_id, logdate, min(logtime) filter (where leave=0) first_in, "
                "max(logtime) filter (where leave=0) last_out, count(*) filter (where leave=0) "
                "punches, max(leave) on_leave from tbl_attendancelog, p where logdate between "
                "p.d1 and p.d2 group by emp_id, logdate) "
                "select e.empname staff, %1 as day, case when d.punches=0 and d.on_leave=1 then "
                "'Leave' else d.first_in end first_in, case when d.punches>1 then d.last_out end "
                "last_out, case when d.punches>1 then extract(epoch from (cast(d.last_out as "
                "time)-cast(d.first_in as time)))/3600 end hrs from d join emplist e on "
                "e.id=d.emp_id order by e.empname, e.id, d.logdate")
                .arg(x.day(QStringLiteral("d.logdate")));
    b.layout.columns = {
        {QStringLiteral("Date"), QStringLiteral("day"), 25},
        {QStringLiteral("First In"), QStringLiteral("first_in"), 20},
        {QStringLiteral("Last Out"), QStringLiteral("last_out"), 20},
        {QStringLiteral("Hours on Duty"), QStringLiteral("hrs"), 20, Kind::Hours, true}};
    b.layout.groupField = QStringLiteral("staff");
    b.layout.groupCaption = QStringLiteral("Employee");
    return b;
}

Built headOfficeVsOthers(const Params& x) {
    Built b;
    b.layout.title = QStringLiteral("Head Office Vs Out of Valley");
    b.binds = rangeBinds(x);
    // The sector is compared upper-cased, and "is distinct from" counts a visit with no sector or
    // no client info as Other.
    b.sql = range() +
            QStringLiteral("select %1 staff, count(*) filter (where upper(s.sector)='HO') ho, "
                           "coalesce(sum(v.hrs) filter (where upper(s.sector)='HO'), 0) ho_hrs, "
                           "count(*) filter (where upper(s.sector) is distinct from 'HO') other, "
                           "coalesce(sum(v.hrs) filter (where upper(s.sector) is distinct from "
                           "'HO'), 0) other_hrs, count(*) visits from clientvisit v left join "
                           "clientinfo ci on ci.id=v.id left join sector s on "
                           "s.sect_code=ci.sector left join emplist e on e.id=v.staff, p where "
                           "v.ddate between p.d1 and p.d2%2 group by %1 order by 1")
                .arg(kStaffName, x.firmIs(QStringLiteral("v")));
    b.layout.columns = {
        {QStringLiteral("Employee"), QStringLiteral("staff"), 50},
        {QStringLiteral("HO Visits"), QStringLiteral("ho"), 16, Kind::Count, true},
        {QStringLiteral("HO Hours"), QStringLiteral("ho_hrs"), 16, Kind::Hours, true},
        {QStringLiteral("Other Visits"), QStringLiteral("other"), 16, Kind::Count, true},
        {QStringLiteral("Other Hours"), QStringLiteral("other_hrs"), 16, Kind::Hours, true},
        {QStringLiteral("All Visits"), QStringLiteral("visits"), 16, Kind::Count, true}};
    return b;
}

Built employeeVsProgram(const Params& x) {
    Built b;
    // INV_NO "1" counts active sites and needs no dates. Any other value counts the visits of the
    // range and needs both INIT and FINAL.
    const bool sites = x.request.value(QStringLiteral("INV_NO")).trimmed() == QLatin1String("1");
    b.layout.title = sites ? QStringLiteral("Employee Vs Program Type (Active Sites)")
                           : QStringLiteral("Employee Vs Program Type (Visits)");
    b.layout.landscape = true;
    // One column per program type: the types are few and fixed by the house.
    SqlQuery types(x.db);
    // Runs before the main statement, so the columns exist before any row is read.
    types.exec(
        QStringLiteral("select sn, program_type from program_type order by program_type, sn"));
    QString counts;
    b.layout.columns = {{QStringLiteral("Employee"), QStringLiteral("staff"), 40}};
    while (types.next()) {
        const int sn = types.value(0).toInt();
        const QString field = QStringLiteral("t%1").arg(sn);
        // Each type row adds a column named t<sn>, headed with the type's name. count(distinct)
        // counts a site or a visit once within a type, and once in the total.
        counts += QStringLiteral(", count(distinct k.item) filter (where k.program_type_id=%1) %2")
                      .arg(sn)
                      .arg(field);
        b.layout.columns.append({types.value(1).toString(), field, 14, Kind::Count, true});
    }
    b.layout.columns.append(
        {QStringLiteral("Total"), QStringLiteral("total"), 14, Kind::Count, true});
    if (sites) {
        b.sql = QStringLiteral(
                    "with k as (select ci.staff, ci.program_type_id, ci.id item from clientinfo "
                    "ci join client c on c.id=ci.id where c.status='Active'%1) ")
                    .arg(x.firmIs(QStringLiteral("c")));
    } else {
        b.binds = rangeBinds(x);
        b.sql = range() +
                QStringLiteral(", k as (select v.staff, ci.program_type_id, v.inv_no item from "
                               "clientvisit v join clientinfo ci on ci.id=v.id, p where v.ddate "
                               "between p.d1 and p.d2%1) ")
                    .arg(x.firmIs(QStringLiteral("v")));
    }
    b.sql += QStringLiteral("select %1 staff%2, count(distinct k.item) total from k left join "
                            "emplist e on e.id=k.staff group by %1 order by 1")
                 .arg(kStaffName, counts);
    return b;
}

Built employeeVsCollection(const Params& x) {
    Built b;
    b.layout.title = QStringLiteral("Employee Vs Collection");
    b.binds = rangeBinds(x);
    // The union all keeps invoice and receipt rows apart, each carrying zeros in the other's
    // columns. The staff member is the one on the document, not the client's.
    b.sql =
        range() +
        QStringLiteral(
            ", m as (select i.staff, i.amount invoiced, 0 received, 0 discount, 0 tds from "
            "invoice_live i, p where i.ddate between p.d1 and p.d2%1 union all select r.staff, 0, "
            "r.total, r.discount, r.tds from cashreceipt_live r, p where r.ddate between p.d1 and "
            "p.d2%2) "
            "select %3 staff, sum(m.invoiced) invoiced, sum(m.received) received, "
            "sum(m.discount) discount, sum(m.tds) tds from m left join emplist e on "
            "e.id=m.staff group by %3 order by 1")
            .arg(x.firmIs(QStringLiteral("i")), x.firmIs(QStringLiteral("r")), kStaffName);
    b.layout.columns = {
        {QStringLiteral("Staff"), QStringLiteral("staff"), 45},
        {QStringLiteral("Invoiced"), QStringLiteral("invoiced"), 22, Kind::Amount, true},
        {QStringLiteral("Received"), QStringLiteral("received"), 22, Kind::Amount, true},
        {QStringLiteral("Discount"), QStringLiteral("discount"), 18, Kind::Amount, true},
        {QStringLiteral("TDS"), QStringLiteral("tds"), 18, Kind::Amount, true}};
    return b;
}

Built clientListByDate(const Params& x) {
    Built b;
    b.layout.title = QStringLiteral("Client List By Date");
    b.layout.landscape = true;
    b.binds = rangeBinds(x);
    // Lists clients whose own ddate falls in the range, of any status, by that date.
    b.sql = range() +
            QStringLiteral("select %1 as day, c.firmname client, ci.address, %2 staff, "
                           "pt.program_type, c.status, c.annualfee from client c left join "
                           "clientinfo ci on ci.id=c.id left join emplist e on e.id=ci.staff "
                           "left join program_type pt on pt.sn=ci.program_type_id, p where "
                           "c.ddate between p.d1 and p.d2%3 order by c.ddate, c.firmname, c.sn")
                .arg(x.day(QStringLiteral("c.ddate")), kStaffName, x.firmIs(QStringLiteral("c")));
    b.layout.columns = {
        {QStringLiteral("Date"), QStringLiteral("day"), 20},
        {QStringLiteral("Client"), QStringLiteral("client"), 82},
        {QStringLiteral("Address"), QStringLiteral("address"), 40},
        {QStringLiteral("Staff"), QStringLiteral("staff"), 35},
        {QStringLiteral("Program Type"), QStringLiteral("program_type"), 35},
        {QStringLiteral("Status"), QStringLiteral("status"), 18},
        {QStringLiteral("Annual Fee"), QStringLiteral("annualfee"), 22, Kind::Amount, true}};
    return b;
}

Built visitDetail(const Params& x) {
    Built b;
    b.layout.title = QStringLiteral("Client Visit Detail");
    b.layout.landscape = true;
    b.binds = rangeBinds(x);
    // Within a day and client, visits are ordered by inv_no.
    b.sql = range() +
            QStringLiteral("select %1 as day, c.firmname client, %2 staff, %3 method, v.service, "
                           "v.hrs, case when v.solved=1 then 'Yes' else 'No' end solved from "
                           "clientvisit v left join client c on c.sn=v.sn left join emplist e on "
                           "e.id=v.staff, p where v.ddate between p.d1 and p.d2%4 order by "
                           "v.ddate, c.firmname, v.inv_no")
                .arg(x.day(QStringLiteral("v.ddate")), kStaffName, kMethod,
                     x.firmIs(QStringLiteral("v")));
    b.layout.columns = {{QStringLiteral("Date"), QStringLiteral("day"), 20},
                        {QStringLiteral("Client"), QStringLiteral("client"), 72},
                        {QStringLiteral("Staff"), QStringLiteral("staff"), 32},
                        {QStringLiteral("Method"), QStringLiteral("method"), 26},
                        {QStringLiteral("Service"), QStringLiteral("service"), 85},
                        {QStringLiteral("Hours"), QStringLiteral("hrs"), 12, Kind::Hours, true},
                        {QStringLiteral("Solved"), QStringLiteral("solved"), 11}};
    return b;
}

Built visitSummary(const Params& x) {
    Built b;
    b.layout.title = QStringLiteral("Client Visit Summary");
    b.binds = rangeBinds(x);
    // Grouped by c.sn, so clients of the same name stay apart. Visits with no matching client form
    // one row with an empty name.
    b.sql = range() + QStringLiteral("select coalesce(c.firmname, '') client, %1, "
                                     "coalesce(sum(v.hrs), 0) hrs from clientvisit v left join "
                                     "client c on c.sn=v.sn, p where v.ddate between p.d1 and "
                                     "p.d2%2 group by c.sn, c.firmname order by 1, c.sn")
                          .arg(kByMethod, x.firmIs(QStringLiteral("v")));
    b.layout.columns = {{QStringLiteral("Client"), QStringLiteral("client"), 60}};
    b.layout.columns += methodColumns();
    b.layout.columns.append(
        {QStringLiteral("Hours"), QStringLiteral("hrs"), 14, Kind::Hours, true});
    return b;
}

// Bars of visits per staff member, one colour per method, stacked.
QImage visitChart(const QList<ReportRecord>& rows, qreal widthMm, qreal heightMm) {
    // Sizes come in millimetres and are multiplied by this factor to get pixels.
    constexpr qreal dpmm = 12; // 300 dpi
    QImage image(QSize(int(widthMm * dpmm), int(heightMm * dpmm)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QStringList fields{QStringLiteral("site"), QStringLiteral("remote"),
                             QStringLiteral("tel"), QStringLiteral("extra")};
    const QStringList names{QStringLiteral("Site Visit"), QStringLiteral("Remote"),
                            QStringLiteral("Telephone"), QStringLiteral("Extra")};
    const QList<QColor> colours{QColor(0x2b, 0x6c, 0xb0), QColor(0x3c, 0xa0, 0x5a),
                                QColor(0xe0, 0x8a, 0x1e), QColor(0x9a, 0x4d, 0xb5)};
    // Starts at 1 so the division below never divides by zero. Each bar's length is its visits
    // over the largest row's visits.
    qlonglong most = 1;
    for (const ReportRecord& r : rows)
        most = std::max(most, r.value(QStringLiteral("visits")).toLongLong());
    // Every staff member on the one picture: rows get thinner rather than fall off it.
    const qreal legendH = 7 * dpmm;
    // The space below the legend is shared by all rows; the fallback height applies only when
    // there are none.
    const qreal rowH = rows.isEmpty() ? 6 * dpmm : (image.height() - legendH) / rows.size();
    const qreal nameW = 45 * dpmm, barH = rowH * 0.75, gap = rowH * 0.25;
    QFont font(QStringLiteral("Liberation Sans"));
    // The name font shrinks with the row height, up to 3 mm.
    font.setPixelSize(int(std::min(3 * dpmm, rowH * 0.8)));
    p.setFont(font);
    // The bars get what is left after the 45 mm name column and a 15 mm margin for the count
    // label.
    const qreal barsW = image.width() - nameW - 15 * dpmm;
    QFont legendFont = font;
    legendFont.setPixelSize(int(3 * dpmm));
    p.setFont(legendFont);
    for (int m = 0; m < 4; ++m) {
        // The four legend swatches are 35 mm apart, beginning where the bars begin.
        const QRectF swatch(nameW + m * 35 * dpmm, 1 * dpmm, 4 * dpmm, 4 * dpmm);
        p.fillRect(swatch, colours[m]);
        p.setPen(Qt::black);
        p.drawText(swatch.translated(5 * dpmm, 0).adjusted(0, -dpmm, 26 * dpmm, dpmm),
                   Qt::AlignLeft | Qt::AlignVCenter, names[m]);
    }
    p.setFont(font);
    for (int i = 0; i < rows.size(); ++i) {
        const qreal y = legendH + i * (barH + gap);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, y, nameW - dpmm, barH), Qt::AlignRight | Qt::AlignVCenter,
                   rows[i].value(QStringLiteral("staff")).toString());
        qreal x = nameW;
        for (int m = 0; m < 4; ++m) {
            // With most at 40, a row with 10 site visits gets a segment a quarter of barsW wide.
            // Segments are laid side by side.
            const qreal w = barsW * rows[i].value(fields[m]).toLongLong() / qreal(most);
            p.fillRect(QRectF(x, y, w, barH), colours[m]);
            x += w;
        }
        // The label shows all the row's visits, which can exceed the four segments drawn.
        p.drawText(QRectF(x + dpmm, y, 14 * dpmm, barH), Qt::AlignLeft | Qt::AlignVCenter,
                   rows[i].value(QStringLiteral("visits")).toString());
    }
    return image;
}

Built visitChartReport(const Params& x) {
    Built b;
    b.layout.title = QStringLiteral("Client Visit Chart");
    b.binds = rangeBinds(x);
    b.sql = range() + QStringLiteral("select %1 staff, %2 from clientvisit v left join emplist e "
                                     "on e.id=v.staff, p where v.ddate between p.d1 and p.d2%3 "
                                     "group by %1 order by 1")
                          .arg(kStaffName, kByMethod, x.firmIs(QStringLiteral("v")));
    b.layout.columns = {{QStringLiteral("Staff"), QStringLiteral("staff"), 60}};
    b.layout.columns += methodColumns();
    b.finish = [](TableLayout& layout, const QList<ReportRecord>& rows) {
        if (rows.isEmpty())
            return;
        // At most a page tall; beyond that the table below still lists every one.
        layout.chartHeightMm = std::min(200.0, 8 + rows.size() * 6.0);
        layout.chart = visitChart(rows, 190, layout.chartHeightMm);
    };
    return b;
}

// Unpaid invoices at FINAL, with the due list's filters of the request.
QString dues(const Params& x, QVariantMap& binds) {
    QString filters;
    const QString prefix = x.request.value(QStringLiteral("CAPTION")).trimmed();
    if (!prefix.isEmpty()) {
        filters += QStringLiteral(" and i.fy=:prefix");
        binds.insert(QStringLiteral(":prefix"), prefix);
    }
    const QString salesType = x.request.value(QStringLiteral("INIT")).trimmed();
    if (!salesType.isEmpty()) {
        filters += QStringLiteral(" and i.salestype=:salestype");
        binds.insert(QStringLiteral(":salestype"), salesType);
    }
    if (x.invno > 0)
        filters += QStringLiteral(" and i.staff=%1").arg(x.invno);
    binds.insert(QStringLiteral(":d2"), x.needTo());
    // s sums the receipts per invoice up to d2. u keeps an invoice only while something is left:
    // 10000 invoiced with 4000 settled leaves a due of 6000, and a fully paid invoice drops out.
    // age is in whole days.
    return QStringLiteral(
               "with p as (select cast(:d2 as date) d2), "
               "s as (select r.inv_no, sum(r.amount) settled from cashreceipt_live r, p where "
               "r.ddate<=p.d2 group by r.inv_no), "
               "u as (select i.inv_no, i.ddate, i.staff, i.sn, i.amount, coalesce(s.settled, 0) "
               "settled, i.amount-coalesce(s.settled, 0) due, p.d2-i.ddate age from invoice_live i "
               "left join s on s.inv_no=i.inv_no, p where i.ddate<=p.d2%1%2 and "
               "i.amount-coalesce(s.settled, 0)>0) ")
        .arg(x.firmIs(QStringLiteral("i")), filters);
}

Built dueList(const Params& x) {
    Built b;
    b.layout.title = QStringLiteral("Client Due List");
    // dues() fills b.binds before this statement is appended.
    b.sql = dues(x, b.binds) +
            QStringLiteral("select %1 staff, c.firmname client, u.inv_no, %2 as day, u.amount, "
                           "u.settled, u.due from u left join client c on c.sn=u.sn left join "
                           "emplist e on e.id=u.staff order by 1, c.firmname, u.ddate, u.inv_no")
                .arg(kStaffName, x.day(QStringLiteral("u.ddate")));
    b.layout.columns = {
        {QStringLiteral("Client"), QStringLiteral("client"), 60},
        {QStringLiteral("Invoice"), QStringLiteral("inv_no"), 20},
        {QStringLiteral("Date"), QStringLiteral("day"), 20},
        {QStringLiteral("Amount"), QStringLiteral("amount"), 22, Kind::Amount, true},
        {QStringLiteral("Received"), QStringLiteral("settled"), 22, Kind::Amount, true},
        {QStringLiteral("Due"), QStringLiteral("due"), 22, Kind::Amount, true}};
    b.layout.groupField = QStringLiteral("staff");
    b.layout.groupCaption = QStringLiteral("Staff");
    return b;
}

Built ageDueList(const Params& x) {
    Built b;
    b.layout.title = QStringLiteral("Client Ageing Due List");
    b.layout.landscape = true;
    // The buckets are 0–30, 31–60, 61–90, 91–180 and over 180 days. An empty bucket gives null
    // rather than 0.
    b.sql = dues(x, b.binds) +
            QStringLiteral(
                "select %1 staff, c.firmname client, sum(u.due) filter (where u.age<=30) a1, "
                "sum(u.due) filter (where u.age between 31 and 60) a2, sum(u.due) filter (where "
                "u.age between 61 and 90) a3, sum(u.due) filter (where u.age between 91 and 180) "
                "a4, sum(u.due) filter (where u.age>180) a5, sum(u.due) due from u left join "
                "client c on c.sn=u.sn left join emplist e on e.id=u.staff group by %1, c.sn, "
                "c.firmname order by 1, c.firmname, c.sn")
                .arg(kStaffName);
    b.layout.columns = {
        {QStringLiteral("Client"), QStringLiteral("client"), 70},
        {QStringLiteral("0 - 30 Days"), QStringLiteral("a1"), 22, Kind::Amount, true},
        {QStringLiteral("31 - 60 Days"), QStringLiteral("a2"), 22, Kind::Amount, true},
        {QStringLiteral("61 - 90 Days"), QStringLiteral("a3"), 22, Kind::Amount, true},
        {QStringLiteral("91 - 180 Days"), QStringLiteral("a4"), 22, Kind::Amount, true},
        {QStringLiteral("Over 180 Days"), QStringLiteral("a5"), 22, Kind::Amount, true},
        {QStringLiteral("Total Due"), QStringLiteral("due"), 24, Kind::Amount, true}};
    b.layout.groupField = QStringLiteral("staff");
    b.layout.groupCaption = QStringLiteral("Staff");
    return b;
}

Built teamCollection(const Params& x) {
    Built b;
    b.layout.title = QStringLiteral("Weekly Target Vs Collection");
    b.binds = rangeBinds(x);
    // Weeks of seven days from the range's first; a month's target is spread over its days.
    b.sql =
        range() +
        QStringLiteral(
            ", days as (select cal.ad_date, left(cal.bs_date, 7) bs_month, (cal.ad_date-p.d1)/7 "
            "week from calendar cal, p where cal.ad_date between p.d1 and p.d2), "
            "len as (select left(bs_date, 7) bs_month, count(*) n from calendar where "
            "left(bs_date, 7) in (select bs_month from days) group by 1), "
            "tg as (select t.staff, d.week, sum(t.target/len.n) target from staff_target t "
            "join days d on d.bs_month=t.bs_month join len on len.bs_month=t.bs_month group "
            "by t.staff, d.week), "
            "col as (select r.staff, (r.ddate-p.d1)/7 week, sum(r.total) collected from "
            "cashreceipt r, p where r.ddate between p.d1 and p.d2%1 group by 1, 2), "
            "w as (select coalesce(tg.staff, col.staff) staff, coalesce(tg.week, col.week) "
            "week, coalesce(round(tg.target, 2), 0) target, coalesce(col.collected, 0) "
            "collected from tg full join col on col.staff=tg.staff and col.week=tg.week) "
            "select coalesce(t.team_name, '(no team)') team, %2 staff, 'Week ' || (w.week+1) "
            "|| ': ' || %3 || ' - ' || %4 week, w.target, w.collected, "
            "w.collected-w.target difference from w left join emplist e on e.id=w.staff "
            "left join team t on t.team_id=e.team_id, p order by 1, 2, w.week")
            .arg(x.firmIs(QStringLiteral("r")), kStaffName, x.day(QStringLiteral("p.d1+7*w.week")),
                 x.day(QStringLiteral("least(p.d1+7*w.week+6, p.d2)")));
    b.layout.columns = {
        {QStringLiteral("Staff"), QStringLiteral("staff"), 40},
        {QStringLiteral("Week"), QStringLiteral("week"), 50},
        {QStringLiteral("Target"), QStringLiteral("target"), 22, Kind::Amount, true},
        {QStringLiteral("Collected"), QStringLiteral("collected"), 22, Kind::Amount, true},
        {QStringLiteral("Difference"), QStringLiteral("difference"), 22, Kind::Amount, true}};
    b.layout.groupField = QStringLiteral("team");
    b.layout.groupCaption = QStringLiteral("Team");
    return b;
}

Built receiptBook(const Params& x) {
    Built b;
    b.layout.title = QStringLiteral("Client Receipt Book");
    b.layout.landscape = true;
    b.binds = rangeBinds(x);
    // Cash receipts show "Cash"; the others show bank and cheque number joined, with empty parts
    // trimmed. INV_NO, when above zero, limits the rows to that staff member.
    b.sql =
        range() +
        QStringLiteral("select %1 as day, r.r_no, c.firmname client, r.inv_no, case when "
                       "r.cash=1 then 'Cash' else trim(coalesce(r.bankname, '') || ' ' || "
                       "coalesce(r.chequeno, '')) end paidby, %2 staff, r.total, r.discount, "
                       "r.tds, r.amount from cashreceipt_live r left join client c on c.sn=r.sn "
                       "left join emplist e on e.id=r.staff, p where r.ddate between p.d1 and "
                       "p.d2%3%4 order by r.ddate, r.r_no")
            .arg(x.day(QStringLiteral("r.ddate")), kStaffName, x.firmIs(QStringLiteral("r")),
                 x.invno > 0 ? QStringLiteral(" and r.staff=%1").arg(x.invno) : QString());
    b.layout.columns = {
        {QStringLiteral("Date"), QStringLiteral("day"), 20},
        {QStringLiteral("Receipt"), QStringLiteral("r_no"), 18},
        {QStringLiteral("Client"), QStringLiteral("client"), 60},
        {QStringLiteral("Invoice"), QStringLiteral("inv_no"), 18},
        {QStringLiteral("Cash / Cheque"), QStringLiteral("paidby"), 32},
        {QStringLiteral("Staff"), QStringLiteral("staff"), 30},
        {QStringLiteral("Received"), QStringLiteral("total"), 22, Kind::Amount, true},
        {QStringLiteral("Discount"), QStringLiteral("discount"), 18, Kind::Amount, true},
        {QStringLiteral("TDS"), QStringLiteral("tds"), 16, Kind::Amount, true},
        {QStringLiteral("Settled"), QStringLiteral("amount"), 22, Kind::Amount, true}};
    return b;
}

Built monthCollection(const Params& x) {
    Built b;
    // INIT and FINAL are BS months, such as 2080/01 to 2080/03, which gives columns m0, m1 and m2
    // plus a total. The between comparison on the zero-padded texts picks the months in order.
    const QString first = bsMonth(x, QStringLiteral("INIT"));
    const QString last = bsMonth(x, QStringLiteral("FINAL"));
    b.layout.title = QStringLiteral("Monthly Collection");
    b.layout.landscape = true;
    // Thirteen amount columns of up to a crore each fit a landscape page only a size smaller.
    b.layout.points = 7.5;
    b.layout.columns = {{QStringLiteral("Staff"), QStringLiteral("staff"), 26}};
    SqlQuery months(x.db);
    months
        .prepare(QStringLiteral("select distinct left(bs_date, 7) from calendar where "
                                "left(bs_date, 7) between :a and :b order by 1"))
        .bind(QStringLiteral(":a"), first)
        .bind(QStringLiteral(":b"), last)
        .exec();
    QString sums;
    int n = 0;
    while (months.next()) {
        const QString month = months.value(0).toString();
        const QString field = QStringLiteral("m%1").arg(n++);
        // The month's text is the calendar's own "YYYY/MM", never the request's.
        sums += QStringLiteral(", coalesce(sum(k.total) filter (where k.bs_month='%1'), 0) %2")
                    .arg(month, field);
        b.layout.columns.append({month, field, 17, Kind::Amount, true});
    }
    // Zero months or more than twelve are refused before any statement runs.
    if (n == 0)
        throw ConversionError(
            QStringLiteral("The calendar has no month from %1 to %2.").arg(first, last));
    if (n > 12)
        throw ConversionError(
            QStringLiteral("The monthly collection shows at most 12 months; %1 to %2 is %3.")
                .arg(first, last)
                .arg(n));
    b.layout.columns.append(
        {QStringLiteral("Total"), QStringLiteral("total"), 22, Kind::Amount, true});
    // The same :a and :b bounds select the receipts, through the calendar day of each receipt.
    b.binds = {{QStringLiteral(":a"), first}, {QStringLiteral(":b"), last}};
    b.sql = QStringLiteral("with k as (select r.staff, left(cal.bs_date, 7) bs_month, r.total from "
                           "cashreceipt r join calendar cal on cal.ad_date=r.ddate where "
                           "left(cal.bs_date, 7) between :a and :b%1%2) "
                           "select %3 staff%4, sum(k.total) total from k left join emplist e on "
                           "e.id=k.staff group by %3 order by 1")
                .arg(x.firmIs(QStringLiteral("r")),
                     x.invno > 0 ? QStringLiteral(" and r.staff=%1").arg(x.invno) : QString(),
                     kStaffName, sums);
    return b;
}

Built employeeClientList(const Params& x) {
    Built b;
    b.layout.title = QStringLiteral("Staffwise Client List");
    b.layout.landscape = true;
    const QString init = x.request.value(QStringLiteral("INIT")).trimmed();
    bool ok = true;
    // An empty INIT lists every staff member. A number limits the list to that one; zero or a
    // negative number also lists all.
    const int staff = init.isEmpty() ? 0 : init.toInt(&ok);
    if (!ok)
        throw ConversionError(
            QStringLiteral("INIT of the report request is not a staff number: \"%1\"").arg(init));
    b.sql = QStringLiteral("select %1 staff, c.firmname client, ci.address, ci.telephone, "
                           "pl.platform_type, pt.program_type, c.annualfee from client c join "
                           "clientinfo ci on ci.id=c.id left join emplist e on e.id=ci.staff "
                           "left join platform_type pl on pl.platform_id=ci.platform_id left join "
                           "program_type pt on pt.sn=ci.program_type_id where "
                           "c.status='Active'%2%3 order by 1, pl.platform_type, pt.program_type, "
                           "c.firmname, c.sn")
                .arg(kStaffName, x.firmIs(QStringLiteral("c")),
                     staff > 0 ? QStringLiteral(" and ci.staff=%1").arg(staff) : QString());
    b.layout.columns = {
        {QStringLiteral("Client"), QStringLiteral("client"), 82},
        {QStringLiteral("Address"), QStringLiteral("address"), 40},
        {QStringLiteral("Telephone"), QStringLiteral("telephone"), 28},
        {QStringLiteral("Platform"), QStringLiteral("platform_type"), 30},
        {QStringLiteral("Program Type"), QStringLiteral("program_type"), 35},
        {QStringLiteral("Annual Fee"), QStringLiteral("annualfee"), 22, Kind::Amount, true}};
    b.layout.groupField = QStringLiteral("staff");
    b.layout.groupCaption = QStringLiteral("Staff");
    return b;
}

Built clientList(const Params& x) {
    Built b;
    b.layout.title = QStringLiteral("Client List");
    b.layout.landscape = true;
    // Lists every client of any status. due is amount minus paid over its invoices, and last_visit
    // is the latest visit day.
    b.sql = QStringLiteral(
                "with d as (select sn, sum(amount-paid) due from invoice_live group by sn), "
                "lv as (select sn, max(ddate) last_visit from clientvisit group by sn) "
                "select %1 staff, c.firmname client, ci.address, c.status, %2 since, "
                "c.annualfee, coalesce(d.due, 0) due, %3 last_visit from client c left join "
                "clientinfo ci on ci.id=c.id left join emplist e on e.id=ci.staff left join d on "
                "d.sn=c.sn left join lv on lv.sn=c.sn where true%4 order by 1, c.firmname, c.sn")
                .arg(kStaffName, x.day(QStringLiteral("c.ddate")),
                     x.day(QStringLiteral("lv.last_visit")), x.firmIs(QStringLiteral("c")));
    b.layout.columns = {
        {QStringLiteral("Client"), QStringLiteral("client"), 85},
        {QStringLiteral("Address"), QStringLiteral("address"), 38},
        {QStringLiteral("Status"), QStringLiteral("status"), 18},
        {QStringLiteral("Since"), QStringLiteral("since"), 20},
        {QStringLiteral("Annual Fee"), QStringLiteral("annualfee"), 22, Kind::Amount, true},
        {QStringLiteral("Due"), QStringLiteral("due"), 22, Kind::Amount, true},
        {QStringLiteral("Last Visit"), QStringLiteral("last_visit"), 20}};
    b.layout.groupField = QStringLiteral("staff");
    b.layout.groupCaption = QStringLiteral("Staff");
    return b;
}

using Builder = Built (*)(const Params&);

const std::map<QString, Builder>& catalog() {
    // The keys are the report names the request gives. Lookups must match them exactly.
    static const std::map<QString, Builder> reports{
        {QStringLiteral("STAFFDAILY"), staffDaily},
        {QStringLiteral("STAFFDAILYSHEEET"), staffDailySheet},
        {QStringLiteral("CLIENTBALANCEREPORT1"), clientBalanceByStaff},
        {QStringLiteral("CLIENTBALANCEREPORT"), clientBalance},
        {QStringLiteral("MONTHATTEN"), monthAttendance},
        {QStringLiteral("EMPLOYEETIMESLAB"), timeSlab},
        {QStringLiteral("EMPLOYEEHRS"), dutyHours},
        {QStringLiteral("HOVSOUTVALLEY"), headOfficeVsOthers},
        {QStringLiteral("EMPLOYEEVSPROGRAM"), employeeVsProgram},
        {QStringLiteral("EMPLOYEEVSCOLLECTION"), employeeVsCollection},
        {QStringLiteral("CLIENTLISTBYDATE"), clientListByDate},
        {QStringLiteral("CLIENTVISITDETAIL"), visitDetail},
        {QStringLiteral("CLIENTVISITSUMMARY"), visitSummary},
        {QStringLiteral("CLIENTVISITCHART"), visitChartReport},
        {QStringLiteral("CLIENTDUELIST"), dueList},
        {QStringLiteral("CLIENTAGEDUELIST"), ageDueList},
        {QStringLiteral("TEAMWISECOLLECTION"), teamCollection},
        {QStringLiteral("CLIENT_RECEIPT_BOOK"), receiptBook},
        {QStringLiteral("MONTHCOLLECTION"), monthCollection},
        {QStringLiteral("EMPLOYEECLIENTLIST"), employeeClientList},
        {QStringLiteral("CLIENTLIST"), clientList},
    };
    return reports;
}

int requestNumber(const RequestFile& request, const QString& key) {
    // Empty gives 0, "12" gives 12, and "-1" or text that is not a number throws.
    const QString text = request.value(key).trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 0)
        throw ConversionError(
            QStringLiteral("%1 of the report request is not a number: \"%2\"").arg(key, text));
    return n;
}

// Where the visit reports put their period: the caption; the others: FROM_DATE.
bool periodInCaption(const QString& name) {
    // These three report names take their heading period from CAPTION; every other report takes
    // FROM_DATE.
    return name == QLatin1String("CLIENTVISITDETAIL") ||
           name == QLatin1String("CLIENTVISITSUMMARY") || name == QLatin1String("CLIENTVISITCHART");
}

} // namespace

QStringList reportNames() {
    // In the map's order, which is alphabetical.
    QStringList names;
    for (const auto& [name, builder] : catalog())
        names << name;
    return names;
}

BandedReport buildReport(const RequestFile& request, const QSqlDatabase& db,
                         const QDateTime& printed) {
    // An unknown name is refused before any statement runs.
    const QString name = request.report();
    const auto found = catalog().find(name);
    if (found == catalog().end())
        throw Error(QStringLiteral("There is no report named \"%1\".").arg(name));

    // INIT and FINAL are dates for most reports; the due lists and the staffwise list put
    // other things there, which their builders read themselves.
    const auto dateOf = [&](const QString& key) -> QDate {
        const QString text = request.value(key).trimmed();
        static const QRegularExpression dayShape(QStringLiteral("^\\d{4}-"));
        return dayShape.match(text).hasMatch() ? requestDate(request, key) : QDate();
    };
    Params x{request, db, dateOf(QStringLiteral("INIT")), dateOf(QStringLiteral("FINAL"))};
    x.firm = requestNumber(request, QStringLiteral("FIRM"));
    // INV_NO is a staff number only for these four. employeeVsProgram reads it itself as a flag,
    // and for the others invno stays 0.
    const bool invnoIsStaff =
        name == QLatin1String("CLIENTDUELIST") || name == QLatin1String("CLIENTAGEDUELIST") ||
        name == QLatin1String("CLIENT_RECEIPT_BOOK") || name == QLatin1String("MONTHCOLLECTION");
    x.invno = invnoIsStaff ? requestNumber(request, QStringLiteral("INV_NO")) : 0;
    // "AD", in any case, gives AD dates; anything else, empty included, gives BS.
    x.adDates = request.value(QStringLiteral("DATETYPE"))
                    .trimmed()
                    .compare(QLatin1String("AD"), Qt::CaseInsensitive) == 0;

    Built built = found->second(x);
    SqlQuery query(db);
    query.prepare(built.sql);
    for (auto it = built.binds.cbegin(); it != built.binds.cend(); ++it)
        query.bind(it.key(), it.value());
    query.exec();
    const QList<ReportRecord> rows = readRecords(query);
    // finish runs after the rows are read, so the chart is drawn from the same rows as the table.
    if (built.finish)
        built.finish(built.layout, rows);

    ReportHeading heading;
    heading.company = request.value(QStringLiteral("COMPANY"));
    heading.address = request.value(QStringLiteral("ADDRESS"));
    heading.pan = request.value(QStringLiteral("PAN"));
    heading.title = built.layout.title;
    heading.period = request.value(periodInCaption(name) ? QStringLiteral("CAPTION")
                                                         : QStringLiteral("FROM_DATE"));
    // When the request gives no period, the monthly attendance shows the month it read from INIT.
    if (heading.period.isEmpty() && name == QLatin1String("MONTHATTEN"))
        heading.period = QStringLiteral("Month: ") + bsMonth(x, QStringLiteral("INIT"));
    heading.adate = request.value(QStringLiteral("ADATE"));
    heading.bdate = request.value(QStringLiteral("BDATE"));
    heading.user = request.value(QStringLiteral("LOGINUSERNAME"));
    heading.printed = printed;
    return tableReport(heading, built.layout, rows);
}

} // namespace orv
