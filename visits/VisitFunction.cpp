/*
 * Runs the visit screens' SQL writes through SqlQuery with named parameters, and returns the text
 * of their read queries for callers to run. clientvisitsave builds both its insert and its update
 * from kVisitFlagColumns, so the column list, the parameter list and the flag binds all follow one
 * order, and row.flags is read by index against that array. The attendance helpers add a manual
 * log line and check for an existing one through recordexists, using the Dialect's date literal.
 * The visitqueries functions only compose text: integer ids are pasted in as digits, and
 * contractRowContact leaves :sn for the caller to bind.
 */
#include "VisitFunction.h"

#include "DataAccess.h"
#include "Dialect.h"

#include <QRegularExpression>
#include <QStringList>

namespace orv {

namespace {

// Integer keys go into query text as decimal digits with an optional minus sign, e.g. 42 becomes
// "42", so they are pasted in unquoted.
QString num(int value) {
    return QString::number(value);
}

// Joins the flag column names with separator and puts ':' before each when asParameters, so the
// insert's column list and its value list come out in the same order; with ", " and true the text
// starts ":invoiceissue, :paymentfollowup".
QString flagList(const QString& separator, bool asParameters) {
    QStringList names;
    for (const char* c : kVisitFlagColumns)
        names << (asParameters ? QStringLiteral(":") : QString()) + QLatin1String(c);
    return names.join(separator);
}

} // namespace

void clientvisitsave(const QString& mode, const VisitRow& row, const QSqlDatabase& db) {
    // The comparison is exact and case-sensitive, so "insert" or an empty mode takes the update
    // path keyed by inv_no.
    const bool insert = mode == QLatin1String("Insert");
    SqlQuery q(db);
    if (insert) {
        q.prepare(QStringLiteral(" insert into clientvisit (ddate, fy, firm, userid, inv_no, sn, "
                                 "id, service, hrs, amc, visitcharge, staff, staff1, ") +
                  flagList(QStringLiteral(", "), false) +
                  QStringLiteral(", telsupport, SOLVED, billtime, online, service_type, "
                                 "service_method, further_detail ) values (:ddate, :fy, :firm, "
                                 ":userid, :inv_no, :sn, :id, :service, :hrs, :amc, "
                                 ":visitcharge, :staff, :staff1, ") +
                  flagList(QStringLiteral(", "), true) +
                  QStringLiteral(", :telsupport, :SOLVED, :billtime, 0, :service_type, "
                                 ":service_method, :further_detail) "));
        // :billtime is bound only in this branch, because the update text has no billtime
        // placeholder.
        q.bind(QStringLiteral(":billtime"), row.billtime);
    } else {
        // Builds one "col=:col" pair per flag, e.g. "invoiceissue=:invoiceissue", in the array's
        // order.
        QStringList sets;
        for (const char* c : kVisitFlagColumns)
            sets << QStringLiteral("%1=:%1").arg(QLatin1String(c));
        q.prepare(QStringLiteral(" update clientvisit set ddate=:ddate, fy=:fy, firm=:firm, "
                                 "userid=:userid, sn=:sn, id=:id, service=:service, hrs=:hrs, "
                                 "amc=:amc, visitcharge=:visitcharge, staff=:staff, "
                                 "staff1=:staff1, ") +
                  sets.join(QStringLiteral(", ")) +
                  QStringLiteral(", telsupport=:telsupport, SOLVED=:SOLVED, "
                                 "service_type=:service_type, service_method=:service_method, "
                                 "further_detail=:further_detail where inv_no=:inv_no "));
    }
    // These binds serve both statements: :inv_no is the new key on insert and the WHERE key on
    // update. Amounts go through toSql(), and booleans go as the integers 1 and 0.
    q.bind(QStringLiteral(":ddate"), row.ddate)
        .bind(QStringLiteral(":fy"), row.fy)
        .bind(QStringLiteral(":firm"), row.firm)
        .bind(QStringLiteral(":userid"), row.userid)
        .bind(QStringLiteral(":inv_no"), row.inv_no)
        .bind(QStringLiteral(":sn"), row.sn)
        .bind(QStringLiteral(":id"), row.id)
        .bind(QStringLiteral(":service"), row.service)
        .bind(QStringLiteral(":hrs"), row.hrs.toSql())
        .bind(QStringLiteral(":amc"), row.amc.toSql())
        .bind(QStringLiteral(":visitcharge"), row.visitcharge.toSql())
        .bind(QStringLiteral(":staff"), row.staff)
        .bind(QStringLiteral(":staff1"), row.staff1)
        .bind(QStringLiteral(":telsupport"), row.telsupport ? 1 : 0)
        .bind(QStringLiteral(":SOLVED"), row.solved ? 1 : 0)
        .bind(QStringLiteral(":service_type"), row.service_type)
        .bind(QStringLiteral(":service_method"), row.service_method)
        .bind(QStringLiteral(":further_detail"), row.further_detail);
    // row.flags[i] goes to the column kVisitFlagColumns[i]; both arrays have 19 entries, so the
    // index stays in range.
    for (std::size_t i = 0; i < kVisitFlagColumns.size(); ++i)
        q.bind(QStringLiteral(":") + QLatin1String(kVisitFlagColumns[i]), row.flags[i] ? 1 : 0);
    // The statement runs only here, and nothing in this function commits.
    q.exec();
}

void updateclientmobile(int id, const QString& mobile, const QSqlDatabase& db) {
    SqlQuery(db)
        .prepare(QStringLiteral("update clientinfo set mobile=:mobile where id=:id"))
        .bind(QStringLiteral(":mobile"), mobile)
        .bind(QStringLiteral(":id"), id)
        .exec();
}

// Sets attendance to 1 and stores in_time exactly as given, on the row of invNo only.
void visitattendance(const QString& invNo, const QString& inTime, const QSqlDatabase& db) {
    SqlQuery(db)
        .prepare(QStringLiteral("update clientvisit set attendance=1, in_time=:in_time "
                                "where inv_no=:inv_no"))
        .bind(QStringLiteral(":in_time"), inTime)
        .bind(QStringLiteral(":inv_no"), invNo)
        .exec();
}

// verifymode 2, inoutmode 1, ExtractedFrom 1, isnew 1 and Edited 1 are fixed literals on every
// manual line. Only the employee, day, time, remarks and leave vary, and leave is stored as 1 or
// 0.
void attendancelogsave(const AttendanceLine& line, const QSqlDatabase& db) {
    SqlQuery(db)
        .prepare(QStringLiteral("insert into Tbl_AttendanceLog (emp_Id, verifymode, inoutmode, "
                                "logdate, logtime, ExtractedFrom, isnew, Edited, remarks, leave ) "
                                " values (:emp_id, 2, 1, :logdate, :logtime, 1, 1, 1, :remarks, "
                                ":leave ) "))
        .bind(QStringLiteral(":emp_id"), line.emp_code)
        .bind(QStringLiteral(":logdate"), line.logdate)
        .bind(QStringLiteral(":logtime"), line.logtime)
        .bind(QStringLiteral(":remarks"), line.remarks)
        .bind(QStringLiteral(":leave"), line.leave ? 1 : 0)
        .exec();
}

// True when any log row exists for that employee on that day. The day goes into the condition as
// the dialect's sqldate literal and the code as digits, so nothing is bound.
bool attendancelogexists(const Dialect& d, int empCode, const QDate& day, const QSqlDatabase& db) {
    return recordexists(d, QStringLiteral("Tbl_AttendanceLog"), QStringLiteral("*"),
                        QStringLiteral("logdate=") + d.sqldate(day) +
                            QStringLiteral(" and emp_id=") + num(empCode),
                        db);
}

bool isclocktime(const QString& text) {
    // Compiled once, on the first call. It accepts exactly five characters, hours 00 to 23 and
    // minutes 00 to 59: "09:05" and "23:59" match, but "9:05" and "24:00" do not.
    static const QRegularExpression shape(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    return shape.match(text).hasMatch();
}

namespace visitqueries {

QString staffList() {
    return QStringLiteral("select * from emplist where department=1 order by empname");
}

// Returns no row when the user has no employee record.
QString employeeOfUser(int userId) {
    return QStringLiteral("select * From emplist where userid=") + num(userId);
}

QString deviceUsers() {
    return QStringLiteral("select * From userlists where active=1 order by username");
}

// due is amount less paid while cancelled_at is null, and 0 once the invoice is cancelled. The
// left joins keep invoices whose staff, calendar day or client row is missing, with nulls in those
// columns.
QString clientInvoices(int id) {
    return QStringLiteral(" select a.*, b.empname, C.bs_date, \n"
                          " d.firmname as clientname, e.address, case when a.cancelled_at is null "
                          "then a.amount-a.paid else 0 end as due \n"
                          " from invoice a \n"
                          " left join emplist b on a.staff=b.id \n"
                          " LEFT JOIN CALENDAR C ON A.DDATE=C.AD_DATE \n"
                          " left join client d on a.sn=d.sn \n"
                          " left join clientinfo e on d.id=e.id \n"
                          " where a.id=") +
           num(id) + QStringLiteral(" order by a.ddate desc, a.inv_no");
}

// The filter is on b.id, the client reached through sn, so a visit whose sn has no client row is
// left out despite the left join.
QString clientVisits(int id) {
    return QStringLiteral(" select c.bs_date, b.firmname, a.*, d.empname \n"
                          " from clientvisit a \n"
                          " left join client b on a.sn=b.sn \n"
                          " left join calendar c on a.ddate=c.ad_date \n"
                          " left join emplist d on a.staff=d.id \n"
                          " where b.id=") +
           num(id) + QStringLiteral(" order by a.ddate desc ");
}

// emplist is joined on staff1, so empname1 is the assisting employee; visits on the same day are
// ordered by billtime, latest first.
QString employeeVisits(int staff) {
    return QStringLiteral(" select c.bs_date, b.firmname, a.*, d.empname as empname1 \n"
                          " from clientvisit a \n"
                          " left join client b on a.sn=b.sn \n"
                          " left join calendar c on a.ddate=c.ad_date \n"
                          " left join emplist d on a.staff1=d.id \n"
                          " where a.staff=") +
           num(staff) + QStringLiteral(" order by a.ddate desc, a.billtime desc ");
}

QString contractRowContact() {
    return QStringLiteral("select c.address, c.mobile from client b left join clientinfo c on "
                          "c.id=b.id where b.sn=:sn");
}

// The dialect's call text for the procedure, with sn as its one argument.
QString clientDue(const Dialect& d, int sn) {
    return d.procedureCall(QStringLiteral("sp_InvoiceclientDue"), {num(sn)});
}

} // namespace visitqueries

} // namespace orv
