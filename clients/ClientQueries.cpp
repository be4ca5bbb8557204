#include "ClientQueries.h"

#include "ClientFunction.h"
#include "Dialect.h"
#include "TextRoutines.h"

namespace orv::clientqueries {

namespace {

QString num(int n) {
    return QString::number(n);
}

// "telephone, mobile" when both are there, else whichever is.
QString telExpression(const Dialect& d) {
    const QString nul = d.nullFunction();
    const QString tel = nul + QStringLiteral("(c.telephone,'')");
    const QString mob = nul + QStringLiteral("(c.mobile,'')");
    return d.concat({tel,
                     QStringLiteral("case when len(") + mob + QStringLiteral(")=0 or len(") + tel +
                         QStringLiteral(")=0  then '' else  ', ' end"),
                     mob}) +
           QStringLiteral(" as Tel");
}

} // namespace

QString clientSearchTable(int userId) {
    return QStringLiteral("tClientSearch") + num(userId);
}

QString clientSearchSnapshot(const Dialect& d, int userId, const QString& due,
                             const QString& clientStatus, int sn1) {
    QString s = QStringLiteral(
        " select a.id, a.sn, a.firmname, a.status, a.ddate, b.shortfirm, c.address, a.annualfee, "
        "a.regno, a.dda, a.remarks, f.bs_date as inv_date, e.version_name , c.mobile, \n");
    s += telExpression(d) +
         QStringLiteral(", g.empname, a.ac_code, i.particular, c.area_id, j.area_name \n");
    s += d.intoWorkTable(clientSearchTable(userId)) + QStringLiteral(" \n");
    s += QStringLiteral(
        " from client a left join firms b on a.firm=b.firm \n"
        " left join clientinfo c on a.id=c.id \n"
        " left join (select id, sn, MAX(ddate) as ddate from invoice group by id, sn ) d on "
        "a.id=d.id and a.sn=d.sn \n"
        " left join program_version e on c.program_version_id=e.sn \n"
        " left join calendar f on d.ddate=f.ad_date \n"
        " left join emplist g on c.staff=g.id \n"
        " left join sector h on c.sector=h.sect_code \n"
        " left join ac_code i on a.ac_code=i.ac_code \n"
        " left join client_area j on c.area_id=j.area_id \n"
        " where 1=1 \n");
    if (due == QLatin1String("YES"))
        s += QStringLiteral(
            " and a.sn in (select sn from invoice where amount<>paid and cancelled_at "
            "is null ) \n");
    if (!clientStatus.isEmpty())
        s += QStringLiteral(" and a.status=") + quoted(clientStatus) + QStringLiteral(" \n");
    // A preset row is all the list will show: copying every client for it would read all
    // the invoices.
    if (sn1 > 0)
        s += QStringLiteral(" and a.sn=") + num(sn1) + QStringLiteral(" \n");
    s += QStringLiteral(" order by a.firmname ");
    return s;
}

QString clientSearchList(const Dialect& d, int userId, const QString& text, int sn1,
                         const QString& status) {
    const QString like = QLatin1Char(' ') + d.likeOperator() + QLatin1Char(' ');
    const QString pattern = likepattern(d, text);
    QString s = QStringLiteral("select * From ") + clientSearchTable(userId) +
                QStringLiteral(" where ( firmname") + like + pattern + QStringLiteral(" OR REGNO") +
                like + pattern + QStringLiteral(")");
    if (sn1 > 0)
        s += QStringLiteral(" AND SN=") + num(sn1);
    if (status == QLatin1String("Active") || status == QLatin1String("Deactive"))
        s += QStringLiteral(" and status=") + quoted(status);
    s += QStringLiteral(" order by firmname ");
    return s;
}

QString clientGroupSearch(const Dialect& d, const QString& text) {
    return QStringLiteral("select * from clientgroup where groupname ") + d.likeOperator() +
           QLatin1Char(' ') + likepattern(d, text);
}

QString districtAll() {
    return QStringLiteral("select * from district order by detail");
}

QString districtSearch(const Dialect& d, const QString& text) {
    return QStringLiteral("select * from district where detail ") + d.likeOperator() +
           QLatin1Char(' ') + likepattern(d, text) + QStringLiteral(" order by detail ");
}

QString accountSearch(const Dialect& d, const QString& text) {
    // The name is compared upper-cased on both sides; the code as text, which every server
    // can cast to.
    const QString pattern = likepattern(d, text.toUpper());
    return QStringLiteral("select a.*,a.sbname as SbDept from ac_code_view a ") +
           QStringLiteral(" WHERE ") + QStringLiteral(" (a.FIRM=0 OR a.FIRM=:NFIRM) AND ") +
           QStringLiteral(" ( ") + QStringLiteral(" cast(a.AC_CODE as varchar(20)) LIKE ") +
           pattern + QStringLiteral(" or upper(a.PARTICULAR) LIKE ") + pattern +
           QStringLiteral(")") +
           QStringLiteral(" order by a.ac_type, a.sngr, a.snsb, a.snac, a.ac_code ");
}

QString sectorList() {
    return QStringLiteral("select * from sector order by sect_code");
}

QString staffList() {
    return QStringLiteral("select * from emplist where status=1 order by empname");
}

QString areaList(const Dialect& d) {
    return d.procedureCall(QStringLiteral("sp_client_areaselect"), {});
}

QString platformList() {
    return QStringLiteral("select * from platform_type order by sn");
}

QString programTypeList(int platformKey) {
    return QStringLiteral("select * from program_type where platform_id=") + num(platformKey) +
           QStringLiteral(" order by sn");
}

QString versionList(int programTypeKey) {
    return QStringLiteral("select * from program_version where program_type_id=") +
           num(programTypeKey) + QStringLiteral(" order by version_name");
}

QString compileList(int platformKey) {
    return QStringLiteral("select * from compile_type where platform_id=") + num(platformKey) +
           QStringLiteral(" order by sn");
}

QString firmList() {
    return QStringLiteral("select * from firms where active=1 order by firm");
}

QString siteRow(int id) {
    return QStringLiteral(" select a.*, b.detail  as district, c.compile_type, d.program_type, "
                          "e.version_name, e.rate, f.platform_type, g.sector AS SECTORNAME, \n"
                          " i.empname, j.shortfirm , k.groupname, a.prog_rate \n"
                          " from clientinfo a \n"
                          " left join district b on a.dis_id=b.dis_id \n"
                          " left join compile_type c on a.compile_type_id=c.sn \n"
                          " left join program_type d on a.program_type_id=d.sn \n"
                          " left join PROGRAM_VERSION e on a.program_version_id=e.sn \n"
                          " left join platform_type f on a.platform_id=f.sn \n"
                          " left join sector g on a.sector=g.sect_code \n"
                          " left join emplist i on a.staff=i.id \n"
                          " left join firms j on a.firm=j.firm \n"
                          " left join clientgroup k on a.grpid=k.grpid \n"
                          " where a.id=") +
           num(id) + QStringLiteral(" order by a.id ");
}

QString contractRows(int id) {
    return QStringLiteral("select a.sn, a.id, a.firmname, a.annualfee, b.bs_date, status from "
                          "client a left join calendar b on a.ddate=b.ad_date where id=") +
           num(id) + QStringLiteral(" order by sn");
}

QString pendingRows(const Dialect&, int userId, int sessionNo, const QString& bsToday) {
    return QStringLiteral("select sn, id, firmname, annualfee, ") + quoted(bsToday) +
           QStringLiteral(" as bs_date, 'Active' as status from ") +
           clientWorkTable(userId, sessionNo) + QStringLiteral(" order by sn");
}

QString contractRow(int sn) {
    return QStringLiteral(
               " select a.id, a.sn, a.firmname, a.status, a.ddate, b.shortfirm, "
               "c.address, a.annualfee, a.regno, a.remarks, a.dda, a.ac_code, a.billperiod, "
               "i.particular from client a left join firms b on a.firm=b.firm \n"
               " left join clientinfo c on a.id=c.id \n"
               " left join ac_code i on a.ac_code=i.ac_code \n"
               " where a.sn=") +
           num(sn);
}

QString groupRows(int grpid) {
    return QStringLiteral("select a.sn, a.id, a.firmname, a.annualfee, b.bs_date, a.status from "
                          "client a left join calendar b on a.ddate=b.ad_date where id in "
                          "(select id from clientinfo where grpid=") +
           num(grpid) + QStringLiteral(" ) order by a.sn");
}

QString groupTotal(int grpid) {
    return QStringLiteral("select sum(a.annualfee) as annualfee from client a left join calendar "
                          "b on a.ddate=b.ad_date where id in (select id from clientinfo where "
                          "grpid=") +
           num(grpid) + QStringLiteral(" ) ");
}

QString invoices(const Dialect& d, int id) {
    const QString nul = d.nullFunction();
    return QStringLiteral(" select a.paid-") + nul +
           QStringLiteral("(f.discount,0) as paid, a.*, b.empname, C.bs_date, \n"
                          " d.firmname as clientname, e.address, case when a.cancelled_at is null "
                          "then a.amount-a.paid else 0 end as due, "
                          "f.discount, f.r_date \n"
                          " from invoice a \n"
                          " left join emplist b on a.staff=b.id \n"
                          " LEFT JOIN CALENDAR C ON A.DDATE=C.AD_DATE \n"
                          " left join client d on a.sn=d.sn \n"
                          " left join clientinfo e on d.id=e.id \n"
                          " left join (select max(b.bs_date) as r_date, inv_no, sum(discount) as "
                          "discount from cashreceipt a left join calendar b on "
                          "a.ddate=b.ad_date ") +
           // Only the receipts of this client's invoices are summed: the others would all be
           // read and dropped by the join.
           QStringLiteral("where a.cancelled_at is null and a.inv_no in (select inv_no from "
                          "invoice where id=") +
           num(id) +
           QStringLiteral(") group by inv_no ) f on a.inv_no=f.inv_no  \n"
                          " where a.id=") +
           num(id) + QStringLiteral(" order by a.ddate desc, a.inv_no");
}

QString visits(int id) {
    return QStringLiteral(" select c.bs_date, b.firmname, a.*, d.empname \n"
                          " from clientvisit a \n"
                          " left join client b on a.sn=b.sn \n"
                          " left join calendar c on a.ddate=c.ad_date \n"
                          " left join emplist d on a.staff=d.id \n"
                          " where b.id=") +
           num(id) + QStringLiteral(" order by a.ddate desc ");
}

QString nameMatches(const Dialect& d, const QString& text) {
    return QStringLiteral("select A.*, B.* from client A LEFT JOIN CLIENTINFO B ON A.ID=B.ID "
                          "where A.firmname ") +
           d.likeOperator() + QLatin1Char(' ') + likepattern(d, text);
}

QString clientDue(const Dialect& d, int sn) {
    return d.procedureCall(QStringLiteral("sp_InvoiceclientDue"), {num(sn)});
}

} // namespace orv::clientqueries
