/*
 * Builds each report statement as text plus a map of bound values, so a grid and its export can
 * run the same Statement. visitReport is plain SQL, a union of day headings and visits. The other
 * reports are stored-procedure calls whose text comes from the Dialect, with parameter names
 * matching the keys put in binds. visitreviewupdate is the one write: a single procedure call that
 * runs at once.
 */
#include "VisitReportFunction.h"

#include "Dialect.h"

namespace orv {

namespace visitreportqueries {

namespace {

// Shared parameter names, so the text and the binds of each statement use the same keys.
const QString kFrom = QStringLiteral(":from");
const QString kTo = QStringLiteral(":to");

// Each filter is added only for a positive value, so 0 or a negative one selects all. Both ends of
// the date range are inclusive.
QString visitConditions(int staff, int clientId) {
    QString where = QStringLiteral(" where a.ddate>=:from and a.ddate<=:to ");
    if (staff > 0)
        where += QStringLiteral(" and a.staff=:staff ");
    if (clientId > 0)
        where += QStringLiteral(" and a.id=:id ");
    return where;
}

// For procedures that take only the date range, in the order from, to.
Statement rangeCall(const Dialect& d, const char* procedure, const QDate& from, const QDate& to) {
    Statement s;
    s.binds = {{kFrom, from}, {kTo, to}};
    s.text = d.procedureCall(QLatin1String(procedure), {kFrom, kTo});
    return s;
}

} // namespace

// The heading of a day carries no visit; inv_no names the visit a review belongs to.
Statement visitReport(const QDate& from, const QDate& to, int staff, int clientId) {
    // Both halves of the union share these joins and the same WHERE, so a heading appears only for
    // a day with at least one matching visit.
    const QString joins = QStringLiteral(" from clientvisit a "
                                         " left join client b on a.sn=b.sn "
                                         " left join emplist c on a.staff=c.id "
                                         " left join calendar d on a.ddate=d.ad_date "
                                         " left join emplist e on a.staff1=e.id ");
    const QString where = visitConditions(staff, clientId);
    Statement s;
    // The heading half groups by day and fills the visit columns with nulls, some cast, so both
    // halves line up column for column. Only the visit half joins clientinfo, for the address.
    s.text = QStringLiteral(
                 " select 1 as sn1, d.bs_date as bsdate, d.bs_date, a.ddate, null as billtime, "
                 "null as tel, null as firmname, null as address, null as service, "
                 "null::double precision as hrs, null::numeric as visitcharge, null as empname, "
                 "null as empname1, null as in_time, null as inv_no ") +
             joins + where +
             QStringLiteral(" group by d.bs_date, a.ddate "
                            " union all "
                            " select 2 as sn1, '' as bsdate, d.bs_date, a.ddate, a.billtime, "
                            "case when a.telsupport=1 then 'Y' else ' ' end as tel, b.firmname, "
                            "f.address, a.service, a.hrs, a.visitcharge, c.empname, "
                            "e.empname as empname1, a.in_time, a.inv_no ") +
             joins + QStringLiteral(" left join clientinfo f on f.id=b.id ") + where +
             QStringLiteral(" order by ddate, sn1, empname ");
    s.binds = {{kFrom, from}, {kTo, to}};
    // :staff and :id are bound under the same tests that make visitConditions add their
    // placeholders, so the binds and the text always agree.
    if (staff > 0)
        s.binds.insert(QStringLiteral(":staff"), staff);
    if (clientId > 0)
        s.binds.insert(QStringLiteral(":id"), clientId);
    return s;
}

Statement annualFee(const Dialect& d, const QDate& from, const QDate& to, const QDate& fyStart,
                    const QDate& fyEnd) {
    Statement s;
    // :search is always passed as a null QString.
    s.binds = {{kFrom, from},
               {kTo, to},
               {QStringLiteral(":fystart"), fyStart},
               {QStringLiteral(":fyend"), fyEnd},
               {QStringLiteral(":search"), QString()}};
    s.text = d.procedureCall(QStringLiteral("sp_VisitAnalysisByAnnualFee"),
                             {kFrom, kTo, QStringLiteral(":fystart"), QStringLiteral(":fyend"),
                              QStringLiteral(":search")});
    return s;
}

Statement monthly(const Dialect& d, const QString& fiscalYear, int sector, int programType,
                  int version, int staff) {
    Statement s;
    // As in annualFee, :search is passed as a null QString, and the bind keys match the call's
    // parameter list one for one.
    s.binds = {{QStringLiteral(":fy"), fiscalYear},        {QStringLiteral(":sector"), sector},
               {QStringLiteral(":progtype"), programType}, {QStringLiteral(":version"), version},
               {QStringLiteral(":staff"), staff},          {QStringLiteral(":search"), QString()}};
    s.text = d.procedureCall(QStringLiteral("sp_ClientVisitMonthly"),
                             {QStringLiteral(":fy"), QStringLiteral(":sector"),
                              QStringLiteral(":progtype"), QStringLiteral(":version"),
                              QStringLiteral(":staff"), QStringLiteral(":search")});
    return s;
}

Statement newClients(const Dialect& d, const QDate& from, const QDate& to, int sector, int staff,
                     const QString& search) {
    Statement s;
    s.binds = {{kFrom, from},
               {kTo, to},
               {QStringLiteral(":sector"), sector},
               {QStringLiteral(":staff"), staff},
               {QStringLiteral(":search"), search}};
    // Here :search comes from the caller, unlike in monthly and annualFee.
    s.text = d.procedureCall(QStringLiteral("sp_NewClientVisitSummary"),
                             {kFrom, kTo, QStringLiteral(":sector"), QStringLiteral(":staff"),
                              QStringLiteral(":search")});
    return s;
}

Statement visitMethod(const Dialect& d, const QDate& from, const QDate& to) {
    return rangeCall(d, "sp_clientvisitMethod", from, to);
}

Statement visitTimewise(const Dialect& d, const QDate& from, const QDate& to) {
    return rangeCall(d, "sp_ClientVisitTimewise", from, to);
}

Statement reviews(const QString& invNo) {
    // Aggregate initialization: the text first, then its one bind.
    return {QStringLiteral("select kind, review from visit_review where inv_no=:inv_no"),
            {{QStringLiteral(":inv_no"), invNo}}};
}

} // namespace visitreportqueries

// The kind reaches the procedure as "C" for a client review and "T" for a team-leader one. Unlike
// the report functions, this runs at once and returns nothing.
void visitreviewupdate(const Dialect& d, const QString& review, int userId, const QString& invNo,
                       ReviewKind kind, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.prepare(d.procedureCall(QStringLiteral("sp_VisitTeamLeaderReviewUpdate"),
                              {QStringLiteral(":review"), QStringLiteral(":userid"),
                               QStringLiteral(":inv_no"), QStringLiteral(":kind")}))
        .bind(QStringLiteral(":review"), review)
        .bind(QStringLiteral(":userid"), userId)
        .bind(QStringLiteral(":inv_no"), invNo)
        .bind(QStringLiteral(":kind"),
              kind == ReviewKind::Client ? QStringLiteral("C") : QStringLiteral("T"))
        .exec();
}

} // namespace orv
